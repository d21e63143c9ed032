// The first prompt as it reaches the screen: from navigation to the first
// frame that shows it, in headless Chromium, at full speed and with its CPU
// slowed down 4 times, as on a slow school laptop, and in Firefox; for a
// static page that holds only the prompt (the floor), for a bare page that
// opens the same xterm.js terminal and writes the prompt itself, and for
// the page; the three in turn, each load in a new tab.
//
// Chromium gives each frame that it draws, as a PNG, with the time it was
// drawn (its screencast): the prompt is on screen in the first frame whose
// pixels, where the prompt stands, are those of the last frame.  In
// Firefox, the prompt is on screen with the first paint after it came into
// the page: the first contentful paint, whose time Firefox gives, where
// that came after it, or else the first paint that Firefox, set to tell a
// page of each paint, tells (MozAfterPaint), which it tells only once the
// page's task under way has ended.
//
// For the page, also the terminal itself on screen: the first frame drawn
// once the first screen has given way to the terminal (then drawn in the
// same frame); and, for each page, how many loads showed a frame without
// the prompt after one with it, and the layout shift of each load
// (Chromium's).
//
//   node bench/dipinto.mjs PAGE.HTML XTERM_DIR RUNS
//
// It prints figures and checks them against the targets, and never fails
// on them.

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { apriBrowser } from "../web/prove/browser.js";
import { leggiPng } from "../web/prove/png.js";
import { carattere, paginaNuda } from "./terminale-nudo.mjs";

const [html, xterm, giri] = process.argv.slice(2);
const volte = Number(giri ?? 20);
const primo = "Dimensione dell'array:";

const dir = mkdtempSync(join(tmpdir(), "ricerca-dipinto-"));
const pagine = {
	pavimento: `<!doctype html><html lang="it"><head><meta charset="utf-8">
<title>pavimento</title></head><body><pre id="domanda" style="font: 15px ${
	carattere}">${primo} </pre></body></html>`,
	nudo: paginaNuda(xterm, `${primo} `),
	ricerca: readFileSync(html, "utf8"),
};
for (const [nome, testo] of Object.entries(pagine))
	writeFileSync(join(dir, `${nome}.html`), testo);

// Runs in each page before its scripts: when the prompt first came into
// the page, in the terminal's rows, the first screen or the floor's text;
// when the first screen gave way to the terminal; Firefox's paints; and
// Chromium's layout shifts.
function osservatore(testo) {
	window.tempi = { domanda: null, terminale: null, pitture: [], spostamento: 0 };
	const t = window.tempi;
	const mostra = (e) => e && !e.hidden && e.textContent.includes(testo);
	new MutationObserver(() => {
		const ora = performance.now();
		const righe = document.querySelector(".xterm-rows");
		const iniziale = document.getElementById("primo");
		if (t.domanda === null && (mostra(righe) || mostra(iniziale) ||
			mostra(document.getElementById("domanda"))))
			t.domanda = ora;
		if (t.terminale === null && mostra(righe) && !iniziale)
			t.terminale = ora;
	}).observe(document, { childList: true, subtree: true, characterData: true,
		attributes: true });
	addEventListener("MozAfterPaint", () => t.pitture.push(performance.now()));
	try {
		new PerformanceObserver((l) => {
			for (const e of l.getEntries())
				if (!e.hadRecentInput)
					t.spostamento += e.value;
		}).observe({ type: "layout-shift", buffered: true });
	} catch {
		// no layout-shift entries here
	}
}

// Where the prompt stands once the page has settled, in CSS pixels.
const dove = () => {
	const e = document.querySelector(".xterm-rows > div > span") ??
		document.getElementById("domanda");
	const r = e.getBoundingClientRect();
	return [r.left, r.top, r.right, r.bottom].map(Math.round);
};

