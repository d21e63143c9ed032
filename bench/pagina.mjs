// Measures the web page in headless Chromium and Firefox:
//   - from navigation to the first prompt on screen, for the page, for a
//     bare page that only opens the same xterm.js terminal and writes that
//     prompt itself, and for the page without its own code: the same
//     heading, instructions, buttons, styles, program and check of the
//     browser, with the bare page's few lines in place of the page's
//     modules; the three interleaved, a fresh tab for each load.  Against
//     the bare page the ratio is what the page costs in all; against the
//     page without its code, what its code costs;
//   - from Enter to the next prompt on screen, for each answer of a whole
//     dialogue;
//   - from navigation to the restored dialogue on screen, ready for the
//     next key, when the page is loaded again in its tab half way through
//     a dialogue of 100 elements: the prompt where the run waits is
//     written once the run has read again all it had read; against the
//     bare page's first prompt in a new tab, and reloaded in its tab as
//     often.
// Times are taken inside the page, on its own clock: a mutation observer
// set up before any of the page's scripts runs notes when the terminal's
// rows first hold the text awaited.
//
//   node bench/pagina.mjs PAGE.HTML XTERM_DIR RUNS
//
// It prints figures and checks them against the targets, and never fails
// on them.

import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync }
	from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { apriBrowser } from "../web/prove/browser.js";

const [html, xterm, giri] = process.argv.slice(2);
const volte = Number(giri ?? 20);
const primo = "Dimensione dell'array:";

// The bare page: the same terminal, with the same options, and the first
// prompt written by the page itself.
const soloTerminale = `
const t = new Terminal({ cols: 80, rows: 24, screenReaderMode: true,
	fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace",
	fontSize: 15 });
t.open(document.getElementById("terminale"));
t.write(${JSON.stringify(primo + " ")});
`;
const nudo = `<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>terminale</title>
<style>${readFileSync(join(xterm, "css/xterm.css"), "utf8")}</style>
</head><body><div id="terminale"></div>
<script>${readFileSync(join(xterm, "lib/xterm.js"), "utf8")
	.replaceAll("</script", "<\\/script")}</script>
<script type="module">${soloTerminale}</script></body></html>
`;
// The page without its code: its last script, the modules, is the bare
// page's.
const testoPagina = readFileSync(html, "utf8");
const moduli = testoPagina.lastIndexOf('<script type="module">');
const senzaCodice = testoPagina.slice(0, moduli) +
	`<script type="module">${soloTerminale}` +
	testoPagina.slice(testoPagina.indexOf("</script>", moduli));

const dir = mkdtempSync(join(tmpdir(), "ricerca-banco-"));
copyFileSync(html, join(dir, "ricerca.html"));
writeFileSync(join(dir, "nudo.html"), nudo);
writeFileSync(join(dir, "senza.html"), senzaCodice);
const indirizzo = (f) => pathToFileURL(join(dir, f)).href;

// Runs in the page before its scripts: window.visto(text) resolves with
// the time, since navigation, at which the terminal's rows first held the
// text; window.invio is the time of the last Enter pressed.
function osservatore() {
	const attese = [];
	const righe = () => [...document.querySelectorAll(".xterm-rows > div")]
		.map((r) => r.textContent.replace(/\u00a0/g, " ").trimEnd())
		.join("\n");
	const guarda = () => {
		if (attese.length === 0)
			return;
		const ora = performance.now();
		const testo = righe();
		for (const a of attese.filter((a) => testo.includes(a.testo))) {
			attese.splice(attese.indexOf(a), 1);
			a.risolvi(ora);
		}
	};
	new MutationObserver(guarda).observe(document, {
		childList: true, subtree: true, characterData: true });
	window.visto = (testo) => new Promise((risolvi) => {
		attese.push({ testo, risolvi });
		guarda();
	});
	// Frames are counted too: a prompt drawn in the first frame after its
	// Enter is one frame away, whatever the browser's clock says.
	let fotogrammi = 0;
	const conta = () => {
		fotogrammi++;
		requestAnimationFrame(conta);
	};
	requestAnimationFrame(conta);
	window.fotogramma = () => fotogrammi;
	addEventListener("keydown", (e) => {
		if (e.key === "Enter")
			window.invio = { ms: performance.now(), fotogramma: fotogrammi };
	}, true);
}

async function carica(browser, file) {
	const pagina = await browser.newPage();
	await pagina.evaluateOnNewDocument(osservatore);
	await pagina.goto(indirizzo(file));
	const ms = await pagina.evaluate((t) => window.visto(t), primo);
	return { pagina, ms };
}

