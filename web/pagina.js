// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again, below the run before, as in a terminal; while it runs, another
// button stops it, as Ctrl-C does.  Two more copy all that the terminal
// holds, or save it as a file, and the page prints it whole.  Loaded again
// in the same tab, the page brings back the dialogue as it was, and the
// run under way goes on.
//
// It joins the parts, each of which keeps its own state: the screen
// (schermo.js), the run (corsa.js), the status line (stato.js), the record
// (ricordo.js), the keys (tastiera.js), the terminal's size (dimensioni.js),
// its history under a finger (tocco.js), and the dialogue copied
// (copia.js), saved (salva.js) and printed (stampa.js).  In a frame of
// another site (cornice.js) it takes no keys until the student gives them,
// says what a sandbox may refuse, and opens in a tab of its own
// (scheda.js), the dialogue with it.  It reads: start, run, end, again.

import { tema, seguiTema } from "./tema.js";
import { conControllo, copiaTutto, tastiDiCopia } from "./copia.js";
import { tastiera } from "./tastiera.js";
import { ricordo } from "./ricordo.js";
import { COLONNE, RIGHE, corpo, misura } from "./dimensioni.js";
import { seguiDito } from "./tocco.js";
import { salvaTutto } from "./salva.js";
import { stampaIntera } from "./stampa.js";
import { Schermo } from "./schermo.js";
import { Corsa } from "./corsa.js";
import { RigaDiStato } from "./stato.js";
import { inCornice, invita } from "./cornice.js";
import { apriScheda, dallaCornice } from "./scheda.js";

// The program, decoded by a plain loop, some times faster than a function
// called for each byte.  It is compiled at once, as browsers let a page
// compile one this small, so that the first prompt is written in the task
// that opens the terminal, not in one that waits for the compiler; where a
// browser does not, it is compiled while the page goes on.
const binario = atob(document.getElementById("programma").textContent);
const programma = new Uint8Array(binario.length);
for (let i = 0; i < binario.length; i++)
	programma[i] = binario.charCodeAt(i);
let modulo;
try {
	modulo = Promise.resolve(new WebAssembly.Module(programma));
} catch {
	modulo = WebAssembly.compile(programma);
}

const terminale = new Terminal({
	cols: COLONNE,
	rows: RIGHE,
	// The runs stay one below the other; beyond these many lines the
	// oldest go first, as in a terminal.
	scrollback: 1000,
	screenReaderMode: true,
	theme: tema(),
	fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace",
	fontSize: corpo(),
});
seguiTema(terminale);

let corsa = null; // the run under way, or the last one
const schermo = new Schermo(terminale, () => corsa.prendi());
// A tab that a frame opened has the frame's dialogue.
const memoria = ricordo(document.documentElement.dataset.versione,
	await dallaCornice());
// What a record brings back goes to the terminal before a screen reader
// can hear it.
const trovato = memoria.letto;
if (trovato)
	await schermo.ripristina(trovato.schermo, trovato.corsa !== null);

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
const dimensioni = misura(terminale, scatola, (colonne, righe, poi) =>
	schermo.ridimensiona(colonne, righe, poi));
seguiDito(terminale);
invita(terminale, scatola);
document.documentElement.classList.toggle("in-cornice", inCornice);

const stato = new RigaDiStato(document.getElementById("stato"),
	terminale.element.querySelector(".live-region"));
const bottone = document.getElementById("ancora");
const bottoneFerma = document.getElementById("ferma");
const bottoneCopia = document.getElementById("copia");
const bottoneSalva = document.getElementById("salva");
const bottoneScheda = document.getElementById("scheda");
stampaIntera(() => schermo.dialogo(), document.getElementById("stampa"), {
	cornice: inCornice,
	negata: () => stato.premetti("Il sito che contiene questa pagina non le " +
		"permette di stampare: apri la pagina con «Apri in una scheda a sé» " +
		"e stampala da lì."),
});
// Said before a reload would lose the dialogue, not after.
const nota = document.getElementById("nota");
if (!memoria.conserva) {
	nota.textContent = "Qui il dialogo non può essere conservato: se la " +
		"pagina viene ricaricata, ricomincia da capo." + (inCornice
		? " Con «Apri in una scheda a sé» si apre dove può esserlo." : "");
	nota.hidden = false;
}
bottoneScheda.hidden = !inCornice;

