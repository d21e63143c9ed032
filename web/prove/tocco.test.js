// The terminal's history under a finger, on a phone: after a dialogue
// longer than the screen, a drag that starts anywhere on the terminal
// (on the text of a row, on its empty part, on the cursor's row) moves the
// history by as much as the finger moved, each way, with the phone's
// keyboard closed or open, and the page stays where it was; a flick glides
// on and comes to rest, and a touch stops it; a drag leaves the focus where
// it was, and a tap gives it to the terminal.  What changes only what can
// be seen (the browser's bars, a pinch, a window made shorter) leaves the
// history and the page where the finger put them.
//
// In Chromium as an Android phone (its viewport, touch screen and user
// agent), the touches sent by the protocol, each with its time; in Firefox
// with its touch events turned on, the touches sent by WebDriver BiDi, the
// drags from text.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   node --test web/prove/tocco.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, cursoreInVista, daProvare, fotogrammi }
	from "./browser.js";
import { schermiVeri } from "./terminale-vero.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html, nativo } = daProvare({ conNativo: true });
const E = { tasto: "Enter" };
const conCdp = nome === "chromium";

// A dialogue of 100 elements, the number to look for not yet given: its
// rows are some four times what the screen holds.  Each answer is typed
// once its prompt is there, so that each row is a prompt and its answer.
const dialogo = [["100", "Elemento di posto 0:"],
	...Array.from({ length: 100 }, (_, i) => [String(i), i < 99
		? `Elemento di posto ${i + 1}:` : "Numero da cercare"])];

// The drags.  da: where the finger lands, on the text of a row near the
// top or the bottom of the screen, on the empty part of one, or on the
// cursor; the history is first at its end (fine) or its start (inizio),
// so that it has room to move the way the finger goes; px: how far the
// finger goes, down when positive.
const trascinamenti = [
	{ nome: "down from text", da: "testo alto", storia: "fine", px: 300 },
	{ nome: "up from text", da: "testo basso", storia: "inizio", px: -300 },
	{ nome: "down from an empty part of a row", da: "vuoto alto",
		storia: "fine", px: 300 },
	{ nome: "up from an empty part of a row", da: "vuoto basso",
		storia: "inizio", px: -300 },
	{ nome: "down from the cursor's row", da: "cursore", storia: "fine",
		px: 250 },
];

// The phone's keyboard open, as its opening shrinks the viewport: fewer
// rows, and the drags shorter, as the screen above the keyboard is.
const tastieraAperta = [
	{ nome: "down from text", da: "testo alto", storia: "fine", px: 200 },
	{ nome: "up from text", da: "testo basso", storia: "inizio", px: -200 },
	{ nome: "down from an empty part of a row", da: "vuoto alto",
		storia: "fine", px: 200 },
];

