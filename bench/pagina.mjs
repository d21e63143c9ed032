// Measures the web page in headless Chromium and Firefox:
//   - from Enter to the next prompt on screen, for each answer of a whole
//     dialogue;
//   - from navigation to the restored dialogue on screen, ready for the
//     next key, when the page is loaded again in its tab half way through
//     a dialogue of 100 elements: the prompt where the run waits is
//     written once the run has read again all it had read; against the
//     bare page, which only opens the same xterm.js terminal and writes the
//     same screen itself, reloaded in its tab as often, and the bare page
//     with its first prompt, reloaded so;
//   - the first paint of each, and how many loads painted a frame without
//     the text awaited.
// The first prompt of a fresh load, as painted, is bench/dipinto.mjs's.
// Times are taken inside the page, on its own clock: a mutation observer
// set up before any of the page's scripts runs notes when the terminal's
// rows first hold the text awaited, as the mutation happens, whenever the
// bench asks for it.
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
import { paginaNuda } from "./terminale-nudo.mjs";

const [html, xterm, giri] = process.argv.slice(2);
const volte = Number(giri ?? 20);
const primo = "Dimensione dell'array:";

// The bare page with the first prompt, and with the screen of a dialogue
// of 100 elements, as the page shows it brought back.
const nudoCon = (testo) => paginaNuda(xterm, testo);
const cento = `${primo} 100\r\nCarica gli elementi del vettore\r\n` +
	Array.from({ length: 100 }, (_, i) => `Elemento di posto ${i}: 7\r\n`)
		.join("") + "Numero da cercare ";
const dir = mkdtempSync(join(tmpdir(), "ricerca-banco-"));
copyFileSync(html, join(dir, "ricerca.html"));
writeFileSync(join(dir, "nudo.html"), nudoCon(primo + " "));
writeFileSync(join(dir, "nudo-cento.html"), nudoCon(cento));
const indirizzo = (f) => pathToFileURL(join(dir, f)).href;

// Runs in the page before its scripts.  From the start, it notes the time,
// since navigation, at which the terminal's rows first held each of the
// texts given, as the mutation that brings it happens; window.visto(text)
// resolves with that time, whenever it is asked, and for any other text
// with the time at which the rows first hold it from then on.
// window.invio is the time of the last Enter pressed.  The page's first
// paint, as the browser reports it, is window.dipinto().
function osservatore(testi) {
	const visti = new Map();
	const attese = [];
	const righe = () => [...document.querySelectorAll(".xterm-rows > div")]
		.map((r) => r.textContent.replace(/\u00a0/g, " ").trimEnd())
		.join("\n");
	const guarda = () => {
		if (attese.length === 0 && visti.size === testi.length)
			return;
		const ora = performance.now();
		const testo = righe();
		for (const t of testi)
			if (!visti.has(t) && testo.includes(t))
				visti.set(t, ora);
		for (const a of attese.filter((a) => testo.includes(a.testo))) {
			attese.splice(attese.indexOf(a), 1);
			a.risolvi(ora);
		}
	};
	new MutationObserver(guarda).observe(document, {
		childList: true, subtree: true, characterData: true });
	window.visto = (testo) => visti.has(testo)
		? Promise.resolve(visti.get(testo))
		: new Promise((risolvi) => {
			attese.push({ testo, risolvi });
			guarda();
		});
	window.dipinto = () => {
		const t = performance.getEntriesByType("paint").map((e) => e.startTime);
		return t.length ? Math.min(...t) : null;
	};
	// Frames are counted from the first key on, and only then: a prompt
	// drawn in the first frame after its Enter is one frame away, whatever
	// the browser's clock says.  Counted from the start, they would have
	// the browser draw frames before the first prompt that it may not.
	let fotogrammi = 0;
	let contati = false;
	const conta = () => {
		fotogrammi++;
		requestAnimationFrame(conta);
	};
	window.fotogramma = () => fotogrammi;
	addEventListener("keydown", (e) => {
		if (!contati) {
			contati = true;
			requestAnimationFrame(conta);
		}
		if (e.key === "Enter")
			window.invio = { ms: performance.now(), fotogramma: fotogrammi };
	}, true);
}

const ultimo = "Numero da cercare";

// A page in a new tab, to its first prompt or the text given: when the
// rows first held it, and when the browser first painted the page.
async function carica(browser, file, testo = primo) {
	const pagina = await browser.newPage();
	await pagina.evaluateOnNewDocument(osservatore, [primo, ultimo]);
	await pagina.goto(indirizzo(file));
	const ms = await pagina.evaluate((t) => window.visto(t), testo);
	const dipinto = await dipintoDopo(pagina);
	return { pagina, ms, dipinto };
}

