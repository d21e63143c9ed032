// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again, below the run before, as in a terminal; while it runs, another
// button stops it, as Ctrl-C does.  Two more copy all that the terminal
// holds, or save it as a file, and the page prints it whole.  Loaded again
// in the same tab, the page brings back the dialogue as it was, and the
// run under way goes on.
//
// It joins the parts, each of which keeps its own state: the program
// (programma.js), the screen (schermo.js), what a screen reader is told of
// it (voce.js), the run (corsa.js), the status line (stato.js) and the
// page's words (parole.js), the two buttons that take turns (turno.js),
// the record (ricordo.js), the keys (tastiera.js), the terminal's size
// (dimensioni.js), its history under a finger (tocco.js), and the
// dialogue copied (copia.js), saved (salva.js) and printed (stampa.js).
// Where the page stands (luogo.js) decides what it may do: in a frame of
// another site (cornice.js) it takes no keys until the student gives
// them, and opens in a tab of its own (scheda.js), where the dialogue goes
// on, and stops in the frame.  It reads: start, run, end, again.

import { apri, caricaXterm, nuovoTerminale } from "./terminale.js";
import { primaSchermata } from "./primo.js";
import { conControllo, copiaTutto, tastiDiCopia } from "./copia.js";
import { tastiera } from "./tastiera.js";
import { ricordo, valido } from "./ricordo.js";
import { misura } from "./dimensioni.js";
import { seguiDito } from "./tocco.js";
import { salvaTutto } from "./salva.js";
import { stampaIntera } from "./stampa.js";
import { compila } from "./programma.js";
import { Schermo } from "./schermo.js";
import { Voce } from "./voce.js";
import { Corsa } from "./corsa.js";
import { RigaDiStato } from "./stato.js";
import * as parole from "./parole.js";
import { turno } from "./turno.js";
import { inCornice } from "./luogo.js";
import { esercizio, invita, tappa } from "./cornice.js";
import { apriScheda, dallaCornice } from "./scheda.js";

// A tab that a frame opened has the frame's dialogue; each exercise of a
// lesson has its own.
const versione = document.documentElement.dataset.versione;
const memoria = ricordo(versione,
	await dallaCornice((r) => valido(r, versione)), { esercizio, tappa });
const trovato = memoria.letto;

// The page as it will stand, in its first frame: what it says around the
// terminal is there before it, so that nothing moves once it comes.
const scatola = document.getElementById("terminale");
const invito = invita(scatola);
document.documentElement.classList.toggle("in-cornice", inCornice);
const bottoneScheda = document.getElementById("scheda");
bottoneScheda.hidden = !inCornice;
const frase = parole.comeStampare();
if (frase)
	document.getElementById("come-stampare").textContent = frase;
const nota = document.getElementById("nota");
if (!memoria.conserva) {
	nota.textContent = parole.nonConservato();
	nota.hidden = false;
}
// The first prompt shows at once, drawn by the page (primo.js), and
// xterm.js runs once a frame shows it; a dialogue brought back shows only
// with the terminal, in the page's first frame, and never the first
// prompt before it.
let primo = trovato ? null : primaSchermata({ fuoco: !inCornice });
if (primo)
	await primo.dipinta();
const modulo = compila();
caricaXterm();

const terminale = nuovoTerminale();
let corsa = null; // the run under way, or the last one
let passato = false; // the dialogue has gone to a tab of its own
const voce = new Voce(document.getElementById("voce"));
const schermo = new Schermo(terminale, () => corsa.prendi(), voce);
// What a record brings back goes to the terminal before a screen reader
// can hear it.
if (trovato)
	await schermo.ripristina(trovato.schermo, trovato.corsa !== null);

primo?.sotto();
apri(terminale, scatola);
voce.ascolta(terminale);
// From here on, an error is told in the status line under the terminal,
// no longer in place of it.
document.documentElement.classList.add("avviata");
const dimensioni = misura(terminale, scatola, (colonne, righe, poi) =>
	schermo.ridimensiona(colonne, righe, poi));
