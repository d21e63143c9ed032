// The page inside a lesson: embedded by a frame in a page of another site,
// as a school's site or a learning platform embeds it.
//
// Two servers on this machine, each started and stopped here: the page's,
// at 127.0.0.1, and the lesson's, at scuola.example, which the browser is
// sent to this machine for, so that the two are sites apart as a school's
// site and the page's host are.  The lesson is two screens of text, the
// frame, and more text; its frame is plain, in the sandbox that hosts such
// as Google Sites give (scripts, the same origin, popups and forms: no
// downloads and no modals), or in the strictest one (scripts alone).
//
// In Chromium and Firefox: Space and PageDown scroll the lesson until the
// terminal is clicked, and then the dialogue plays in the frame as in tmux
// at its size; a small frame holds the whole terminal, with as many rows as
// fit, and nothing scrolls sideways; in a sandbox that forbids them, the
// save and the print say so, and the strictest says before a reload that
// the dialogue cannot be kept; printed with the lesson, the frame says how
// to print the whole dialogue; «Apri in una scheda a sé» opens the page
// in a tab of its own with the dialogue so far, which goes on there, or
// says that popups are not allowed; and the page alone in its tab takes
// the keys as it opens, as it always did.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/cornice.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { getDocumentProxy, extractText } from "unpdf";
import { apriBrowser, apriPagina, daProvare } from "./browser.js";
import { pulisci, schermiVeri } from "./terminale-vero.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html, nativo } = daProvare({ conNativo: true });

const E = { tasto: "Enter" };
const risposte = (...r) => r.flatMap((x) => [x, E]);
const primo = "Dimensione dell'array:";

// The sandboxes.
const DA_SITO = "allow-scripts allow-same-origin allow-popups allow-forms";
const STRETTA = "allow-scripts";

// The lesson's host name, and how each browser is sent to this machine
// for it.
const SCUOLA = "scuola.example";
const verso = { chromium: { argomenti: [
	`--host-resolver-rules=MAP ${SCUOLA} 127.0.0.1`] },
firefox: { preferenze: { "network.dns.forceResolve": "127.0.0.1",
	"network.proxy.type": 0 } } }[nome];

// A server on the loopback that gives each path what risposta(path)
// returns, as text/html, or nothing.
async function servitore(risposta) {
	const server = createServer((domanda, r) => {
		const testo = risposta(new URL(domanda.url, "http://x"));
		r.writeHead(testo === null ? 404 : 200, { "Content-Type": "text/html" });
		r.end(testo ?? "");
	});
	await new Promise((fatto) => server.listen(0, "127.0.0.1", fatto));
	return { server, porta: server.address().port };
}

// The lesson: two screens of text above the frame, and one below it; the
// frame of the size and the sandbox given in the address.
function lezione(pagina, indirizzo) {
	const sandbox = indirizzo.searchParams.get("sandbox");
	const larga = indirizzo.searchParams.get("larga") ?? "800";
	const alta = indirizzo.searchParams.get("alta") ?? "700";
	const testo = (id) => `<div id="${id}" style="height: 200vh">` +
		"<p>La ricerca lineare scorre l'elenco dal primo elemento.</p></div>";
	return "<!doctype html><html lang=\"it\"><meta charset=\"utf-8\">" +
		"<title>Lezione</title><body style=\"margin: 0\">" + testo("sopra") +
		`<iframe src="${pagina}" width="${larga}" height="${alta}"` +
		(sandbox === null ? "" : ` sandbox="${sandbox}"`) +
		" allow=\"clipboard-write\" style=\"border: 0; display: block\">" +
		"</iframe>" + testo("sotto") + "</body></html>";
}

// The frame's page, once its program runs.  A browser draws a frame of
// another site only once it comes into sight, as Chromium does, so that
// its rows may still be empty.
async function cornice(pg) {
	for (const fine = Date.now() + 20000; Date.now() < fine;) {
		const f = pg.frames().find((x) => x.url().includes("/ricerca.html"));
		if (f && await f.evaluate(() => document.getElementById("stato")
			?.textContent.includes("in esecuzione")).catch(() => false))
			return f;
		await aspetta(50);
	}
	throw new Error("the frame's program never ran");
}

