// The terminal at another size, as when a phone is turned, its keyboard
// opens or closes, or a window is narrowed: after each change the screen
// is laid out as tmux lays it out, resized alike, the line being typed
// whole and in place, its cursor where it was, a full row's pending wrap
// included; the keys after it act as they do there; and the copy is the
// dialogue as a terminal too wide to wrap anything has it.
//
// In Chromium as an Android phone (its viewport, touch screen and user
// agent), whose rows follow what can be seen; in Firefox by its window,
// whose rows stay 24.  The page's size is what it makes of the viewport,
// and tmux is given as many columns and rows.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/ridimensiona.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, daProvare, fotogrammi, quieto }
	from "./browser.js";
import { schermiVeri, terminaleVero } from "./terminale-vero.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html, nativo } = daProvare({ conNativo: true });
const conCdp = nome === "chromium";

const E = { tasto: "Enter" };
const BS = { tasto: "Backspace" };
const CU = { tasto: "C-u" };
const TAB = { tasto: "Tab" };
const risposte = (...r) => r.flatMap((x) => [x, E]);

// The viewports, and what the page makes of them in Chromium as a phone
// at the browser's text size (in Firefox the rows stay 24, and the
// columns are a few fewer): held upright, 40 columns; upright with the
// keyboard open, 22 rows; sideways, 80 columns and 20 rows; sideways with
// the keyboard open, 15 rows; a small phone, 21 columns.
const SU = { vista: [390, 844] };
const SU_TASTIERA = { vista: [390, 420] };
const LATO = { vista: [844, 390] };
const LATO_TASTIERA = { vista: [844, 300] };
const PICCOLO = { vista: [220, 740] };
// A computer's window, and the same narrowed by a few columns.
const FINESTRA = { vista: [900, 700] };
const STRETTA = { vista: [690, 700] };
const dodici = "1 2 3 4 5 6 7 8 9 10 11 12";
// As long as a row of 80, and of 40, with the first prompt before it.
const pieno80 = "1".repeat(80 - 23);
const pieno40 = "1".repeat(40 - 23);
// A list pasted on one line, as a student pastes it: the program then
// writes all the prompts of its elements on one line, as long as many
// screens, and waits at its end.
const lista = `100 ${Array.from({ length: 100 }, (_, i) => i * 7).join(" ")}\n`;
// Wide characters: at 40 columns the ninth does not fit after the prompt.
const cinese = "一二三四五六七八九十";