seguiDito(terminale);
invito?.segui(terminale);

const stato = new RigaDiStato(document.getElementById("stato"),
	document.getElementById("voce"));
stampaIntera(() => schermo.dialogo(), document.getElementById("stampa"),
	() => stato.premetti(parole.stampaNegata()));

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
		if (passato)
			return;
		dimensioni.inVista();
		if (corsa.viva)
			corsa.ricevi(testo);
		else if (testo.includes("\r"))
			avvia();
	},
});
// A phone's keyboard has no Ctrl key: «Interrompi» stops the program as
// Ctrl-C does.  The focus goes back to the terminal, where Enter then runs
// the program again.
const bottoni = turno(document.getElementById("ferma"),
	document.getElementById("ancora"), {
		interrompi() {
			terminale.focus();
			tasti.digita("\x03");
		},
		esegui() {
			passato = false;
			avvia();
		},
	});
document.getElementById("copia").addEventListener("click", copiaTesto);
document.getElementById("salva").addEventListener("click", salvaTesto);
bottoneScheda.addEventListener("click", apriInScheda);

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
	// only once the program has said something (turno.js).
	if (fuoco)
		terminale.focus();
	corsa = new Corsa(modulo, { schermo, tasti, colonnaPrima, ripresa, finita,
		attende: () => {
			cedi();
			memoria.segna();
		} });
	stato.dici(parole.inCorso(ripristinato), bottoni.corre());
}

// Once the program first waits, the keys typed on the first screen go to
// it, after its prompt, and the first screen goes in the frame that
// shows the terminal with the same (xterm.js draws what it has parsed
// first in that frame, as its own frame comes before this one).
function cedi() {
	if (!primo)
		return;
	const p = primo;
	primo = null;
	tasti.digita(p.presi);
	terminale.write("", () => requestAnimationFrame(p.via));
}

// The focus stays where it is, in the terminal as a rule, where Enter runs
// the program again: a screen reader then says the result as it comes,
// and nothing of the page's goes before it.
function finita(uscita, interrotta) {
	schermo.svuota();
	tasti.azzera();
	memoria.segna();
	if (document.activeElement === bottoni.ferma)
		terminale.focus();
	stato.dici(parole.finito(uscita, interrotta), bottoni.finito());
}

// The status line says what was copied or saved, and the keys go on to
// the terminal.
async function copiaTesto() {
	const n = await copiaTutto(() => schermo.dialogo());
	terminale.focus();
	stato.premetti(parole.copiato(n));
}

function salvaTesto() {
	const file = salvaTutto(() => schermo.dialogo());
	terminale.focus();
	stato.premetti(parole.salvato(file));
}

// The tab asks for the record once it has opened: the dialogue as it is
// then goes to it, and once the tab has it, the run here stops, its keys
// go nowhere and nothing more of it is kept, so that a student does not go
// on with a second dialogue here, nor a reload bring this one back.
// «Esegui di nuovo» begins a new one here.
function apriInScheda() {
	const aperta = apriScheda(() => memoria.adesso(), {
		passato() {
			passato = true;
			memoria.scorda();
			stato.dici(parole.passato, bottoni.finito());
		},
		mancato: () => stato.premetti(parole.mancato()),
	});
	if (!aperta)
		stato.premetti(parole.schedaNegata());
}

// Brought back, the run under way goes on; a dialogue whose last run had
// ended goes on with a new one, as after an Enter.
// In a frame, the keys stay the lesson's until the student gives them,
// on the first screen too.
const prende = !inCornice || !!primo?.voluto;
if (trovato?.corsa)
	avvia(trovato.corsa, { ripristinato: true, fuoco: prende });
else
	avvia(undefined, { colonnaPrima: trovato?.colonnaCursore,
		ripristinato: !!trovato, fuoco: prende });