// Ctrl-V, and Cmd-V on a Mac, paste as they do everywhere else in a
// browser: the terminal leaves them to the browser instead of sending ^V,
// and the keys that copy a selection.  Shift-Tab leaves the terminal, as
// on any page, and so does Tab once the program has ended; while it runs,
// a Tab is typed.  WebKitGTK names the key of Shift-Tab "Unidentified".
// Enter, once the program has ended, runs it again.
const copia = tastiDiCopia(terminale);
const tab = (e) => e.key === "Tab" || e.keyCode === 9;
const tasti = tastiera(terminale, {
	lascia: (e) => conControllo(e, "v") || copia(e) ||
		(tab(e) && (e.shiftKey || !corsa.viva)),
	digitato: (testo) => {
		dimensioni.inVista();
		if (corsa.viva)
			corsa.ricevi(testo);
		else if (testo.includes("\r"))
			avvia();
	},
});
bottone.addEventListener("click", () => avvia());
bottoneCopia.addEventListener("click", copiaTesto);
bottoneSalva.addEventListener("click", salvaTesto);
bottoneScheda.addEventListener("click", apriInScheda);
// A phone's keyboard has no Ctrl key: the button stops the program as
// Ctrl-C does.  The focus goes back to the terminal, where Enter then runs
// the program again.
bottoneFerma.addEventListener("click", () => {
	terminale.focus();
	tasti.digita("\x03");
});

// The record holds what the terminal shows and the run under way, when
// it can.
memoria.tieni(() => {
	const testo = schermo.scritto();
	return corsa?.registrabile ? { schermo: testo,
		colonnaCursore: corsa.colonna, corsa: corsa.viva ? corsa : null } : null;
});

// With ripresa, a run that a record brought back; colonnaPrima is the
// column where the run before left the cursor, if there was one, read
// only as this run begins: Ctrl-C ends a run before its ^C is echoed.
function avvia(ripresa, { colonnaPrima = corsa?.colonna,
	ripristinato = false, fuoco = true } = {}) {
	// The focus goes to the terminal, and the button that may have held it
	// is hidden only once the program has said something: a screen reader
	// that hears of the button gone before it hears of the focus moved
	// puts its own focus on the terminal without a word, and stays in the
	// mode in which keys move it about the page.
	if (fuoco)
		terminale.focus();
	corsa = new Corsa(modulo, { schermo, tasti, colonnaPrima, ripresa, finita,
		attende: () => memoria.segna() });
	stato.dici((ripristinato ? "Il dialogo è stato ripristinato. " : "") +
		"Il programma è in esecuzione.", () => {
		bottone.hidden = true;
	});
	bottoneFerma.hidden = false;
}

// The focus stays where it is, in the terminal as a rule, where Enter runs
// the program again: a screen reader then says the result as it comes,
// and nothing of the page's goes before it.
function finita(uscita, interrotta) {
	schermo.svuota();
	tasti.azzera();
	memoria.segna();
	if (document.activeElement === bottoneFerma)
		terminale.focus();
	stato.dici((interrotta
		? `Il programma è stato interrotto (Ctrl-C): stato di uscita ${uscita}. `
		: `Il programma è terminato: stato di uscita ${uscita}. `) +
		"Premi Invio per eseguirlo di nuovo.", () => {
		bottoneFerma.hidden = true;
	});
	bottone.hidden = false;
}

// The status line says what was copied or saved, and the keys go on to
// the terminal.
const righe = (n) => `${n} ${n === 1 ? "riga" : "righe"}`;

async function copiaTesto() {
	const n = await copiaTutto(() => schermo.dialogo());
	terminale.focus();
	stato.premetti(n === null
		? "Il browser non ha permesso di copiare il testo."
		: `Testo del terminale copiato: ${righe(n)}.`);
}

// In a frame the page cannot tell whether the browser downloaded the
// file: a sandbox without allow-downloads drops it and says nothing.
function salvaTesto() {
	const file = salvaTutto(() => schermo.dialogo());
	terminale.focus();
	stato.premetti(file === null
		? "Il browser non ha permesso di salvare il testo."
		: inCornice
			? `Testo del terminale dato al browser come file ${file.nome}: ` +
				`${righe(file.quante)}. Se il file non arriva, il sito che ` +
				"contiene questa pagina non permette di scaricarlo: apri la " +
				"pagina con «Apri in una scheda a sé» e salvalo da lì."
			: `Testo del terminale salvato nel file ${file.nome}: ` +
				`${righe(file.quante)}.`);
}

// The tab asks for the record once it has opened: the dialogue as it is
// then goes to it.
function apriInScheda() {
	const aperta = apriScheda(() => memoria.adesso(), () => stato.premetti(
		"Il dialogo fin qui è nella nuova scheda, dove prosegue."));
	if (!aperta)
		stato.premetti("Il sito che contiene questa pagina non le permette " +
			"di aprire una scheda: apri in una nuova scheda l'indirizzo " +
			`${location.href.replace(/#.*$/, "")}.`);
}

// Brought back, the run under way goes on; a dialogue whose last run had
// ended goes on with a new one, as after an Enter.
// In a frame, the keys stay the lesson's until the student gives them.
if (trovato?.corsa)
	avvia(trovato.corsa, { ripristinato: true, fuoco: !inCornice });
else
	avvia(undefined, { colonnaPrima: trovato?.colonnaCursore,
		ripristinato: !!trovato, fuoco: !inCornice });
