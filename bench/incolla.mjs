// A large paste, side by side in one run: 10 MB in lines of 1,000 bytes,
// each a word that the program throws away, then a short dialogue, pasted
// into the page in headless Chromium and into the native program on a real
// terminal in tmux.  For each, the time from the paste to the result line
// on screen; for the page, its JS heap sampled while the paste is dealt
// with, and after a collection once it is over.
//
//   node bench/incolla.mjs PAGE.HTML NATIVE_PROGRAM [RUNS]
//
// It prints figures and never fails on them.

import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { apriBrowser, apriPagina } from "../web/prove/browser.js";

const [html, nativo, giri] = process.argv.slice(2);
const volte = Number(giri ?? 3);
const riga = "x".repeat(999) + "\n";
const testo = riga.repeat(10_000) + "1\n7\n7\n";
const fine = "7 si trova alla posizione 0";
const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));
const dir = mkdtempSync(join(tmpdir(), "ricerca-incolla-"));

async function inTmux() {
	const socket = `ricerca-banco-${process.pid}`;
	const tmux = (...a) => execFileSync("tmux", ["-L", socket, ...a],
		{ encoding: "utf8", maxBuffer: 1 << 26 });
	const file = join(dir, "incolla");
	writeFileSync(file, testo);
	try {
		tmux("-f", "/dev/null", "new-session", "-d", "-s", "s", "-x", "80",
			"-y", "24", `${nativo}; sleep 600`);
		const schermo = () => tmux("capture-pane", "-p", "-t", "s");
		while (!schermo().includes("Dimensione dell'array:"))
			await aspetta(20);
		tmux("load-buffer", "-b", "p", file);
		const inizio = performance.now();
		tmux("paste-buffer", "-b", "p", "-t", "s");
		while (!schermo().includes(fine))
			await aspetta(20);
		return performance.now() - inizio;
	} finally {
		tmux("kill-server");
	}
}

async function nellaPagina(browser) {
	const p = await apriPagina(browser, html);
	try {
		await p.atteso(["Dimensione dell'array:"]);
		const cdp = await p.pagina.createCDPSession();
		await cdp.send("Performance.enable");
		const heap = async () => (await cdp.send("Performance.getMetrics"))
			.metrics.find((m) => m.name === "JSHeapUsedSize").value;
		const inizio = performance.now();
		await p.passo({ incolla: testo });
		let picco = 0;
		while (!(await p.schermo()).some((r) => r.endsWith(fine))) {
			picco = Math.max(picco, await heap());
			await aspetta(50);
		}
		const ms = performance.now() - inizio;
		await cdp.send("HeapProfiler.collectGarbage");
		return { ms, picco, dopo: await heap() };
	} finally {
		await p.chiudi();
	}
}

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const mib = (x) => (x / 1048576).toFixed(1);
const b = await apriBrowser("chromium");
try {
	const terminale = [];
	const pagina = [];
	for (let i = 0; i < volte; i++) {
		terminale.push(await inTmux());
		pagina.push(await nellaPagina(b));
	}
	const t = mediana(terminale);
	const ms = mediana(pagina.map((x) => x.ms));
	console.log(`10 MB paste, lines of 1,000 bytes, ${volte} runs of each, ` +
		"interleaved; medians");
	console.log(`  native program in tmux:  ${(t / 1000).toFixed(2)} s`);
	console.log(`  page in Chromium:        ${(ms / 1000).toFixed(2)} s ` +
		`(${(ms / t).toFixed(2)} x tmux; target at most 1: ` +
		`${ms <= t ? "met" : "missed"})`);
	console.log(`  page's JS heap: at most ${
		mib(Math.max(...pagina.map((x) => x.picco)))} MiB while it runs, ${
		mib(Math.max(...pagina.map((x) => x.dopo)))} MiB after a collection`);
} finally {
	await b.chiudi();
	rmSync(dir, { recursive: true, force: true });
}
