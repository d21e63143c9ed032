// The page at the student's own text size, and zoomed in.
//
// The browser's text size at its default of 16 px and at 24 px ("Very
// large" in Chrome's settings): the instructions, the status line and the
// buttons are that large, a terminal row is as much higher, the columns are
// what the box holds, nothing scrolls sideways in a window 1000 px wide or
// at a phone's width, and a dialogue goes as in tmux at those columns.  In
// Chromium the protocol sets the page's text size; in Firefox its
// preference does.
//
// A phone's page zoomed in by a pinch, to 2.5 times (in Chromium, by the
// protocol): after each answer of a dozen, the cursor's cell is inside what
// can be seen, up and down and sideways.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/ingrandita.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, cursoreInVista, daProvare }
	from "./browser.js";
import { schermiVeri } from "./terminale-vero.js";

const { nome, html, nativo } = daProvare({ conNativo: true });
const conCdp = nome === "chromium";

const E = { tasto: "Enter" };
const dozzina = ["12", ...Array.from({ length: 12 }, (_, i) => String(i * 7)),
	"35"];
const passi = dozzina.flatMap((r) => [r, E]);

// What the page shows at a text size: the sizes of its text, a row's
// height, the columns and what they ought to be, and how far the page and
// the terminal's box could scroll sideways.
const misure = (pg) => pg.evaluate(() => {
	const scatola = document.getElementById("terminale");
	const schermo = scatola.querySelector(".xterm-screen");
	const colonne = Number(scatola.dataset.colonne);
	const righe = Number(scatola.dataset.righe);
	const stile = getComputedStyle(scatola);
	const spazio = scatola.clientWidth - parseFloat(stile.paddingLeft) -
		parseFloat(stile.paddingRight);
	const cella = schermo.getBoundingClientRect().width / colonne;
	const corpo = (id) => getComputedStyle(document.getElementById(id)).fontSize;
	return {
		testo: [corpo("istruzioni"), corpo("stato"), corpo("copia")],
		riga: schermo.getBoundingClientRect().height / righe,
		colonne,
		stanno: Math.max(20, Math.min(80, Math.floor(spazio / cella))),
		largoPagina: Math.max(0, document.documentElement.scrollWidth -
			document.documentElement.clientWidth),
		largoScatola: Math.max(0, scatola.scrollWidth - scatola.clientWidth),
	};
});

// The measures once the terminal has fitted its columns to the box, as
// it does once the browser has laid the page out at its width: within 5
// seconds.
async function assestata(pg) {
	let m;
	for (const fine = Date.now() + 5000; Date.now() < fine;) {
		m = await misure(pg);
		if (m.colonne === m.stanno)
			break;
		await new Promise((r) => setTimeout(r, 50));
	}
	return m;
}

describe(`the page at the student's text size in ${nome}`, {
	skip: nome === "webkit" && "WebKit's driver sets no text size",
}, () => {
	const browser = {};
	before(async () => {
		for (const px of [16, 24])
			browser[px] = await apriBrowser(nome, { carattere: px });
	});
	after(async () => {
		for (const b of Object.values(browser))
			await b.chiudi();
	});

	// Each width, at each size: the page's measures, and the dialogue
	// played, compared with tmux at the page's columns step by step.
	const visti = {};
	for (const larghezza of [1000, 360]) {
		for (const px of [16, 24]) {
			it(`${px} px, ${larghezza} px wide: a dialogue as in tmux, and ` +
				"nothing sideways", async () => {
				// Loaded at that width, as a phone loads it.
				const telefono = larghezza === 360 && conCdp;
				const p = await apriPagina(browser[px], html, { telefono,
					vista: telefono ? undefined : { width: larghezza, height: 800 } });
				const pg = p.pagina;
				try {
					await p.atteso(["Dimensione dell'array:"], 20000,
						(r) => [r.join("")]);
					const m = await assestata(pg);
					visti[`${larghezza} ${px}`] = m;
					assert.deepEqual(m.testo, Array(3).fill(`${px}px`));
					assert.equal(m.colonne, m.stanno);
					assert.equal(m.largoPagina, 0, "the page scrolls sideways");
					assert.equal(m.largoScatola, 0, "the box scrolls sideways");
					const schermi = await schermiVeri(nativo, passi,
						{ colonne: m.colonne });
					await p.atteso(schermi[0]);
					for (let i = 0; i < passi.length; i++) {
						await p.passo(passi[i]);
						await p.atteso(schermi[i + 1]);
						const dopo = await misure(pg);
						assert.equal(dopo.largoPagina, 0, "the page scrolls sideways");
						assert.equal(dopo.largoScatola, 0, "the box scrolls sideways");
					}
					await p.stato(/stato di uscita 0\./);
					assert.deepEqual(p.errori, []);
				} finally {
					await p.chiudi();
				}
			});
		}
		// The window narrowed, as a phone turned, while the cursor stands
		// further right than the narrower rows reach.
		for (const px of larghezza === 360 ? [16, 24] : []) {
			it(`${px} px, narrowed from 1000 px with the cursor far right: ` +
				"nothing sideways", async () => {
				const p = await apriPagina(browser[px], html,
					{ vista: { width: 1000, height: 800 } });
				const pg = p.pagina;
				try {
					await p.atteso(["Dimensione dell'array:"]);
					await p.passo("1".repeat(30));
					await p.atteso(["Dimensione dell'array: " + "1".repeat(30)]);
					await pg.setViewport({ width: larghezza, height: 800 });
					const m = await assestata(pg);
					assert.ok(m.colonne < "Dimensione dell'array: ".length + 30,
						`${m.colonne} columns`);
					assert.equal(m.largoPagina, 0, "the page scrolls sideways");
					assert.equal(m.largoScatola, 0, "the box scrolls sideways");
				} finally {
					await p.chiudi();
				}
			});
		}
		// At 24 px a row is 1.5 times as high as at 16 px, to the pixel
		// that a row's height is rounded to.
		it(`24 px, ${larghezza} px wide: a row 1.5 times as high, and fewer ` +
			"columns", () => {
			const [a, b] = [visti[`${larghezza} 16`], visti[`${larghezza} 24`]];
			assert.ok(a && b, "the cases at each size ran first");
			assert.ok(Math.abs(b.riga - 1.5 * a.riga) <= 1,
				`rows of ${a.riga} and ${b.riga} px`);
			assert.ok(b.colonne < a.colonne || b.colonne === 20,
				`${a.colonne} and ${b.colonne} columns`);
		});
	}
});

describe(`the page zoomed in on a phone in ${nome}`, {
	skip: !conCdp && "only Chromium's protocol zooms a page in",
}, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	it("zoomed in to 2.5 times, the cursor's cell in sight after each answer",
		async () => {
			const p = await apriPagina(b, html, { telefono: true });
			const pg = p.pagina;
			try {
				await p.atteso(["Dimensione dell'array:"], 20000,
					(r) => [r.join("")]);
				const c = await pg.createCDPSession();
				await c.send("Emulation.setPageScaleFactor",
					{ pageScaleFactor: 2.5 });
				await pg.waitForFunction(() => visualViewport.scale > 2.4);
				const colonne = Number(await pg.$eval("#terminale",
					(t) => t.dataset.colonne));
				const schermi = await schermiVeri(nativo, passi, { colonne });
				for (let i = 0; i < passi.length; i++) {
					await p.passo(passi[i]);
					await p.atteso(schermi[i + 1]);
					if (passi[i] === E)
						await cursoreInVista(pg);
				}
				await p.stato(/stato di uscita 0\./);
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});
});