// What a page or a frame shows: the terminal's rows, its columns and rows,
// the status line, whether the line over the box shows, where the focus
// is, the note, and whether the button that opens a tab shows.
const vista = (f) => f.evaluate(() => {
	const scatola = document.getElementById("terminale");
	const invito = document.querySelector(".invito");
	return {
		righe: [...document.querySelectorAll(".xterm-rows > div")]
			.map((r) => r.textContent.replace(/\u00a0/g, " ")),
		colonne: Number(scatola.dataset.colonne),
		altezza: Number(scatola.dataset.righe),
		stato: document.getElementById("stato").textContent,
		invito: invito !== null && getComputedStyle(invito).visibility ===
			"visible" && invito.textContent,
		nelCampo: document.activeElement?.className === "xterm-helper-textarea",
		nota: document.getElementById("nota")?.hidden === false ?
			document.getElementById("nota").textContent : "",
		scheda: document.getElementById("scheda")?.hidden === false,
	};
});

// Waits until what vista gives passes the check.
async function finche(f, vero, entro = 10000) {
	let v;
	for (const fine = Date.now() + entro; Date.now() < fine;) {
		v = await vista(f);
		if (vero(v))
			return v;
		await aspetta(50);
	}
	throw new Error(`never so: ${JSON.stringify(v)}`);
}

// The screen, as tmux's is read.
const schermo = async (f) => pulisci((await vista(f)).righe);

async function passo(pg, p) {
	if (p.tasto)
		await pg.keyboard.press(p.tasto);
	else
		await pg.keyboard.type(p);
}

// Plays the steps in the frame and in tmux at the frame's columns and
// rows, and holds each screen to tmux's.
async function comeTmux(pg, f, passi) {
	const { colonne, altezza } = await vista(f);
	const veri = await schermiVeri(nativo, passi, { colonne, righe: altezza });
	const visti = [];
	for (const [i, p] of passi.entries()) {
		await passo(pg, p);
		let s;
		for (const fine = Date.now() + 10000; Date.now() < fine;) {
			s = await schermo(f);
			if (s.join("\n") === veri[i + 1].join("\n"))
				break;
			await aspetta(50);
		}
		visti.push(s);
	}
	assert.deepEqual(visti, veri.slice(1));
}

