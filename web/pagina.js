// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again, below the run before, as in a terminal; while it runs, another
// button stops it, as Ctrl-C does.  A third button copies all that the
// terminal holds.  Loaded again in the same tab, the page brings back the
// dialogue as it was, and the run under way goes on.

import { esegui } from "./ospite.js";
import { Disciplina, propria } from "./disciplina.js";
import { tema, seguiTema } from "./tema.js";
import { conControllo, copiaTutto, tastiDiCopia } from "./copia.js";
import { tastiera } from "./tastiera.js";
import { MASSIMO, ricordo } from "./ricordo.js";
import { COLONNE, RIGHE, misura } from "./dimensioni.js";

// Characters written to the screen and not yet drawn, beyond which keys
// wait.
const SOGLIA = 1 << 17;
// The terminal's scrollback: a record of the dialogue keeps no more of it
// than the terminal can show.
const SCORRIMENTO = 1000;

// The program, compiled while the page goes on; decoded by a plain loop,
// some times faster than a function called for each byte.
const binario = atob(document.getElementById("programma").textContent);
const programma = new Uint8Array(binario.length);
for (let i = 0; i < binario.length; i++)
	programma[i] = binario.charCodeAt(i);
const modulo = WebAssembly.compile(programma);

const terminale = new Terminal({
	cols: COLONNE,
	rows: RIGHE,
	// The runs stay one below the other; beyond these many lines the
	// oldest go first, as in a terminal.
	scrollback: SCORRIMENTO,
	screenReaderMode: true,
	theme: tema(),
	fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace",
	fontSize: 15,
});
seguiTema(terminale);
// Backspace at the start of a row that a long line wrapped onto goes back
// to the end of the row above, as on a real terminal.
terminale.write("\x1b[?45h");
// What has gone to the screen, for the record, as it was written.
let scritto = [];
const memoria = ricordo(document.documentElement.dataset.versione);
// What a record brings back goes to the terminal before a screen reader
// can hear it, all but the line where the run under way waits: that is
// said, as a prompt is.
const trovato = memoria.letto;
let ultima = "";
if (trovato) {
	const tutto = trovato.schermo;
	const fine = trovato.corsa ? tutto.lastIndexOf("\n") + 1 : tutto.length;
	ultima = tutto.slice(fine);
	scritto = [tutto.slice(0, fine)];
	await new Promise((fatto) => terminale.write(scritto[0], fatto));
}
const scatola = document.getElementById("terminale");
terminale.open(scatola);
// The field that takes the keys is named in the page's language, and the
// instructions are its description, which a screen reader says when the
// focus enters it.
const campo = terminale.textarea;
campo.setAttribute("aria-label", "Terminale");
campo.setAttribute("aria-describedby", "istruzioni");
// From here on, an error is told in the status line under the terminal,
// no longer in place of it.
document.documentElement.classList.add("avviata");
misura(terminale, scatola);

const riga = document.getElementById("stato");
const bottone = document.getElementById("ancora");
const bottoneFerma = document.getElementById("ferma");
const bottoneCopia = document.getElementById("copia");

let disciplina = null; // while the program runs
// The last run's discipline, once it has ended: where its line was left is
// read as the next run begins, since Ctrl-C ends a run before its ^C is
// echoed.
let prima = null;
// While a run brought back reads again what it had read, nothing of it
// goes to the screen: it is there already.  Keys typed meanwhile wait.
let muto = false;
let trattenuti = "";
function ricevi(testo) {
	if (muto)
		trattenuti += testo;
	else if (disciplina)
		disciplina.ricevi(testo);
	else if (testo.includes("\r"))
		avvia();
}
bottone.addEventListener("click", () => avvia());
bottoneCopia.addEventListener("click", copiaTesto);
// A phone's keyboard has no Ctrl key: the button stops the program as
// Ctrl-C does.  The focus goes back to the terminal, where Enter then runs
// the program again.
bottoneFerma.addEventListener("click", () => {
	terminale.focus();
	tasti.digita("\x03");
});
// Ctrl-V, and Cmd-V on a Mac, paste as they do everywhere else in a
// browser: the terminal leaves them to the browser instead of sending ^V,
// and the keys that copy a selection.  Shift-Tab leaves the terminal, as
// on any page, and so does Tab once the program has ended; while it runs,
// a Tab is typed.  WebKitGTK names the key of Shift-Tab "Unidentified".
const copia = tastiDiCopia(terminale);
const tab = (e) => e.key === "Tab" || e.keyCode === 9;
const tasti = tastiera(terminale, {
	lascia: (e) => conControllo(e, "v") || copia(e) ||
		(tab(e) && (e.shiftKey || !disciplina)),
	scrivi: ricevi,
});

