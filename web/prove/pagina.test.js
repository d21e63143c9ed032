// The page in a real browser against the native program on a real
// terminal: for each case the same keys go to both, step by step, as a
// person types them, and after each step the page's terminal must show the
// screen that tmux showed.
//
//   RICERCA_BROWSER=chromium|firefox|webkit RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/
//
// Shared by both: the typing, also with each key's character apart from
// its keydown, text that comes with no key, the pasting, Backspace,
// Ctrl-U, Ctrl-D and Ctrl-C, at 80 columns and at a phone's width.  The
// page alone: its status line, running again below the run before, a
// flood of input, held to the page's own rules, and its memory.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, daProvare } from "./browser.js";
import { leggiPng } from "./png.js";
import { schermiVeri } from "./terminale-vero.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html, nativo } = daProvare({ conNativo: true });

const E = { tasto: "Enter" };
const BS = { tasto: "Backspace" };
const CU = { tasto: "C-u" };
const TAB = { tasto: "Tab" };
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
	// Keys that reach the terminal together, as a paste or as keys typed
	// ahead of the screen do: the arrows' sequences among them change
	// nothing, where Linux would echo them.
	{ nome: "a paste with arrow keys' sequences in it",
		passi: [{ incolla: "3 1\x1b[D0 20\x1b[A 30\x1bOB 20\n",
			inTmux: "3 10 20 30 20\n" }], stato: 0 },
	// C1 controls, as a paste may bring them: NEL and CSI, which the
	// terminal would carry out, moving the cursor and clearing the screen,
	// show as nothing, as tmux shows them; the program reads their bytes.
	{ nome: "a paste with C1 controls in it",
		passi: ["3", E, { incolla: "12\u0085 34\u009b2J 56\n" }, "5", BS,
			"6", E], stato: 0 },
	{ nome: "typed before the program asks",
		passi: [{ incolla: "2\n1\n" }, "2", E, "2", E], stato: 0 },
	{ nome: "Backspace and Ctrl-U across a wrapped row",
		passi: ["9".repeat(70), ...Array(12).fill(BS), CU, "1", E,
			"4".repeat(59) + "x", BS, E, "4", E, "4", E], stato: 0 },
	// Backspace takes a Tab back to the column where it began, counted
	// from the prompt's end or from the Tab before, past a ^A's two
	// columns, on a row that the line wrapped onto, and after other
	// erasures.
	{ nome: "Backspace after a Tab",
		passi: ["4", TAB, BS, "77", E, "1", TAB, TAB, BS, BS, "x", E,
			"123456789", TAB, "x", TAB, BS, BS, BS, TAB, "5", CU, TAB, BS, "6",
			E, "6", E], stato: 0 },
	{ nome: "Backspace after a Tab, past a control character and wrapped",
		passi: ["1", { tasto: "C-a" }, TAB, "2", TAB, BS, BS, BS, E,
			"7".repeat(61), TAB, "8", TAB, TAB, BS, BS, BS, TAB, BS, BS, E,
			"9", E, "9", E], stato: 0 },
	// Dictation, a keyboard's suggestions, handwriting: text and no key.
	{ nome: "text that comes with no key",
		passi: [{ senzaTasto: "2" }, E, "1", { senzaTasto: "9" }, BS,
			{ senzaTasto: "0 " }, { senzaTasto: "-3" }, E, { senzaTasto: "-3" },
			E], stato: 0 },
	{ nome: "a virtual keyboard's keys, as Android reports them",
		passi: [{ tasto229: "1" }, E, { tasto229: "8" }, { tasto229: "x" }, BS,
			{ tasto229: "5" }, { tasto229: "\x7f" }, E, { tasto229: "8" }, E],
		stato: 0 },
	// Each key's character as a busy browser may take it, apart from its
	// keydown by so long that a timer, or anything else, runs between.
	...[0, 5, 40, 200].map((ms) => ({
		nome: `each key's character ${ms} ms after its keydown`, staccato: ms,
		passi: ["31", BS, E, "4", E, "8", BS, "7", E, "99", E, "7", E],
		stato: 0 })),
	// Text with no key between a key's keydown and its character: both
	// are typed once, the key's first, since it is typed as it goes down.
	{ nome: "text with no key between a key's keydown and its character",
		passi: ["2", E, { staccato: "5", ms: 40, inMezzo: "0", inTmux: "50" },
			E, "6", E, { staccato: "5", ms: 0, inMezzo: "0 6", inTmux: "50 6" },
			E], stato: 0 },
	{ nome: "composed by an input method", soloCdp: true,
		passi: [{ composizione: "12" }, BS, E, "5", E, { composizione: "57" },
			BS, E], stato: 0 },
	// The same character as a key, then as text with no key right after
	// it: the field has it twice, and so has the line.
	{ nome: "a key, then its character as text with no key",
		passi: ["1", E, "7", { senzaTasto: "7" }, E, "7", { senzaTasto: "7" },
			E], stato: 0 },
	// A browser may end a composition before its commit's input event,
	// which is then not insertText and no longer composing: typed once.
	{ nome: "a composition committed after its end",
		passi: [{ composizioneInPagina: "2" }, E, { composizioneInPagina: "12" },
			BS, "3", E, { composizioneInPagina: "5" }, E,
			{ composizioneInPagina: "5" }, E], stato: 0 },
];

// Chrome and Edge from 109 to some time after 114 refuse to compile or to
// instantiate a WebAssembly module over 4 KB on the main thread at once,
// as the page does where it can: made to refuse so, the page compiles and
// instantiates the program each in a task of its own, and the dialogue
// goes as anywhere else.  Each refusal is counted: the compile's, and the
// instance's.
function rifiutaDiCompilare() {
	window.rifiuti = 0;
	const { Module, Instance } = WebAssembly;
	const rifiuta = (nome) => {
		window.rifiuti++;
		throw new RangeError(`WebAssembly.${nome} is disallowed on the main ` +
			"thread, if the buffer size is larger than 4KB. Use " +
			"WebAssembly.compile, or compile on a worker thread.");
	};
	// A module's size is not to be had from it: the program is the one
	// that exports _start.
	WebAssembly.Module = function (byte) {
		return byte.byteLength > 4096 ? rifiuta("Compile") : new Module(byte);
	};
	WebAssembly.Module.exports = Module.exports;
	WebAssembly.Instance = function (modulo, importati) {
		return Module.exports(modulo).some((e) => e.name === "_start")
			? rifiuta("Instance") : new Instance(modulo, importati);
	};
}
casi.push({ nome: "where the browser compiles nothing at once",
	prima: rifiutaDiCompilare, rifiuti: 2,
	passi: risposte("3", "10", "20", "30", "20"), stato: 0 });

// An Android phone's keyboard, as Chrome hands what it types to the page,
// in Chromium with a phone's viewport, touch screen and user agent.  The
// real terminal is typed key by key what the student sees at each step,
// the composition still open included.
// An answer composed a digit at a time and committed, then Enter; or
// Enter first, or no Enter.
const componi = (r, { invio = "dopo" } = {}) => {
	const passi = [...r].map((c, i) => ({ ime: r.slice(0, i + 1), inTmux: c }));
	const conferma = { conferma: r, inTmux: "" };
	return [...passi, ...{ dopo: [conferma, E], prima: [E, conferma],
		no: [conferma] }[invio]];
};
const dialogo = ["3", "31", "147", "79", "79"];
const telefono = [
	{ nome: "digits composed, committed, then Enter",
		passi: dialogo.flatMap((r) => componi(r)), stato: 0 },
	// As a keyboard that takes Enter while the digits are still composed,
	// and commits them after the key.
	{ nome: "Enter while the digits are composed, committed after it",
		passi: dialogo.flatMap((r) => componi(r, { invio: "prima" })),
		stato: 0 },
	{ nome: "Backspace inside a composition",
		passi: [...componi("1"), { ime: "1", inTmux: "1" },
			{ ime: "18", inTmux: "8" }, { ime: "1", inTmux: "\x7f" },
			{ ime: "14", inTmux: "4" }, { conferma: "14", inTmux: "" }, E,
			...componi("14")], stato: 0 },
	// As Gboard does with its suggestions on: the answer before the caret,
	// committed or typed by keys, taken back into a composition and
	// shortened, then another digit, and Enter before or after the commit.
	{ nome: "Backspace that takes the answer back into a composition",
		passi: [...componi("2"), ...componi("18", { invio: "no" }),
			{ ime: "1", riprende: 2, inTmux: "\x7f" },
			{ ime: "14", inTmux: "4" }, { conferma: "14", inTmux: "" }, E,
			{ tasto229: "1" }, { tasto229: "8" },
			{ ime: "1", riprende: 2, inTmux: "\x7f" },
			{ ime: "14", inTmux: "4" }, E, { conferma: "14", inTmux: "" },
			...componi("18", { invio: "no" }),
			{ ime: "1", riprende: 2, inTmux: "\x7f" },
			{ ime: "", inTmux: "\x7f" }, { ime: "4", inTmux: "4" },
			{ conferma: "4", inTmux: "" }, E], stato: 0 },
];