// The first paint, once the browser has reported it: it comes a frame or
// two after the paint itself.
async function dipintoDopo(pagina) {
	for (let i = 0; i < 50; i++) {
		const t = await pagina.evaluate(() => window.dipinto());
		if (t !== null)
			return t;
		await new Promise((r) => setTimeout(r, 20));
	}
	return null;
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
// awaited, and its first paint, as carica() gives them.
async function ricarica(pagina, testo, volte) {
	const carichi = [];
	for (let i = 0; i <= volte; i++) {
		await pagina.reload();
		const ms = await pagina.evaluate((t) => window.visto(t), testo);
		const dipinto = await dipintoDopo(pagina);
		if (i > 0)
			carichi.push({ ms, dipinto });
	}
	await pagina.close();
	return carichi;
}

// A dialogue of 100 elements up to its last question, typed in one go as
// text with no key, then the page reloaded; and the bare pages reloaded,
// the one with the first prompt and the one with that dialogue's screen.
async function ripresi(browser, volte) {
	const nudo = await ricarica((await carica(browser, "nudo.html")).pagina,
		primo, volte);
	const nudoCento = await ricarica((await carica(browser, "nudo-cento.html",
		ultimo)).pagina, ultimo, volte);
	const { pagina } = await carica(browser, "ricerca.html");
	await pagina.evaluate((t) => {
		const campo = document.querySelector(".xterm-helper-textarea");
		campo.value += t;
		campo.dispatchEvent(new InputEvent("input", { inputType: "insertText",
			data: t, bubbles: true }));
	}, "100\n" + "7\n".repeat(100));
	await pagina.evaluate((t) => window.visto(t), ultimo);
	return { nudo, nudoCento, ripreso: await ricarica(pagina, ultimo, volte) };
}

const mediana = (v) => {
	const s = [...v].sort((a, b) => a - b);
	return s[Math.floor(s.length / 2)];
};
// The median time of loads, as carica() and ricarica() give them.
const inMezzo = (carichi) => mediana(carichi.map((c) => c.ms));
const ms = (x) => x.toFixed(1).padStart(7);
const tre = (r) => r.toFixed(3);
const esito = (r, al) => `${tre(r)} (at most ${al}: ${r <= al ? "met" :
	"missed"})`;
// Of the loads, those whose first paint came before the text awaited was
// on the rows: a frame drawn without it.  A paint in the same frame is
// reported at or after the mutation that the frame drew.
const prima = (v) => `${v.filter((c) => c.dipinto !== null &&
	c.dipinto < c.ms).length} of ${v.length}`;

const pagina = readFileSync(html);
const compressa = gzipSync(pagina, { level: 9 }).length;
console.log(`page: ${pagina.length} bytes, ${compressa} gzipped ` +
	`(target at most 160 KB: ${compressa <= 160000 ? "met" : "missed"})`);
console.log("Times in ms, medians, from the key or from navigation to the " +
	"moment the rows first held the text\n");

for (const nome of ["chromium", "firefox"]) {
	const b = await apriBrowser(nome);
	try {
		const invii = [];
		for (let i = 0; i < Math.max(1, volte / 5); i++)
			invii.push(...await risposte(b.browser));
		const { nudo, nudoCento, ripreso } = await ripresi(b.browser, volte);
		const attese = invii.map((x) => x.ms);
		const fotogrammi = Math.max(...invii.map((x) => x.fotogrammi));
		console.log(`${nome}`);
		console.log(`  Enter to the next prompt: median ${ms(mediana(attese))
			.trim()}, worst ${ms(Math.max(...attese)).trim()}, frames at worst ` +
			`${fotogrammi} (at most 1: ${fotogrammi <= 1 ? "met" : "missed"})`);
		console.log(`  reloaded after 100 elements: the page ${ms(inMezzo(ripreso))
			.trim()}, the bare page with the same screen ` +
			`${ms(inMezzo(nudoCento)).trim()}, the bare page with its prompt ` +
			`${ms(inMezzo(nudo)).trim()}; the page x the bare page with the ` +
			`same screen ${esito(inMezzo(ripreso) / inMezzo(nudoCento), 1.25)}; ` +
			`painted before the screen: the page ${prima(ripreso)}, ` +
			`bare ${prima(nudoCento)}`);
	} finally {
		await b.chiudi();
	}
}
rmSync(dir, { recursive: true, force: true });
