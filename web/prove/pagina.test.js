// The page in a real browser against the native program on a real
// terminal: for each case the same keys go to both, step by step, as a
// person types them, and after each step the page's terminal must show the
// screen that tmux showed.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/
//
// Shared by both: the typing, the pasting, Backspace, Ctrl-U, Ctrl-D and
// Ctrl-C.  The page alone: its status line, running again, and its memory.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { apriBrowser, apriPagina } from "./browser.js";
import { schermiVeri } from "./terminale-vero.js";

const nome = process.env.RICERCA_BROWSER ?? "chromium";
const html = process.env.RICERCA_PAGINA;
const nativo = process.env.RICERCA_NATIVO;
if (!html || !nativo)
	throw new Error("RICERCA_PAGINA and RICERCA_NATIVO name the page and " +
		"the native program");
if (!existsSync(nativo))
	throw new Error(`${nativo} is not there: build the native program first`);

const E = { tasto: "Enter" };
const BS = { tasto: "Backspace" };
const risposte = (...r) => r.flatMap((x) => [x, E]);
// Keys that a terminal does not hand to a program reading lines.
const tasti = ["Escape", "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown",
	"Home", "End", "PageUp", "PageDown", "Insert", "Delete", "F1", "F2"]
	.map((tasto) => ({ tasto, soloPagina: true }));

const casi = [
	{ nome: "found", passi: risposte("3", "10", "20", "30", "20"), stato: 0 },
	{ nome: "not found", passi: risposte("2", "-1", "4", "9"), stato: 0 },
	{ nome: "sizes asked again",
		passi: risposte("0", "-4", "101", "abc", "1", "7", "7"), stato: 0 },
	{ nome: "several answers on one line",
		passi: risposte("3 10 20 30 30"), stato: 0 },
	{ nome: "Backspace and Ctrl-U",
		passi: ["31", BS, BS, "2", E, "99", { tasto: "C-u" }, "5", E,
			"6x", BS, E, "6", E], stato: 0 },
	{ nome: "arrows, function keys and Escape change nothing",
		passi: ["1", ...tasti, "2", ...tasti, BS, E, "4", ...tasti, E,
			"4", E], stato: 0 },
	{ nome: "Ctrl-D on an empty line", passi: [{ tasto: "C-d" }], stato: 1 },
	{ nome: "Ctrl-D after a partial answer",
		passi: ["12", { tasto: "C-d" }, { tasto: "C-d" }], stato: 1 },
	{ nome: "Ctrl-C", passi: ["12", { tasto: "C-c" }], stato: 130 },
	{ nome: "a pasted dialogue",
		passi: [{ incolla: "4\n5\n6\n7\n8\n7\n" }], stato: 0 },
	{ nome: "typed before the program asks",
		passi: [{ incolla: "2\n1\n" }, "2", E, "2", E], stato: 0 },
];

