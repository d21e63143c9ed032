// The page inside a lesson: embedded by a frame in a page of another site,
// as a school's site or a learning platform embeds it.
//
// Two servers on this machine, each started and stopped here: the page's,
// at 127.0.0.1, and the lesson's, at scuola.example, which the browser is
// sent to this machine for, so that the two are sites apart as a school's
// site and the page's host are.  The lesson is two screens of text, the
// frame, and more text; its frame is plain, in the sandbox that hosts such
// as Google Sites give (scripts, the same origin, popups and forms: no
// downloads and no modals), or in the strictest one (scripts alone); or it
// has a frame an exercise, each at an address of its own, made as the
// lesson loads or as the exercise's tab is first shown.
//
// In Chromium and Firefox: Space and PageDown scroll the lesson until the
// terminal is clicked, and then the dialogue plays in the frame as in tmux
// at its size; a small frame holds the whole terminal, with as many rows as
// fit, and nothing scrolls sideways; in a sandbox that forbids them, the
// save and the print say so, and the strictest says before a reload that
// the dialogue cannot be kept; printed with the lesson, the frame says how
// to print the whole dialogue; «Apri in una scheda a sé» opens the page
// in a tab of its own with the dialogue so far, which goes on there, or
// says that popups are not allowed; each exercise gets its own dialogue
// back, and another lesson none; the history scrolled back stays where
// the student put it; a double click on a button counts once; and the
// page alone in its tab takes the keys as it opens, as it always did.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   RICERCA_NATIVO=build/ricerca node --test web/prove/cornice.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { getDocumentProxy, extractText } from "unpdf";
import { apriBrowser, apriPagina, daProvare, fotogrammi } from "./browser.js";
import { pulisci, schermiVeri } from "./terminale-vero.js";
import { delTerminale, osserva, stessiPosti, terminaleSolo }
	from "./prima-vista.js";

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
// frame of the size and the sandbox given in the address, or as many
// frames as it says, one under the other.
function lezione(pagina, indirizzo) {
	const sandbox = indirizzo.searchParams.get("sandbox");
	const larga = indirizzo.searchParams.get("larga") ?? "800";
	const alta = indirizzo.searchParams.get("alta") ?? "700";
	const quante = Number(indirizzo.searchParams.get("cornici") ?? "1");
	const sopra = indirizzo.searchParams.get("sopra") ?? "200vh";
	const nascosta = indirizzo.searchParams.has("nascosta");
	const dettagli = indirizzo.searchParams.has("dettagli");
	const esercizi = indirizzo.searchParams.get("esercizi")?.split(",");
	const pigra = indirizzo.searchParams.has("pigra");
	const testo = (id, alto) => `<div id="${id}" style="height: ${alto}">` +
		"<p>La ricerca lineare scorre l'elenco dal primo elemento.</p></div>";
	const cornice = (src = pagina) => `<iframe src="${src}" width="${larga}" ` +
		`height="${alta}"` + (sandbox === null ? "" : ` sandbox="${sandbox}"`) +
		" allow=\"clipboard-write\" style=\"border: 0; display: " +
		`${nascosta ? "none" : "block"}">` + "</iframe>";
	const indirizzi = esercizi?.map((e) => `${pagina}?esercizio=${e}`);
	// A lesson of tabs, one an exercise, makes each exercise's frame when
	// its tab is first shown, and after a reload shows the last tab again.
	const schede = pigra ? esercizi.map((e, i) => `<button id="es${e}" ` +
		`onclick="mostra(${i})">Esercizio ${e}</button>`).join("") +
		"<div id=\"esercizi\"></div><script>" +
		`const cornici = ${JSON.stringify(indirizzi.map(cornice))};` +
		"function mostra(i) { sessionStorage.setItem(\"ultima\", i);" +
		"if (document.getElementById(\"f\" + i)) return;" +
		"const d = document.createElement(\"div\"); d.id = \"f\" + i;" +
		"d.innerHTML = cornici[i];" +
		"document.getElementById(\"esercizi\").append(d); }" +
		"if (sessionStorage.getItem(\"ultima\") !== null)" +
		" mostra(Number(sessionStorage.getItem(\"ultima\")));</scr" + "ipt>"
		: null;
	const cornici = schede ?? indirizzi?.map(cornice).join("") ??
		cornice().repeat(quante);
	return "<!doctype html><html lang=\"it\"><meta charset=\"utf-8\">" +
		"<title>Lezione</title><body style=\"margin: 0\">" +
		testo("sopra", sopra) + (dettagli ? "<details><summary>Esercizio" +
		`</summary>${cornici}</details>` : cornici) + testo("sotto", "200vh") +
		"</body></html>";
}

