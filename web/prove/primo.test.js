// The first screen, which the page draws before xterm.js has run: it is
// what the native program shows on a real terminal before its first read,
// at the columns and rows that the terminal then has; the terminal then
// shows it in the same place, each row, the cursor and the box where they
// were (in Chromium, with the same pixels, frame by frame); the keys and a
// paste typed on it reach the program once, in order, after its prompt, as
// on a terminal where the program was slow to start; a reload that brings
// a dialogue back never shows it; and a screen reader is told the prompt
// once, by the terminal.
//
// In Chromium and Firefox:
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/primo.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, daProvare } from "./browser.js";
import { leggiPng } from "./png.js";
import { delTerminale, osserva, stessiPosti, terminaleSolo }
	from "./prima-vista.js";
import { pulisci, schermiVeri } from "./terminale-vero.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html, nativo } = daProvare({ conNativo: true });
const primo = "Dimensione dell'array:";

// Chromium's own frames, as it draws them, in PNG, with their times.
async function filmato(cdp) {
	const fotogrammi = [];
	cdp.on("Page.screencastFrame", (f) => {
		fotogrammi.push(Buffer.from(f.data, "base64"));
		cdp.send("Page.screencastFrameAck", { sessionId: f.sessionId })
			.catch(() => {});
	});
	await cdp.send("Page.startScreencast", { format: "png", everyNthFrame: 1 });
	return fotogrammi;
}