// One load of a page: when the prompt was first on screen, when the
// terminal was, whether a frame lost the prompt again, the layout shift.
async function carica(browser, nome, lento) {
	const pg = await browser.newPage();
	await pg.setViewport({ width: 800, height: 800 });
	const fotogrammi = [];
	let cdp = null;
	if (browser.nome === "chromium") {
		cdp = await pg.createCDPSession();
		await cdp.send("Emulation.setCPUThrottlingRate", { rate: lento });
		cdp.on("Page.screencastFrame", (f) => {
			fotogrammi.push({ s: f.metadata.timestamp, png: f.data });
			cdp.send("Page.screencastFrameAck", { sessionId: f.sessionId })
				.catch(() => {});
		});
		await cdp.send("Page.startScreencast", { format: "png",
			everyNthFrame: 1 });
	}
	await pg.evaluateOnNewDocument(osservatore, primo);
	await pg.goto(pathToFileURL(join(dir, `${nome}.html`)).href);
	await pg.waitForFunction(() => window.tempi.terminale ?? (
		document.getElementById("domanda") && window.tempi.domanda),
	{ polling: 50 });
	await new Promise((r) => setTimeout(r, 400 * lento));
	const area = await pg.evaluate(dove);
	const { tempi, origine } = await pg.evaluate(() => ({
		tempi: { ...window.tempi, primo: performance.getEntriesByName(
			"first-contentful-paint")[0]?.startTime ?? null },
		origine: performance.timeOrigin }));
	let esito;
	if (cdp) {
		await cdp.send("Page.stopScreencast");
		esito = dalleImmagini(fotogrammi, origine, area, tempi);
	} else {
		// Its first contentful paint, where it comes after the prompt did,
		// is that paint's own time; each later paint is told only once the
		// page's task under way has ended.
		const primo = tempi.primo;
		const dopo = (t) => t === null ? null :
			[...(primo !== null && primo >= t ? [primo] : []),
				...tempi.pitture.filter((p) => p >= t)][0] ?? null;
		esito = { domanda: dopo(tempi.domanda), terminale: dopo(tempi.terminale),
			perso: false };
	}
	await pg.close();
	return { ...esito, spostamento: tempi.spostamento };
}

// From Chromium's frames: the first whose pixels where the prompt stands
// are the last frame's, the first drawn once the terminal was in the page,
// and whether a frame after the first with the prompt lacked it.
function dalleImmagini(fotogrammi, origine, [x0, y0, x1, y1], tempi) {
	const quando = (f) => f.s * 1000 - origine;
	const ritaglio = (f) => {
		const im = leggiPng(Buffer.from(f.png, "base64"));
		const v = [];
		for (let y = y0; y < y1; y++)
			for (let x = x0; x < x1; x++)
				v.push(im.colori[y * im.larghezza + x]?.join());
		return v.join(";");
	};
	const atteso = ritaglio(fotogrammi.at(-1));
	let domanda = null;
	let perso = false;
	for (const f of fotogrammi) {
		const vista = ritaglio(f) === atteso;
		if (vista && domanda === null)
			domanda = quando(f);
		else if (!vista && domanda !== null)
			perso = true;
	}
	const terminale = tempi.terminale === null ? null : fotogrammi
		.map(quando).find((t) => t >= tempi.terminale) ?? null;
	return { domanda, terminale, perso };
}

const mediana = (v) => {
	const s = v.filter((x) => x !== null).sort((a, b) => a - b);
	return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const ms = (x) => x.toFixed(1);
const esito = (r, al) => `${r.toFixed(2)} (at most ${al}: ${r <= al ? "met" :
	"missed"})`;

const modi = [
	{ nome: "chromium", lento: 1, bersaglio: 0.70 },
	{ nome: "chromium", lento: 4, bersaglio: 0.50 },
	{ nome: "firefox", lento: 1, bersaglio: 0.85,
		preferenze: { "dom.send_after_paint_to_content": true } },
];
console.log(`\nThe first prompt on screen, as painted: ${volte} loads of ` +
	"each page, in turn; medians in ms from navigation");
for (const modo of modi) {
	const b = await apriBrowser(modo.nome, { preferenze: modo.preferenze });
	b.browser.nome = modo.nome;
	try {
		const carichi = { pavimento: [], nudo: [], ricerca: [] };
		// One load of each before counting: the first pays for the disk.
		for (let i = 0; i <= volte; i++)
			for (const [nome, elenco] of Object.entries(carichi)) {
				const c = await carica(b.browser, nome, modo.lento);
				if (i > 0)
					elenco.push(c);
			}
		const m = (nome, cosa) => mediana(carichi[nome].map((c) => c[cosa]));
		const [pavimento, nudo, pagina, terminale] = [m("pavimento", "domanda"),
			m("nudo", "domanda"), m("ricerca", "domanda"), m("ricerca", "terminale")];
		const persi = (nome) => carichi[nome].filter((c) => c.perso).length;
		const spostamento = Math.max(...carichi.ricerca.map((c) => c.spostamento));
		console.log(`${modo.nome}${modo.lento > 1 ? `, CPU ${modo.lento}x slower`
			: ""}`);
		console.log(`  the floor ${ms(pavimento)}, bare xterm.js ${ms(nudo)}, ` +
			`the page ${ms(pagina)}; its terminal ${ms(terminale)}`);
		console.log(`  the page's prompt x bare ${esito(pagina / nudo,
			modo.bersaglio)}; its terminal x bare ${esito(terminale / nudo, 1.3)}`);
		console.log(`  loads with a frame that lost the prompt: the page ${
			persi("ricerca")} of ${volte}, bare ${persi("nudo")}; the page's ` +
			`layout shift at most ${spostamento.toFixed(4)} (at most 0.01: ${
				spostamento <= 0.01 ? "met" : "missed"})`);
	} finally {
		await b.chiudi();
	}
}
rmSync(dir, { recursive: true, force: true });