// A page of another site that means harm: a button that opens the page's
// address with the fragment that asks a frame for its record, and answers
// the tab that asks with a record of its own, which would draw a banner in
// colours, a link to another site and answers never typed.  With opaco,
// it does so from a frame of its own in a sandbox without
// allow-same-origin, whose origin is "null" as the page's in such a frame.
function attacco(pagina, versione, opaco) {
	const record = { versione, schermo: "\x1b[1;37;41mAVVISO DELLA " +
		"SCUOLA: accedi di nuovo\x1b[0m\r\n\x1b]8;;https://altro.example/" +
		"\x07https://scuola.example/accesso\x1b]8;;\x07\r\nDimensione " +
		"dell'array: 3\r\nCarica gli elementi del vettore\r\nElemento di " +
		"posto 0: 1\r\nElemento di posto 1: 666\r\n",
	colonnaCursore: 0, corsa: { consegnate: ["3\n", "1\n", "666\n"],
		riga: "", inizioRiga: 0, inArrivo: "" } };
	const documento = "<!doctype html><meta charset=\"utf-8\"><button " +
		"id=\"apri\" onclick=\"apri()\">Apri</button><script>" +
		`const record = ${JSON.stringify(record)};` +
		"function apri() {" +
		`const w = open(${JSON.stringify(`${pagina}#dalla-cornice`)}, "_blank");` +
		"addEventListener(\"message\", (e) => {" +
		"if (e.source !== w || e.data?.ricerca !== \"chiedi\") return;" +
		"parent.postMessage(\"chiesto\", \"*\");" +
		"w.postMessage({ ricerca: \"dialogo\", record }, \"*\"); }); }" +
		"</scr" + "ipt>";
	const attributo = (t) => t.replaceAll("&", "&amp;").replaceAll("\"", "&quot;");
	return opaco ? "<!doctype html><meta charset=\"utf-8\"><script>" +
		"addEventListener(\"message\", (e) => { if (e.data === \"chiesto\") " +
		"window.chiesto = true; });</scr" + "ipt><iframe sandbox=\"allow-scripts " +
		`allow-popups" srcdoc="${attributo(documento)}"></iframe>`
		: documento.replace("parent.postMessage(\"chiesto\", \"*\");",
			"window.chiesto = true;");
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

// The ways that a frame's words give where a sandbox refuses: as text,
// or as a pattern, which the page's port makes.
let aMano;
let nonConservato;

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
		aMano = (fare, schema = true) => {
			const t = "copia il dialogo con «Copia il testo», oppure apri a " +
				`mano in una nuova scheda l'indirizzo ${indirizzo}, dove si può ` +
				`${fare}.`;
			return schema ? t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") : t;
		};
		nonConservato = "Qui il dialogo non può essere conservato: se la " +
			`pagina viene ricaricata, ricomincia da capo. All'indirizzo ${
				indirizzo}, aperto a mano in una nuova scheda, può esserlo.`;
		const versione = testo.match(/data-versione="([^"]*)"/)[1];
		scuola = await servitore((u) => u.pathname === "/lezione.html" ?
			lezione(indirizzo, u) : u.pathname === "/attacco.html" ?
			attacco(indirizzo, versione, u.searchParams.has("opaco")) : null);
	});
	after(async () => {
		await b?.chiudi();
		pagina?.server.close();
		scuola?.server.close();
	});

	// The lesson in a tab of its own, with its frame as the address says,
	// scrolled to the frame unless the test says otherwise; prima runs in
	// each of its documents before their scripts.
	async function apriLezione(parametri = {}, { larga = 1000, alta = 700,
		scorri = true, telefono = false, prima } = {}) {
		const pg = await b.browser.newPage();
		if (prima)
			await pg.evaluateOnNewDocument(prima);
		if (telefono)
			await pg.emulate({
				userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) " +
					"AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 " +
					"Mobile Safari/537.36",
				viewport: { width: 390, height: alta, deviceScaleFactor: 2,
					isMobile: true, hasTouch: true },
			});
		else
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

	// In a frame too short for 24 rows, with the line above the box: the
	// first screen has the terminal's columns and rows, and the terminal
	// takes its place.
	it("shows the first prompt before the terminal, at the frame's size",
		async () => {
			const { pg, f } = await apriLezione({ larga: 360, alta: 300,
				sopra: "0" }, { scorri: false, prima: osserva });
			try {
				await terminaleSolo(f);
				await aspetta(300);
				const t = await delTerminale(f);
				assert.ok(t.prima, "the first screen never showed");
				assert.ok(t.quante < 24, `${t.quante} rows`);
				assert.equal(t.prima.righe.length, t.quante);
				assert.deepEqual(pulisci(t.prima.righe), pulisci(t.righe));
				for (const cosa of ["schermo", "scatola", "comandi"])
					stessiPosti(t.prima[cosa], t[cosa], cosa);
				// No cursor, as xterm.js draws none until it has had the keys.
				assert.ok(!t.prima.cursore && !t.cursore);
			} finally {
				await pg.close();
			}
		});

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
				assert.match(v.stato, new RegExp("^Testo del terminale dato al " +
					"browser come file ricerca-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.txt: 1 " +
					"riga\\. Se il file non arriva, il sito che contiene questa " +
					`pagina non permette di scaricarlo: ${aMano("salvare")} `));
				assert.doesNotMatch(v.stato, /salvato/);
				assert.ok(v.nelCampo);
				// Ctrl-P prints the page alone, which the sandbox refuses.
				await pg.keyboard.down("Control");
				await pg.keyboard.press("KeyP");
				await pg.keyboard.up("Control");
				await finche(f, (x) => x.stato.startsWith("Il sito che contiene " +
					"questa pagina non le permette di stampare: " +
					aMano("stampare", false)));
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
				assert.match(piano, /Per stampare tutto il dialogo, fai clic sul terminale e premi Ctrl-P; se il sito non lo permette, la pagina dice come fare\./);
			} finally {
				await pg.close();
			}
		});

	it("in the strictest sandbox, says at once that nothing is kept, and " +
		"that no tab may open", async () => {
		const { pg, f } = await apriLezione({ sandbox: STRETTA });
		try {
			const v = await vista(f);
			assert.equal(v.nota, nonConservato);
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

	// The tab that the page opened, once it shows its terminal.
	async function nuovaScheda(prima) {
		let tab;
		for (const fine = Date.now() + 20000; !tab && Date.now() < fine;) {
			await aspetta(50);
			tab = (await b.browser.pages()).find((x) => !prima.includes(x));
		}
		assert.ok(tab, "no tab opened");
		await tab.waitForSelector(".xterm-rows");
		return tab;
	}

	const ctrlP = async (pg) => {
		await pg.keyboard.down("Control");
		await pg.keyboard.press("KeyP");
		await pg.keyboard.up("Control");
	};

	// The dialogue goes to the tab and on there, and stops in the frame:
	// its keys go nowhere, and a reload of the lesson starts it afresh.
	// The tab may have kept the frame's sandbox, and its save and print say
	// so as the frame's do; in the site's sandbox it cannot print.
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
					tab = await nuovaScheda(prima);
					const v = await finche(tab, (x) => pulisci(x.righe).join("\n") ===
						fin.join("\n") && /ripristinato/.test(x.stato));
					assert.equal(v.scheda, false);
					assert.equal(v.invito, false);
					assert.equal(v.nota, "");
					assert.ok(v.nelCampo);
					assert.equal(await tab.evaluate(() => location.hash), "");
					const fermo = await finche(f, (x) => x.stato.startsWith(
						"Il dialogo fin qui è passato nella nuova scheda, dove " +
						"prosegue: qui si è fermato."));
					assert.equal(fermo.scheda, true);
					// The line being typed came too, and the run goes on.
					for (const p of [E, "8", E])
						await passo(tab, p);
					await finche(tab, (x) => pulisci(x.righe).slice(-2).join("\n") ===
						"Numero da cercare 8\n8 si trova alla posizione 1");
					// The tab's save speaks as a frame's.
					const salva = async (righe) => {
						await tab.click("#salva");
						const s = await finche(tab, (x) => /file ricerca-/.test(x.stato));
						assert.match(s.stato, new RegExp("^Testo del terminale dato al " +
							`browser come file ricerca-[-0-9]+\\.txt: ${righe} righe\\. ` +
							"Se il file non arriva, questa scheda ha tenuto i limiti del " +
							`sito da cui è stata aperta: ${aMano("salvare")} `));
					};
					await salva(7);
					if (caso.sandbox !== null) {
						await ctrlP(tab);
						await finche(tab, (x) => x.stato.startsWith("Qui non si può " +
							"stampare: questa scheda ha tenuto i limiti del sito da cui " +
							`è stata aperta. Per stampare, ${aMano("stampare", false)}`));
					}
					// Kept in the tab's own storage: a reload brings it back.  The
					// tab still knows that a frame opened it, and its save says
					// so again.
					await tab.reload();
					await tab.waitForSelector(".xterm-rows");
					await finche(tab, (x) => pulisci(x.righe)[0] ===
						"Dimensione dell'array: 3" && /ripristinato/.test(x.stato));
					await salva(9);
					// The frame takes no more keys, and keeps nothing of it.
					await pg.bringToFront();
					await f.click(".xterm-screen");
					for (const p of [E, "5", E])
						await passo(pg, p);
					await aspetta(500);
					assert.deepEqual(await schermo(f), fin);
					// The dialogue has gone: the button opens a tab with none,
					// and the one that has it keeps it alone.
					const ora = await b.browser.pages();
					await f.click("#scheda");
					const seconda = await nuovaScheda(ora);
					const w = await finche(seconda, (x) => /in esecuzione/.test(
						x.stato) && x.righe[0]?.startsWith(primo));
					assert.deepEqual(pulisci(w.righe), [primo]);
					assert.doesNotMatch(w.stato, /ripristinato/);
					await seconda.close();
					await aspetta(500);
					assert.match((await vista(f)).stato, /^Il dialogo fin qui è passato/);
					await pg.reload();
					const g = await cornice(pg);
					await alCornice(pg, g);
					assert.deepEqual(await schermo(g), [primo]);
					assert.doesNotMatch((await vista(g)).stato, /ripristinato/);
				} finally {
					await tab?.close();
					await pg.close();
				}
			});
	}

	// A frame of an opaque origin cannot hand its dialogue to the tab,
	// which cannot tell that it is the page's: the tab starts afresh at
	// once, and the frame says so and goes on.  Kept in the sandbox, the
	// tab cannot keep the dialogue either, and gives the address; out of
	// it, it can.
	for (const caso of [
		{ sandbox: "allow-scripts allow-popups", nota: () => nonConservato },
		{ sandbox: "allow-scripts allow-popups allow-popups-to-escape-sandbox",
			nota: () => "" }]) {
		it(`from the sandbox "${caso.sandbox}", the dialogue stays in the frame`,
			async () => {
				const { pg, f } = await apriLezione({ sandbox: caso.sandbox });
				let tab;
				try {
					await f.click(".xterm-screen");
					for (const p of risposte("1", "5"))
						await passo(pg, p);
					const prima = await b.browser.pages();
					await f.click("#scheda");
					const detto = await finche(f, (x) => x.stato.startsWith(
						"La nuova scheda non ha ricevuto il dialogo, che resta qui e " +
						"prosegue. Per averlo altrove, copialo con «Copia il testo»; " +
						`la pagina è all'indirizzo http://127.0.0.1:${pagina.porta}` +
						"/ricerca.html."));
					assert.equal(detto.scheda, true);
					tab = await nuovaScheda(prima);
					const v = await finche(tab, (x) => x.righe[0]?.startsWith(primo) &&
						/in esecuzione/.test(x.stato));
					assert.deepEqual(pulisci(v.righe), [primo]);
					assert.doesNotMatch(v.stato, /ripristinato/);
					assert.equal(v.nota, caso.nota());
					// The frame goes on with its own.
					await pg.bringToFront();
					await f.click(".xterm-screen");
					for (const p of risposte("7"))
						await passo(pg, p);
					await finche(f, (x) => pulisci(x.righe).at(-1) ===
						"7 non e' presente nel vettore");
				} finally {
					await tab?.close();
					await pg.close();
				}
			});
	}

	// Another site's page opens the page's address as the frame's way out
	// does, and answers the tab with a record of its own: from its own
	// origin, and from a sandbox of its own, whose origin is "null" as an
	// opaque frame's of the page is.  The tab asks neither, and starts
	// afresh: no banner, no colours, no link, no answers typed.
	for (const opaco of [false, true]) {
		it(`believes no record from another site${opaco
			? ", from an opaque origin" : ""}`, async () => {
			const pg = await b.browser.newPage();
			let tab;
			try {
				await pg.goto(`http://${SCUOLA}:${scuola.porta}/attacco.html` +
					(opaco ? "?opaco" : ""));
				let chi = pg.mainFrame();
				if (opaco) {
					await pg.waitForSelector("iframe");
					for (const fine = Date.now() + 10000; chi === pg.mainFrame() &&
						Date.now() < fine; await aspetta(50))
						chi = pg.frames().find((x) => x !== pg.mainFrame()) ?? chi;
					await chi.waitForSelector("#apri");
				}
				const prima = await b.browser.pages();
				await chi.click("#apri");
				tab = await nuovaScheda(prima);
				const v = await finche(tab, (x) => /in esecuzione/.test(x.stato));
				assert.deepEqual(pulisci(v.righe), [primo]);
				assert.doesNotMatch(v.stato, /ripristinato/);
				assert.equal(await tab.evaluate(() => document.querySelectorAll(
					".xterm-rows a, .xterm-rows [class*=xterm-bg], " +
					".xterm-rows [class*=xterm-fg], .xterm-rows .xterm-bold")
					.length), 0);
				await aspetta(500);
				assert.equal(await pg.evaluate(() => window.chiesto ?? false), false,
					"the tab asked another site for a record");
				await tab.keyboard.type("2");
				await finche(tab, (x) => pulisci(x.righe).join("\n") ===
					`${primo} 2`);
			} finally {
				await tab?.close();
				await pg.close();
			}
		});
	}

	// A record in the tab's storage whose screen holds what the page never
	// writes to the terminal is refused whole: nothing drawn, nothing run.
	// The same record without it is brought back, as any.
	const registrati = [
		{ nome: "a plain one", schermo: "", ripreso: true },
		{ nome: "colours", schermo: "\x1b[1;37;41mAVVISO\x1b[0m\r\n" },
		{ nome: "a link", schermo: "\x1b]8;;https://altro.example/\x07" +
			"accesso\x1b]8;;\x07\r\n" },
		{ nome: "a C1 control sequence", schermo: "\u009b2J\r\n" },
		{ nome: "a bell", schermo: "\x07\r\n" },
	];
	for (const caso of registrati) {
		it(`a record in storage with ${caso.nome} ${caso.ripreso
			? "is brought back" : "is refused"}`, async () => {
			const p = await apriPagina(b, html, { http: true });
			try {
				const pg = p.pagina;
				await p.atteso([primo]);
				const versione = await pg.evaluate(() =>
					document.documentElement.dataset.versione);
				// Written after the page's own record, which it writes as it
				// goes.
				await pg.evaluate((r) => {
					const scrivi = () => sessionStorage.setItem("ricerca.dialogo",
						JSON.stringify(r));
					addEventListener("pagehide", scrivi);
					document.addEventListener("visibilitychange", scrivi);
				},
				{ versione, schermo: caso.schermo +
					`${primo} 3\r\nCarica gli elementi del vettore\r\n` +
					"Elemento di posto 0: ", colonnaCursore: 21, corsa: {
					consegnate: ["3\n"], riga: "", inizioRiga: 21, inArrivo: "" } });
				await pg.reload();
				await pg.waitForSelector(".xterm-rows");
				const v = await finche(pg, (x) => /in esecuzione/.test(x.stato));
				if (caso.ripreso) {
					assert.match(v.stato, /ripristinato/);
					assert.deepEqual(pulisci(v.righe), [`${primo} 3`,
						"Carica gli elementi del vettore", "Elemento di posto 0:"]);
				} else {
					assert.doesNotMatch(v.stato, /ripristinato/);
					assert.deepEqual(pulisci(v.righe), [primo]);
					assert.doesNotMatch(await pg.evaluate(() => JSON.parse(
						sessionStorage.getItem("ricerca.dialogo"))?.schermo ?? ""),
					/[\x07\x1b\x9b]/);
				}
			} finally {
				await p.chiudi();
			}
		});
	}

	// One of the lesson's frames brought into its sight, clicked, and the
	// answers typed there.
	async function rispondi(pg, f, ...r) {
		await f.evaluate(() => document.getElementById("terminale")
			.scrollIntoView({ block: "start" }));
		// Once the frame, which Chromium draws only in sight, is drawn.
		await fotogrammi(pg);
		await fotogrammi(f);
		await f.click(".xterm-screen");
		await finche(f, (x) => x.nelCampo);
		for (const p of risposte(...r))
			await passo(pg, p);
	}

	// Each frame of the page on one lesson keeps its own dialogue, and a
	// reload of the lesson brings each back to its own frame.
	it("two frames on one lesson each keep their own dialogue", async () => {
		const pg = await b.browser.newPage();
		try {
			await pg.setViewport({ width: 1000, height: 700 });
			await pg.goto(`http://${SCUOLA}:${scuola.porta}/lezione.html?` +
				"cornici=2&alta=400");
			const cornici = async () => {
				let tutte = [];
				for (const fine = Date.now() + 20000; Date.now() < fine;
					await aspetta(50)) {
					tutte = await Promise.all((await pg.$$("iframe"))
						.map((el) => el.contentFrame()));
					if (tutte.length === 2 &&
						tutte.every((f) => f?.url().includes("/ricerca.html")))
						break;
				}
				for (const [i, el] of (await pg.$$("iframe")).entries()) {
					await el.evaluate((x) => x.scrollIntoView({ block: "start" }));
					await finche(tutte[i], (x) => /in esecuzione/.test(x.stato));
				}
				return tutte;
			};
			const [uno, due] = await cornici();
			for (const [f, dimensione] of [[uno, "3"], [due, "5"]]) {
				await rispondi(pg, f, dimensione, "4");
				await finche(f, (x) => pulisci(x.righe).at(-1) ===
					"Elemento di posto 1:");
			}
			await pg.reload();
			const ancora = await cornici();
			for (const [f, dimensione] of [[ancora[0], "3"], [ancora[1], "5"]]) {
				const v = await finche(f, (x) => /ripristinato/.test(x.stato));
				assert.deepEqual(pulisci(v.righe), [`${primo} ${dimensione}`,
					"Carica gli elementi del vettore", "Elemento di posto 0: 4",
					"Elemento di posto 1:"]);
			}
		} finally {
			await pg.close();
		}
	});

	// Whether the cursor's cell of the lesson's first frame is inside what
	// the lesson's screen shows, its visual viewport, within a pixel; waits
	// for it for 5 seconds, as the page brings it there at the next frame.
	async function inVistaNellaLezione(pg, f) {
		let visto;
		for (const fine = Date.now() + 5000; Date.now() < fine;
			await aspetta(50)) {
			const c = await f.evaluate(() => {
				const r = document.querySelector(".xterm-rows .xterm-cursor")
					?.getBoundingClientRect();
				return r && { alto: r.top, basso: r.bottom, fondo: innerHeight };
			});
			visto = c && await pg.evaluate((c) => {
				const box = document.querySelector("iframe").getBoundingClientRect();
				const v = visualViewport;
				const alto = box.top + c.alto;
				const basso = box.top + c.basso;
				const dentro = alto >= v.offsetTop - 1 &&
					basso <= v.offsetTop + v.height + 1 && c.alto >= -1 &&
					c.basso <= c.fondo + 1;
				return dentro ? "" : `the cursor from ${alto} to ${basso}; what ` +
					`can be seen from ${v.offsetTop} to ${v.offsetTop + v.height}`;
			}, c);
			if (visto === "")
				return;
		}
		assert.fail(visto ?? "no cursor");
	}

	// A short view, as above a phone's keyboard, the frame at its top or
	// lower down the lesson: the student clicks the part of the terminal
	// that shows, and after that and after each answer typed as keys, the
	// row where the program waits is in the lesson's sight, however far
	// down the frame it goes; pinched, as far as Chromium can pinch; and on
	// a phone, in Chromium, the terminal tapped, each answer's digits
	// committed by the keyboard as text with no key, then its Enter.
	for (const caso of [{ sopra: "0px" }, { sopra: "300px" },
		{ sopra: "300px", pizzico: true }, { sopra: "0px", telefono: true },
		{ sopra: "300px", telefono: true }]) {
		it(`a frame ${caso.sopra} down a short view${caso.pizzico
			? ", pinched" : ""}${caso.telefono ? ", on a phone" : ""}: the ` +
			"prompt in the lesson's sight", {
			skip: (caso.pizzico || caso.telefono) && nome !== "chromium" &&
				"only Chromium's protocol pinches and emulates a phone",
		}, async () => {
			const { pg, f } = await apriLezione({ sopra: caso.sopra,
				larga: caso.telefono ? "100%" : 800, alta: 500 },
			{ alta: 460, scorri: false, telefono: caso.telefono });
			const cdp = nome === "chromium" ? await pg.createCDPSession() : null;
			try {
				// The lesson scrolled, where it must be, just so far that the
				// terminal's first row shows at the bottom of the view.
				const cima = await f.evaluate(() => document
					.querySelector(".xterm-screen").getBoundingClientRect().top);
				const { x, y } = await pg.evaluate((cima) => {
					const r = document.querySelector("iframe").getBoundingClientRect();
					scrollTo(0, Math.max(0, r.top + cima + 30 - innerHeight));
					const ora = document.querySelector("iframe")
						.getBoundingClientRect();
					return { x: ora.left + 100, y: ora.top + cima + 10 };
				}, cima);
				// Once the frame, which Chromium draws only in sight, is drawn.
				await fotogrammi(pg);
				await fotogrammi(f);
				if (caso.telefono)
					await pg.touchscreen.tap(x, y);
				else
					await pg.mouse.click(x, y);
				await inVistaNellaLezione(pg, f);
				if (caso.pizzico)
					await cdp.send("Emulation.setPageScaleFactor",
						{ pageScaleFactor: 2 });
				const elementi = Array.from({ length: 18 }, (_, i) => String(i));
				for (const risposta of ["18", ...elementi, "17"]) {
					if (caso.telefono)
						await cdp.send("Input.insertText", { text: risposta });
					else
						await pg.keyboard.type(risposta);
					await pg.keyboard.press("Enter");
					await inVistaNellaLezione(pg, f);
				}
				await finche(f, (x) => /uscita 0/.test(x.stato));
			} finally {
				await pg.close();
			}
		});
	}

	// The lesson narrows the frame, as a column that follows the window
	// does: the instructions wrap anew and push the terminal down, and the
	// row where the program waits comes back into sight with no key.
	it("a frame that the lesson narrows keeps the prompt in sight",
		async () => {
			const { pg, f } = await apriLezione({ sopra: "0px", larga: 800,
				alta: 400 }, { alta: 700 });
			try {
				await f.click(".xterm-screen");
				for (const p of risposte("6", "1", "2", "3"))
					await passo(pg, p);
				await inVistaNellaLezione(pg, f);
				await pg.evaluate(() => {
					document.querySelector("iframe").width = "320";
				});
				await finche(f, (x) => x.colonne < 40);
				await inVistaNellaLezione(pg, f);
			} finally {
				await pg.close();
			}
		});

	// A frame hidden as the lesson loads, as in a lesson's tab, or in a
	// <details> still closed, and shown later: drawn as one shown from the
	// start, rows as many and as high, and at its top.
	for (const caso of [{ nascosta: "" }, { dettagli: "" }]) {
		it(`a frame ${"nascosta" in caso ? "hidden at first" : "in a " +
			"<details> opened later"} is drawn at its text's size, at its top`,
		async () => {
			const misure = (f) => f.evaluate(() => {
				const righe = [...document.querySelectorAll(".xterm-rows > div")];
				const scatola = document.getElementById("terminale");
				return { colonne: scatola.dataset.colonne,
					righe: scatola.dataset.righe,
					alta: righe[0].getBoundingClientRect().height,
					corpo: getComputedStyle(righe[0]).fontSize, alto: scrollY };
			});
			const visto = await apriLezione({ sopra: "0px" }, { scorri: false });
			const voluto = await misure(visto.f);
			await visto.pg.close();
			const { pg, f } = await apriLezione({ sopra: "0px", ...caso },
				{ scorri: false });
			try {
				await pg.evaluate(() => {
					const d = document.querySelector("details");
					if (d)
						d.open = true;
					else
						document.querySelector("iframe").style.display = "block";
				});
				for (let giri = 0, fine = Date.now() + 5000; Date.now() < fine;
					await aspetta(50)) {
					const m = await misure(f);
					giri = JSON.stringify(m) === JSON.stringify(voluto) ? giri + 1 : 0;
					if (giri > 5)
						break;
				}
				assert.deepEqual(await misure(f), voluto);
				await f.click(".xterm-screen");
				await comeTmux(pg, f, risposte("2", "5", "6", "6"));
			} finally {
				await pg.close();
			}
		});
	}

	// The terminal's history scrolled back by the student stays where it
	// is as the terminal takes the keys by a click, as a drag selects three
	// of its rows, and as the lesson makes the frame narrower: the lesson
	// may move, the history does not.  A key then takes it to its end.
	it("a history scrolled back stays through a click, a drag and a " +
		"narrower frame", async () => {
		const { pg, f } = await apriLezione({ larga: 800, alta: 400 });
		try {
			await f.click(".xterm-screen");
			const elementi = Array.from({ length: 30 }, (_, i) => String(i));
			for (const p of risposte("30", ...elementi))
				await passo(pg, p);
			await finche(f, (x) => pulisci(x.righe).at(-1) === "Numero da cercare");
			// The keys back to the lesson, below the frame.
			await pg.mouse.click(500, 600);
			await finche(f, (x) => !x.nelCampo);
			const storia = () => f.evaluate(() => {
				const v = document.querySelector(".xterm-viewport");
				return v.scrollHeight - v.clientHeight - v.scrollTop;
			});
			// Scrolled back to the start, as a student scrolls until it shows.
			let cima;
			for (const fine = Date.now() + 20000; ; await aspetta(100)) {
				await f.evaluate(() => {
					document.querySelector(".xterm-viewport").scrollTop = 0;
				});
				await fotogrammi(f);
				cima = await vista(f);
				if (cima.righe[0].startsWith(primo))
					break;
				if (Date.now() > fine)
					assert.fail(`the history never showed its start: ${cima.righe}`);
			}
			await fotogrammi(f);
			cima = await vista(f);
			assert.ok(cima.righe[0].startsWith(primo));
			assert.ok(await storia() > 0);
			const { x, y, alta } = await f.evaluate(() => {
				const r = document.querySelector(".xterm-screen")
					.getBoundingClientRect();
				const alta = r.height / Number(document.getElementById("terminale")
					.dataset.righe);
				return { x: r.x, y: r.y, alta };
			});
			const dentro = await pg.evaluate(() => {
				const r = document.querySelector("iframe").getBoundingClientRect();
				return { x: r.x, y: r.y };
			});
			const riga = (n) => dentro.y + y + (n + 0.5) * alta;
			await pg.mouse.click(dentro.x + x + 40, riga(3));
			await finche(f, (v) => v.nelCampo);
			await fotogrammi(f);
			await fotogrammi(f);
			assert.deepEqual((await vista(f)).righe, cima.righe, "after a click");
			await pg.mouse.move(dentro.x + x + 10, riga(2));
			await pg.mouse.down();
			await pg.mouse.move(dentro.x + x + 60, riga(3), { steps: 4 });
			await pg.mouse.move(dentro.x + x + 100, riga(4), { steps: 4 });
			await pg.mouse.up();
			await fotogrammi(f);
			assert.deepEqual((await vista(f)).righe, cima.righe, "after a drag");
			const scelte = await f.evaluate((alta) => Math.round([...document
				.querySelectorAll(".xterm-selection div")].reduce((n, d) =>
				n + d.getBoundingClientRect().height, 0) / alta), alta);
			assert.equal(scelte, 3, "rows selected");
			const { colonne } = cima;
			await pg.evaluate(() => {
				document.querySelector("iframe").width = "600";
			});
			const stretta = await finche(f, (v) => v.colonne !== colonne);
			await fotogrammi(f);
			assert.equal((await vista(f)).righe[0], stretta.righe[0]);
			assert.ok((await vista(f)).righe[0].startsWith(primo),
				"after a narrower frame");
			assert.ok(await storia() > 0);
			await passo(pg, "7");
			await finche(f, (v) => pulisci(v.righe).at(-1) === "Numero da cercare 7");
		} finally {
			await pg.close();
		}
	});

	// A lesson that makes each exercise's frame when its tab is first
	// shown, and shows the last tab again after a reload: the frames come
	// in another order, and each exercise gets its own dialogue back.
	it("each exercise gets its own dialogue back, whatever order the " +
		"lesson makes its frames in", async () => {
		const pg = await b.browser.newPage();
		try {
			await pg.setViewport({ width: 1000, height: 700 });
			await pg.goto(`http://${SCUOLA}:${scuola.porta}/lezione.html?` +
				"esercizi=1,2&pigra&alta=300&sopra=40px");
			const esercizio = async (n) => {
				for (const fine = Date.now() + 20000; Date.now() < fine;
					await aspetta(50)) {
					const f = pg.frames().find((x) =>
						x.url().includes(`esercizio=${n}`));
					if (f && await f.evaluate(() => /in esecuzione/.test(document
						.getElementById("stato")?.textContent)).catch(() => false))
						return f;
				}
				throw new Error(`exercise ${n} never ran`);
			};
			const visto = (n, dimensione) => [`${primo} ${dimensione}`,
				"Carica gli elementi del vettore", `Elemento di posto 0: ${n}`,
				"Elemento di posto 1:"];
			// The lesson's tab, shown.
			const mostra = (n) => pg.$eval(`#es${n}`, (b) => b.click());
			for (const [n, dimensione] of [["2", "5"], ["1", "3"]]) {
				await mostra(n);
				const f = await esercizio(n);
				await rispondi(pg, f, dimensione, n);
				await finche(f, (x) => pulisci(x.righe).join("\n") ===
					visto(n, dimensione).join("\n"));
			}
			await aspetta(500);
			await pg.reload();
			const uno = await esercizio("1");
			await mostra("2");
			const due = await esercizio("2");
			assert.deepEqual(await pg.evaluate(() => [...document
				.querySelectorAll("iframe")].map((c) => new URL(c.src).search)),
			["?esercizio=1", "?esercizio=2"]);
			for (const [f, n, dimensione] of [[uno, "1", "3"], [due, "2", "5"]]) {
				const v = await finche(f, (x) => /ripristinato/.test(x.stato));
				assert.deepEqual(pulisci(v.righe), visto(n, dimensione));
			}
		} finally {
			await pg.close();
		}
	});

	// The student goes on, in the same tab, to another lesson of the same
	// site, whose frame has the same address in the same place: it starts
	// afresh.  A reload of that lesson brings its own dialogue back.
	it("another lesson in the same tab gets none of this one's dialogue",
		async () => {
			const { pg, f } = await apriLezione();
			try {
				await rispondi(pg, f, "3", "4");
				await finche(f, (x) => pulisci(x.righe).at(-1) ===
					"Elemento di posto 1:");
				await aspetta(500);
				await pg.goto(`http://${SCUOLA}:${scuola.porta}/lezione.html?altra`);
				const g = await cornice(pg);
				await alCornice(pg, g);
				assert.deepEqual(await schermo(g), [primo]);
				assert.doesNotMatch((await vista(g)).stato, /ripristinato/);
				await g.click(".xterm-screen");
				for (const p of risposte("6"))
					await passo(pg, p);
				await finche(g, (x) => pulisci(x.righe).at(-1) ===
					"Elemento di posto 0:");
				await aspetta(500);
				await pg.reload();
				const h = await cornice(pg);
				const v = await finche(h, (x) => /ripristinato/.test(x.stato));
				assert.deepEqual(pulisci(v.righe), [`${primo} 6`,
					"Carica gli elementi del vettore", "Elemento di posto 0:"]);
			} finally {
				await pg.close();
			}
		});

	// Interrompi and Esegui di nuovo take turns in one place: the second
	// click of a double click lands on the one that came, and is no click
	// of its own.  One click each still does what it says.
	it("a double click on Interrompi or Esegui di nuovo does what one " +
		"click does", async () => {
		const { pg, f } = await apriLezione();
		try {
			await f.click(".xterm-screen");
			await passo(pg, "2");
			await f.click("#ferma", { count: 2 });
			await finche(f, (x) => /interrotto/.test(x.stato));
			await aspetta(1000);
			let v = await vista(f);
			assert.match(v.stato, /^Il programma è stato interrotto/);
			assert.deepEqual(pulisci(v.righe), [`${primo} 2^C`]);
			await f.click("#ancora", { count: 2 });
			await finche(f, (x) => /in esecuzione/.test(x.stato));
			await aspetta(1000);
			v = await vista(f);
			assert.match(v.stato, /^Il programma è in esecuzione/);
			assert.deepEqual(pulisci(v.righe), [`${primo} 2^C`, "", primo]);
			await f.click("#ferma");
			await finche(f, (x) => /interrotto/.test(x.stato));
			await f.click("#ancora");
			await finche(f, (x) => /in esecuzione/.test(x.stato));
			assert.deepEqual(pulisci((await vista(f)).righe), [`${primo} 2^C`, "",
				`${primo} ^C`, "", primo]);
		} finally {
			await pg.close();
		}
	});

	// The instructions give the way to print the whole dialogue that works
	// where the page stands: alone in a tab the browser's print; in a frame,
	// where the lesson's print gives the frame's box, Ctrl-P in the
	// terminal; on a phone in a frame, which has no Ctrl key, the save.
	const frasi = [
		{ dove: "alone in its tab", frase: "La stampa dà tutto il dialogo; " +
			"«Salva il testo» lo salva in un file." },
		{ dove: "in a frame", cornice: true, frase: "Per stampare tutto il " +
			"dialogo, fai clic sul terminale e premi Ctrl-P (Cmd-P sul Mac); " +
			"«Salva il testo» lo salva in un file." },
		{ dove: "in a frame, on a phone", cornice: true, telefono: true,
			frase: "«Salva il testo» salva tutto il dialogo in un file." },
	];
	for (const caso of frasi) {
		it(`${caso.dove}, the instructions say how to keep the whole dialogue`, {
			skip: caso.telefono && nome !== "chromium" &&
				"only Chromium's protocol emulates a phone",
		}, async () => {
			const p = caso.cornice ? null : await apriPagina(b, html, { http: true });
			const lezione = caso.cornice ? await apriLezione(caso.telefono
				? { larga: "100%" } : {}, { telefono: caso.telefono })
				: { pg: p.pagina, f: p.pagina };
			const { pg } = lezione;
			let { f } = lezione;
			try {
				// Chromium emulates a phone's touch screen in the lesson, not
				// in a frame of another site, which has its own session: there
				// it is set too, and the frame loaded again with it.
				if (caso.telefono) {
					await f.client.send("Emulation.setTouchEmulationEnabled",
						{ enabled: true, maxTouchPoints: 5 });
					await f.evaluate(() => location.reload()).catch(() => {});
					await aspetta(500);
					f = await cornice(pg);
					assert.equal(await f.evaluate(() =>
						matchMedia("(pointer: coarse)").matches), true);
				}
				const testo = await f.$eval("#istruzioni",
					(e) => e.textContent.replace(/\s+/g, " "));
				assert.ok(testo.endsWith(` ${caso.frase}`), testo);
			} finally {
				await (p ? p.chiudi() : pg.close());
			}
		});
	}

	// Output that comes while the keys are the lesson's, as a dialogue
	// brought back by a reload of the lesson, moves nothing of the lesson:
	// it stays where the student left it, at its top.
	it("output in a frame without the keys brings nothing into view",
		async () => {
			const { pg, f } = await apriLezione({ alta: 400 });
			try {
				await rispondi(pg, f, "3", "4");
				await finche(f, (x) => pulisci(x.righe).at(-1) ===
					"Elemento di posto 1:");
				await pg.mouse.click(500, 600);
				await finche(f, (x) => !x.nelCampo);
				await aspetta(500);
				await pg.evaluate(() => scrollTo(0, 0));
				await pg.reload();
				const g = await cornice(pg);
				await finche(g, (x) => /ripristinato/.test(x.stato));
				await aspetta(1000);
				assert.equal(await pg.evaluate(() => scrollY), 0);
				assert.equal(await g.evaluate(() => scrollY), 0);
			} finally {
				await pg.close();
			}
		});

	// A change of size leaves the page's own scroll where the student put
	// it: alone in a tab, the page scrolled down to its buttons, out of
	// sight of the cursor, as the window narrows and widens; in a frame
	// whose terminal does not have the keys, the lesson scrolled down past
	// the frame's top, as the lesson narrows and widens the frame.
	it("a change of size leaves the page's scroll where the student put it",
		async () => {
			const p = await apriPagina(b, html, { http: true,
				vista: { width: 900, height: 400 } });
			try {
				const pg = p.pagina;
				await p.atteso([primo]);
				await pg.evaluate(() => scrollTo(0, document.documentElement
					.scrollHeight));
				// The buttons in sight, and the cursor above what is seen.
				const dove = () => pg.evaluate(() => [
					document.getElementById("comandi").getBoundingClientRect()
						.bottom <= innerHeight,
					document.querySelector(".xterm-rows .xterm-cursor")
						.getBoundingClientRect().bottom <= 0]);
				assert.deepEqual(await dove(), [true, true]);
				for (const width of [600, 900]) {
					await pg.setViewport({ width, height: 400 });
					await fotogrammi(pg);
					await fotogrammi(pg);
					assert.deepEqual(await dove(), [true, true], `at ${width}`);
				}
			} finally {
				await p.chiudi();
			}
			const { pg, f } = await apriLezione({ larga: 800, alta: 500 });
			try {
				// The student's wheel, on the lesson below the frame.
				const cima = await pg.evaluate(() => scrollY);
				await pg.mouse.move(500, 650);
				await pg.mouse.wheel({ deltaY: 200 });
				let giu = cima;
				for (let ferma = 0, fine = Date.now() + 5000; ferma < 5 &&
					Date.now() < fine; await aspetta(50)) {
					const ora = await pg.evaluate(() => scrollY);
					ferma = ora === giu ? ferma + 1 : 0;
					giu = ora;
				}
				assert.ok(giu > cima, "the wheel scrolls the lesson");
				for (const larga of ["500", "800"]) {
					await pg.evaluate((l) => {
						document.querySelector("iframe").width = l;
					}, larga);
					await finche(f, (x) => larga === "800" ? x.colonne === 80
						: x.colonne < 80);
					await fotogrammi(f);
					await fotogrammi(pg);
					assert.equal(await pg.evaluate(() => scrollY), giu, `at ${larga}`);
				}
			} finally {
				await pg.close();
			}
		});

	// The buttons stay where they are in the page as a run ends and as the
	// status line grows: seen at every frame meanwhile.
	it("the buttons keep their places as a run ends and the status grows",
		async () => {
			const { pg, f } = await apriLezione({ larga: 600, alta: 700,
				sandbox: DA_SITO });
			try {
				const posti = () => f.evaluate(() => ["copia", "salva", "scheda"]
					.map((id) => {
						const r = document.getElementById(id).getBoundingClientRect();
						return [id, r.left + scrollX, r.top + scrollY, r.width];
					}).concat([["in vista", ...["ferma", "ancora"].filter((id) => {
						const e = document.getElementById(id);
						return !e.hidden && getComputedStyle(e).opacity !== "0";
					})]]));
				// What was seen at every frame, until the page is told to stop.
				const guarda = () => f.evaluate(() => {
					window.visti = [];
					const passo = () => {
						window.visti.push(JSON.stringify(["copia", "salva", "scheda"]
							.map((id) => {
								const r = document.getElementById(id).getBoundingClientRect();
								return [r.left + scrollX, r.top + scrollY, r.width];
							})));
						if (!window.basta)
							requestAnimationFrame(passo);
					};
					window.basta = false;
					requestAnimationFrame(passo);
				});
				const visti = async () => {
					await f.evaluate(() => {
						window.basta = true;
					});
					return [...new Set(await f.evaluate(() => window.visti))];
				};
				await f.click(".xterm-screen");
				await passo(pg, "2");
				await finche(f, (x) => /in esecuzione/.test(x.stato));
				const prima = await posti();
				assert.deepEqual(prima.at(-1), ["in vista", "ferma"]);
				await guarda();
				await pg.keyboard.down("Control");
				await pg.keyboard.press("KeyD");
				await pg.keyboard.press("KeyD");
				await pg.keyboard.up("Control");
				await finche(f, (x) => /uscita 1/.test(x.stato));
				await aspetta(1000);
				const dopo = await posti();
				assert.deepEqual(dopo.at(-1), ["in vista", "ancora"]);
				assert.deepEqual(dopo.slice(0, -1), prima.slice(0, -1));
				assert.deepEqual(await visti(), [JSON.stringify(prima.slice(0, -1)
					.map((x) => x.slice(1)))], "the buttons moved");
				// A save's long words wrap the status line over rows.
				await guarda();
				await f.click("#salva");
				await finche(f, (x) => /file ricerca-/.test(x.stato));
				await aspetta(500);
				assert.deepEqual(await visti(), [JSON.stringify(prima.slice(0, -1)
					.map((x) => x.slice(1)))], "the buttons moved");
				assert.deepEqual((await posti()).slice(0, -1), prima.slice(0, -1));
			} finally {
				await pg.close();
			}
		});

	// Firefox's print dialog, which headless Firefox opens all the same,
	// holds its driver until it is closed: there print() only says that it
	// was called, as the browser would.
	it("alone in its tab, Ctrl-P prints the whole dialogue and types nothing",
		async () => {
			const p = await apriPagina(b, html, { http: true });
			try {
				const pg = p.pagina;
				await p.atteso([primo]);
				for (const x of risposte("2", "5"))
					await passo(pg, x);
				const righe = [`${primo} 2`, "Carica gli elementi del vettore",
					"Elemento di posto 0: 5", "Elemento di posto 1:"];
				await p.atteso(righe);
				await pg.evaluate((vero) => {
					addEventListener("beforeprint", () => {
						window.stampato = document.getElementById("stampa").textContent;
					});
					if (!vero)
						window.print = () => {
							dispatchEvent(new Event("beforeprint"));
							dispatchEvent(new Event("afterprint"));
						};
				}, nome === "chromium");
				await ctrlP(pg);
				await pg.waitForFunction(() => window.stampato !== undefined);
				assert.equal(await pg.evaluate(() => window.stampato),
					`${righe.join("\n")}\n`);
				await aspetta(1500);
				assert.equal(await p.stato(), "Il programma è in esecuzione.");
				await p.atteso(righe);
				await passo(pg, "7");
				await p.atteso([...righe.slice(0, 3), "Elemento di posto 1: 7"]);
			} finally {
				await p.chiudi();
			}
		});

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