describe(`the first screen, in ${nome}`, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	// A window wide enough for 80 columns, one narrower, one narrower than
	// the prompt, whose line then takes two rows, and a phone, whose rows
	// are as many as it shows.
	const finestre = [
		{ nome: "a desktop window", vista: { width: 800, height: 800 } },
		{ nome: "a narrow window", vista: { width: 360, height: 700 } },
		{ nome: "a window narrower than the prompt",
			vista: { width: 220, height: 700 } },
		{ nome: "a phone", telefono: true, solo: "chromium" },
	];
	for (const caso of finestre) {
		it(`is the program's first write, where the terminal shows it: ${
			caso.nome}`, { skip: caso.solo && caso.solo !== nome &&
			"Firefox's driver emulates no phone" }, async () => {
			let fotogrammi = null;
			const p = await apriPagina(b, html, { ...caso, prima: osserva,
				terminale: false, allestisci: async (pg, cdp) => {
					if (nome === "chromium")
						fotogrammi = await filmato(await cdp());
				} });
			try {
				await terminaleSolo(p.pagina);
				await aspetta(300);
				const t = await delTerminale(p.pagina);
				const [vero] = await schermiVeri(nativo, [],
					{ colonne: t.colonne, righe: t.quante });
				assert.ok(t.prima, "the first screen never showed");
				assert.deepEqual(pulisci(t.prima.righe), vero);
				assert.deepEqual(pulisci(t.righe), vero);
				assert.equal(t.prima.righe.length, t.quante);
				assert.ok(caso.nome !== "a window narrower than the prompt" ||
					vero.length === 2, vero.join("|"));
				for (const cosa of ["schermo", "cursore", "scatola", "comandi"])
					stessiPosti(t.prima[cosa], t[cosa], cosa);
				assert.equal(t.prima.nascosta, "true");
				assert.equal(await p.pagina.evaluate(() => window.vuota), false,
					"a frame with the box empty");
				if (fotogrammi) {
					await p.pagina.evaluate(() => new Promise((fatto) =>
						requestAnimationFrame(() => requestAnimationFrame(fatto))));
					await stessiPixel(p.pagina, fotogrammi);
				}
			} finally {
				await p.chiudi();
			}
		});
	}

	// From the first frame that shows the prompt as the last frame does,
	// every frame shows the page as the last one does, but for the status
	// line and the button that comes with the run: no blank frame, nothing
	// moved, nothing of another colour.  Frames before it may be the
	// browser's own, its text still in another font on a busy machine.
	async function stessiPixel(pg, fotogrammi) {
		const [fuori, domanda] = await pg.evaluate(() => {
			const r = (e) => {
				const b = e.getBoundingClientRect();
				return [b.left - 2, b.top - 2, b.right + 2, b.bottom + 2];
			};
			return [["stato", "turno"].map((id) => r(document.getElementById(id))),
				r(document.querySelector(".xterm-rows > div"))];
		});
		const letti = fotogrammi.map(leggiPng);
		const ultimo = letti.at(-1);
		const pixel = (im, dentro) => {
			const v = [];
			for (let y = 0; y < im.altezza; y++)
				for (let x = 0; x < im.larghezza; x++)
					if (dentro(x, y))
						v.push(im.colori[y * im.larghezza + x].join());
			return v.join(";");
		};
		const tra = ([a, b, c, d], x, y) => x >= a && x <= c && y >= b && y <= d;
		const pagina = (im) => pixel(im, (x, y) => !fuori.some((r) => tra(r, x, y)));
		const riga = (im) => pixel(im, (x, y) => tra(domanda, x, y));
		const atteso = pagina(ultimo).split(";");
		let dipinti = 0;
		for (const im of letti) {
			if (im.larghezza !== ultimo.larghezza || im.altezza !== ultimo.altezza ||
				(dipinti === 0 && riga(im) !== riga(ultimo)))
				continue;
			dipinti++;
			const v = pagina(im).split(";");
			const diversi = v.filter((c, i) => c !== atteso[i]).length;
			assert.equal(diversi, 0, `a frame with ${diversi} pixels changed`);
		}
		assert.ok(dipinti >= 1);
	}

	// Typed while the first screen shows, on a machine whose frames come
	// late: the first frame that the page waits for comes a second late,
	// as on a busy school laptop, and the page goes on without it.
	const tardi = () => {
		const chiedi = requestAnimationFrame;
		let primo = true;
		window.requestAnimationFrame = (f) => {
			if (!primo)
				return chiedi(f);
			primo = false;
			return setTimeout(() => chiedi(f), 1000);
		};
	};
	it("takes keys and a paste, and the program gets them once, in order",
		async () => {
			const p = await apriPagina(b, html, { terminale: false,
				prima: `(${osserva})(); (${tardi})();` });
			try {
				const pg = p.pagina;
				await pg.waitForFunction(() => window.primaVista, { polling: 10 });
				// As a person pastes: the text on the clipboard, which the key
				// typed lets the page write, then Ctrl-V.
				await pg.keyboard.type("3");
				await pg.evaluate((t) => navigator.clipboard.writeText(t),
					"10\n20\n");
				await pg.keyboard.press("Backspace");
				await pg.keyboard.type("2");
				await pg.keyboard.press("Enter");
				await pg.keyboard.down("Control");
				await pg.keyboard.press("KeyV");
				await pg.keyboard.up("Control");
				await terminaleSolo(pg);
				await aspetta(500);
				const t = await delTerminale(pg);
				assert.deepEqual(pulisci(t.ultima.righe),
					[`${primo} 2`, "10", "20"], "the first screen's echo");
				const [, vero] = await schermiVeri(nativo,
					[{ incolla: "3\x7f2\r10\r20\r" }]);
				assert.deepEqual(pulisci(t.righe), vero);
				assert.ok(vero.at(-1).endsWith("Numero da cercare"), vero.join("|"));
			} finally {
				await p.chiudi();
			}
		});

	// A reload half way through a dialogue: the dialogue comes back, and
	// the first prompt of a fresh one never shows before it, nor a frame
	// without it.
	it("never shows where a reload brings the dialogue back", async () => {
		const p = await apriPagina(b, html, { prima: osserva });
		try {
			const pg = p.pagina;
			await pg.keyboard.type("3\n10\n");
			await pg.waitForFunction(() => document.querySelector(".xterm-rows")
				.textContent.includes("posto 1:"));
			await aspetta(300);
			const prima = pulisci(await p.schermo());
			await pg.reload();
			await pg.waitForFunction(() => document.querySelector(".xterm-rows")
				?.textContent.includes("posto 1:"));
			await aspetta(300);
			const t = await delTerminale(pg);
			assert.equal(t.prima, null);
			assert.deepEqual(pulisci(t.righe), prima);
			assert.equal(await pg.evaluate(() => window.vuota), false,
				"a frame without the dialogue");
		} finally {
			await p.chiudi();
		}
	});

	// The region that a screen reader hears holds nothing while the first
	// screen shows, which it does not see, and then the prompt, once.
	it("leaves the prompt to the terminal for a screen reader", async () => {
		const p = await apriPagina(b, html, { prima: osserva, terminale: false });
		try {
			await terminaleSolo(p.pagina);
			await aspetta(500);
			const t = await delTerminale(p.pagina);
			assert.equal(t.prima.nascosta, "true");
			assert.equal(t.ultima.voce, "");
			assert.deepEqual(t.detto.map((d) => d.trim()), [primo]);
		} finally {
			await p.chiudi();
		}
	});
});