// Each case begins at the size of its first step.  soloTelefono: a case
// whose rows alone change, which a window on a computer does not do.
const casi = [
	// The line that holds the cursor, cut when the columns get fewer.
	{ nome: "typed sideways, then turned upright, Enter",
		passi: [LATO, dodici, SU, E] },
	{ nome: "at 80 columns, then at a small phone's 21, an answer",
		passi: [LATO, PICCOLO, ...risposte("3", "1", "2", "3", "9")] },
	// The line, split in two when the columns grow.
	{ nome: "at 21 columns, nothing typed, then at 80",
		passi: [PICCOLO, LATO, ...risposte("2", "5", "6", "6")] },
	{ nome: "typed upright, then turned sideways, Enter",
		passi: [SU, dodici, LATO, E] },
	{ nome: "typed upright, turned sideways, then Backspace",
		passi: [SU, dodici, LATO, BS, BS, BS, E] },
	// A row filled exactly: its pending wrap stays through a change of the
	// rows alone, and of the columns.
	{ nome: "a full row, the keyboard opened sideways, then Backspace",
		soloTelefono: true, passi: [LATO, pieno80, LATO_TASTIERA, BS, E] },
	{ nome: "a full row, the keyboard opened upright, then a digit",
		soloTelefono: true, passi: [SU, pieno40, SU_TASTIERA, "7", E] },
	{ nome: "a full row, turned upright, then a digit and Backspace",
		passi: [LATO, pieno80, SU, "7", BS, BS, E] },
	// A line past several rows, narrower and wider, then erased back
	// across its rows, and a Tab erased after a change.
	{ nome: "a long line, narrower, wider, then Backspace and Ctrl-U",
		passi: [SU, "9".repeat(100), PICCOLO, LATO, ...Array(30).fill(BS), CU,
			...risposte("1", "5", "5")] },
	// A Tab's blanks that end a row, or the line, are no cells of tmux's
	// once it reflows them: the line after the Tab goes on in the same
	// row.  A Tab typed after the change would go to the next stop of a
	// narrow row, which a terminal too wide to wrap does not have.
	{ nome: "a Tab, then narrower, then Backspace over it",
		passi: [LATO, "12", TAB, "34", PICCOLO, BS, BS, BS, "56", E,
			...risposte("1", "1")] },
	// The first prompt wraps at 21 columns, and the rest of the dialogue
	// after it.
	{ nome: "a prompt that wraps at 21 columns",
		passi: [PICCOLO, ...risposte("2", "5"), SU, "6", LATO, E, PICCOLO, "6",
			E] },
	// A line of forty prompts, taller than the screen at a small phone's
	// width, then a wider and shorter screen, then a taller one: the rows
	// come back from the history as tmux brings them, with none blank
	// under the cursor.
	{ nome: "a line taller than the screen, then a taller screen",
		soloTelefono: true, passi: [SU, ...risposte("50", Array.from(
			{ length: 40 }, (_, i) => i).join(" ")), { vista: [236, 740] },
		{ vista: [844, 250] }, SU,
		...risposte("7")] },
	// A line taller than the screen at a narrow phone's width, erased and
	// typed on through a wider screen, then turned through narrower,
	// shorter and wider screens: the rows that come back from the history
	// are the dialogue's, from its start, with none blank under the cursor.
	{ nome: "a line taller than the screen, typed on through turns",
		soloTelefono: true, passi: [{ vista: [390, 464] },
			"5575" + " ".repeat(13), E, { vista: [235, 700] }, BS,
			{ vista: [412, 915] }, "66 82 1 49 68 0 94 78 51 64 26 29 45 55 93 " +
			"52 17 0 92 52 87 73 87 21 16 51 78 24 63", ...Array(7).fill(BS),
			"1 5 7 4 3 6 8 2 5 0 7 8 6 1", E, { vista: [235, 700] }, "3 8 5 2", E,
			{ vista: [280, 653] }, { vista: [844, 215] }, { vista: [412, 915] },
			"0", E, { vista: [1024, 768] }] },
	// C1 controls in a paste, NEL and CSI, show as nothing, as in tmux,
	// through each change of size, in the copy too; the program reads
	// their bytes.
	{ nome: "a paste with C1 controls, narrower, then wider",
		passi: [LATO, ...risposte("3"), { incolla: "12\u0085 34\u009b2J 56" },
			PICCOLO, LATO, E] },
	// A paste as long as many rows, the size changed right after it.
	{ nome: "a resize while a paste is being shown",
		passi: [SU, { incolla: "7".repeat(3000) + "\n", poi: LATO },
			...risposte("1", "1", "1")] },
	// A line that begins above the screen: the pasted list, turned and
	// turned back, and narrowed on a computer.
	{ nome: "a list pasted on one line, upright, turned and turned back",
		passi: [SU, { incolla: lista }, LATO, SU, ...risposte("693")] },
	{ nome: "a list pasted on one line, then the window narrowed",
		passi: [FINESTRA, { incolla: lista }, STRETTA, FINESTRA, STRETTA,
			...risposte("14")] },
	// Wide characters, where one does not fit at a row's end: copied as
	// typed, with no blank, at one size and after a turn.
	{ nome: "a line of wide characters, copied",
		passi: [SU, cinese, E, ...risposte("1", "2", "2")] },
	{ nome: "a line of wide characters, turned sideways",
		passi: [SU, cinese, LATO, "5", SU, E, ...risposte("1", "2", "2")] },
	// A blank typed at a row's last column, then turned: the blank is the
	// student's, and stays.
	{ nome: "a blank typed at the last column of a row, then turned",
		passi: [SU, `${"0".repeat(15)}1 2`, LATO, E, ...risposte("2")] },
	// A line of prompts longer than the whole history, at 21 columns: it
	// reaches the history's first row, and begins above it.  Too long for
	// tmux to hold on one row, its copy is given.
	{ nome: "a line longer than the whole history, turned",
		passi: [PICCOLO, { incolla: `${"a ".repeat(1000)}\n` }, LATO, PICCOLO],
		copiato: `Dimensione dell'array: ${"a ".repeat(1000).trimEnd()}\n` +
			`${"Dimensione dell'array: ".repeat(1000).trimEnd()}\n` },
	// Backspace erases a wide character a cell at a time, as Linux does,
	// and the cell that it leaves is blank: so it stays through a turn.
	{ nome: "wide characters erased by Backspace, then turned",
		passi: [SU, cinese, BS, BS, LATO, "45", SU, E, ...risposte("1", "2", "2")] },
	// Several changes before the next key.
	{ nome: "several resizes in a row, then the next key",
		passi: [SU, dodici, { viste: [LATO, PICCOLO, SU, LATO, PICCOLO] }, BS,
			E] },
	{ nome: "several resizes in a row with a full row",
		passi: [LATO, pieno80, { viste: [SU, LATO, PICCOLO, LATO] }, "8", BS, BS,
			E] },
];