// What goes to the screen is counted until xterm.js has drawn it, so that
// keys can wait while it is behind; they are taken again once it catches up.
// xterm.js may draw a write before it returns: the keys are taken after.
let inCoda = 0;
function schermo(testo) {
	scritto.push(testo);
	inCoda += testo.length;
	terminale.write(testo, () => {
		const indietro = inCoda > SOGLIA;
		inCoda -= testo.length;
		if (indietro && inCoda <= SOGLIA)
			queueMicrotask(() => disciplina?.prendi());
	});
}

// What the program writes waits until it waits for input or ends, and
// goes to the screen with the echo of the keys that woke it, in one write:
// xterm.js draws the first write after a key at the next frame, but a
// later one only after a timer, which browsers run after that frame.  Apart,
// the answer to Enter would show a frame or two after its echo.
let daMostrare = "";
function mostra(testo) {
	daMostrare += testo;
}
function svuota() {
	const testo = daMostrare;
	daMostrare = "";
	if (testo)
		schermo(testo);
}

// The record holds what the terminal shows, as much as it keeps, and the
// run under way: what it was handed, the line being typed and the keys
// that wait.  A run being brought back is not written down again until it
// is where it was, nor one that was handed more than a record holds.
memoria.tieni(() => {
	scritto = [propria(ultimeRighe(scritto).join(""))];
	if (muto || disciplina?.consegnate === null)
		return null;
	return {
		schermo: scritto[0] + daMostrare,
		colonna: (disciplina ?? prima)?.colonna ?? 0,
		corsa: disciplina && {
			consegnate: disciplina.consegnate,
			riga: disciplina.riga,
			colonna: disciplina.inizioRiga,
			inArrivo: disciplina.inArrivo,
		},
	};
});
// From the piece that holds the start of the terminal's last lines:
// written again on a terminal of any width, they fill all of its rows, and
// the rest would fall out of its scrollback; and no more stays than a record
// holds, which a line of a long paste may pass: its first part is then not
// there, and its rows may begin elsewhere than they did.
function ultimeRighe(pezzi) {
	let righe = 0;
	let lunghezza = 0;
	for (let i = pezzi.length - 1; i > 0; i--) {
		lunghezza += pezzi[i].length;
		if (lunghezza > MASSIMO)
			return pezzi.slice(i + 1);
		for (let j = pezzi[i].indexOf("\n"); j >= 0;
			j = pezzi[i].indexOf("\n", j + 1))
			righe++;
		if (righe >= SCORRIMENTO + RIGHE)
			return pezzi.slice(i);
	}
	return pezzi;
}

// Output goes to the screen as a terminal puts it there: each line end
// back to the start of the next line.
const decodifica = new TextDecoder();
function scrivi(byte) {
	const testo = decodifica.decode(byte, { stream: true })
		.replaceAll("\n", "\r\n");
	if (!muto) {
		disciplina?.uscita(testo);
		mostra(testo);
	}
	return byte.length;
}

// What the status line says of the program, which a copy adds to.  A
// screen reader says a change of the status line as soon as it hears of
// it, but what the terminal shows only once xterm.js hands it to its live
// region, a frame or more after the write, and a browser may tell of both
// changes in either order when they come together.  So the status line
// changes a while after that region, or after half a second if the
// terminal has nothing new to say: the program's own words are heard first.
// Then dopo(), if given, is done.
const DOPO = 300;
const AL_PIU = 500;
let detto = "";
let poi = () => {};
let tempo = null; // while a change waits
const voce = terminale.element.querySelector(".live-region");
const cambia = () => {
	osserva.disconnect();
	clearTimeout(tempo);
	tempo = null;
	riga.textContent = detto;
	poi();
};
const osserva = new MutationObserver(() => {
	osserva.disconnect();
	clearTimeout(tempo);
	tempo = setTimeout(cambia, DOPO);
});
function dici(testo, dopo = () => {}) {
	detto = testo;
	poi = dopo;
	osserva.disconnect();
	clearTimeout(tempo);
	tempo = setTimeout(cambia, AL_PIU);
	osserva.observe(voce, { childList: true, characterData: true,
		subtree: true });
}