// The page loaded again in the same tab, by a reload, by a phone that
// freed the tab, or by going back to it: the dialogue goes on as if it had
// not been, and the screen is the real terminal's, which was never
// reloaded.
const ricarica = { ricarica: true, soloPagina: true };
const ripresi = [
	{ nome: "half a dialogue, a reload, then the rest",
		passi: [...risposte("3", "4"), ricarica, ...risposte("7", "9", "7")],
		stato: 0 },
	{ nome: "two reloads in a row",
		passi: [...risposte("2", "5"), ricarica, ricarica, ...risposte("6", "6")],
		stato: 0 },
	// The line is typed again, and its Backspace and Tab count from where
	// it began.
	{ nome: "a line typed but not entered",
		passi: [...risposte("2", "5"), "6", ricarica, "1", TAB, BS, BS, "4", E,
			ricarica, ricarica, "6", E], stato: 0 },
	{ nome: "before the first answer, and after a paste typed ahead",
		passi: [ricarica, { incolla: "3\n1\n2\n" }, ricarica, "3", E,
			ricarica, "2", E], stato: 0 },
	{ nome: "left for another page, and gone back to",
		passi: [...risposte("2", "5"), "6", { ...ricarica, ricarica: "indietro" },
			E, "5", E], stato: 0 },
];

// At a phone's width, the same terminal as wide as the page makes it.
const stretti = [
	{ nome: "rows longer than the width",
		passi: risposte("2", "0".repeat(40) + "5", "6", "5"), stato: 0 },
	{ nome: "Backspace and Ctrl-U across a wrapped row",
		passi: ["7".repeat(30), ...Array(10).fill(BS), CU, "1", E,
			"3".repeat(45), ...Array(30).fill(BS), E, "3", E, "3", E],
		stato: 0 },
	// Linux counts columns along the line, not along the row: where the
	// rows are not a multiple of 8 columns wide, a Tab on a wrapped row
	// is taken back by what that count says.
	{ nome: "Backspace after a Tab, on rows not a multiple of 8 wide",
		passi: [" ", TAB, BS, "1", TAB, "3", BS, BS, E,
			"2".repeat(20), TAB, "3", TAB, BS, BS, BS, E, "2", E, "2", E],
		stato: 0 },
];

// Where what can be seen of the page cannot hold the terminal: a phone's
// keyboard open over it, as the visible part of the window shrinking to
// the part above the keyboard, and a short window.  A dialogue of a dozen
// elements, typed on a phone as its keyboard types (keyCode 229, the text
// inserted, Enter as a key).
const dozzina = ["12", ...Array.from({ length: 12 }, (_, i) => String(i * 7)),
	"35"];
const tastiere = [
	{ nome: "a phone whose keyboard leaves 420 px of 844", larghezza: 390,
		altezza: 844, sopra: 420 },
	{ nome: "a smaller phone, whose keyboard leaves 280 px of 640",
		larghezza: 360, altezza: 640, sopra: 280 },
];

