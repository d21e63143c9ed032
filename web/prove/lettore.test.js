// The page heard through a real screen reader, Orca, as a blind student
// hears it: in Chromium or Firefox on a desktop of its own (desktop.js),
// the keys typed on the display as a person's are.  A whole dialogue, then
// Enter while the status line is being said, and the second run's first
// answer; then the program ended, Tab to the button that runs it again,
// and that run's first answer; then the page reloaded, which brings the
// dialogue back.
//
//   RICERCA_BROWSER=chromium|firefox RICERCA_PAGINA=ricerca.html \
//   node --test web/prove/lettore.test.js

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { apriBrowser, apriPagina, daProvare } from "./browser.js";
import { apriDesktop, mancanti, orcaGiaAttivo } from "./desktop.js";

const { nome, html } = daProvare();
const manca = mancanti();

// Orca's echo of a key typed, not the page's words.
const eco = (d) => /^(\d|return|tab|shift|control|ctrl|d)$/i.test(d.testo);
// What Orca says when keys become its own, to move about the page.
const navigazione = /browse mode|modalità navigazione|no more|nessun|heading|intestazione/i;

describe(`the page heard with Orca in ${nome}`, {
	skip: manca.length > 0 ? `not installed: ${manca.join(", ")}` :
		orcaGiaAttivo() && "Orca already runs for this user, and runs once",
}, () => {
	let desktop, b, p;
	before(async () => {
		desktop = await apriDesktop();
		b = await apriBrowser(nome, { desktop: desktop.ambiente });
	});
	after(async () => {
		await p?.chiudi();
		await b?.chiudi();
		await desktop?.chiudi();
	});

	it("says the result first, runs again by Enter and by the button, and " +
		"says that a reload brought the dialogue back",
		async () => {
			const { xdotool } = desktop;
			const detti = () => desktop.detti();
			const dopo = (n) => detti().slice(n).filter((d) => !eco(d));
			const sentito = (elenco, testo) => elenco.filter((d) =>
				d.testo.includes(testo));
			// An answer, and Enter; then the student waits for the next
			// prompt to be said.
			const rispondi = async (risposta, prossimo) => {
				const n = detti().length;
				xdotool("type", risposta);
				xdotool("key", "Return");
				await desktop.detto((d, i) => i >= n && d.testo.includes(prossimo));
				await desktop.quiete();
			};
			// What the screen reader says as the page opens ends with the
			// first prompt.
			p = await apriPagina(b, html);
			await desktop.detto((d) => d.testo.includes("Dimensione dell'array:"),
				120000);
			await desktop.quiete();
			// Firefox tells of the focus given while the page loads only
			// after it tells that the page has loaded, and Orca, if it has
			// begun to read the page by then, stays in browse mode: a
			// student then goes to focus mode with Orca+A, as the test
			// does, saying so.
			if (!detti().some((d) => d.testo === "Focus mode")) {
				console.log("# Orca stayed in browse mode as the page loaded: Orca+A");
				const n = detti().length;
				xdotool("key", "Insert+a");
				await desktop.detto((d, i) => i >= n && d.testo === "Focus mode");
				await desktop.quiete();
			}
			// The field, by its Italian name and its description.
			const inizio = detti();
			assert.ok(sentito(inizio, "Terminale").length > 0,
				"the field's name");
			assert.ok(sentito(inizio, "Scrivi le risposte nel terminale")
				.length > 0, "the instructions");
			const primo = detti().findIndex((d) =>
				d.testo.includes("Dimensione dell'array:"));
			for (const [r, prossimo] of [["3", "Elemento di posto 0:"],
				["4", "Elemento di posto 1:"], ["7", "Elemento di posto 2:"],
				["9", "Numero da cercare"]])
				await rispondi(r, prossimo);
			xdotool("type", "7");
			await desktop.quiete();
			// Each prompt heard once, and in full.
			const dialogo = detti().slice(primo);
			for (const prompt of ["Dimensione dell'array:",
				"Carica gli elementi del vettore", "Elemento di posto 0:",
				"Elemento di posto 1:", "Elemento di posto 2:", "Numero da cercare"]) {
				const s = sentito(dialogo, prompt);
				assert.equal(s.length, 1, `${prompt} said ${s.length} times`);
				assert.ok(s[0].intero, `${prompt} cut off`);
			}
			// The last Enter: the result comes first, in full.  Enter again
			// as soon as the status line begins to be said.
			const ultimo = detti().length;
			xdotool("key", "Return");
			await desktop.detto((d, i) => i >= ultimo &&
				d.testo.includes("Il programma è terminato"));
			xdotool("key", "Return");
			const rifatto = detti().length;
			await desktop.detto((d, i) => i >= rifatto &&
				d.testo.includes("Dimensione dell'array:"));
			await desktop.quiete();
			const fine = dopo(ultimo);
			assert.equal(fine[0]?.testo, "7 si trova alla posizione 1",
				JSON.stringify(fine));
			assert.ok(fine[0].intero, "the result cut off");
			assert.match(fine[1].testo, /Il programma è terminato: stato di uscita 0/);
			// The second run: its prompt, and nothing of the first run's.
			const secondo = dopo(rifatto);
			assert.equal(sentito(secondo, "Dimensione dell'array:").length, 1,
				JSON.stringify(secondo));
			assert.deepEqual(sentito(secondo, "posizione"), []);
			// Nor a word for the blank line above it.
			const aCapo = /^(blank|vuot[ao]|new ?line|a capo)$/i;
			assert.deepEqual(secondo.filter((d) => aCapo.test(d.testo)), [],
				JSON.stringify(secondo));
			// Its keys reach the program, below the first run.
			const ultime = (righe) => righe.slice(-3);
			await rispondi("3", "Elemento di posto 0:");
			await p.atteso(["Dimensione dell'array: 3",
				"Carica gli elementi del vettore", "Elemento di posto 0:"], 20000,
			ultime);
			assert.deepEqual(detti().slice(primo).filter((d) =>
				navigazione.test(d.testo)), [], "a navigation message");
			// Ended, Tab goes to the buttons, each said by its label; the
			// third runs the program again, and its keys reach it.
			xdotool("key", "ctrl+d");
			await p.pagina.waitForFunction(() => document.getElementById("stato")
				.textContent.includes("uscita 1"));
			await desktop.quiete();
			const bottoni = detti().length;
			for (let i = 0; i < 3; i++) {
				xdotool("key", "Tab");
				await desktop.quiete();
			}
			assert.equal(await p.pagina.evaluate(() => document.activeElement.id),
				"ancora");
			for (const etichetta of ["Copia il testo", "Salva il testo",
				"Esegui di nuovo"])
				assert.ok(sentito(dopo(bottoni), etichetta).length > 0,
					`${etichetta}: ${JSON.stringify(dopo(bottoni))}`);
			// A student who knows the page types once the screen reader is
			// back in the terminal, without waiting for the instructions;
			// the screen reader may say them first, which at the voice's
			// pace takes half a minute.
			const bottone = detti().length;
			xdotool("key", "Return");
			await desktop.detto((d, i) => i >= bottone &&
				/Focus mode|Dimensione dell'array:/.test(d.testo), 90000);
			await rispondi("2", "Elemento di posto 0:");
			await p.atteso(["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0:"], 20000,
			ultime);
			assert.deepEqual(detti().slice(bottone).filter((d) =>
				/no more|nessun|heading|intestazione/i.test(d.testo)), []);
			// Reloaded: the status line says once that the dialogue was
			// brought back, and the prompt where the run waits is said;
			// nothing of the runs before it, unless Orca, in browse mode as
			// the page loaded, reads the whole page by itself.
			const ricaricato = detti().length;
			xdotool("key", "F5");
			await desktop.detto((d, i) => i >= ricaricato &&
				d.testo.includes("ripristinato"), 120000);
			await desktop.quiete();
			const ripreso = dopo(ricaricato);
			assert.equal(sentito(ripreso, "Il dialogo è stato ripristinato").length,
				1, JSON.stringify(ripreso));
			assert.ok(sentito(ripreso, "Elemento di posto 0:").length > 0,
				JSON.stringify(ripreso));
			if (detti().slice(ricaricato).some((d) => d.testo === "Focus mode"))
				assert.deepEqual(sentito(ripreso, "Carica gli elementi"), [],
					JSON.stringify(ripreso));
			else
				console.log("# Orca stayed in browse mode as the page loaded again");
			await p.atteso(["Dimensione dell'array: 2",
				"Carica gli elementi del vettore", "Elemento di posto 0:"], 20000,
			ultime);
		});
});