// The focus stays where it is, in the terminal as a rule, where Enter runs
// the program again: a screen reader then says the result as it comes,
// and nothing of the page's goes before it.
function finito(testo) {
	svuota();
	prima = disciplina;
	disciplina = null;
	tasti.azzera();
	memoria.segna();
	if (document.activeElement === bottoneFerma)
		terminale.focus();
	dici(testo, () => {
		bottoneFerma.hidden = true;
	});
	bottone.hidden = false;
}

// The status line says what was copied, and the keys go on to the
// terminal.  A change of the status line still waiting is made first, so
// that it does not take the place of what the copy says.
async function copiaTesto() {
	const n = await copiaTutto(terminale);
	if (tempo !== null)
		cambia();
	terminale.focus();
	riga.textContent = (n === null
		? "Il browser non ha permesso di copiare il testo."
		: `Testo del terminale copiato: ${n} ${n === 1 ? "riga" : "righe"}.`) +
		" " + detto;
}

// A read that Ctrl-C interrupts never ends: the program is left where it
// waits, and the page is ready to run it again.  Each run begins below the
// one before, which stays on the terminal and in its scrollback, as in a
// terminal: on a line of its own, after one blank line, which goes to the
// screen with the new run's first prompt.
// With ripresa, a run that a record brought back: the program reads again
// what it had been handed, unseen, and the line that was being typed is
// typed again, as unseen, from the column where it began, before the keys
// that were waiting; then the run goes on from there.
async function avvia(ripresa) {
	if (prima)
		mostra(prima.colonna === 0 ? "\r\n" : "\r\n\r\n");
	mostra(ultima);
	ultima = "";
	// The focus goes to the terminal, and the button that may have held it
	// is hidden only once the program has said something: a screen reader
	// that hears of the button gone before it hears of the focus moved
	// puts its own focus on the terminal without a word, and stays in the
	// mode in which keys move it about the page.
	terminale.focus();
	muto = ripresa !== undefined;
	// The keys that were waiting wait again, as those typed meanwhile do.
	tasti.azzera(ripresa?.riga);
	tasti.digita(ripresa?.inArrivo ?? "");
	dici((ripristinato ? "Il dialogo è stato ripristinato. " : "") +
		"Il programma è in esecuzione.", () => {
		bottone.hidden = true;
	});
	ripristinato = false;
	bottoneFerma.hidden = false;
	const questa = new Disciplina({
		eco: (testo) => muto ? undefined :
			questa.attende ? schermo(testo) : mostra(testo),
		interrompi: () => {
			finito("Il programma è stato interrotto (Ctrl-C): " +
				"stato di uscita 130. Premi Invio per eseguirlo di nuovo.");
		},
		trattieni: () => inCoda > SOGLIA,
		consegnate: ripresa?.consegnate,
		colonna: ripresa?.colonna,
		tenere: MASSIMO,
	});
	disciplina = questa;
	const stato = await esegui(await modulo, {
		leggi: (quanti) => {
			const letti = questa.leggi(quanti);
			if (letti instanceof Promise) {
				if (muto) {
					questa.ricevi(ripresa.riga);
					muto = false;
					questa.ricevi(trattenuti);
					trattenuti = "";
				}
				svuota();
				memoria.segna();
			}
			return letti;
		},
		scrivi: (fd, byte) => scrivi(byte),
		chiudi: () => {},
	});
	finito(`Il programma è terminato: stato di uscita ${stato}. ` +
		"Premi Invio per eseguirlo di nuovo.");
}

// Brought back, the run under way goes on; a dialogue whose last run had
// ended goes on with a new one, as after an Enter.
let ripristinato = trovato !== null;
if (trovato?.corsa) {
	avvia(trovato.corsa);
} else {
	if (trovato)
		prima = { colonna: trovato.colonna };
	avvia();
}