// From each Enter of a whole dialogue to the prompt that follows it.
async function risposte(browser) {
	const { pagina } = await carica(browser, "ricerca.html");
	const passi = [["3", "Elemento di posto 0:"], ["10", "posto 1:"],
		["20", "posto 2:"], ["30", "Numero da cercare"],
		["20", "20 si trova alla posizione 1"]];
	const tempi = [];
	for (const [risposta, prossimo] of passi) {
		await pagina.keyboard.type(risposta);
		await pagina.evaluate((t) => {
			window.attesa = window.visto(t).then((ms) => ({ ms,
				fotogrammi: window.fotogramma() - window.invio.fotogramma }));
		}, prossimo);
		await pagina.keyboard.press("Enter");
		const { ms, fotogrammi } = await pagina.evaluate(async () => {
			const { ms, fotogrammi } = await window.attesa;
			return { ms: ms - window.invio.ms, fotogrammi };
		});
		tempi.push({ ms, fotogrammi });
	}
	await pagina.close();
	return tempi;
}

// The page reloaded in its tab again and again, each time to the text
// awaited.
async function ricarica(pagina, testo, volte) {
	const tempi = [];
	for (let i = 0; i <= volte; i++) {
		await pagina.reload();
		const t = await pagina.evaluate((t) => window.visto(t), testo);
		if (i > 0)
			tempi.push(t);
	}
	await pagina.close();
	return tempi;
}

// A dialogue of 100 elements up to its last question, typed in one go as
// text with no key, then the page reloaded; and the bare page reloaded.
async function ripresi(browser, volte) {
	const nudo = await ricarica((await carica(browser, "nudo.html")).pagina,
		primo, volte);
	const { pagina } = await carica(browser, "ricerca.html");
	const ultimo = "Numero da cercare";
	await pagina.evaluate((t) => {
		const campo = document.querySelector(".xterm-helper-textarea");
		campo.value += t;
		campo.dispatchEvent(new InputEvent("input", { inputType: "insertText",
			data: t, bubbles: true }));
	}, "100\n" + "7\n".repeat(100));
	await pagina.evaluate((t) => window.visto(t), ultimo);
	return { nudo, ripreso: await ricarica(pagina, ultimo, volte) };
}

const mediana = (v) => {
	const s = [...v].sort((a, b) => a - b);
	return s[Math.floor(s.length / 2)];
};
const ms = (x) => x.toFixed(1).padStart(7);

const pagina = readFileSync(html);
const compressa = gzipSync(pagina, { level: 9 }).length;
console.log(`page: ${pagina.length} bytes, ${compressa} gzipped ` +
	`(target at most 160 KB: ${compressa <= 160000 ? "met" : "missed"})`);
console.log(`${volte} loads of each page, interleaved; times in ms\n`);
console.log("browser    bare first  no code first  page first   ratio  " +
	"ratio to no code   Enter median   Enter max   frames max");

for (const nome of ["chromium", "firefox"]) {
	const b = await apriBrowser(nome);
	try {
		const nudi = [];
		const senza = [];
		const nostri = [];
		// One load of each before counting: the first pays for the disk.
		for (let i = 0; i <= volte; i++) {
			for (const [file, elenco] of [["nudo.html", nudi],
				["senza.html", senza], ["ricerca.html", nostri]]) {
				const { pagina, ms: t } = await carica(b.browser, file);
				if (i > 0)
					elenco.push(t);
				await pagina.close();
			}
		}
		const invii = [];
		for (let i = 0; i < Math.max(1, volte / 5); i++)
			invii.push(...await risposte(b.browser));
		const rapporto = mediana(nostri) / mediana(nudi);
		const codice = mediana(nostri) / mediana(senza);
		const { nudo, ripreso } = await ripresi(b.browser, volte);
		const ripresa = mediana(ripreso) / mediana(nudi);
		const attese = invii.map((x) => x.ms);
		const fotogrammi = Math.max(...invii.map((x) => x.fotogrammi));
		console.log(`${nome.padEnd(10)} ${ms(mediana(nudi))}        ` +
			`${ms(mediana(senza))}     ${ms(mediana(nostri))}  ` +
			`${rapporto.toFixed(2).padStart(6)}  ${codice.toFixed(2).padStart(17)}` +
			`        ${ms(mediana(attese))}     ${ms(Math.max(...attese))}` +
			`   ${String(fotogrammi).padStart(10)}`);
		console.log(`  restored dialogue ready ${ms(mediana(ripreso)).trim()}: ` +
			`${ripresa.toFixed(2)} x the bare page's first prompt, ` +
			`${(mediana(ripreso) / mediana(nudo)).toFixed(2)} x the bare page ` +
			`reloaded (${ms(mediana(nudo)).trim()})`);
		console.log(`  targets: first prompt at most 1.25 x the bare page's: ` +
			`${rapporto <= 1.25 ? "met" : "missed"}; at most 1.05 x the page ` +
			`without its code's: ${codice <= 1.05 ? "met" : "missed"}; each ` +
			`prompt in the ` +
			`first frame after its Enter: ${fotogrammi <= 1 ? "met" : "missed"}; ` +
			`a dialogue of 100 elements brought back within 1.25 x the bare ` +
			`page's first prompt: ${ripresa <= 1.25 ? "met" : "missed"}`);
	} finally {
		await b.chiudi();
	}
}
rmSync(dir, { recursive: true, force: true });