// The steps as a terminal too wide to wrap them takes them: the sizes
// left out.
const soloTasti = (passi) => passi.filter((p) => !p.vista && !p.viste)
	.map((p) => p.poi ? { ...p, poi: undefined } : p);

describe(`the terminal at another size in ${nome}`, {
	skip: nome === "webkit" &&
		"WebKitGTK's window is no narrower than a width of its own",
}, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	// A phone's viewport in Chromium, a window's elsewhere; with finestra,
	// a computer's window in every browser.
	const vista = ([width, height], finestra = false) => conCdp && !finestra
		? { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true }
		: { width, height };

	// The page at that size: its columns and rows, once they have stayed
	// for a few looks.
	async function misura(pg, v, finestra = false) {
		await pg.setViewport(vista(v, finestra));
		let prima = "";
		let stessa = 0;
		for (const fine = Date.now() + 10000; Date.now() < fine;) {
			await pg.evaluate(() => new Promise((fatto) =>
				requestAnimationFrame(() => requestAnimationFrame(fatto))));
			const ora = await pg.$eval("#terminale",
				(t) => `${t.dataset.colonne} ${t.dataset.righe}`);
			stessa = ora === prima ? stessa + 1 : 0;
			if (stessa >= 3)
				return ora.split(" ").map(Number);
			prima = ora;
			await aspetta(50);
		}
		assert.fail("the terminal's size never settled");
	}

	// Where a change of size leaves the screen, up and down, is each
	// terminal's own: tmux counts the empty rows under the cursor as lines
	// that it reflows, and may put the first rows in its history where
	// xterm.js keeps them in sight.  So the screen is held to the last rows
	// of tmux's history and screen, as many as it shows, and at least as
	// many as tmux shows: laid out alike, from the cursor's row up.
	async function come(p, vero) {
		const schermo = await vero.schermo();
		const tutto = vero.storia();
		let visto;
		for (const fine = Date.now() + 20000; Date.now() < fine;) {
			visto = await p.schermo();
			if (visto.length >= schermo.length && visto.length <= tutto.length &&
				visto.join("\n") === tutto.slice(tutto.length - visto.length)
					.join("\n"))
				return;
			await aspetta(50);
		}
		assert.fail(`screen:\n${visto.join("\n")}\n---\nexpected the last ` +
			`rows, at least ${schermo.length}, of:\n${tutto.join("\n")}`);
	}

	// What a screen reader would be told of the live regions that it hears,
	// the status line's aside: what each adds, once the microtasks after
	// each change have run, as the browser then tells of it.
	const ascolta = (pg) => pg.evaluate(() => {
		window.sentito = [];
		for (const voce of document.querySelectorAll("[aria-live]")) {
			if (voce.getAttribute("aria-live") === "off" ||
				voce.closest("[aria-hidden=true]"))
				continue;
			let prima = "";
			new MutationObserver(() => queueMicrotask(() => {
				const ora = voce.textContent;
				window.sentito.push(ora.startsWith(prima) ? ora.slice(prima.length)
					: ora);
				prima = ora;
			})).observe(voce, { childList: true, characterData: true,
				subtree: true });
		}
	});
	const sentito = (pg) => pg.evaluate(() => window.sentito.join("|"));

	const senzaSpazi = (r) => [r.join("").replace(/ /g, "")];

	// A change of size says nothing: the line written again at the new
	// size is not said again, and what the program writes next is.  In
	// Chromium a full row's line through the keyboard's opening and
	// closing, twice; in Firefox, whose window's rows stay, a line longer
	// than a row through a narrower and a wider window.
	it("a change of size says nothing to a screen reader", async () => {
		const [primi, riga, viste] = conCdp
			? [SU, pieno40, [SU_TASTIERA, SU, SU_TASTIERA, SU]]
			: [LATO, "9".repeat(100), [PICCOLO, LATO, PICCOLO]];
		const p = await apriPagina(b, html, { telefono: conCdp,
			vista: vista(primi.vista) });
		const pg = p.pagina;
		try {
			await misura(pg, primi.vista);
			await p.atteso(["Dimensione dell'array:"]);
			await p.passo(riga);
			await p.atteso([`Dimensione dell'array: ${riga}`], 20000,
				(r) => [r.join("")]);
			await fotogrammi(pg);
			await aspetta(300);
			await ascolta(pg);
			let prima = await misura(pg, primi.vista);
			for (const v of viste) {
				const dopo = await misura(pg, v.vista);
				assert.notDeepEqual(dopo, prima);
				prima = dopo;
				await aspetta(300);
			}
			assert.doesNotMatch(await sentito(pg), new RegExp(riga.slice(0, 8)));
			await p.passo(E);
			for (const fine = Date.now() + 5000; Date.now() < fine &&
				!(await sentito(pg)).includes("Dimensione dell'array:");)
				await aspetta(50);
			assert.match(await sentito(pg), /Dimensione dell'array:/);
			assert.doesNotMatch(await sentito(pg), new RegExp(riga.slice(0, 8)));
		} finally {
			await p.chiudi();
		}
	});

	// A change of size soon after Enter, as a phone's keyboard that closes
	// as the answer goes: what the program writes is said once, each
	// prompt, and nothing of the line that the change writes again, however
	// late the screen reader's region would take it.  Fifty answers on one
	// line, the window narrowed 60, 100, 250 and 600 ms after their Enter.
	for (const dopo of [60, 100, 250, 600]) {
		it(`a change of size ${dopo} ms after Enter: each prompt said once`,
			async () => {
				const p = await apriPagina(b, html, { vista: vista([1280, 700],
					true) });
				const pg = p.pagina;
				try {
					await misura(pg, [1280, 700], true);
					await p.atteso(["Dimensione dell'array:"]);
					await p.passo("100");
					await p.passo(E);
					await p.atteso(["Elemento di posto 0:"], 20000, (r) => r.slice(-1));
					const elenco = Array.from({ length: 50 }, (_, i) => i).join(" ");
					await p.passo(elenco);
					await fotogrammi(pg);
					await ascolta(pg);
					await pg.keyboard.press("Enter");
					await aspetta(dopo);
					await pg.setViewport(vista([700, 700], true));
					await p.atteso(["Elemento di posto 50:"], 20000,
						(r) => [r.join("").replace(/ +/g, " ").trim().slice(-21)]);
					// Longer than xterm.js took to tell its own region.
					await aspetta(1500);
					const detto = (await sentito(pg)).replace(/\|/g, "");
					for (let i = 1; i <= 50; i++)
						assert.equal(detto.split(`Elemento di posto ${i}:`).length - 1, 1,
							`Elemento di posto ${i}: in ${JSON.stringify(detto)}`);
					assert.doesNotMatch(detto, /Elemento di posto 0:/);
				} finally {
					await p.chiudi();
				}
			});
	}

	// A selection made with the mouse on a line longer than a row stays
	// through a narrower window: Ctrl-C then copies it, and the program
	// goes on.
	it("a selection through a narrower window: Ctrl-C copies it", async () => {
		const p = await apriPagina(b, html, { vista: { width: 900,
			height: 700 } });
		const pg = p.pagina;
		try {
			await p.atteso(["Dimensione dell'array:"]);
			await p.passo("12 ".repeat(40));
			await p.atteso(["Dimensione dell'array: " + "12 ".repeat(40)], 20000,
				senzaSpazi);
			// "Dimensione", the first ten cells of the first row.
			const { x, y, larga } = await pg.evaluate(() => {
				const s = document.querySelector(".xterm-screen")
					.getBoundingClientRect();
				const colonne = Number(document.getElementById("terminale")
					.dataset.colonne);
				return { x: s.x, y: s.y + 5, larga: s.width / colonne };
			});
			await pg.mouse.move(x + 0.3 * larga, y);
			await pg.mouse.down();
			await pg.mouse.move(x + 5 * larga, y, { steps: 4 });
			await pg.mouse.move(x + 9.7 * larga, y, { steps: 4 });
			await pg.mouse.up();
			const prima = await misura(pg, [900, 700], true);
			assert.notDeepEqual(await misura(pg, [600, 700], true), prima);
			await p.passo({ tasto: "C-c" });
			await p.stato(/in esecuzione/);
			assert.doesNotMatch((await p.schermo()).join(""), /\^C/);
			assert.equal(await p.appunti(), "Dimensione");
			// The line is a whole dialogue: twelve elements of 12.
			await p.passo(E);
			assert.match(await p.ultima(), / 12 si trova alla posizione 0$/);
		} finally {
			await p.chiudi();
		}
	});

	// The page in a computer's window 900 pixels by 700, once it has asked
	// the first question, with the answers typed.
	async function conRisposte(passi) {
		const p = await apriPagina(b, html, { vista: { width: 900,
			height: 700 } });
		try {
			await p.atteso(["Dimensione dell'array:"]);
			for (const x of passi)
				await p.passo(x);
		} catch (e) {
			await p.chiudi();
			throw e;
		}
		return p;
	}

	// The screen's left edge, the middle of a row of it, and a cell's
	// width.
	const riga = (pg, n) => pg.evaluate((n) => {
		const s = document.querySelector(".xterm-screen").getBoundingClientRect();
		const t = document.getElementById("terminale");
		const alta = s.height / Number(t.dataset.righe);
		return { x: s.x, y: s.y + (n + 0.5) * alta,
			larga: s.width / Number(t.dataset.colonne) };
	}, n);

	// The mouse dragged along a row, from cell da to cell a, both selected.
	async function trascina(pg, n, da, a) {
		const { x, y, larga } = await riga(pg, n);
		await pg.mouse.move(x + (da + 0.3) * larga, y);
		await pg.mouse.down();
		await pg.mouse.move(x + (da + a + 1) / 2 * larga, y, { steps: 4 });
		await pg.mouse.move(x + (a + 0.7) * larga, y, { steps: 4 });
		await pg.mouse.up();
	}

	// A selection on the second row of a line: of the line being typed,
	// whose rows the page writes again at each change of size, and of one
	// before it, whose rows xterm.js wraps anew.  Through a narrower window
	// and a wider one it holds the same text, on whatever rows that text
	// now stands; Ctrl-C copies it, and the program goes on.  Of wide
	// characters, whose first row ends in a blank cell where the next did
	// not fit, it is the same characters: cells 4 to 13 of the second row,
	// which begins with the thirtieth.
	const elenco = Array.from({ length: 40 }, (_, i) => 10 + i).join(" ");
	const scelte = [
		{ nome: "the line being typed", prima: [], riga: 0,
			testo: `Dimensione dell'array: ${elenco}` },
		{ nome: "a line before it", prima: risposte("100", elenco), riga: 2,
			testo: `Elemento di posto 0: ${elenco}` },
		{ nome: "a line of wide characters before it",
			prima: risposte("100", cinese.repeat(6)), riga: 2,
			testo: `Elemento di posto 0: ${cinese.repeat(6)}`, da: 4,
			primaRiga: `Elemento di posto 0: ${cinese.repeat(6).slice(0, 29)}`,
			voluto: cinese.repeat(6).slice(31, 36) },
	];
	for (const caso of scelte) {
		it(`a selection on the second row of ${caso.nome}, through a ` +
			"narrower and a wider window: Ctrl-C copies it", async () => {
			const p = await conRisposte(caso.prima);
			const pg = p.pagina;
			try {
				if (caso.prima.length === 0)
					await p.passo(elenco);
				await p.atteso([...Array(caso.riga).fill(""),
					caso.primaRiga ?? caso.testo.slice(0, 80).trimEnd()], 20000,
				(r) => [r[caso.riga]]);
				const [colonne] = await misura(pg, [900, 700], true);
				// Cells 5 to 14 of the line's second row, or from the one given.
				const da = caso.da ?? 5;
				await trascina(pg, caso.riga + 1, da, da + 9);
				assert.notEqual((await misura(pg, [600, 700], true))[0], colonne);
				assert.equal((await misura(pg, [900, 700], true))[0], colonne);
				await misura(pg, [690, 700], true);
				await p.passo({ tasto: "C-c" });
				await p.stato(/in esecuzione/);
				assert.doesNotMatch((await p.schermo()).join(""), /\^C/);
				assert.equal(await p.appunti(), caso.voluto ??
					caso.testo.slice(colonne + 5, colonne + 15));
			} finally {
				await p.chiudi();
			}
		});
	}

	// A selection that ends past its line's end, on the blank cells that
	// no one wrote: by a triple click, by a drag past the last character,
	// and on a long line's last row in the history.  Through a narrower
	// window and a wider one it stays on its line, as tmux keeps it, and
	// Ctrl-C copies that line and nothing of the next.  Each gives the
	// answers before, the row and cells where the drag begins and ends
	// (a triple click has none), and what is copied.
	const oltre = [
		{ nome: "a line selected by a triple click", prima: risposte("3", "7"),
			ultima: "Elemento di posto 1:", riga: 2,
			voluto: "Elemento di posto 0: 7" },
		{ nome: "a drag past a line's end", prima: risposte("3", "7"),
			ultima: "Elemento di posto 1:", riga: 1, da: 0, a: 70,
			voluto: "Carica gli elementi del vettore" },
		{ nome: "a line of wide characters selected by a triple click",
			prima: risposte("100", cinese.repeat(6), "7"),
			ultima: "Elemento di posto 1:", riga: 3,
			voluto: `Elemento di posto 0: ${cinese.repeat(6)}` },
		{ nome: "a drag past the end of a long line's last row",
			prima: risposte("100", elenco), ultima: "Elemento di posto 40:",
			riga: 3, da: 5, a: 75,
			voluto: `Elemento di posto 0: ${elenco}`.slice(85) },
	];
	for (const caso of oltre) {
		it(`${caso.nome}, through a narrower and a wider window: the ` +
			"selection stays on its line", async () => {
			const p = await conRisposte(caso.prima);
			const pg = p.pagina;
			try {
				await p.atteso([caso.ultima], 20000, (r) =>
					[r.at(-1).endsWith(caso.ultima) ? caso.ultima : r.at(-1)]);
				const [colonne] = await misura(pg, [900, 700], true);
				assert.equal(colonne, 80);
				if (caso.da === undefined) {
					const { x, y, larga } = await riga(pg, caso.riga);
					await pg.mouse.click(x + 3.5 * larga, y, { count: 3 });
				} else {
					await trascina(pg, caso.riga, caso.da, caso.a);
				}
				for (const v of [[600, 700], [900, 700], [500, 700], [900, 700]])
					await misura(pg, v, true);
				await p.passo({ tasto: "C-c" });
				await p.stato(/in esecuzione/);
				assert.equal(await p.appunti(), caso.voluto);
			} finally {
				await p.chiudi();
			}
		});
	}

	// A paste long enough that the screen holds a new size back until it
	// has drawn it, some seconds' worth, the window narrowed and widened
	// again meanwhile: the terminal ends at the width asked for last.
	it("a size held back by a long paste: the last one is applied",
		async () => {
			const larga = [900, 700];
			const p = await apriPagina(b, html, { vista: vista(larga, true) });
			const pg = p.pagina;
			try {
				const [colonne] = await misura(pg, larga, true);
				await p.atteso(["Dimensione dell'array:"]);
				await p.passo({ incolla: `${"a".repeat(100)}\n`.repeat(20000) });
				await pg.setViewport(vista([400, 700], true));
				await fotogrammi(pg);
				await pg.setViewport(vista(larga, true));
				await quieto(p, { fine: "Dimensione dell'array:" });
				assert.equal((await misura(pg, larga, true))[0], colonne);
			} finally {
				await p.chiudi();
			}
		});

	// More lines than the history keeps, the history scrolled back half
	// way, and a line longer than a row typed: a narrower window leaves
	// the same rows in sight, as tmux does.
	it("a full history scrolled back stays on its rows", async () => {
		const larga = [900, 700];
		const p = await apriPagina(b, html, { vista: vista(larga, true) });
		const pg = p.pagina;
		try {
			await misura(pg, larga, true);
			await p.atteso(["Dimensione dell'array:"]);
			// Typed ahead: their echo comes first, line after line, and the
			// history keeps the last of them.
			const righe = Array.from({ length: 1100 }, (_, i) => `a${i}\n`);
			await p.passo({ incolla: righe.join("") });
			await quieto(p, { fine: "Dimensione dell'array:" });
			await p.passo(E);
			await p.passo("12 ".repeat(40));
			const scritta = "12".repeat(40);
			for (const fine = Date.now() + 20000; Date.now() < fine &&
				!senzaSpazi(await p.schermo())[0].endsWith(scritta);)
				await aspetta(50);
			await fotogrammi(pg);
			await pg.evaluate(() => {
				const v = document.querySelector(".xterm-viewport");
				v.scrollTop = v.scrollHeight / 4;
			});
			await fotogrammi(pg);
			await aspetta(300);
			const prima = await p.schermo();
			assert.ok(prima.slice(0, 10).every((r) => /^a\d+$/.test(r)),
				prima.join("\n"));
			for (const v of [[600, 700], [900, 700], [500, 700]]) {
				await misura(pg, v, true);
				await fotogrammi(pg);
				await aspetta(300);
				assert.deepEqual((await p.schermo()).slice(0, 10),
					prima.slice(0, 10), `at ${v}`);
			}
		} finally {
			await p.chiudi();
		}
	});

	for (const caso of casi) {
		it(caso.nome, { skip: caso.soloTelefono && !conCdp &&
			"a window's rows stay 24" }, async () => {
			const [primo, ...passi] = caso.passi;
			const p = await apriPagina(b, html, { telefono: conCdp,
				vista: vista(primo.vista) });
			const pg = p.pagina;
			const [colonne, righe] = await misura(pg, primo.vista);
			const vero = await terminaleVero(nativo, { colonne, righe });
			// Each size to the page, then as many columns and rows to tmux.
			const ridimensiona = async (v) => {
				const dopo = await misura(pg, v);
				await vero.passo({ ridimensiona: dopo });
			};
			try {
				await come(p, vero);
				for (const passo of passi) {
					if (passo.vista) {
						await ridimensiona(passo.vista);
					} else if (passo.viste) {
						for (const v of passo.viste)
							await ridimensiona(v.vista);
					} else if (passo.poi) {
						// The size changes as soon as the paste is in.
						await p.passo(passo);
						await pg.setViewport(vista(passo.poi.vista));
						await vero.passo(passo);
						await ridimensiona(passo.poi.vista);
					} else {
						await p.passo(passo);
						await vero.passo(passo);
					}
					await come(p, vero);
				}
				// The copy: the dialogue as a terminal too wide to wrap it
				// has it, the line being typed included.
				const largo = caso.copiato ?? (await schermiVeri(nativo,
					soloTasti(passi), { colonne: 4000, righe: 200 })).at(-1)
					.map((l) => l + "\n").join("");
				await pg.click("#copia");
				await p.stato(/^Testo del terminale copiato/);
				assert.equal(await p.appunti(), largo);
				assert.deepEqual(p.errori, []);
			} finally {
				vero.chiudi();
				await p.chiudi();
			}
		});
	}
});
