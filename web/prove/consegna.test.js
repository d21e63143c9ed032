// The dialogue handed in whole: the page printed to PDF by the browser, in
// Chromium and Firefox, and its text read back by pdf.js (unpdf, at the
// last version whose pdf.js runs whole on Node 20, and which asks for no
// canvas); and the dialogue saved as a file by its button, in every
// browser.  The lines that the button
// "Copia il testo" copies, which the page's other tests hold to the
// native program's, are what both must give.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { getDocumentProxy, getResolvedPDFJS } from "unpdf";
import { apriBrowser, apriPagina, daProvare } from "./browser.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

const { nome, html } = daProvare();

const E = { tasto: "Enter" };
const risposte = (...r) => r.flatMap((x) => [x, E]);
// A run of n elements, that looks for the number cercato.
const elementi = (n, cercato) => risposte(String(n),
	...Array.from({ length: n }, (_, i) => String(i * 7 - 50)), cercato);
const primo = "Dimensione dell'array:";
// A line longer than any paper is wide: a size asked again.
const lunga = "9".repeat(150);
// The words of the page that are not the dialogue's.
const estranei = ["Copia il testo", "Salva il testo", "Interrompi",
	"Esegui di nuovo", "Scrivi le risposte", "Maiusc-Tab"];

// The PDF's rows, page after page, each the text that stands at one
// height, with no blanks at its end; the colours of its text, as [r, g, b];
// and the shapes filled, each with its colour and its area.
async function leggiPdf(dati) {
	const { OPS } = await getResolvedPDFJS();
	const documento = await getDocumentProxy(new Uint8Array(dati));
	const righe = [];
	const testo = [];
	const forme = [];
	for (let n = 1; n <= documento.numPages; n++) {
		const foglio = await documento.getPage(n);
		let altezza = null;
		for (const pezzo of (await foglio.getTextContent()).items) {
			if (pezzo.transform[5] !== altezza) {
				altezza = pezzo.transform[5];
				righe.push("");
			}
			righe[righe.length - 1] += pezzo.str;
		}
		const operazioni = await foglio.getOperatorList();
		let colore = [0, 0, 0];
		let area = 0;
		operazioni.fnArray.forEach((f, i) => {
			const a = operazioni.argsArray[i];
			if (f === OPS.setFillRGBColor) {
				colore = [...Object.values(a)];
			} else if (f === OPS.constructPath) {
				// Its bounds, as x and y least, then greatest.
				const [x0, y0, x1, y1] = a[2];
				area = (x1 - x0) * (y1 - y0);
			} else if (f === OPS.showText) {
				testo.push(colore);
			} else if (f === OPS.fill || f === OPS.eoFill) {
				forme.push({ colore, area });
			}
		});
	}
	return { pagine: documento.numPages,
		righe: righe.map((r) => r.trimEnd()), testo, forme };
}

// The dialogue as the button "Copia il testo" copies it, as text, and as
// lines.
async function copiato(p) {
	await p.pagina.click("#copia");
	await p.stato(/^Testo del terminale copiato/);
	return p.appunti();
}
const linee = (testo) => testo.slice(0, -1).split("\n");
// Text with its white space taken out: where the paper wraps a line, the
// PDF breaks it at a blank of its own choosing.
const compatto = (righe) => righe.join("").replace(/\s+/g, "");

// Every line of the dialogue on paper, in order, after the page's
// heading, and nothing else: each line that fits the paper as a row of
// its own, the longer ones wrapped with nothing cut.
function tuttoSuCarta(stampato, dialogo) {
	const [titolo, ...righe] = stampato.righe.filter((r) => r !== "");
	assert.equal(titolo, "ricerca");
	assert.equal(compatto(righe), compatto(dialogo));
	const corte = dialogo.filter((l) => l !== "" && l.length < 60);
	let i = 0;
	for (const r of righe) {
		if (r === corte[i])
			i++;
	}
	assert.equal(i, corte.length, `not a row of its own: ${corte[i]}`);
	for (const parola of estranei)
		assert.ok(!stampato.righe.some((r) => r.includes(parola)), parola);
}

const scuro = ([r, g, b]) => Math.max(r, g, b) < 100;
const chiaro = ([r, g, b]) => Math.min(r, g, b) > 200;