describe(`the page inside a lesson of another site, in ${nome}`, {
	skip: nome === "webkit" && "WebKit's driver has no frames to drive",
}, () => {
	let b;
	let pagina;
	let scuola;
	before(async () => {
		b = await apriBrowser(nome, verso);
		const testo = readFileSync(html, "utf8");
		pagina = await servitore((u) => u.pathname === "/ricerca.html" ? testo :
			null);
		const indirizzo = `http://127.0.0.1:${pagina.porta}/ricerca.html`;
		scuola = await servitore((u) => u.pathname === "/lezione.html" ?
			lezione(indirizzo, u) : null);
	});
	after(async () => {
		await b?.chiudi();
		pagina?.server.close();
		scuola?.server.close();
	});

	// The lesson in a tab of its own, with its frame as the address says,
	// scrolled to the frame unless the test says otherwise.
	async function apriLezione(parametri = {}, { larga = 1000, alta = 700,
		scorri = true } = {}) {
		const pg = await b.browser.newPage();
		await pg.setViewport({ width: larga, height: alta });
		const q = new URLSearchParams(parametri);
		await pg.goto(`http://${SCUOLA}:${scuola.porta}/lezione.html?${q}`);
		const f = await cornice(pg);
		if (scorri)
			await alCornice(pg, f);
		return { pg, f };
	}

	// The lesson scrolled to the frame's top, and at rest there, as Space
	// and PageDown scroll it smoothly, once the frame shows the first
	// prompt.
	async function alCornice(pg, f) {
		const cima = () => pg.evaluate(() => {
			const cornice = document.querySelector("iframe");
			cornice.scrollIntoView({ block: "start", behavior: "instant" });
			return Math.round(cornice.getBoundingClientRect().top);
		});
		for (let ferma = 0, fine = Date.now() + 10000; ferma < 5;) {
			ferma = await cima() === 0 ? ferma + 1 : 0;
			if (Date.now() > fine)
				throw new Error("the lesson never came to rest at the frame");
			await aspetta(50);
		}
		await finche(f, (x) => x.righe[0]?.startsWith(primo));
	}

	it("leaves the lesson's keys to it until the terminal is clicked", async () => {
		const { pg, f } = await apriLezione({}, { scorri: false });
		try {
			const v = await vista(f);
			assert.equal(v.nelCampo, false);
			assert.equal(v.invito, "Fai clic sul terminale per scrivere");
			assert.equal(v.scheda, true);
			assert.equal(v.nota, "");
			const scorso = () => pg.evaluate(() => scrollY);
			for (const tasto of [" ", "PageDown"]) {
				const prima = await scorso();
				await pg.keyboard.press(tasto);
				for (const fine = Date.now() + 5000; Date.now() < fine &&
					await scorso() <= prima;)
					await aspetta(50);
				assert.ok(await scorso() > prima, `${tasto} scrolls the lesson`);
			}
			// Nothing of those keys reached the program, not a blank: tmux
			// has none.
			await alCornice(pg, f);
			await f.click(".xterm-screen");
			await finche(f, (x) => x.nelCampo && x.invito === false);
			await comeTmux(pg, f, risposte("3", "4", "-5", "6", "-5"));
			assert.match((await schermo(f)).at(-1),
				/^-5 si trova alla posizione 1$/);
			await finche(f, (x) => /terminato: stato di uscita 0/.test(x.stato));
		} finally {
			await pg.close();
		}
	});

	// As many rows as the frame holds, no fewer than 4, and 24 where they
	// fit; the buttons under the terminal in reach by scrolling the frame.
	const cornici = [
		{ larga: 480, alta: 320 },
		{ larga: 360, alta: 160 },
		{ larga: 800, alta: 600 },
		{ larga: 800, alta: 900, righe: 24 },
	];
	for (const c of cornici) {
		it(`fits a frame of ${c.larga} by ${c.alta}`, async () => {
			const { pg, f } = await apriLezione({ larga: c.larga, alta: c.alta });
			try {
				const m = await f.evaluate(() => {
					const scatola = document.getElementById("terminale");
					const riga = scatola.querySelector(".xterm-screen")
						.getBoundingClientRect().height / Number(scatola.dataset.righe);
					const radice = document.documentElement;
					return {
						alta: scatola.getBoundingClientRect().height,
						riga,
						cornice: scatola.getBoundingClientRect().height -
							scatola.querySelector(".xterm-screen")
								.getBoundingClientRect().height,
						vista: radice.clientHeight,
						sghembo: Math.max(0, radice.scrollWidth - radice.clientWidth),
						scatolaSghemba: Math.max(0,
							scatola.scrollWidth - scatola.clientWidth),
						bottoni: document.getElementById("comandi")
							.getBoundingClientRect().bottom + scrollY,
						fondo: radice.scrollHeight,
					};
				});
				const v = await vista(f);
				const stanno = Math.max(4, Math.min(24,
					Math.floor((m.vista - m.cornice) / m.riga)));
				assert.equal(v.altezza, c.righe ?? stanno);
				assert.ok(v.altezza >= 4);
				if (stanno >= 4)
					assert.ok(m.alta <= m.vista + 0.5,
						`the box ${m.alta} px high in a frame of ${m.vista}`);
				assert.equal(m.sghembo, 0);
				assert.equal(m.scatolaSghemba, 0);
				assert.ok(m.bottoni <= m.fondo + 0.5);
				await f.click(".xterm-screen");
				await comeTmux(pg, f, risposte("6", "1", "2", "3", "4", "5", "6",
					"7"));
			} finally {
				await pg.close();
			}
		});
	}

	it("in a site's sandbox, says that a save or a print may not come",
		async () => {
			const { pg, f } = await apriLezione({ sandbox: DA_SITO });
			try {
				await f.click(".xterm-screen");
				await passo(pg, "2");
				await f.click("#salva");
				const v = await finche(f, (x) => /file ricerca-/.test(x.stato));
				assert.match(v.stato, /^Testo del terminale dato al browser come file ricerca-\d{4}-\d\d-\d\d-\d{6}\.txt: 1 riga\. Se il file non arriva, il sito che contiene questa pagina non permette di scaricarlo: apri la pagina con «Apri in una scheda a sé» e salvalo da lì\. /);
				assert.doesNotMatch(v.stato, /salvato/);
				assert.ok(v.nelCampo);
				// Ctrl-P prints the page alone, which the sandbox refuses.
				await pg.keyboard.down("Control");
				await pg.keyboard.press("KeyP");
				await pg.keyboard.up("Control");
				await finche(f, (x) => x.stato.startsWith("Il sito che contiene " +
					"questa pagina non le permette di stampare: apri la pagina con " +
					"«Apri in una scheda a sé» e stampala da lì."));
				// The key reached no program.
				await passo(pg, E);
				await finche(f, (x) => pulisci(x.righe).join("\n") ===
					`${primo} 2\nCarica gli elementi del vettore\nElemento di posto 0:`);
			} finally {
				await pg.close();
			}
		});

	// Where the frame may print, Ctrl-P prints the page alone, whole, and
	// nothing says otherwise.  Firefox's print dialog, which headless
	// Firefox opens all the same, holds its driver until it is closed.
	it("in a plain frame, Ctrl-P prints the page alone", {
		skip: nome !== "chromium" && "Firefox's print dialog holds its driver",
	}, async () => {
		const { pg, f } = await apriLezione();
		try {
			await f.click(".xterm-screen");
			for (const p of risposte("2", "5"))
				await passo(pg, p);
			await f.evaluate(() => addEventListener("beforeprint", () => {
				window.stampato = { sola: document.documentElement.classList
					.contains("stampa-sola"), testo: document
					.getElementById("stampa").textContent };
			}));
			await pg.keyboard.down("Control");
			await pg.keyboard.press("KeyP");
			await pg.keyboard.up("Control");
			await aspetta(2000);
			assert.deepEqual(await f.evaluate(() => window.stampato), {
				sola: true, testo: `${primo} 2\nCarica gli elementi del vettore\n` +
					"Elemento di posto 0: 5\nElemento di posto 1:\n" });
			const v = await vista(f);
			assert.equal(v.stato, "Il programma è in esecuzione.");
			assert.deepEqual(pulisci(v.righe).at(-1), "Elemento di posto 1:");
		} finally {
			await pg.close();
		}
	});

	it("printed with the lesson, says how to print the whole dialogue",
		async () => {
			const { pg, f } = await apriLezione({ larga: 800, alta: 400 });
			try {
				await f.click(".xterm-screen");
				for (const p of risposte("3", "1", "2", "3", "2"))
					await passo(pg, p);
				await finche(f, (x) => /uscita 0/.test(x.stato));
				const pdf = await pg.pdf({ printBackground: true });
				const { text } = await extractText(
					await getDocumentProxy(new Uint8Array(pdf)), { mergePages: true });
				const piano = text.replace(/\s+/g, " ");
				assert.match(piano, /Per stampare tutto il dialogo, apri la pagina con «Apri in una scheda a sé» e stampala da lì\./);
			} finally {
				await pg.close();
			}
		});

	it("in the strictest sandbox, says at once that nothing is kept, and " +
		"that no tab may open", async () => {
		const { pg, f } = await apriLezione({ sandbox: STRETTA });
		try {
			const v = await vista(f);
			assert.equal(v.nota, "Qui il dialogo non può essere conservato: se " +
				"la pagina viene ricaricata, ricomincia da capo. Con «Apri in una " +
				"scheda a sé» si apre dove può esserlo.");
			assert.equal(v.nelCampo, false);
			await f.click(".xterm-screen");
			for (const p of risposte("2", "5"))
				await passo(pg, p);
			const pagine = async () => (await b.browser.pages()).length;
			const prima = await pagine();
			await f.click("#scheda");
			const s = await finche(f, (x) => /aprire una scheda/.test(x.stato));
			assert.match(s.stato, new RegExp("^Il sito che contiene questa " +
				"pagina non le permette di aprire una scheda: apri in una nuova " +
				`scheda l'indirizzo http://127\\.0\\.0\\.1:${pagina.porta}` +
				"/ricerca\\.html\\. "));
			await aspetta(500);
			assert.equal(await pagine(), prima);
			// As it said: loaded again, the frame starts afresh.
			await f.evaluate(() => location.reload()).catch(() => {});
			const g = await cornice(pg);
			await alCornice(pg, g);
			assert.deepEqual(await schermo(g), [primo]);
		} finally {
			await pg.close();
		}
	});

	for (const caso of [{ nome: "a plain frame", sandbox: null },
		{ nome: "a site's sandbox", sandbox: DA_SITO }]) {
		it(`from ${caso.nome}, opens a tab of its own with the dialogue`,
			async () => {
				const { pg, f } = await apriLezione(caso.sandbox === null ? {} :
					{ sandbox: caso.sandbox });
				let tab;
				try {
					await f.click(".xterm-screen");
					for (const p of [...risposte("3", "7", "8"), "9"])
						await passo(pg, p);
					const fin = ["Dimensione dell'array: 3",
						"Carica gli elementi del vettore", "Elemento di posto 0: 7",
						"Elemento di posto 1: 8", "Elemento di posto 2: 9"];
					await finche(f, (x) => pulisci(x.righe).join("\n") ===
						fin.join("\n"));
					const prima = await b.browser.pages();
					await f.click("#scheda");
					for (const fine = Date.now() + 20000; !tab && Date.now() < fine;) {
						await aspetta(50);
						tab = (await b.browser.pages()).find((x) => !prima.includes(x));
					}
					assert.ok(tab, "no tab opened");
					await tab.waitForSelector(".xterm-rows");
					const v = await finche(tab, (x) => pulisci(x.righe).join("\n") ===
						fin.join("\n") && /ripristinato/.test(x.stato));
					assert.equal(v.scheda, false);
					assert.equal(v.invito, false);
					assert.equal(v.nota, "");
					assert.ok(v.nelCampo);
					assert.equal(await tab.evaluate(() => location.hash), "");
					await finche(f, (x) => x.stato.startsWith("Il dialogo fin qui è " +
						"nella nuova scheda, dove prosegue."));
					// The line being typed came too, and the run goes on.
					for (const p of [E, "8", E])
						await passo(tab, p);
					await finche(tab, (x) => pulisci(x.righe).slice(-2).join("\n") ===
						"Numero da cercare 8\n8 si trova alla posizione 1");
					// Kept in the tab's own storage: a reload brings it back.
					await tab.reload();
					await tab.waitForSelector(".xterm-rows");
					await finche(tab, (x) => pulisci(x.righe)[0] ===
						"Dimensione dell'array: 3" && /ripristinato/.test(x.stato));
				} finally {
					await tab?.close();
					await pg.close();
				}
			});
	}

	it("alone in its tab, takes the keys as it opens", async () => {
		const p = await apriPagina(b, html, { http: true });
		try {
			await p.atteso([primo]);
			const v = await vista(p.pagina);
			assert.equal(v.nelCampo, true);
			assert.equal(v.invito, false);
			assert.equal(v.scheda, false);
			assert.equal(v.nota, "");
			assert.equal(await p.pagina.evaluate(() =>
				document.querySelectorAll(".invito").length), 0);
			await p.pagina.keyboard.type("4");
			await p.atteso([`${primo} 4`]);
		} finally {
			await p.chiudi();
		}
	});
});