// Whether the row where the cursor is, every row of a result, and with
// conScatola the terminal's whole box, are inside what can be seen, within
// a pixel; waits for them for 5 seconds, as the page brings them there at
// the next frame.
async function inVista(pg, { conScatola = false } = {}) {
	const visto = () => pg.evaluate((conScatola) => {
		const v = visualViewport;
		const fuori = (e) => {
			const r = e.getBoundingClientRect();
			return r.top < v.offsetTop - 1 || r.bottom > v.offsetTop + v.height + 1;
		};
		const righe = [...document.querySelectorAll(".xterm-rows > div")];
		const cursore = righe.filter((r) => r.querySelector(".xterm-cursor"));
		const errori = [...cursore, ...righe.filter((r) =>
			/si trova|non e' presente/.test(r.textContent))].filter(fuori)
			.map((r) => `not in sight: "${r.textContent.trim()}"`);
		if (cursore.length === 0)
			errori.push("no cursor");
		const scatola = document.getElementById("terminale");
		const alta = scatola.getBoundingClientRect().height;
		const cella = document.querySelector(".xterm-screen")
			.getBoundingClientRect().height / righe.length;
		if (conScatola && fuori(scatola))
			errori.push("the box not in sight");
		if (conScatola && alta + cella <= v.height)
			errori.push("room for one more row");
		return errori;
	}, conScatola);
	let errori;
	for (const fine = Date.now() + 5000; Date.now() < fine;) {
		errori = await visto();
		if (errori.length === 0)
			return;
		await aspetta(50);
	}
	assert.fail(errori.join("; "));
}

const conCdp = nome === "chromium";

// From the first column of row da to column colonne of row a, by a mouse
// drag.
async function selezionaRighe(pg, da, a, colonne) {
	const { x, y, w, h } = await pg.$eval(".xterm-screen", (e) => {
		const r = e.getBoundingClientRect();
		return { x: r.x, y: r.y, w: r.width, h: r.height };
	});
	const cols = Number(await pg.$eval("#terminale",
		(t) => t.dataset.colonne));
	const cella = w / cols, alta = h / 24;
	const altezza = (riga) => y + (riga + 0.5) * alta;
	await pg.mouse.move(x + 1, altezza(da));
	await pg.mouse.down();
	await pg.mouse.move(x + (colonne - 0.5) * cella, altezza(a),
		{ steps: 5 });
	await pg.mouse.move(x + colonne * cella - 1, altezza(a));
	await pg.mouse.up();
}

// The terminal fits its columns to a phone's width once the browser has
// laid the page out again at that width.
const adattato = (p) => p.pagina.waitForFunction(() => Number(document
	.getElementById("terminale").dataset.colonne) < 60, { timeout: 5000 });

// A tap on the middle of an element brought to the middle of the screen,
// where it is once the page has been laid out and drawn again: a frame
// that the page was still to draw could move it from under the finger.
async function tocca(pg, selettore) {
	const r = await pg.$eval(selettore, (e) => new Promise((fatto, no) => {
		e.scrollIntoView({ block: "center" });
		// Once it has stayed where it is for two frames, and is what
		// stands there: a page brought back, or still scrolling to the
		// cursor, may move it after the first frame.
		const centro = () => {
			const q = e.getBoundingClientRect();
			return { x: q.x + q.width / 2, y: q.y + q.height / 2 };
		};
		let prima = centro();
		let ferma = 0;
		const guarda = (volte) => requestAnimationFrame(() => {
			const ora = centro();
			const sopra = document.elementFromPoint(ora.x, ora.y);
			ferma = ora.x === prima.x && ora.y === prima.y &&
				(sopra === e || e.contains(sopra)) ? ferma + 1 : 0;
			prima = ora;
			if (ferma >= 2)
				fatto(ora);
			else if (volte > 0)
				guarda(volte - 1);
			else
				no(new Error(`${e.id} never stayed in sight`));
		});
		guarda(120);
	}));
	await pg.touchscreen.tap(r.x, r.y);
}

describe(`the page in ${nome}`, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	// Plays the case in tmux and in the page, with as many columns as the
	// page has at that width, and compares them after each step.
	async function gioca(caso, larghezza) {
		const p = await apriPagina(b, html, { telefono: caso.telefono,
			prima: caso.prima });
		try {
			if (larghezza && !caso.telefono)
				await p.pagina.setViewport({ width: larghezza, height: 740 });
			await p.atteso(["Dimensione dell'array:"]);
			if (larghezza)
				await adattato(p);
			const colonne = Number(await p.pagina.$eval("#terminale",
				(t) => t.dataset.colonne));
			if (larghezza)
				assert.ok(colonne >= 20 && colonne < 60, `${colonne} columns`);
			else
				assert.equal(colonne, 80);
			const schermi = await schermiVeri(nativo, caso.passi, { colonne });
			// Where the case parts each key, the page gets each step so.
			const inPagina = (passo) => caso.staccato === undefined ? passo :
				{ staccato: passo, ms: caso.staccato };
			await p.atteso(schermi[0]);
			for (let i = 0; i < caso.passi.length; i++) {
				await p.passo(inPagina(caso.passi[i]));
				await p.atteso(schermi[i + 1]);
			}
			await p.stato(new RegExp(`stato di uscita ${caso.stato}\\.`));
			if (caso.rifiuti !== undefined)
				assert.equal(await p.pagina.evaluate(() => window.rifiuti),
					caso.rifiuti, "the refusals: the compile's and the instance's");
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	}

	for (const caso of casi) {
		it(caso.nome, { skip: (caso.soloCdp && !conCdp &&
			"this browser's driver cannot compose text") || (caso.prima &&
			nome === "webkit" && "WebDriver runs no script before the page's") },
		() => gioca(caso));
	}
	for (const caso of stretti)
		it(`on a phone: ${caso.nome}`, () => gioca(caso, 360));
	for (const caso of ripresi)
		it(`loaded again: ${caso.nome}`, () => gioca(caso));
	for (const caso of telefono) {
		it(`a phone's keyboard: ${caso.nome}`, { skip: !conCdp &&
			"this browser's driver cannot compose text" },
		() => gioca({ ...caso, telefono: true }, 360));
	}

	// The keyboard open: the terminal has as many rows as fit above it,
	// its box in sight, and each step shows what tmux shows with as many
	// rows; after every answer the row where the program waits, and then
	// the result, are in sight.  The keyboard closed again: 24 rows, and
	// the whole dialogue on them as tmux has it.
	for (const caso of tastiere) {
		it(`a phone's keyboard open: ${caso.nome}: the prompt in sight`, {
			skip: !conCdp && "this browser's driver cannot emulate a phone",
		}, async () => {
			const p = await apriPagina(b, html, { telefono: true });
			const pg = p.pagina;
			// The page sees each size, as a phone's keyboard opens well
			// after the page has been laid out: its resize events come
			// before the next frames.
			const alta = async (height) => {
				await pg.setViewport({ width: caso.larghezza, height,
					deviceScaleFactor: 2, isMobile: true, hasTouch: true });
				await pg.evaluate(() => new Promise((fatto) =>
					requestAnimationFrame(() => requestAnimationFrame(fatto))));
			};
			const misure = () => pg.$eval("#terminale", (t) =>
				[Number(t.dataset.colonne), Number(t.dataset.righe)]);
			const passi = dozzina.flatMap((r) =>
				[...[...r].map((c) => ({ tasto229: c })), E]);
			try {
				await alta(caso.altezza);
				await p.atteso(["Dimensione dell'array:"]);
				await adattato(p);
				await alta(caso.sopra);
				await pg.waitForFunction(() => Number(document
					.getElementById("terminale").dataset.righe) < 24,
				{ timeout: 5000 });
				const [colonne, righe] = await misure();
				const schermi = await schermiVeri(nativo, passi, { colonne, righe });
				const chiuso = (await schermiVeri(nativo, passi, { colonne })).at(-1);
				await p.atteso(schermi[0]);
				await inVista(pg, { conScatola: true });
				for (let i = 0; i < passi.length; i++) {
					await p.passo(passi[i]);
					await p.atteso(schermi[i + 1]);
					if (passi[i] === E)
						await inVista(pg, { conScatola: true });
				}
				await p.stato(/stato di uscita 0\./);
				assert.deepEqual(await misure(), [colonne, righe]);
				await alta(caso.altezza);
				await pg.waitForFunction(() => Number(document
					.getElementById("terminale").dataset.righe) === 24,
				{ timeout: 5000 });
				await p.atteso(chiuso);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// A window too short for the terminal keeps its 24 rows, and the page
	// scrolls: after every answer the row where the program waits, and
	// then the result, are in sight.  Half way, the page scrolled back to
	// its top by hand stays there until the next key.
	it("in a short window, the prompt stays in sight", async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		const passi = risposte(...dozzina);
		try {
			await pg.setViewport({ width: 800, height: 300 });
			await p.atteso(["Dimensione dell'array:"]);
			const schermi = await schermiVeri(nativo, passi);
			for (let i = 0; i < passi.length; i++) {
				if (i === 16) {
					// Once the output of the last answer has been brought
					// into sight: headless Firefox may still scroll for it
					// a second later.
					await aspetta(1500);
					await pg.evaluate(() => scrollTo(0, 0));
					await pg.keyboard.press("Shift");
					await aspetta(300);
					assert.equal(await pg.evaluate(() => scrollY), 0);
				}
				await p.passo(passi[i]);
				await p.atteso(schermi[i + 1]);
				if (passi[i] === E)
					await inVista(pg);
			}
			assert.equal(await pg.$eval("#terminale", (t) => t.dataset.righe),
				"24");
			await p.stato(/stato di uscita 0\./);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// In a short window on a computer, the wheel over the terminal scrolls
	// its history, and past either end of it the page, as past any list's
	// end; within the history, the page stays.
	it("in a short window, the wheel past the history's end scrolls the page",
		{ skip: nome === "webkit" && "this WebDriver client turns no wheel" },
		async () => {
			const p = await apriPagina(b, html, { vista: { width: 1300,
				height: 560 } });
			const pg = p.pagina;
			const dove = () => pg.evaluate(() => [scrollY,
				document.querySelector(".xterm-viewport").scrollTop]);
			const quiete = () => pg.evaluate(() => new Promise((fatto) =>
				setTimeout(() => requestAnimationFrame(() =>
					requestAnimationFrame(fatto)), 300)));
			try {
				await p.atteso(["Dimensione dell'array:"]);
				const passi = ["40", ...Array.from({ length: 40 }, (_, i) => String(i))]
					.flatMap((r) => [r, E]);
				for (const passo of passi)
					await p.passo(passo);
				await p.atteso(["Numero da cercare"], 20000, (r) => r.slice(-1));
				// The page at its top, the wheel over the terminal's first
				// rows.
				await pg.evaluate(() => scrollTo(0, 0));
				const s = await pg.$eval(".xterm-screen", (e) => {
					const r = e.getBoundingClientRect();
					return { x: r.x + r.width / 2, y: r.y + 40 };
				});
				await pg.mouse.move(s.x, s.y);
				await quiete();
				const [, fine] = await dove();
				assert.ok(fine > 0, "no history");
				await pg.mouse.wheel({ deltaY: 200 });
				await quiete();
				const [pagina, storia] = await dove();
				assert.equal(storia, fine);
				assert.ok(pagina > 0, "the page stayed at its top");
				// Within the history, the history alone.
				await pg.evaluate(() => scrollTo(0, 0));
				await pg.mouse.wheel({ deltaY: -200 });
				await quiete();
				const [sopra, mezzo] = await dove();
				assert.equal(sopra, 0, "the page scrolled");
				assert.ok(mezzo < fine, "the history stayed");
				await pg.mouse.wheel({ deltaY: 100 });
				await quiete();
				const [ancora, giu] = await dove();
				assert.equal(ancora, 0, "the page scrolled");
				assert.ok(giu > mezzo && giu <= fine, "the history stayed");
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});

	// At a phone's width the terminal's columns fit its box, and a line
	// longer than a row lets nothing in it scroll sideways.
	it("on a phone, the terminal's box never scrolls sideways", async () => {
		const p = await apriPagina(b, html, { telefono: conCdp });
		const pg = p.pagina;
		const largo = () => pg.$eval("#terminale",
			(t) => [t.scrollWidth, t.clientWidth]);
		try {
			if (!conCdp)
				await pg.setViewport({ width: 360, height: 740 });
			await p.atteso(["Dimensione dell'array:"]);
			await adattato(p);
			for (const passo of ["1".repeat(60), E, "2".repeat(50)]) {
				await p.passo(passo);
				await aspetta(100);
				const [scorre, larghezza] = await largo();
				assert.ok(scorre <= larghezza, `${scorre} px in ${larghezza}`);
			}
		} finally {
			await p.chiudi();
		}
	});

	// Shift-Tab leaves the terminal while the program runs, typing
	// nothing, and goes on to the buttons; Tab is still typed there, and
	// the field holds the line again when the focus comes back.  With no
	// chrome of its own a headless browser takes the focus round to the
	// page's end; headless Firefox, once the field has held text, takes
	// it round to the field instead, where a real one goes on to its
	// toolbar: the buttons are reached from an empty line.
	it("Shift-Tab leaves the terminal while the program runs", async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		const attivo = () => pg.evaluate(() => document.activeElement?.id ||
			document.activeElement?.className || "");
		const indietro = async () => {
			await pg.keyboard.down("Shift");
			await pg.keyboard.press("Tab");
			await pg.keyboard.up("Shift");
		};
		const torna = () => pg.evaluate(() =>
			document.querySelector(".xterm-helper-textarea").focus());
		const campo = () => pg.$eval(".xterm-helper-textarea", (t) => t.value);
		const primo = "Dimensione dell'array:";
		try {
			await p.atteso([primo]);
			const visti = [];
			for (let i = 0; i < 5 && !/^(copia|ferma)$/.test(visti.at(-1)); i++) {
				await indietro();
				visti.push(await attivo());
			}
			assert.notEqual(visti[0], "xterm-helper-textarea");
			assert.match(visti.at(-1), /^(copia|ferma)$/, visti.join());
			await torna();
			await p.passo("1");
			await p.passo(TAB);
			await p.atteso([primo + " 1"]);
			assert.equal(await campo(), "1\t");
			await indietro();
			assert.notEqual(await attivo(), "xterm-helper-textarea");
			await torna();
			assert.equal(await campo(), "1\t");
			for (const passo of [BS, E, ...risposte("5", "5")])
				await p.passo(passo);
			assert.match(await p.ultima(), /5 si trova alla posizione 0$/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// What a keyboard reads before its caret is the line being typed, and
	// nothing else: after Backspace, Tab and a paste, the line; after
	// Enter, Ctrl-U, Ctrl-D and Ctrl-C, nothing.  The caret stays at its
	// end; text that a keyboard puts where it moved the caret to is typed
	// as the field then reads.
	it("the field holds the line being typed", async () => {
		const p = await apriPagina(b, html);
		const campo = () => p.pagina.evaluate(() => {
			const c = document.querySelector(".xterm-helper-textarea");
			return [c.value, c.selectionStart, c.selectionEnd];
		});
		const passi = [["31", "31"], [BS, "3"], [TAB, "3\t"], [BS, "3"], [E, ""],
			[{ incolla: "4\n7" }, "7"], [CU, ""], ["9", "9"],
			[{ tasto: "C-d" }, ""], ["12", "12"], [{ senzaTasto: "5" }, "125"],
			[{ muovi: 0, senzaTasto: "6" }, "6125"], [{ tasto: "C-c" }, ""]];
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const [passo, voluto] of passi) {
				if (passo.muovi !== undefined) {
					await p.pagina.evaluate((n) => document.querySelector(
						".xterm-helper-textarea").setSelectionRange(n, n), passo.muovi);
					await p.passo({ senzaTasto: passo.senzaTasto });
				} else {
					await p.passo(passo);
				}
				let visto;
				for (const fine = Date.now() + 5000; Date.now() < fine;) {
					visto = await campo();
					if (visto.join() === [voluto, voluto.length, voluto.length].join())
						break;
					await aspetta(50);
				}
				assert.deepEqual(visto, [voluto, voluto.length, voluto.length],
					JSON.stringify(passo));
			}
			assert.match(await p.ultima(), /96125\^C$/);
			await p.stato(/stato di uscita 130\./);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// Alt-Enter sends ESC CR, an escape sequence, which changes nothing:
	// the field still holds the line, so that a keyboard that takes the
	// answer back into a composition, as Gboard does for a Backspace, and
	// shortens it, types what the student sees.
	it("after Alt-Enter the field holds the line, and Gboard's Backspace "+
		"takes it back", { skip: !conCdp &&
		"this browser's driver cannot compose text" }, async () => {
		const p = await apriPagina(b, html, { telefono: true });
		const pg = p.pagina;
		const campo = () => pg.$eval(".xterm-helper-textarea", (t) => t.value);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const passo of risposte("2"))
				await p.passo(passo);
			await p.passo("12");
			await pg.keyboard.down("Alt");
			await pg.keyboard.press("Enter");
			await pg.keyboard.up("Alt");
			await p.atteso(["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0: 12"]);
			assert.equal(await campo(), "12");
			for (const passo of [{ ime: "1", riprende: 2 }, { ime: "14" },
				{ conferma: "14" }, E, ...risposte("5", "14")])
				await p.passo(passo);
			assert.match(await p.ultima(), /^14 si trova alla posizione 0$/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// A composition that the browser ends with no word and no
	// compositionend, as when it is dropped: the next key finds it gone,
	// and the field holds the line again.
	it("a composition ended with no word, seen at the next key", async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		const campo = () => pg.$eval(".xterm-helper-textarea", (t) => t.value);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			await pg.evaluate(() => {
				const campo = document.querySelector(".xterm-helper-textarea");
				const prima = campo.value;
				campo.dispatchEvent(new CompositionEvent("compositionstart",
					{ data: "", bubbles: true }));
				campo.dispatchEvent(new CompositionEvent("compositionupdate",
					{ data: "3", bubbles: true }));
				campo.value = prima + "3";
				campo.dispatchEvent(new InputEvent("input", { data: "3",
					inputType: "insertCompositionText", isComposing: true,
					bubbles: true }));
				campo.value = prima;
			});
			await p.passo("1");
			await p.atteso(["Dimensione dell'array: 1"]);
			assert.equal(await campo(), "1");
			for (const passo of [E, ...risposte("6", "6")])
				await p.passo(passo);
			assert.match(await p.ultima(), /^6 si trova alla posizione 0$/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// The focus stays in the terminal when the program ends, and Enter there
	// runs it again, below the run before; Tab then leaves it for the
	// buttons, as on any page.
	it("runs again below the run before, by Enter or the button", async () => {
		const p = await apriPagina(b, html);
		const attivo = () => p.pagina.evaluate(
			() => document.activeElement.className ||
				document.activeElement.id);
		const nascosto = () => p.pagina.$eval("#ancora", (e) => e.hidden);
		// Hidden once the new run has said something.
		const nascondi = () => p.pagina.waitForFunction(
			() => document.getElementById("ancora").hidden, { timeout: 5000 });
		const fine = () => p.pagina.waitForFunction(() => document
			.getElementById("stato").textContent.includes("uscita"));
		const primo = "Dimensione dell'array:";
		const prima = [primo + " 1 5 5", "Carica gli elementi del vettore",
			"Elemento di posto 0: Numero da cercare 5 si trova alla posizione 0"];
		// The first run, and each later one after a blank line.
		const poi = (...corse) => [...prima, ...corse.flatMap((c) => ["", c])];
		try {
			assert.equal(await nascosto(), true);
			await p.atteso([primo]);
			await p.passo("1 5 5");
			await p.passo(E);
			await p.atteso(prima);
			await p.stato(/stato di uscita 0\./);
			assert.equal(await nascosto(), false);
			assert.equal(await attivo(), "xterm-helper-textarea");
			// Enter in the terminal.
			await p.passo(E);
			await p.atteso(poi(primo));
			await nascondi();
			await p.stato(/in esecuzione/);
			assert.equal(await attivo(), "xterm-helper-textarea");
			// While it runs, Tab is typed; ended, it goes on to the
			// buttons, and Enter or Space on the third runs it again.
			await p.passo(TAB);
			await p.passo({ tasto: "C-d" });
			await p.passo({ tasto: "C-d" });
			await fine();
			await p.stato(/stato di uscita 1\./);
			for (const bottone of ["copia", "salva", "ancora"]) {
				await p.passo(TAB);
				assert.equal(await attivo(), bottone);
			}
			await p.passo(E);
			await p.atteso(poi(primo, primo));
			await nascondi();
			assert.equal(await attivo(), "xterm-helper-textarea");
			await p.passo({ tasto: "C-d" });
			await fine();
			for (let i = 0; i < 3; i++)
				await p.passo(TAB);
			await p.passo({ tasto: " " });
			await p.atteso(poi(primo, primo, primo));
			assert.equal(await attivo(), "xterm-helper-textarea");
			// And a click on it.
			await p.passo({ tasto: "C-d" });
			await fine();
			await p.pagina.click("#ancora");
			await p.atteso(poi(primo, primo, primo, primo));
			await nascondi();
			await p.stato(/in esecuzione/);
			assert.equal(await attivo(), "xterm-helper-textarea");
			assert.deepEqual(p.errori, []);
			assert.deepEqual(p.richieste, []);
		} finally {
			await p.chiudi();
		}
	});

	// An Enter too many at the end, as a finger gives on a phone's
	// keyboard, at once or a while later, or the button: the result stays
	// on the screen, above the new run's prompt.
	const ancora = [{ dopo: 0 }, { dopo: 150 }, { dopo: 600 },
		{ bottone: true }];
	for (const caso of ancora) {
		it(`the result stays above the new run, ${caso.bottone ?
			"run again by the button" : `Enter again ${caso.dopo} ms later`}`,
		async () => {
			const p = await apriPagina(b, html);
			try {
				await p.atteso(["Dimensione dell'array:"]);
				for (const passo of risposte("3", "4", "7", "9", "7"))
					await p.passo(passo);
				if (caso.bottone) {
					await p.pagina.waitForFunction(() =>
						!document.getElementById("ancora").hidden);
					await p.pagina.click("#ancora");
				} else {
					await aspetta(caso.dopo);
					await p.passo(E);
				}
				await p.atteso(["Dimensione dell'array: 3",
					"Carica gli elementi del vettore", "Elemento di posto 0: 4",
					"Elemento di posto 1: 7", "Elemento di posto 2: 9",
					"Numero da cercare 7", "7 si trova alla posizione 1", "",
					"Dimensione dell'array:"]);
				await p.stato(/in esecuzione/);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// Every run stays, each as the native program's own run leaves its
	// terminal, and a copy takes them all, in order, with a blank line
	// between one and the next.
	it("copies five runs in a row, each line of each", async () => {
		const corse = [risposte("2", "5", "6", "6"), risposte("1", "5", "9"),
			["3", E, "1", E, "2", { tasto: "C-c" }],
			["12", { tasto: "C-d" }, { tasto: "C-d" }], []];
		const finali = [];
		for (const passi of corse)
			finali.push((await schermiVeri(nativo, passi)).at(-1));
		const fino = (n) => finali.slice(0, n).flatMap((r, i) =>
			i > 0 ? ["", ...r] : r);
		const p = await apriPagina(b, html);
		try {
			for (let i = 0; i < corse.length; i++) {
				if (i > 0)
					await p.passo(E);
				await p.atteso([...fino(i), ...(i > 0 ? [""] : []),
					"Dimensione dell'array:"]);
				for (const passo of corse[i])
					await p.passo(passo);
				await p.atteso(fino(i + 1));
			}
			await p.pagina.click("#copia");
			const tutto = fino(corse.length);
			await p.stato(new RegExp(`copiato: ${tutto.length} righe`));
			assert.equal(await p.appunti(),
				tutto.map((l) => l + "\n").join(""));
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// Three runs, the last one half done, and a reload: every line once,
	// in order, on the screen and in a copy, and the third run goes on.
	it("loaded again after three runs, each line once", async () => {
		const corse = [risposte("2", "5", "6", "6"),
			["3", E, "1", E, "2", { tasto: "C-c" }], risposte("2", "8")];
		const finali = [];
		for (const passi of corse)
			finali.push((await schermiVeri(nativo, passi)).at(-1));
		const tutte = finali.flatMap((r, i) => i > 0 ? ["", ...r] : r);
		const p = await apriPagina(b, html);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (let i = 0; i < corse.length; i++) {
				if (i > 0)
					await p.passo(E);
				for (const passo of corse[i])
					await p.passo(passo);
			}
			await p.atteso(tutte);
			await p.passo(ricarica);
			await p.atteso(tutte);
			await p.stato(/^Il dialogo è stato ripristinato\. Il programma è in esecuzione\.$/);
			await p.pagina.click("#copia");
			await p.stato(new RegExp(`copiato: ${tutte.length} righe`));
			assert.equal(await p.appunti(), tutte.map((l) => l + "\n").join(""));
			for (const passo of risposte("9", "9"))
				await p.passo(passo);
			assert.match(await p.ultima(), /9 si trova alla posizione 1$/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// The record is the tab's: another tab, at the same address, starts
	// anew while the first one is brought back.
	it("a tab opened anew starts empty", {
		skip: nome === "webkit" && "this WebDriver client drives one window",
	}, async () => {
		const p = await apriPagina(b, html, { http: true });
		let altra;
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const passo of risposte("2", "5"))
				await p.passo(passo);
			await p.atteso(["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0: 5",
				"Elemento di posto 1:"]);
			await p.passo(ricarica);
			await p.stato(/ripristinato/);
			altra = await b.browser.newPage();
			await altra.goto(p.pagina.url());
			await altra.waitForFunction(() => document.getElementById("stato")
				.textContent.includes("in esecuzione"));
			assert.deepEqual(await altra.$$eval(".xterm-rows > div",
				(r) => r.map((x) => x.textContent.trim()).filter(Boolean)),
			["Dimensione dell'array:"]);
			assert.doesNotMatch(await altra.$eval("#stato", (e) => e.textContent),
				/ripristinato/);
		} finally {
			await altra?.close();
			await p.chiudi();
		}
	});

	// Storage that refuses every write, as a full one does, or that is not
	// there at all (a browser that blocks it): the dialogue works as it
	// would with none, and so does the page loaded again.
	const senzaMemoria = [
		{ nome: "full", dopo: () => {
			Storage.prototype.setItem = () => {
				throw new DOMException("full", "QuotaExceededError");
			};
		} },
		{ nome: "refused", prima: () => {
			Object.defineProperty(window, "sessionStorage", { get() {
				throw new DOMException("denied", "SecurityError");
			} });
		} },
	];
	for (const caso of senzaMemoria) {
		it(`storage ${caso.nome}: the dialogue works`, {
			skip: caso.prima && nome === "webkit" &&
				"WebDriver cannot run a script first",
		}, async () => {
			const p = await apriPagina(b, html, { prima: caso.prima });
			try {
				await p.atteso(["Dimensione dell'array:"]);
				if (caso.dopo)
					await p.pagina.evaluate(caso.dopo);
				for (const passo of risposte("2", "5", "6", "6"))
					await p.passo(passo);
				assert.match(await p.ultima(), /6 si trova alla posizione 1$/);
				await p.passo(ricarica);
				if (caso.dopo)
					await p.pagina.evaluate(caso.dopo);
				for (const passo of risposte("1", "3", "3"))
					await p.passo(passo);
				assert.match(await p.ultima(), /3 si trova alla posizione 0$/);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// A record that cannot be read, or that another version of the page
	// left, is dropped: the page starts afresh, and runs on nothing that
	// was not typed to it.
	const guasti = [
		{ nome: "not JSON", testo: "{\"versione\":" },
		{ nome: "another version's", testo: (r) => JSON.stringify({ ...r,
			versione: "0000000000000000" }) },
		{ nome: "with a run of another shape", testo: (r) => JSON.stringify({
			...r, corsa: { ...r.corsa, consegnate: "2\n5\n" } }) },
	];
	for (const guasto of guasti) {
		it(`a record ${guasto.nome}: a fresh start`, async () => {
			const p = await apriPagina(b, html);
			try {
				await p.atteso(["Dimensione dell'array:"]);
				for (const passo of risposte("2", "5"))
					await p.passo(passo);
				await p.atteso(["Dimensione dell'array: 2",
					"Carica gli elementi del vettore", "Elemento di posto 0: 5",
					"Elemento di posto 1:"]);
				// The page's own record, once written, made bad.
				await p.pagina.waitForFunction(() =>
					sessionStorage.getItem("ricerca.dialogo")?.includes("consegnate"));
				await p.pagina.evaluate((t) => {
					// No more records from this page as it goes.
					const r = JSON.parse(sessionStorage.getItem("ricerca.dialogo"));
					sessionStorage.setItem("ricerca.dialogo",
						t.startsWith("(") ? (0, eval)(t)(r) : t);
					Storage.prototype.setItem = () => {};
				}, typeof guasto.testo === "function" ? String(guasto.testo) :
					guasto.testo);
				await p.passo(ricarica);
				await p.atteso(["Dimensione dell'array:"]);
				await p.stato(/^Il programma è in esecuzione\.$/);
				for (const passo of risposte("1", "7", "7"))
					await p.passo(passo);
				assert.match(await p.ultima(), /7 si trova alla posizione 0$/);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// The record is written a moment after each line is handed over, while
	// the page stays in sight: a tab killed without being hidden loses no
	// more than that moment.
	it("the record is written while the page stays in sight", async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		const consegnate = () => pg.evaluate(() => JSON.parse(
			sessionStorage.getItem("ricerca.dialogo"))?.corsa?.consegnate);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const [passo, volute] of [["2", ["2\n"]], ["5", ["2\n", "5\n"]],
				["6", ["2\n", "5\n", "6\n"]]]) {
				await p.passo(passo);
				await p.passo(E);
				let viste;
				for (const fine = Date.now() + 5000; Date.now() < fine;) {
					viste = await consegnate();
					if (JSON.stringify(viste) === JSON.stringify(volute))
						break;
					await aspetta(50);
				}
				assert.deepEqual(viste, volute);
			}
			assert.equal(await pg.evaluate(() => document.visibilityState),
				"visible");
		} finally {
			await p.chiudi();
		}
	});

	// A run recorded with keys still waiting, as behind a long paste: they
	// wait again as it is brought back, and the field holds them with the
	// line, as the screen shows them once they are taken.
	it("loaded again with keys still waiting, the field holds them",
		async () => {
			const p = await apriPagina(b, html);
			const pg = p.pagina;
			try {
				await p.atteso(["Dimensione dell'array:"]);
				for (const passo of risposte("2", "5"))
					await p.passo(passo);
				await pg.waitForFunction(() => JSON.parse(sessionStorage
					.getItem("ricerca.dialogo"))?.corsa?.consegnate.length === 2);
				// Keys that had not been taken when the record was written,
				// and no more records from this page as it goes.
				await pg.evaluate(() => {
					const r = JSON.parse(sessionStorage.getItem("ricerca.dialogo"));
					r.corsa.inArrivo = "17\x7f8";
					sessionStorage.setItem("ricerca.dialogo", JSON.stringify(r));
					Storage.prototype.setItem = () => {};
				});
				await p.passo(ricarica);
				await p.atteso(["Dimensione dell'array: 2",
					"Carica gli elementi del vettore", "Elemento di posto 0: 5",
					"Elemento di posto 1: 18"]);
				assert.equal(await pg.$eval(".xterm-helper-textarea",
					(t) => t.value), "18");
				for (const passo of [E, ...risposte("18")])
					await p.passo(passo);
				assert.match(await p.ultima(), /^18 si trova alla posizione 1$/);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});

	// Where gestures start, neither a pull past the top nor a swipe
	// sideways leaves the page; on the terminal, a finger's drag up or down
	// is the page's, and a pinch and a pan sideways the browser's.
	it("the page and the terminal keep gestures to themselves", async () => {
		const p = await apriPagina(b, html);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			const visti = await p.pagina.evaluate(() => ["html", "body",
				"#terminale", ".xterm-viewport"].map((s) => {
				const c = getComputedStyle(document.querySelector(s));
				return `${s} ${c.overscrollBehaviorX} ${c.overscrollBehaviorY} ` +
					c.touchAction;
			}));
			assert.deepEqual(visti, ["html none none auto", "body none none auto",
				"#terminale contain auto pan-x pinch-zoom",
				".xterm-viewport contain auto auto"]);
		} finally {
			await p.chiudi();
		}
	});

	// On a phone, which has no Ctrl key, the button stops the program as
	// Ctrl-C does; Enter or the other button then runs it again below.
	it("on a phone, the button stops the program as Ctrl-C does", async () => {
		const p = await apriPagina(b, html, { telefono: conCdp });
		const pg = p.pagina;
		const premi = async (id) => {
			if (!conCdp)
				return pg.click(`#${id}`);
			await tocca(pg, `#${id}`);
		};
		const nascosti = () => pg.evaluate(() => ["ferma", "ancora"]
			.map((id) => document.getElementById(id).hidden));
		try {
			if (!conCdp)
				await pg.setViewport({ width: 360, height: 740 });
			await p.atteso(["Dimensione dell'array:"]);
			await adattato(p);
			const colonne = Number(await pg.$eval("#terminale",
				(t) => t.dataset.colonne));
			const schermi = await schermiVeri(nativo, ["12", { tasto: "C-c" }],
				{ colonne });
			assert.deepEqual(await nascosti(), [false, true]);
			await p.passo("12");
			await premi("ferma");
			await p.atteso(schermi.at(-1));
			await p.stato(/interrotto \(Ctrl-C\): stato di uscita 130\./);
			assert.deepEqual(await nascosti(), [true, false]);
			assert.equal(await pg.evaluate(() => document.activeElement.className),
				"xterm-helper-textarea");
			// Each tap once the status line has said what the one before did:
			// a second tap sooner, on the button that the first brought, is
			// the second of a double tap, which counts for nothing.
			await p.passo(E);
			await p.atteso(["Dimensione dell'array:"], 20000, (r) => r.slice(-1));
			await p.stato(/in esecuzione/);
			await premi("ferma");
			await p.stato(/stato di uscita 130\./);
			await premi("ancora");
			await p.atteso(["Dimensione dell'array:"], 20000, (r) => r.slice(-1));
			await p.stato(/in esecuzione/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	it("served by a web host", async () => {
		const p = await apriPagina(b, html, { http: true });
		try {
			for (const passo of risposte("2", "5", "6", "6"))
				await p.passo(passo);
			assert.match(await p.ultima(), /6 si trova alla posizione 1$/);
			await p.stato(/stato di uscita 0\./);
			assert.deepEqual(p.errori, []);
			assert.deepEqual(p.richieste, []);
		} finally {
			await p.chiudi();
		}
	});

	// The page's own colours, and the terminal's, follow the system's
	// setting.  At a phone's width neither the page nor the terminal
	// scrolls sideways: the terminal fits its columns to the page, again
	// whenever the window changes size, and the dialogue plays.  Screen
	// readers get its rows.
	for (const scuro of [false, true]) {
		it(`on a phone, ${scuro ? "dark" : "light"}`, async () => {
			const altro = scuro ? await apriBrowser(nome, { scuro }) : b;
			const p = await apriPagina(altro, html);
			try {
				await p.pagina.setViewport({ width: 360, height: 740 });
				const misure = () => p.pagina.evaluate(() => {
					const t = document.getElementById("terminale");
					const colore = (s) =>
						getComputedStyle(document.querySelector(s)).backgroundColor;
					// How far each goes when scrolled all the way right.
					scrollTo(1e6, 0);
					t.scrollLeft = 1e6;
					const pagina = scrollX, terminale = t.scrollLeft;
					scrollTo(0, 0);
					t.scrollLeft = 0;
					return {
						pagina,
						terminale,
						colonne: Number(t.dataset.colonne),
						sfondo: [colore("body"), colore(".xterm-viewport")],
					};
				});
				await p.atteso(["Dimensione dell'array:"]);
				await adattato(p);
				const m = await misure();
				assert.deepEqual([m.pagina, m.terminale], [0, 0]);
				assert.ok(m.colonne >= 20 && m.colonne < 60, `${m.colonne} columns`);
				const fondo = scuro ? "rgb(20, 20, 20)" : "rgb(255, 255, 255)";
				assert.deepEqual(m.sfondo, [fondo, fondo]);
				await p.pagina.waitForFunction(() => document.querySelector(
					".xterm-accessibility-tree").textContent
					.includes("Dimensione dell'array:"), { timeout: 5000 });
				// Turned sideways, and back.
				await p.pagina.setViewport({ width: 740, height: 360 });
				await p.pagina.waitForFunction((c) => Number(document
					.getElementById("terminale").dataset.colonne) > c,
				{ timeout: 5000 }, m.colonne);
				await p.pagina.setViewport({ width: 360, height: 740 });
				await p.pagina.waitForFunction((c) => Number(document
					.getElementById("terminale").dataset.colonne) === c,
				{ timeout: 5000 }, m.colonne);
				for (const passo of risposte("1", "7", "7"))
					await p.passo(passo);
				assert.match(await p.ultima(), /7 si trova alla posizione 0$/);
				await p.stato(/stato di uscita 0\./);
			} finally {
				await p.chiudi();
				if (altro !== b)
					await altro.chiudi();
			}
		});
	}

	// What a screen reader is told at once is bounded by characters as by
	// lines: a paste's echo of more than 4,000 characters on one line is
	// said as far as that, then a notice, and nothing more, the echo of a
	// second paste included, until a key; after the key, what the program
	// writes is said again.
	it("a screen reader is told 4,000 characters of a long line, then a " +
		"notice, then nothing until a key", async () => {
		const troppo = " Troppo testo da leggere: scorri le righe del terminale.";
		const p = await apriPagina(b, html);
		const detto = () => p.pagina.$eval("#voce", (v) => v.textContent);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			// The screen's last row, once it ends as given.
			const fine = (testo) => p.atteso([testo], 20000, (r) =>
				[r.at(-1).endsWith(testo) ? testo : r.at(-1)]);
			// The first prompt is in the region still: no key has emptied it.
			const cap = ("Dimensione dell'array: " + "1 ".repeat(2040))
				.slice(0, 4000) + troppo;
			await p.passo({ incolla: "1 ".repeat(2040) });
			await fine("1 1 1 1");
			await aspetta(300);
			assert.equal(await detto(), cap);
			await p.passo({ incolla: "2 2 " });
			await fine("1 1 2 2");
			await aspetta(300);
			assert.equal(await detto(), cap);
			await p.passo("3");
			await p.passo(E);
			assert.match(await p.ultima(), / 1 si trova alla posizione 0$/);
			const dopo = await detto();
			assert.ok(dopo.includes("Carica gli elementi del vettore") &&
				dopo.includes("1 si trova alla posizione 0") &&
				!dopo.includes("Troppo"), dopo);
		} finally {
			await p.chiudi();
		}
	});

	// Where Linux's own echo under a flood depends on how fast its terminal
	// drains it, the page is held to its own rules, from what it writes to
	// the screen: a paste of more than the 4,096 bytes that the lines
	// waiting and the line being edited may hold, and of a line longer than
	// a piece of echo, is echoed whole and in order, handed over line by
	// line, and while it is dealt with no more than 4,095 bytes wait once a
	// line is ready, the line that fills all 4,096 takes each further
	// character in place of its last one, and no more than 128 K
	// characters are behind on the screen when one more write comes.
	it("a paste beyond every bound, held to the page's rules", async () => {
		const corte = 3000;
		const lunga = " ".repeat(4094) + "1" + "0".repeat(400_000);
		const righe = [...Array(corte).fill("0"), lunga, "5", "5"];
		const incolla = righe.map((r) => r + "\n").join("");
		// What the program writes after each line it reads: the long line
		// is taken as " ... 1", the size 1.
		const dopo = [...Array(corte).fill("Dimensione dell'array: "),
			"Carica gli elementi del vettore\r\nElemento di posto 0: ",
			"Numero da cercare ", "5 si trova alla posizione 0\r\n"];
		const p = await apriPagina(b, html);
		try {
			await p.atteso(["Dimensione dell'array:"]);
			await p.pagina.evaluate(() => {
				window.scritto = [];
				window.indietro = 0;
				window.piuIndietro = 0;
				const scrivi = Terminal.prototype.write;
				Terminal.prototype.write = function (dati, disegnato) {
					window.scritto.push(dati);
					window.piuIndietro = Math.max(window.piuIndietro,
						window.indietro);
					window.indietro += dati.length;
					return scrivi.call(this, dati, () => {
						window.indietro -= dati.length;
						disegnato?.();
					});
				};
			});
			await p.passo({ incolla });
			await p.ultima();
			await p.stato(/stato di uscita 0\./);
			const schermo = (await p.pagina.evaluate(() => window.scritto))
				.join("");
			// Read in order: the program's answers where they come, and
			// between them the echo, a byte of input for each character
			// but the CR of the CR LF that echoes a line end.  Until the
			// long line, each answer tells that one more line was read.
			const eco = incolla.replaceAll("\n", "\r\n");
			let e = 0, letture = 0, echeggiati = 0, letti = 0, piuInAttesa = 0;
			for (let i = 0; i < schermo.length;) {
				if (letture < dopo.length && schermo.startsWith(dopo[letture], i)) {
					i += dopo[letture].length;
					letti += righe[letture].length + 1;
					letture++;
					continue;
				}
				assert.equal(schermo[i], eco[e], `echo at ${e} of ${eco.length}`);
				if (eco[e] !== "\r")
					echeggiati++;
				if (echeggiati <= 2 * corte)
					piuInAttesa = Math.max(piuInAttesa, echeggiati - letti);
				i++;
				e++;
			}
			assert.equal(e, eco.length, "the whole paste is echoed");
			assert.equal(letture, dopo.length, "every line is answered");
			// The line that wakes the program frees its room, taken again
			// before the program answers it: the screen shows those 2
			// bytes more.
			assert.equal(piuInAttesa, 4095 + 2);
			assert.ok(await p.pagina.evaluate(() => window.piuIndietro) <=
				1 << 17, "the screen is at most 128 K characters behind");
		} finally {
			await p.chiudi();
		}
	});

	// The paste itself is held in a few copies on its way in, 20 MB each;
	// beyond that the heap stays small while it runs.  What the heap holds
	// is measured after a collection: until one comes, it also counts the
	// garbage of the terminal's screen-reader mode, some 200 bytes for each
	// character echoed, and how much of that a sample finds depends only on
	// when the browser collects.
	it("a 10 MB paste, as on a terminal, in bounded memory", async () => {
		const passi = [{ incolla: "x".repeat(10_000_000) + "\n", quiete: 2000 },
			...risposte("1", "7", "7")];
		// How much of such a line Linux echoes depends on how fast the
		// terminal drains the echo, from one run to the next: the rows of
		// echoed x are left out of the comparison.
		const senzaX = (righe) => righe.filter((r) => !/^x+$/.test(r));
		// Until the paste has been echoed, the first prompt alone is the
		// same screen without its rows of x.
		const dopoX = (righe) => [righe.some((r) => /^x+$/.test(r)),
			...senzaX(righe)];
		const schermi = await schermiVeri(nativo, passi);
		const p = await apriPagina(b, html);
		try {
			await p.atteso(schermi[0]);
			const cdp = conCdp && await p.pagina.createCDPSession();
			const tenuto = async () => {
				await cdp.send("HeapProfiler.collectGarbage");
				return (await p.pagina.metrics()).JSHeapUsedSize;
			};
			let campiona = conCdp, picco = 0;
			const campioni = (async () => {
				while (campiona) {
					picco = Math.max(picco, await tenuto());
					await aspetta(500);
				}
			})();
			await p.passo(passi[0]);
			await p.atteso(schermi[1], 120000, dopoX);
			campiona = false;
			await campioni;
			assert.ok((await p.schermo()).some((r) => /^x{80}$/.test(r)));
			// Nor is the paste kept in the terminal's hidden text field.
			assert.ok(await p.pagina.$eval(".xterm-helper-textarea",
				(t) => t.value.length < 1000));
			for (let i = 1; i < passi.length; i++) {
				await p.passo(passi[i]);
				await p.atteso(schermi[i + 1], 20000, senzaX);
			}
			if (conCdp) {
				const dopo = await tenuto();
				const mib = (x) => (x / 1048576).toFixed(1);
				console.log(`JS heap held while the paste is dealt with: at most ${
					mib(picco)} MiB; after it: ${mib(dopo)} MiB`);
				assert.ok(picco < 128 * 1048576);
				assert.ok(dopo < 64 * 1048576);
			}
		} finally {
			await p.chiudi();
		}
	});

	// Where the page cannot run, it says why and what to do in place of the
	// terminal, and there is no empty terminal; where it runs, the message
	// never shows, in no frame from the first on.  Each way is one that a
	// student meets: JavaScript turned off, an engine without WebAssembly
	// or without an API that the page needs, a web host whose policy
	// forbids WebAssembly, and a script that the engine cannot parse, as an
	// old one cannot parse today's.
	const nonParte = [
		{ nome: "JavaScript turned off", senzaScript: true,
			motivo: /JavaScript è disattivato o non è permesso/ },
		{ nome: "no WebAssembly", prima: () => delete window.WebAssembly,
			motivo: /non ha WebAssembly/ },
		{ nome: "an API that the page needs missing",
			prima: () => delete window.ResizeObserver,
			motivo: /troppo vecchio per la pagina: non ha ResizeObserver/ },
		{ nome: "a host whose policy forbids WebAssembly", http: true,
			intestazioni: { "Content-Security-Policy": "script-src 'unsafe-inline'" },
			motivo: /non le permette di usare WebAssembly/ },
		{ nome: "a script that the engine cannot parse", http: true,
			trasforma: (t) => t.replace(/<script type="module"[^>]*>/, "$&\n@@"),
			motivo: /non si è avviata per un errore \(.*SyntaxError/ },
	];
	const senzaAgganci = nome === "webkit" &&
		"WebDriver can neither turn JavaScript off nor run a script first";
	// What shows: each part of the page, as displayed or not, whether the
	// first screen, the program's prompt, ever showed, and the message's
	// reason.
	const vista = (p) => p.pagina.evaluate(() => {
		const mostrato = (id) =>
			document.getElementById(id)?.getClientRects().length > 0;
		return { avviso: mostrato("avviso"), terminale: mostrato("terminale"),
			istruzioni: mostrato("istruzioni"), stato: mostrato("stato"),
			primo: mostrato("primo") || window.primoVisto === true,
			motivo: document.getElementById("motivo").textContent
				.replace(/\s+/g, " ") };
	});
	// Runs before the page's scripts, where a script can: notes whether the
	// first screen was ever displayed.
	const guardaPrimo = () => {
		new MutationObserver(() => {
			if (document.getElementById("primo")?.getClientRects().length > 0)
				window.primoVisto = true;
		}).observe(document, { subtree: true, childList: true,
			attributes: true });
	};
	for (const caso of nonParte) {
		it(`where it cannot run: ${caso.nome}`, {
			skip: (caso.senzaScript || caso.prima) && senzaAgganci,
		}, async () => {
			const altro = caso.senzaScript ?
				await apriBrowser(nome, { senzaScript: true }) : b;
			const p = await apriPagina(altro, html, { ...caso, terminale: false,
				prima: caso.senzaScript || senzaAgganci ? undefined :
					`(${caso.prima ?? (() => {})})(); (${guardaPrimo})();` });
			try {
				let v;
				for (const fine = Date.now() + 10000; Date.now() < fine;) {
					v = await vista(p);
					if (caso.motivo.test(v.motivo))
						break;
					await aspetta(50);
				}
				assert.match(v.motivo, caso.motivo);
				assert.deepEqual([v.avviso, v.terminale, v.istruzioni, v.stato,
					v.primo], [true, false, false, false, false]);
				assert.deepEqual(p.richieste, []);
			} finally {
				await p.chiudi();
				if (altro !== b)
					await altro.chiudi();
			}
		});
	}

	it("where it runs, the message never shows", async () => {
		// Before each frame is drawn, from the first, and as the page
		// loads: whether the message would be on it.
		const guarda = () => {
			window.avvisoVisto = false;
			const visto = () => {
				const a = document.getElementById("avviso");
				if (a && a.getClientRects().length > 0)
					window.avvisoVisto = true;
			};
			const ogniQuadro = () => {
				visto();
				requestAnimationFrame(ogniQuadro);
			};
			requestAnimationFrame(ogniQuadro);
			document.addEventListener("readystatechange", visto);
		};
		const p = await apriPagina(b, html,
			{ prima: senzaAgganci ? undefined : guarda });
		try {
			await p.atteso(["Dimensione dell'array:"]);
			const v = await vista(p);
			assert.deepEqual([v.avviso, v.terminale, v.istruzioni, v.stato],
				[false, true, true, true]);
			if (!senzaAgganci)
				assert.equal(await p.pagina.evaluate(() => window.avvisoVisto),
					false);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// A selection made with the mouse is copied as a terminal copies it,
	// while the program runs and after it has ended, and the program gets
	// nothing of the keys that copy; Ctrl-C with nothing selected still
	// interrupts.  The clipboard is read as a person reads it: pasted into
	// a text field.
	it("copies a selection with Ctrl-C, Ctrl-Shift-C and Cmd-C", {
		skip: nome === "webkit" && "this WebDriver client has no mouse",
	}, async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		const seleziona = (riga, colonne) => selezionaRighe(pg, riga, riga,
			colonne);
		const premi = async (...tasti) => {
			for (const t of tasti)
				await pg.keyboard.down(t);
			await pg.keyboard.press("KeyC");
			for (const t of tasti.reverse())
				await pg.keyboard.up(t);
		};
		const appunti = () => p.appunti();
		const selezionato = () => pg.evaluate(() => getSelection().toString());
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const passo of risposte("2", "-5"))
				await p.passo(passo);
			const prima = ["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0: -5",
				"Elemento di posto 1:"];
			await p.atteso(prima);
			for (const [riga, tasti] of [[0, ["Control"]],
				[1, ["Control", "Shift"]], [2, ["Meta"]]]) {
				await seleziona(riga, prima[riga].length);
				await premi(...tasti);
				assert.equal(await appunti(), prima[riga], tasti.join("-"));
				assert.equal(await selezionato(), "", "the selection is cleared");
				await p.stato(/in esecuzione/);
			}
			// Nothing reached the program: the dialogue goes on as before.
			await p.atteso(prima);
			for (const passo of risposte("7", "7"))
				await p.passo(passo);
			const fine = "7 si trova alla posizione 1";
			assert.match(await p.ultima(), new RegExp(`${fine}$`));
			await p.stato(/stato di uscita 0\./);
			// Ended, the result line is copied too.
			const righe = await p.schermo();
			await seleziona(righe.length - 1, righe.at(-1).length);
			await premi("Control");
			assert.match(await appunti(), new RegExp(`${fine}$`));
			// Run again, below: a copy, and a second Ctrl-C, now with
			// nothing selected, interrupts.
			await p.passo(E);
			await p.atteso([...righe, "", "Dimensione dell'array:"]);
			await p.passo("12");
			await seleziona(righe.length + 1, "Dimensione dell'array: 12".length);
			await premi("Control");
			assert.equal(await appunti(), "Dimensione dell'array: 12");
			await p.atteso([...righe, "", "Dimensione dell'array: 12"]);
			await premi("Control");
			await p.atteso([...righe, "", "Dimensione dell'array: 12^C"]);
			await p.stato(/interrotto \(Ctrl-C\)/);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// The button puts all that the terminal holds on the clipboard as the
	// dialogue's lines, a wrapped line joined again, while the program runs,
	// whose keys then go on to it, and after it has ended: with a click,
	// with a tap at a phone's width, and on a page that is not a secure
	// context, where the clipboard's API is missing.  The page named
	// scuola.example is served by this machine, and a plain http address
	// that is not the loopback's is not a secure context.
	const insicura = { chromium: { argomenti: [
		"--host-resolver-rules=MAP scuola.example 127.0.0.1"] },
	firefox: { preferenze: { "network.dns.forceResolve": "127.0.0.1",
		"network.proxy.type": 0 } } }[nome];
	const copiature = [
		{ nome: "with a click" },
		{ nome: "with a tap on a phone", tocco: true,
			skip: !conCdp && "only Chromium's driver taps" },
		{ nome: "on a page that is not a secure context", insicura: true,
			skip: !insicura && "this browser cannot be sent to another host" },
	];
	for (const caso of copiature) {
		it(`copies the whole dialogue by its button, ${caso.nome}`, {
			skip: caso.skip,
		}, async () => {
			const altro = caso.insicura ? await apriBrowser(nome, insicura) : b;
			const p = await apriPagina(altro, html, caso.insicura ?
				{ http: true, host: "scuola.example" } : {});
			const pg = p.pagina;
			const copia = async () => {
				if (caso.tocco) {
					await tocca(pg, "#copia");
				} else {
					await pg.click("#copia");
				}
				// Copied, and the focus back in the terminal.
				await pg.waitForFunction(() => document.getElementById("stato")
					.textContent.startsWith("Testo del terminale copiato") &&
					document.activeElement.className === "xterm-helper-textarea",
				{ timeout: 5000 }).catch(async (e) => {
					throw new Error(`${e.message}: ${await p.stato()}`);
				});
				// Nothing of the copy is left in the page: a hidden text
				// would hold the whole dialogue in the order of Tab.
				assert.equal(await pg.evaluate(() =>
					document.querySelectorAll("textarea").length), 1);
			};
			try {
				if (caso.tocco)
					await pg.setViewport({ width: 360, height: 740, hasTouch: true,
						isMobile: true });
				await p.atteso(["Dimensione dell'array:"]);
				if (caso.insicura)
					assert.equal(await pg.evaluate(() =>
						isSecureContext || navigator.clipboard !== undefined), false);
				const lunga = "x".repeat(100);
				for (const passo of risposte(lunga, "2", "4"))
					await p.passo(passo);
				const primi = ["Dimensione dell'array: " + lunga,
					"Dimensione dell'array: 2", "Carica gli elementi del vettore",
					"Elemento di posto 0: 4", "Elemento di posto 1:"];
				await p.atteso(primi, 20000, (righe) => righe.slice(-4));
				await copia();
				await p.stato(/in esecuzione/);
				assert.equal(await p.appunti(), primi.join("\n") + "\n");
				// The keys go on to the program, with no click in between.
				await pg.evaluate(() => document.getElementById("copia").focus());
				await copia();
				for (const passo of risposte("-7", "-7"))
					await p.passo(passo);
				await p.atteso(["-7 si trova alla posizione 1"], 20000,
					(righe) => righe.slice(-1));
				await pg.waitForFunction(() => document.getElementById("stato")
					.textContent.includes("uscita"));
				await copia();
				await p.stato(/copiato: 7 righe\. Il programma è terminato: stato di uscita 0\./);
				assert.equal(await p.appunti(), [...primi.slice(0, -1),
					"Elemento di posto 1: -7", "Numero da cercare -7",
					"-7 si trova alla posizione 1"].join("\n") + "\n");
				assert.deepEqual(p.errori, []);
				assert.deepEqual(p.richieste, []);
			} finally {
				await p.chiudi();
				if (altro !== b)
					await altro.chiudi();
			}
		});
	}

	// Where the browser lets nothing copy, by neither the clipboard's API
	// nor its copy command, the button says so, and leaves nothing behind.
	it("the copy button says when the browser refused to copy", async () => {
		const p = await apriPagina(b, html);
		const pg = p.pagina;
		try {
			await p.atteso(["Dimensione dell'array:"]);
			await pg.evaluate(() => {
				if (navigator.clipboard)
					navigator.clipboard.writeText = () =>
						Promise.reject(new DOMException("no", "NotAllowedError"));
				document.execCommand = () => {
					throw new DOMException("no", "SecurityError");
				};
			});
			await pg.click("#copia");
			await p.stato(/^Il browser non ha permesso di copiare il testo\. Il programma è in esecuzione\.$/);
			assert.equal(await pg.evaluate(() =>
				document.querySelectorAll("textarea").length), 1);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// Under a contrast theme, as Windows' contrast themes force their colours
	// on a page, the terminal is seen as the theme means it: nothing of the
	// copy of its rows kept for screen readers is painted (hiding it changes
	// no pixel), a selection of two rows shows, and the text stands out from
	// the background.  Chromium has the media feature emulated, Firefox is
	// set to use its own colours always.
	it("under a contrast theme, what the student sees", {
		skip: nome === "webkit" && "WebKit has no contrast theme to force",
	}, async () => {
		const altro = nome === "firefox" ? await apriBrowser(nome,
			{ preferenze: { "browser.display.document_color_use": 2 } }) : b;
		const p = await apriPagina(altro, html);
		const pg = p.pagina;
		// The screen in sight before each picture, and left there: where
		// the window is too short for it, a picture that scrolled the page
		// first would draw the text at another fraction of a pixel.
		const foto = async () => {
			await pg.$eval(".xterm-screen", (e) => new Promise((fatto) => {
				e.scrollIntoView();
				requestAnimationFrame(() => requestAnimationFrame(fatto));
			}));
			return leggiPng(Buffer.from(
				await (await pg.$(".xterm-screen")).screenshot()));
		};
		const diversi = (f, g) => f.colori.filter((c, i) =>
			c.join() !== g.colori[i].join()).length;
		// The luminance of a colour, and the contrast of two.
		const luce = (rgb) => {
			const [r, g, b] = rgb.map((v) => {
				const c = v / 255;
				return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
			});
			return 0.2126 * r + 0.7152 * g + 0.0722 * b;
		};
		const contrasto = (x, y) => {
			const [l, m] = [luce(x), luce(y)].sort((u, v) => v - u);
			return (l + 0.05) / (m + 0.05);
		};
		try {
			// Puppeteer knows no such feature: the protocol's own call.
			if (nome === "chromium")
				await (await pg.createCDPSession()).send("Emulation.setEmulatedMedia",
					{ features: [{ name: "forced-colors", value: "active" }] });
			assert.equal(await pg.evaluate(() =>
				matchMedia("(forced-colors: active)").matches), true);
			for (const passo of risposte("2", "5", "8", "8"))
				await p.passo(passo);
			await p.atteso(["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0: 5",
				"Elemento di posto 1: 8", "Numero da cercare 8",
				"8 si trova alla posizione 1"]);
			await pg.waitForFunction(() => document.querySelector(
				".xterm-accessibility-tree").textContent.includes("posizione 1"));
			const prima = await foto();
			await pg.evaluate(() => {
				document.querySelector(".xterm-accessibility").style.visibility =
					"hidden";
			});
			const senza = await foto();
			await pg.evaluate(() => {
				document.querySelector(".xterm-accessibility").style.visibility = "";
			});
			assert.equal(diversi(prima, senza), 0,
				"the screen reader's copy is painted");
			// The background is the colour most pixels have; the text is
			// what stands out from it.
			const conta = new Map();
			for (const c of prima.colori)
				conta.set(c.join(), (conta.get(c.join()) ?? 0) + 1);
			const fondo = [...conta].sort((u, v) => v[1] - u[1])[0][0]
				.split(",").map(Number);
			// The theme's own colours, as the browser resolves them.
			const sistema = await pg.evaluate(() => {
				const e = document.createElement("span");
				e.style.forcedColorAdjust = "none";
				document.body.append(e);
				const colori = ["Canvas", "CanvasText", "Highlight"].map((c) => {
					e.style.color = c;
					return getComputedStyle(e).color.match(/\d+/g).slice(0, 3)
						.join();
				});
				e.remove();
				return colori;
			});
			assert.equal(fondo.join(), sistema[0], "the background is Canvas");
			assert.ok(conta.get(sistema[1]) > 100, "the text is CanvasText");
			let testo = 0;
			for (const [k, n] of conta)
				if (contrasto(k.split(",").map(Number), fondo) >= 4.5)
					testo += n;
			assert.ok(testo > 1000, `${testo} pixels of text stand out`);
			await selezionaRighe(pg, 1, 2, "Elemento di posto 0: 5".length);
			assert.equal(await pg.evaluate(() => getSelection().toString()
				.replace(/\s+/g, " ").trim()),
			"Carica gli elementi del vettore Elemento di posto 0: 5");
			const dopo = await foto();
			const selezionato = diversi(prima, dopo);
			assert.ok(selezionato > 5000, `a selection changes ${selezionato} pixels`);
			// Highlight, but for rounding.
			const evidenza = sistema[2].split(",").map(Number);
			const evidenziati = dopo.colori.filter((c) =>
				c.every((v, i) => Math.abs(v - evidenza[i]) <= 3)).length;
			assert.ok(evidenziati > 2000, `${evidenziati} pixels are Highlight`);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
			if (altro !== b)
				await altro.chiudi();
		}
	});

	// The terminal's colours follow the system's setting while the page is
	// open, as a phone's do at sunset.
	it("follows the system from light to dark and back", {
		skip: !conCdp && "only Chromium's driver switches the system's colours",
	}, async () => {
		const p = await apriPagina(b, html);
		const colori = () => p.pagina.evaluate(() => [".xterm-viewport", "body"]
			.map((s) => getComputedStyle(document.querySelector(s))
				.backgroundColor));
		const schema = (value) => p.pagina.emulateMediaFeatures(
			[{ name: "prefers-color-scheme", value }]);
		const chiaro = "rgb(255, 255, 255)", scuro = "rgb(20, 20, 20)";
		try {
			await schema("light");
			await p.atteso(["Dimensione dell'array:"]);
			assert.deepEqual(await colori(), [chiaro, chiaro]);
			await schema("dark");
			await p.pagina.waitForFunction((c) => getComputedStyle(document
				.querySelector(".xterm-viewport")).backgroundColor === c,
			{ timeout: 5000 }, scuro);
			assert.deepEqual(await colori(), [scuro, scuro]);
			await schema("light");
			await p.pagina.waitForFunction((c) => getComputedStyle(document
				.querySelector(".xterm-viewport")).backgroundColor === c,
			{ timeout: 5000 }, chiaro);
		} finally {
			await p.chiudi();
		}
	});
});