describe(`the dialogue handed in, in ${nome}`, () => {
	let b;
	before(async () => {
		b = await apriBrowser(nome);
	});
	after(async () => {
		await b?.chiudi();
	});

	// Two runs, the second one half done, more lines than the terminal's
	// screen holds: the copy's lines.
	async function dueCorse(p, prima = elementi(30, "-43")) {
		await p.atteso([primo]);
		for (const passo of [lunga, E, ...prima, E, ...risposte("2", "1")])
			await p.passo(passo);
		await p.atteso(["Elemento di posto 0: 1", "Elemento di posto 1:"], 20000,
			(righe) => righe.slice(-2));
		const dialogo = linee(await copiato(p));
		assert.equal(dialogo[0], `${primo} ${lunga}`);
		return dialogo;
	}

	// What the page shows, and the terminal's size.
	const vista = (p) => p.pagina.evaluate(() => {
		const s = document.getElementById("terminale");
		return { colonne: s.dataset.colonne, righe: s.dataset.righe,
			attivo: document.activeElement.className,
			foglio: document.getElementById("stampa").textContent };
	});

	const stampa = { skip: nome === "webkit" &&
		"WebKit's driver does not print" };

	it("printed, every line of both runs, and the run goes on", stampa,
		async () => {
			const p = await apriPagina(b, html);
			try {
				const dialogo = await dueCorse(p);
				assert.ok(dialogo.length > 24);
				const prima = [await p.schermo(), await vista(p)];
				tuttoSuCarta(await leggiPdf(await p.pagina.pdf()), dialogo);
				// Printing changed nothing on the screen, and the run goes
				// on where it was.
				assert.deepEqual([await p.schermo(), await vista(p)], prima);
				assert.equal(prima[1].foglio, "");
				for (const passo of risposte("2", "2"))
					await p.passo(passo);
				assert.match(await p.ultima(), /^2 si trova alla posizione 1$/);
				tuttoSuCarta(await leggiPdf(await p.pagina.pdf()),
					linee(await copiato(p)));
				assert.deepEqual(p.errori, []);
			} finally {
				await p.chiudi();
			}
		});

	it("printed, a dialogue of 100 elements over more than one page", stampa,
		async () => {
			const p = await apriPagina(b, html);
			try {
				await p.atteso([primo]);
				for (const passo of elementi(100, "643"))
					await p.passo(passo);
				assert.match(await p.ultima(), /^643 si trova alla posizione 99$/);
				const dialogo = linee(await copiato(p));
				assert.equal(dialogo.length, 104);
				const stampato = await leggiPdf(await p.pagina.pdf());
				assert.ok(stampato.pagine > 1, `${stampato.pagine} page`);
				tuttoSuCarta(stampato, dialogo);
			} finally {
				await p.chiudi();
			}
		});

	// With the backgrounds printed too, as a browser's option lets them
	// be: the dark theme's, or a contrast theme's, would be on paper.
	const temi = [
		{ nome: "the dark theme", apri: { scuro: true } },
		// Firefox's own colours, always, and light on black.
		{ nome: "a contrast theme", contrasto: true, apri: nome === "firefox" ?
			{ preferenze: { "browser.display.document_color_use": 2,
				"browser.display.use_system_colors": false,
				"browser.display.background_color": "#000000",
				"browser.display.foreground_color": "#ffffff" } } : undefined },
	];
	for (const tema of temi) {
		it(`printed under ${tema.nome}, dark text on white`, {
			skip: stampa.skip || tema.skip,
		}, async () => {
			const altro = tema.apri ? await apriBrowser(nome, tema.apri) : b;
			const p = await apriPagina(altro, html);
			try {
				// Puppeteer knows no such feature: the protocol's own call.
				if (tema.contrasto && nome === "chromium")
					await (await p.pagina.createCDPSession()).send(
						"Emulation.setEmulatedMedia", { features: [
							{ name: "forced-colors", value: "active" },
							{ name: "prefers-color-scheme", value: "dark" }] });
				if (tema.contrasto)
					assert.equal(await p.pagina.evaluate(() =>
						matchMedia("(forced-colors: active)").matches), true);
				const sfondo = await p.pagina.evaluate(() =>
					getComputedStyle(document.body).backgroundColor);
				assert.notEqual(sfondo, "rgb(255, 255, 255)");
				const dialogo = await dueCorse(p, elementi(2, "5"));
				const stampato = await leggiPdf(await p.pagina.pdf({
					printBackground: true }));
				tuttoSuCarta(stampato, dialogo);
				assert.ok(stampato.testo.length > 0);
				assert.deepEqual(stampato.testo.filter((c) => !scuro(c)), []);
				// The paper, and whatever is drawn on it: the browser may
				// fill a page with the theme's colour before it draws the
				// page's own background over it.
				const foglio = Math.max(...stampato.forme.map((f) => f.area));
				const sopra = stampato.forme.slice(stampato.forme.findLastIndex(
					(f) => f.area === foglio));
				assert.deepEqual(sopra.filter((f) => !chiaro(f.colore)), []);
			} finally {
				await p.chiudi();
				if (altro !== b)
					await altro.chiudi();
			}
		});
	}

	// Chromium saves the file where the protocol lets it; elsewhere, what
	// the page hands to the browser to download is kept, and the download
	// itself left out.  Four saves within a minute or two, two of them in
	// the same second as a rule, give four files, each named apart.
	it("saved as a file, after two runs and in the middle of a run",
		async () => {
			const cartella = mkdtempSync(join(tmpdir(), "ricerca-salvati-"));
			const p = await apriPagina(b, html);
			const pg = p.pagina;
			let sessione;
			// Chromium's downloads, by the name that the page gave each and
			// whether it is all there: the protocol names the file itself.
			const scaricati = new Map();
			const salva = async () => {
				const prima = scaricati.size;
				// The status line names this save, not the one before.
				const primaDetto = await p.stato();
				await pg.click("#salva");
				let detto;
				for (const fine = Date.now() + 5000; ; await aspetta(50)) {
					detto = await p.stato();
					if (detto !== primaDetto &&
						detto.startsWith("Testo del terminale salvato"))
						break;
					assert.ok(Date.now() < fine, `the status line says: ${detto}`);
				}
				if (nome === "chromium") {
					let file;
					for (const fine = Date.now() + 10000; !file?.finito;
						await aspetta(50)) {
						assert.ok(Date.now() < fine, "no file downloaded");
						file = [...scaricati.values()][prima];
					}
					return { nome: file.nome, testo: readFileSync(
						join(cartella, file.guid), "utf8"), detto };
				}
				return { ...await pg.evaluate(async () => {
					const f = window.salvato;
					return { nome: f.nome, testo: await f.file.text(),
						tipo: f.file.type };
				}), detto };
			};
			try {
				if (nome === "chromium") {
					sessione = await b.browser.target().createCDPSession();
					sessione.on("Browser.downloadWillBegin", (e) => scaricati.set(
						e.guid, { guid: e.guid, nome: e.suggestedFilename }));
					sessione.on("Browser.downloadProgress", (e) => {
						if (e.state === "completed")
							scaricati.get(e.guid).finito = true;
					});
					await sessione.send("Browser.setDownloadBehavior", {
						behavior: "allowAndName", downloadPath: cartella,
						eventsEnabled: true });
				} else {
					await pg.evaluate(() => {
						const crea = URL.createObjectURL;
						let file;
						URL.createObjectURL = (f) => {
							file = f;
							return crea(f);
						};
						HTMLAnchorElement.prototype.click = function () {
							window.salvato = { nome: this.download, file,
								indirizzo: this.href };
						};
					});
				}
				await p.atteso([primo]);
				for (const passo of [...risposte("2", "5", "6", "6"), E,
					...risposte("2", "1")])
					await p.passo(passo);
				await p.atteso(["Elemento di posto 1:"], 20000,
					(righe) => righe.slice(-1));
				const fasi = [{ nome: "in the middle of a run",
					stato: "Il programma è in esecuzione." },
				{ nome: "after two runs", stato: "Il programma è terminato: " +
					"stato di uscita 0. Premi Invio per eseguirlo di nuovo." }];
				// The names of the files saved so far, all within a minute
				// or two.
				const nomi = [];
				for (const fase of fasi) {
					if (fase.nome === "after two runs") {
						for (const passo of risposte("2", "8"))
							await p.passo(passo);
						await p.ultima();
					}
					const testo = await copiato(p);
					// Saved twice at once, as a double tap may: each save a
					// file of its own, under a name of its own.
					for (const file of [await salva(), await salva()]) {
						assert.equal(file.testo, testo, fase.nome);
						if (file.tipo !== undefined)
							assert.equal(file.tipo, "text/plain;charset=utf-8");
						// Its name says what it is, and when, to the second.
						const [, a, m, g, o, min, sec] = file.nome.match(
							/^ricerca-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)(\d\d)(-\d+)?\.txt$/) ??
							[];
						assert.ok(a, file.nome);
						const quando = new Date(a, m - 1, g, o, min, sec);
						assert.ok(Math.abs(Date.now() - quando) < 3 * 60000, file.nome);
						assert.ok(!nomi.includes(file.nome), `${file.nome} again`);
						nomi.push(file.nome);
						assert.equal(file.detto, `Testo del terminale salvato nel file ` +
							`${file.nome}: ${linee(testo).length} righe. ${fase.stato}`);
					}
					// The keys go on to the terminal, and nothing of the save
					// is left in the page.
					assert.equal(await vista(p).then((v) => v.attivo),
						"xterm-helper-textarea");
					assert.equal(await pg.evaluate(() =>
						document.querySelectorAll("a").length), 0);
				}
				// Ended, the run goes on as after any button: Enter runs it
				// again.
				await p.passo(E);
				await p.atteso(["", primo], 20000, (righe) => righe.slice(-2));
				assert.deepEqual(p.errori, []);
				assert.deepEqual(p.richieste, []);
			} finally {
				await sessione?.detach();
				await p.chiudi();
				rmSync(cartella, { recursive: true, force: true });
			}
		});

	// The clock held at one second, as saves made quickly share it: the
	// first save's name has no number, each next one the next number, a
	// save that the browser refused takes none, and a reload of the tab
	// goes on counting.  What the page hands to the browser is kept, and
	// the download left out.
	it("saves in the same second, one refused, and a reload: the names go " +
		"in order", { skip: nome === "webkit" &&
		"WebDriver cannot run a script first" }, async () => {
		const p = await apriPagina(b, html, { prima: () => {
			const Vero = Date;
			const fermo = new Vero(2026, 11, 22, 15, 30, 42).getTime();
			globalThis.Date = class extends Vero {
				constructor(...a) {
					super(...(a.length ? a : [fermo]));
				}

				static now() {
					return fermo;
				}
			};
			const crea = URL.createObjectURL;
			URL.createObjectURL = (f) => {
				if (window.rifiuta) {
					window.rifiuta = false;
					throw new DOMException("refused", "SecurityError");
				}
				return crea(f);
			};
			HTMLAnchorElement.prototype.click = function () {
				window.salvati = [...window.salvati ?? [], this.download];
			};
		} });
		const pg = p.pagina;
		const salva = async (voluto) => {
			await pg.evaluate(() => {
				document.getElementById("stato").textContent = "";
			});
			await pg.click("#salva");
			await p.stato(voluto);
		};
		try {
			await p.atteso([primo]);
			const nome = "ricerca-2026-12-22-153042";
			await salva(new RegExp(`nel file ${nome}\\.txt: `));
			await salva(new RegExp(`nel file ${nome}-2\\.txt: `));
			await pg.evaluate(() => {
				window.rifiuta = true;
			});
			await salva(/^Il browser non ha permesso di salvare il testo\./);
			await salva(new RegExp(`nel file ${nome}-3\\.txt: `));
			assert.deepEqual(await pg.evaluate(() => window.salvati),
				[`${nome}.txt`, `${nome}-2.txt`, `${nome}-3.txt`]);
			await pg.reload();
			await p.atteso([primo]);
			await salva(new RegExp(`nel file ${nome}-4\\.txt: `));
			assert.deepEqual(await pg.evaluate(() => window.salvati),
				[`${nome}-4.txt`]);
			assert.deepEqual(p.errori, []);
		} finally {
			await p.chiudi();
		}
	});
});