describe(`the page in ${nome}`, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	for (const caso of casi) {
		it(caso.nome, async () => {
			const schermi = await schermiVeri(nativo, caso.passi);
			const p = await apriPagina(b.browser, html);
			try {
				await p.atteso(schermi[0]);
				for (let i = 0; i < caso.passi.length; i++) {
					await p.passo(caso.passi[i]);
					await p.atteso(schermi[i + 1]);
				}
				const stato = await p.stato();
				assert.match(stato, new RegExp(`stato di uscita ${caso.stato}\\.`));
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	it("runs again on a cleared terminal, by Enter or the button", async () => {
		const p = await apriPagina(b.browser, html);
		const attivo = () => p.pagina.evaluate(
			() => document.activeElement.className ||
				document.activeElement.id);
		const primo = ["Dimensione dell'array:"];
		try {
			await p.atteso(primo);
			await p.passo("1 5 5");
			await p.passo(E);
			await p.atteso([primo[0] + " 1 5 5",
				"Carica gli elementi del vettore",
				"Elemento di posto 0: Numero da cercare 5 si trova alla " +
				"posizione 0"]);
			assert.match(await p.stato(), /stato di uscita 0\./);
			// The button has the focus: Enter presses it.
			assert.equal(await attivo(), "ancora");
			await p.passo(E);
			await p.atteso(primo);
			assert.match(await p.stato(), /in esecuzione/);
			assert.equal(await attivo(), "xterm-helper-textarea");
			// And Space.
			await p.passo({ tasto: "C-d" });
			await p.pagina.waitForFunction(
				() => document.activeElement.id === "ancora");
			assert.match(await p.stato(), /stato di uscita 1\./);
			await p.passo({ tasto: " " });
			await p.atteso(primo);
			// Enter in the terminal, once the program has ended.
			await p.passo({ tasto: "C-d" });
			await p.pagina.waitForFunction(
				() => document.activeElement.id === "ancora");
			await p.pagina.click(".xterm-screen");
			await p.passo(E);
			await p.atteso(primo);
			assert.match(await p.stato(), /in esecuzione/);
			assert.deepEqual(p.errori, []);
			assert.deepEqual(p.richieste, []);
		} finally {
			await p.chiudi();
		}
	});

	it("served by a web host", async () => {
		const p = await apriPagina(b.browser, html, { http: true });
		try {
			for (const passo of risposte("2", "5", "6", "6"))
				await p.passo(passo);
			assert.match(await p.ultima(), /6 si trova alla posizione 1$/);
			assert.match(await p.stato(), /stato di uscita 0\./);
			assert.deepEqual(p.errori, []);
			assert.deepEqual(p.richieste, []);
		} finally {
			await p.chiudi();
		}
	});

	// The page's own colours, and the terminal's, follow the system's
	// setting; at a phone's width the page does not scroll sideways, the
	// terminal does, and the dialogue plays.  Screen readers get its rows.
	for (const scuro of [false, true]) {
		it(`on a phone, ${scuro ? "dark" : "light"}`, async () => {
			const altro = scuro ? await apriBrowser(nome, { scuro }) : b;
			const p = await apriPagina(altro.browser, html);
			try {
				await p.pagina.setViewport({ width: 360, height: 740 });
				const misure = () => p.pagina.evaluate(() => {
					const t = document.getElementById("terminale");
					const colore = (s) =>
						getComputedStyle(document.querySelector(s)).backgroundColor;
					return {
						pagina: document.documentElement.scrollWidth,
						terminale: t.scrollWidth > t.clientWidth,
						sfondo: [colore("body"), colore(".xterm-viewport")],
					};
				});
				await p.atteso(["Dimensione dell'array:"]);
				const m = await misure();
				assert.equal(m.pagina, 360);
				assert.ok(m.terminale);
				const fondo = scuro ? "rgb(20, 20, 20)" : "rgb(255, 255, 255)";
				assert.deepEqual(m.sfondo, [fondo, fondo]);
				await p.pagina.waitForFunction(() => document.querySelector(
					".xterm-accessibility-tree").textContent
					.includes("Dimensione dell'array:"), { timeout: 5000 });
				for (const passo of risposte("1", "7", "7"))
					await p.passo(passo);
				assert.match(await p.ultima(), /7 si trova alla posizione 0$/);
				assert.match(await p.stato(), /stato di uscita 0\./);
			} finally {
				await p.chiudi();
				if (altro !== b)
					await altro.chiudi();
			}
		});
	}

	it("a 10 MB paste, as on a terminal, in bounded memory", async () => {
		const passi = [{ incolla: "x".repeat(10_000_000) + "\n", quiete: 2000 },
			...risposte("1", "7", "7")];
		// How much of such a line Linux echoes depends on how fast the
		// terminal drains the echo, from one run to the next: the rows of
		// echoed x are left out of the comparison.
		const senzaX = (righe) => righe.filter((r) => !/^x+$/.test(r));
		const schermi = await schermiVeri(nativo, passi);
		const p = await apriPagina(b.browser, html);
		try {
			await p.atteso(schermi[0]);
			await p.passo(passi[0]);
			await p.atteso(schermi[1], 120000, senzaX);
			assert.ok((await p.schermo()).some((r) => /^x{80}$/.test(r)));
			for (let i = 1; i < passi.length; i++) {
				await p.passo(passi[i]);
				await p.atteso(schermi[i + 1], 20000, senzaX);
			}
			if (nome === "chromium") {
				const cdp = await p.pagina.createCDPSession();
				await cdp.send("HeapProfiler.collectGarbage");
				const { JSHeapUsedSize } = await p.pagina.metrics();
				console.log(`JS heap after the paste: ${
					(JSHeapUsedSize / 1048576).toFixed(1)} MiB`);
				assert.ok(JSHeapUsedSize < 64 * 1048576);
			}
		} finally {
			await p.chiudi();
		}
	});
});
