// What a change of the terminal's size costs, with its history full: more
// than 1,000 lines typed ahead, then one of three lines at the cursor, in
// a window of 900 by 700 pixels (80 columns) made 690 wide (some 73
// columns) and back, in headless Chromium:
//   - a short line, which xterm.js reflows by itself;
//   - a line longer than a row, which the page writes again;
//   - a line longer than the screen, a list pasted on one line, where the
//     page writes the whole screen again, as a reload writes it.
// For each change, the time that the page's main thread was busy from the
// change until the screen had settled (Chromium's TaskDuration), and the
// longest time between two frames meanwhile, which says whether a frame
// was lost: one frame at 60 Hz is 16.7 ms.  The same longest time is
// taken on the page left alone as long, for what the machine gives
// without a change.  The medians of RUNS changes each way, and the worst
// time between frames, which the first change of a page may give.
//
//   node bench/ridimensiona.mjs PAGE.HTML [RUNS]
//
// It prints figures and never fails on them.

import { apriBrowser, apriPagina, quieto } from "../web/prove/browser.js";

const [html, giri] = process.argv.slice(2);
const volte = Number(giri ?? 10);
const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));
const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const storia = Array.from({ length: 1100 }, (_, i) => `a${i}\n`).join("");
const casi = [
	{ nome: "a short line (xterm.js reflows it)", riga: "12" },
	{ nome: "a line longer than a row (written again)", riga: "12 ".repeat(40) },
	{ nome: "a line longer than the screen (the screen written again)",
		incolla: `100 ${Array.from({ length: 100 }, (_, i) => i).join(" ")}\n` },
];

const b = await apriBrowser("chromium");
try {
	console.log(`A change of size with a full history, in Chromium; the ` +
		`median of ${volte} each way:`);
	console.log("");
	let intestato = false;
	// The longest time between two frames while misura() runs.
	const fotogrammi = async (pg, misura) => {
		await pg.evaluate(() => {
			window.tempi = [];
			const conta = (t) => {
				window.tempi.push(t);
				if (window.tempi)
					window.giro = requestAnimationFrame(conta);
			};
			window.giro = requestAnimationFrame(conta);
		});
		const dato = await misura();
		const buco = await pg.evaluate(() => {
			cancelAnimationFrame(window.giro);
			const t = window.tempi;
			let massimo = 0;
			for (let i = 1; i < t.length; i++)
				massimo = Math.max(massimo, t[i] - t[i - 1]);
			return massimo;
		});
		return [dato, buco];
	};
	for (const caso of casi) {
		const p = await apriPagina(b, html, { vista: { width: 900,
			height: 700 } });
		const pg = p.pagina;
		try {
			await p.atteso(["Dimensione dell'array:"]);
			await p.passo({ incolla: storia });
			await quieto(p, { per: 500 });
			await p.passo({ tasto: "Enter" });
			if (caso.riga)
				await p.passo(caso.riga);
			else
				await p.passo({ incolla: caso.incolla });
			await quieto(p, { per: 500 });
			const cdp = await pg.createCDPSession();
			await cdp.send("Performance.enable");
			const occupato = async () => (await cdp.send("Performance.getMetrics"))
				.metrics.find((m) => m.name === "TaskDuration").value * 1000;
			const colonne = () => pg.$eval("#terminale",
				(t) => Number(t.dataset.colonne));
			const tempi = { 690: [], 900: [] };
			const buchi = { 690: [], 900: [], fermo: [] };
			const quante = {};
			for (let i = 0; i < volte; i++) {
				for (const width of [690, 900]) {
					await aspetta(200);
					const c = await colonne();
					const prima = await occupato();
					const [, buco] = await fotogrammi(pg, async () => {
						await pg.setViewport({ width, height: 700 });
						await pg.waitForFunction((c) => Number(document
							.getElementById("terminale").dataset.colonne) !== c, {}, c);
						await aspetta(300);
					});
					tempi[width].push(await occupato() - prima);
					buchi[width].push(buco);
					quante[width] = await colonne();
				}
				const [, buco] = await fotogrammi(pg, () => aspetta(400));
				buchi.fermo.push(buco);
			}
			await cdp.detach();
			if (!intestato) {
				console.log(`| the line at the cursor | ${quante[900]} to ` +
					`${quante[690]} columns: busy, longest between frames | ` +
					`${quante[690]} to ${quante[900]} | left alone: longest between ` +
					"frames |");
				console.log("| --- | ---: | ---: | ---: |");
				intestato = true;
			}
			const ms = (x) => `${mediana(x).toFixed(1)} ms`;
			const fino = (x) => `${ms(x)} (at worst ${Math.max(...x).toFixed(1)})`;
			console.log(`| ${caso.nome} | ${ms(tempi[690])}, ${fino(buchi[690])} | ` +
				`${ms(tempi[900])}, ${fino(buchi[900])} | ${fino(buchi.fermo)} |`);
		} finally {
			await p.chiudi();
		}
	}
} finally {
	await b.chiudi();
}