describe(`a finger on the terminal in ${nome}`, {
	skip: nome === "webkit" && "WebKit's driver sends no touches",
}, () => {
	let b;
	before(async () => {
		// Firefox on a computer has no touch events unless told to.
		b = await apriBrowser(nome, { preferenze:
			{ "dom.w3c_touch_events.enabled": 1 } });
	});
	after(async () => {
		await b?.chiudi();
	});

	// A phone's viewport of that size, with its touch screen.
	const telefono = ([width, height]) => ({ width, height,
		deviceScaleFactor: 2, isMobile: true, hasTouch: true });

	// The page as a phone opens it, with the dialogue typed and on the
	// screen, and the terminal's box at the top of what can be seen; with
	// vista, a phone of that size, in the browser given; with finestra, a
	// computer's window of that size instead.
	async function apri({ altezza, vista, finestra, browser = b } = {}) {
		const p = await apriPagina(browser, html, finestra
			? { vista: { width: finestra[0], height: finestra[1] } }
			: { telefono: conCdp, vista: vista && telefono(vista) });
		const pg = p.pagina;
		if (!conCdp && !finestra)
			await pg.setViewport({ width: 360, height: 740 });
		await p.atteso(["Dimensione dell'array:"]);
		for (const [risposta, prossima] of dialogo) {
			await pg.keyboard.type(risposta);
			await pg.keyboard.press("Enter");
			await pg.waitForFunction((d) => document.querySelector(
				".xterm-rows .xterm-cursor")?.parentElement.textContent
				.trim() === d, {}, prossima);
		}
		if (altezza) {
			await pg.setViewport({ width: 360, height: altezza,
				deviceScaleFactor: 2, isMobile: true, hasTouch: true });
			await pg.waitForFunction(() => Number(document
				.getElementById("terminale").dataset.righe) < 24,
			{ timeout: 5000 });
		}
		await pg.evaluate(() => {
			const t = document.getElementById("terminale");
			scrollTo(0, t.getBoundingClientRect().top + scrollY);
		});
		await fotogrammi(pg);
		return p;
	}

	// Where the history is, in pixels from its start; and where the page.
	const dove = (pg) => pg.evaluate(() => ({
		storia: document.querySelector(".xterm-viewport").scrollTop,
		pagina: [scrollX, scrollY, visualViewport.pageLeft,
			visualViewport.pageTop],
	}));

	// The history at its start or its end, as the wheel would take it.
	async function storia(pg, dove) {
		await pg.evaluate((inizio) => {
			const v = document.querySelector(".xterm-viewport");
			v.scrollTop = inizio ? 0 : v.scrollHeight;
		}, dove === "inizio");
		await fotogrammi(pg);
		await fotogrammi(pg);
	}

	// The point where a finger lands, in the viewport's pixels, a row's
	// height and the viewport's.
	const punto = (pg, da) => pg.evaluate((da) => {
		const s = document.querySelector(".xterm-screen").getBoundingClientRect();
		const righe = [...document.querySelectorAll(".xterm-rows > div")];
		const alta = s.height / righe.length;
		if (da === "cursore") {
			const c = document.querySelector(".xterm-rows .xterm-cursor")
				.getBoundingClientRect();
			return { x: c.x + c.width / 2, y: c.y + c.height / 2, alta,
				schermo: innerHeight };
		}
		const [dove, riga] = da.split(" ");
		const r = riga === "alto" ? 1 : righe.length - 2;
		const y = s.y + (r + 0.5) * alta;
		// The first characters of a row are text; the right part of the
		// screen is empty on every row of this dialogue.
		const x = dove === "testo" ? s.x + s.width * 0.05 : s.x + s.width * 0.9;
		const sotto = document.elementFromPoint(x, y);
		const suTesto = sotto.parentElement?.parentElement?.classList
			.contains("xterm-rows");
		if ((dove === "testo") !== suTesto)
			throw new Error(`${da}: the finger lands on ${sotto.outerHTML}`);
		return { x, y, alta, schermo: innerHeight };
	}, da);

	// A finger's drag from (x, y) by px down, in passi moves ms apart,
	// then at rest for fermo ms before it leaves, which a flick is not:
	// through the protocol, with each touch's time, or as WebDriver's
	// touch actions.
	async function trascina(pg, { x, y }, px,
		{ passi = 15, ms = 16, fermo = 300 } = {}) {
		if (!conCdp) {
			const dito = await pg.touchscreen.touchStart(x, y);
			for (let i = 1; i <= passi; i++)
				await dito.move(x, y + px * i / passi);
			await aspetta(fermo);
			await dito.end();
			return;
		}
		const c = await pg.createCDPSession();
		const ora = Date.now() / 1000;
		await c.send("Input.dispatchTouchEvent", { type: "touchStart",
			timestamp: ora, touchPoints: [{ x, y, id: 1 }] });
		for (let i = 1; i <= passi; i++)
			await c.send("Input.dispatchTouchEvent", { type: "touchMove",
				timestamp: ora + i * ms / 1000,
				touchPoints: [{ x, y: y + px * i / passi, id: 1 }] });
		await c.send("Input.dispatchTouchEvent", { type: "touchEnd",
			timestamp: ora + (passi * ms + fermo) / 1000, touchPoints: [] });
		await c.detach();
	}

	// Until the history has stopped moving: the same for a second, longer
	// than a busy machine leaves a page without a frame.
	async function ferma(pg) {
		let prima = -1;
		let stessa = 0;
		for (const fine = Date.now() + 15000; Date.now() < fine;) {
			const { storia } = await dove(pg);
			stessa = storia === prima ? stessa + 1 : 0;
			if (stessa >= 10)
				return storia;
			prima = storia;
			await aspetta(100);
		}
		assert.fail("the history never came to rest");
	}

	// The history moves with the finger, each row once the finger has gone
	// half of it: by the finger's distance, within a row.
	async function provaTrascinamento(caso, altezza) {
		const p = await apri({ altezza });
		const pg = p.pagina;
		try {
			await storia(pg, caso.storia);
			const prima = await dove(pg);
			const dito = await punto(pg, caso.da);
			// As far as the screen lets the finger go.
			const px = caso.px > 0 ? Math.min(caso.px, dito.schermo - dito.y - 2)
				: Math.max(caso.px, 2 - dito.y);
			await trascina(pg, dito, px);
			const storiaDopo = await ferma(pg);
			const dopo = await dove(pg);
			const mossa = prima.storia - storiaDopo;
			assert.ok(Math.abs(mossa - px) <= dito.alta,
				`the finger went ${px} px, the history ${mossa} px`);
			assert.deepEqual(dopo.pagina, prima.pagina, "the page scrolled");
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	}

	for (const caso of trascinamenti) {
		it(`a drag ${caso.nome}`, () => provaTrascinamento(caso));
	}
	for (const caso of tastieraAperta) {
		it(`a drag ${caso.nome}, the keyboard open`, { skip: !conCdp &&
			"this browser's driver cannot emulate a phone's keyboard" },
		() => provaTrascinamento(caso, 420));
	}

	// A flick of 120 px in 40 ms glides on once the finger leaves, slows
	// down and comes to rest, further than the finger went; another glides
	// until a touch stops it, where it was touched.
	it("a flick glides on and comes to rest; a touch stops it", {
		skip: !conCdp && "only the protocol gives a touch its time",
	}, async () => {
		const p = await apri();
		const pg = p.pagina;
		try {
			await storia(pg, "fine");
			const prima = await dove(pg);
			const dito = await punto(pg, "testo alto");
			await trascina(pg, dito, 120, { passi: 5, ms: 8, fermo: 0 });
			const riposo = await ferma(pg);
			assert.ok(prima.storia - riposo > 120 + 2 * dito.alta,
				`the history went ${prima.storia - riposo} px`);
			assert.ok(riposo > 0, "the glide went to the start of the history");

			await storia(pg, "fine");
			const ancora = await dove(pg);
			await trascina(pg, dito, 120, { passi: 5, ms: 8, fermo: 0 });
			const c = await pg.createCDPSession();
			await c.send("Input.dispatchTouchEvent", { type: "touchStart",
				touchPoints: [{ x: dito.x, y: dito.y, id: 2 }] });
			const toccata = await ferma(pg);
			await c.send("Input.dispatchTouchEvent", { type: "touchEnd",
				touchPoints: [] });
			await c.detach();
			assert.ok(toccata < ancora.storia, "the second flick never moved");
			assert.ok(toccata > riposo, "the touch did not stop the glide");
			assert.equal(await ferma(pg), toccata);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// The keyboard closed, the focus elsewhere: a drag leaves it there, so
	// that the keyboard does not open; a tap gives it to the terminal.
	it("a drag leaves the focus where it was; a tap gives it to the terminal",
		async () => {
			const p = await apri();
			const pg = p.pagina;
			const attivo = () => pg.evaluate(() => document.activeElement.tagName +
				"." + document.activeElement.className);
			try {
				await pg.evaluate(() => document.activeElement.blur());
				assert.equal(await attivo(), "BODY.");
				const dito = await punto(pg, "testo alto");
				await trascina(pg, dito, 200);
				await ferma(pg);
				assert.equal(await attivo(), "BODY.");
				if (conCdp)
					await pg.touchscreen.tap(dito.x, dito.y);
				else
					await (await pg.touchscreen.touchStart(dito.x, dito.y)).end();
				await pg.waitForFunction(() => document.activeElement.className ===
					"xterm-helper-textarea", { timeout: 5000 });
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});

	// Held sideways, or with its text at 24 px: the terminal fits what can
	// be seen, and a drag that reaches either end of the history moves the
	// page from there on, with the finger, up to the buttons under the
	// terminal and down to the heading above it.
	const posture = [
		{ nome: "a phone held sideways", vista: [844, 390], carattere: 16 },
		{ nome: "a phone with its text at 24 px", vista: [360, 640],
			carattere: 24 },
	];
	const grandi = {};
	after(async () => {
		for (const g of Object.values(grandi))
			await g.chiudi();
	});
	const conCarattere = async (px) => px === 16 ? b :
		grandi[px] ??= await apriBrowser(nome, { carattere: px });
	// Where the box and an element are, against what can be seen.
	const inVista = (pg, id) => pg.evaluate((id) => {
		const v = visualViewport;
		const q = document.getElementById(id).getBoundingClientRect();
		const s = document.getElementById("terminale").getBoundingClientRect();
		return { dentro: q.top >= 0 && q.bottom <= v.height,
			scatola: s.height, visibile: v.height,
			righe: Number(document.getElementById("terminale").dataset.righe) };
	}, id);
	for (const postura of posture) {
		it(`${postura.nome}: the terminal fits, and a drag past the ` +
			"history's ends moves the page", { skip: !conCdp &&
			"this browser's driver cannot emulate a phone" }, async () => {
			const p = await apri({ vista: postura.vista,
				browser: await conCarattere(postura.carattere) });
			const pg = p.pagina;
			try {
				const prima = await inVista(pg, "copia");
				assert.ok(prima.righe < 24, `${prima.righe} rows`);
				assert.ok(prima.scatola <= prima.visibile,
					`the box is ${prima.scatola} px high, the screen ${prima.visibile}`);
				assert.equal(prima.dentro, false);
				// Up from the last rows, the history at its end: the page
				// goes up, to the buttons.
				await storia(pg, "fine");
				const storiaFine = (await dove(pg)).storia;
				for (let i = 0; i < 2 && !(await inVista(pg, "copia")).dentro; i++) {
					const dito = await punto(pg, "testo basso");
					await trascina(pg, dito, 2 - dito.y);
					await ferma(pg);
				}
				assert.equal((await inVista(pg, "copia")).dentro, true,
					"the buttons stay out of sight");
				assert.equal((await dove(pg)).storia, storiaFine);
				// Down from the top rows, the history at its start and the
				// terminal at the screen's top: the page comes down with
				// the finger, the history having no further to go.
				await storia(pg, "inizio");
				await pg.evaluate(() => scrollTo(0, scrollY +
					document.getElementById("terminale").getBoundingClientRect().top));
				await fotogrammi(pg);
				const su = await dove(pg);
				const dito = await punto(pg, "testo alto");
				const px = Math.min(150, su.pagina[1] - 1, dito.schermo - dito.y - 2);
				assert.ok(px > 50, `the finger can go ${px} px`);
				await trascina(pg, dito, px);
				await ferma(pg);
				const giu = await dove(pg);
				assert.equal(giu.storia, 0);
				const mossa = su.pagina[1] - giu.pagina[1];
				assert.ok(Math.abs(mossa - px) <= dito.alta,
					`the finger went ${px} px, the page ${mossa} px`);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// The dialogue at those sizes goes as in tmux with as many rows and
	// columns; turned upright at 16 px, the phone has 24 rows again.
	for (const postura of posture) {
		it(`${postura.nome}: a dialogue as in tmux at the page's rows`, {
			skip: !conCdp && "this browser's driver cannot emulate a phone",
		}, async () => {
			const p = await apriPagina(await conCarattere(postura.carattere), html,
				{ telefono: true, vista: telefono(postura.vista) });
			const pg = p.pagina;
			const misura = () => pg.$eval("#terminale", (t) =>
				[Number(t.dataset.colonne), Number(t.dataset.righe)]);
			try {
				await p.atteso(["Dimensione dell'array:"]);
				const [colonne, righe] = await misura();
				assert.ok(righe < 24, `${righe} rows`);
				const passi = ["30", ...Array.from({ length: 30 },
					(_, i) => String(i * 3)), "87"].flatMap((r) => [r, E]);
				const schermi = await schermiVeri(nativo, passi, { colonne, righe });
				await p.atteso(schermi[0]);
				for (let i = 0; i < passi.length; i++) {
					await p.passo(passi[i]);
					await p.atteso(schermi[i + 1]);
				}
				if (postura.carattere === 16) {
					await pg.setViewport(telefono([...postura.vista].reverse()));
					await pg.waitForFunction(() => document.getElementById("terminale")
						.dataset.righe === "24", { timeout: 5000 });
					const [, tutte] = await misura();
					assert.equal(tutte, 24);
				}
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// In Firefox too, with WebDriver's touches: the page at its top, a drag
	// up from the terminal's top rows, the history at its end, takes the
	// page up with the finger, as far as the page goes and no further.
	it("a drag past the history's end moves the page", async () => {
		const p = await apri();
		const pg = p.pagina;
		try {
			await storia(pg, "fine");
			await pg.evaluate(() => scrollTo(0, 0));
			await fotogrammi(pg);
			const prima = await dove(pg);
			const fondo = await pg.evaluate(() =>
				document.documentElement.scrollHeight - innerHeight);
			assert.ok(fondo > 30, `the page goes ${fondo} px`);
			const dito = await punto(pg, "testo alto");
			const px = Math.min(250, dito.y - 2);
			await trascina(pg, dito, -px);
			await ferma(pg);
			const dopo = await dove(pg);
			assert.equal(dopo.storia, prima.storia);
			const mossa = dopo.pagina[1] - prima.pagina[1];
			assert.ok(Math.abs(mossa - Math.min(px, fondo)) <= dito.alta,
				`the finger went ${px} px, the page ${mossa} px of ${fondo}`);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// A pinch on the terminal, one finger down and then the other, moves
	// no history while it lasts, nor once the second has left and the
	// first goes on.
	it("a pinch moves no history", { skip: !conCdp &&
		"only the protocol sends two fingers" }, async () => {
		const p = await apri();
		const pg = p.pagina;
		try {
			await storia(pg, "fine");
			const s = await pg.$eval(".xterm-screen", (e) => {
				const r = e.getBoundingClientRect();
				return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
			});
			const prima = (await dove(pg)).storia;
			const c = await pg.createCDPSession();
			const tocca = (type, punti) => c.send("Input.dispatchTouchEvent",
				{ type, touchPoints: punti.map(([dy, id]) =>
					({ x: s.x, y: s.y + dy, id })) });
			const storie = [];
			const guarda = async () => {
				await fotogrammi(pg);
				storie.push((await dove(pg)).storia);
			};
			await tocca("touchStart", [[0, 1]]);
			await tocca("touchStart", [[0, 1], [-40, 2]]);
			for (let i = 1; i <= 10; i++) {
				await tocca("touchMove", [[8 * i, 1], [-40 - 8 * i, 2]]);
				await guarda();
			}
			// The second finger leaves; the first goes on down.
			await tocca("touchEnd", [[80, 1]]);
			for (let i = 1; i <= 10; i++) {
				await tocca("touchMove", [[80 + 12 * i, 1]]);
				await guarda();
			}
			await tocca("touchEnd", []);
			await c.detach();
			await ferma(pg);
			await guarda();
			assert.deepEqual(storie.filter((x) => x !== prima), []);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});
	// What changes only what can be seen leaves the student's scrolling
	// where it was: the history scrolled back to its start, and the page
	// at its top or further down, stay within a row through each size that
	// the viewport takes in turn.
	const BARRE = 56; // the height of Chrome's bars on Android
	async function restano(pg, cambia, dopo) {
		await fotogrammi(pg);
		const alta = await pg.$eval(".xterm-screen",
			(e) => e.getBoundingClientRect().height / document
				.querySelectorAll(".xterm-rows > div").length);
		const prima = await dove(pg);
		assert.ok(prima.pagina[1] === 0 || prima.pagina[3] > 0);
		for (const passo of cambia) {
			await passo();
			// Once the page has seen the size and drawn it.
			await fotogrammi(pg);
			await aspetta(300);
			await fotogrammi(pg);
			const ora = await dove(pg);
			assert.ok(Math.abs(ora.storia - prima.storia) <= alta,
				`the history went from ${prima.storia} to ${ora.storia} px`);
			for (let i = 0; i < 4; i++)
				assert.ok(Math.abs(ora.pagina[i] - prima.pagina[i]) <= alta,
					`the page went from ${prima.pagina} to ${ora.pagina}`);
			await dopo?.(ora);
		}
	}

	for (const giu of [0, 150]) {
		it(`the browser's bars going and coming back, the page ${giu} px ` +
			"down: the history and the page stay", { skip: !conCdp &&
			"this browser's driver cannot emulate a phone" }, async () => {
			const p = await apri({ vista: [390, 560] });
			const pg = p.pagina;
			const alto = (h) => () => pg.setViewport(telefono([390, h]));
			try {
				await storia(pg, "inizio");
				await pg.evaluate((y) => scrollTo(0, y), giu);
				await restano(pg, [alto(560 + BARRE), alto(560), alto(560 + BARRE),
					alto(560)]);
				assert.equal(await pg.$eval("#terminale", (t) => t.dataset.righe),
					"24");
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
	}

	// A phone turned sideways with its keyboard closed, the history
	// scrolled back and the page further down: a turn is neither a key,
	// an output nor the keyboard, and brings nothing into sight, though the
	// terminal has fewer rows sideways.  Turned back upright, the history
	// stays too; the page may not, as the browser lays it out once at the
	// new width before its rows are 24 again, shorter than it was
	// scrolled, and takes its scroll back to fit.
	it("a phone turned with the history scrolled back: the history and " +
		"the page stay", { skip: !conCdp &&
		"this browser's driver cannot emulate a phone" }, async () => {
		const p = await apri({ vista: [390, 844] });
		const pg = p.pagina;
		const gira = (v) => () => pg.setViewport(telefono(v));
		try {
			await storia(pg, "inizio");
			await pg.evaluate(() => scrollTo(0, 170));
			await restano(pg, [gira([844, 390])]);
			assert.ok(Number(await pg.$eval("#terminale",
				(t) => t.dataset.righe)) < 24);
			await gira([390, 844])();
			await fotogrammi(pg);
			await aspetta(300);
			assert.equal((await dove(pg)).storia, 0);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// A pinch in and out, on the heading, with the terminal's field
	// focused or not: the zoomed view stays where it was.  Then a key
	// typed, zoomed in, brings the cursor's cell into sight.
	for (const focus of [true, false]) {
		it(`a pinch in and out, the field ${focus ? "focused" : "not " +
			"focused"}: the history and the zoomed view stay`, { skip: !conCdp &&
			"only Chromium's protocol zooms a page in" }, async () => {
			const p = await apri();
			const pg = p.pagina;
			const c = await pg.createCDPSession();
			const zoom = (pageScaleFactor) => async () => {
				await c.send("Emulation.setPageScaleFactor", { pageScaleFactor });
				await pg.waitForFunction((f) => Math.abs(visualViewport.scale - f) <
					0.1, {}, pageScaleFactor);
			};
			try {
				await storia(pg, "inizio");
				await pg.evaluate(() => scrollTo(0, 0));
				if (!focus)
					await pg.evaluate(() => document.activeElement.blur());
				await restano(pg, [zoom(2.5), zoom(1.5), zoom(2.5)]);
				await pg.focus(".xterm-helper-textarea");
				await pg.keyboard.type("7");
				await cursoreInVista(pg);
				assert.deepEqual(p.errori, []);
			} finally {
				await c.detach();
				await p.chiudi();
			}
		});
	}

	// A computer's window made shorter and taller again: its rows and
	// columns are the same, and the history, scrolled back, stays.
	it("a computer's window made shorter and taller: the history stays",
		async () => {
			const p = await apri({ finestra: [1300, 900] });
			const pg = p.pagina;
			const alta = (height) => () => pg.setViewport({ width: 1300, height });
			try {
				await storia(pg, "inizio");
				await pg.evaluate(() => scrollTo(0, 0));
				await restano(pg, [alta(700), alta(900), alta(600)]);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});

	// A computer's window narrowed and widened again while the line being
	// typed is longer than a row: the line is laid out again at each width,
	// and the history, scrolled back, stays at its start, where a terminal
	// left scrolled back stays.  A key then brings the cursor into sight.
	it("a computer's window narrowed with a long line typed: the history " +
		"stays", async () => {
		const p = await apri({ finestra: [1300, 900] });
		const pg = p.pagina;
		const colonne = () => pg.$eval("#terminale",
			(t) => Number(t.dataset.colonne));
		try {
			const riga = "12 ".repeat(40);
			await pg.keyboard.type(riga);
			// Its echo drawn, and brought into sight, before the history
			// is scrolled back.
			await pg.waitForFunction((r) => [...document.querySelectorAll(
				".xterm-rows > div")].map((d) => d.textContent).join("")
				.replace(/\u00a0/g, " ").includes(r), {}, riga.trimEnd());
			await fotogrammi(pg);
			await storia(pg, "inizio");
			for (const width of [600, 1300, 450]) {
				const prima = await colonne();
				await pg.setViewport({ width, height: 900 });
				await pg.waitForFunction((c) => Number(document
					.getElementById("terminale").dataset.colonne) !== c, {}, prima);
				await fotogrammi(pg);
				await aspetta(300);
				assert.equal((await dove(pg)).storia, 0,
					`at ${await colonne()} columns`);
			}
			await pg.keyboard.type("3");
			await pg.waitForFunction(() => {
				const v = document.querySelector(".xterm-viewport");
				return v.scrollTop + v.clientHeight >= v.scrollHeight - 1;
			}, { timeout: 5000 });
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});

	// A phone whose bars go as the page is scrolled down by hand, and come
	// back as it is scrolled up, as Chrome's on Android do: what can be
	// seen grows by their height and shrinks back.  A hand's scroll of the
	// page ends where the finger left it, and a drag on the terminal past
	// its history's end moves the page, which stays there.
	it("a phone whose bars come and go: the page stays where the finger " +
		"left it", { skip: !conCdp &&
		"this browser's driver cannot emulate a phone" }, async () => {
		const p = await apri({ vista: [390, 560] });
		const pg = p.pagina;
		let nascoste = false;
		let cambi = 0;
		await pg.exposeFunction("barre", async (via) => {
			if (via === nascoste)
				return;
			nascoste = via;
			cambi++;
			await pg.setViewport(telefono([390, 560 + (via ? BARRE : 0)]));
		});
		try {
			await pg.evaluate(() => {
				let y = scrollY;
				addEventListener("scroll", () => {
					if (scrollY !== y)
						window.barre(scrollY > y);
					y = scrollY;
				});
			});
			await storia(pg, "inizio");
			await pg.evaluate(() => scrollTo(0, 0));
			await fotogrammi(pg);
			const alta = await pg.$eval(".xterm-screen",
				(e) => e.getBoundingClientRect().height / document
					.querySelectorAll(".xterm-rows > div").length);
			const calma = async () => {
				await ferma(pg);
				await aspetta(300);
				await fotogrammi(pg);
				return dove(pg);
			};
			// Up from the instructions, the page goes down, and the bars go.
			const prima = await dove(pg);
			const istruzioni = await pg.$eval("#istruzioni", (e) => {
				const r = e.getBoundingClientRect();
				return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
			});
			await trascina(pg, istruzioni, -120);
			const su = await calma();
			assert.ok(nascoste, "the bars never went");
			assert.equal(su.storia, prima.storia, "the history moved");
			assert.ok(Math.abs(su.pagina[1] - 120) <= alta,
				`the finger went 120 px, the page ${su.pagina[1]} px`);
			// Down again by half of that: the bars come back.
			await trascina(pg, istruzioni, 60);
			const giu = await calma();
			assert.ok(!nascoste, "the bars never came back");
			assert.equal(giu.storia, prima.storia, "the history moved");
			assert.ok(Math.abs(giu.pagina[1] - 60) <= alta,
				`the page is ${giu.pagina[1]} px down, not 60`);
			// The history at its end, the page at its top: a drag up on the
			// terminal past the history's end moves the page, and it stays.
			await storia(pg, "fine");
			await pg.evaluate(() => scrollTo(0, 0));
			await calma();
			const fine = await dove(pg);
			const dito = await punto(pg, "testo alto");
			const px = Math.min(200, dito.y - 2);
			await trascina(pg, dito, -px);
			const dopo = await calma();
			assert.equal(dopo.storia, fine.storia, "the history moved");
			assert.ok(dopo.pagina[1] > alta, "the page never moved");
			await aspetta(1000);
			assert.deepEqual(await dove(pg), dopo, "the page moved on its own");
			assert.ok(cambi >= 3, `the bars changed ${cambi} times`);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});
});
