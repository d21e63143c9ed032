// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again, below the run before, as in a terminal; while it runs, another
// button stops it, as Ctrl-C does.  Two more copy all that the terminal
// holds, or save it as a file, and the page prints it whole.  Loaded again
// in the same tab, the page brings back the dialogue as it was, and the
// run under way goes on.
//
// It joins the parts, each of which keeps its own state: the screen
// (schermo.js), what a screen reader is told of it (voce.js), the run
// (corsa.js), the status line (stato.js), the record (ricordo.js), the
// keys (tastiera.js), the terminal's size (dimensioni.js), its history
// under a finger (tocco.js), and the dialogue copied (copia.js), saved
// (salva.js) and printed (stampa.js).  In a frame of another site
// (cornice.js) it takes no keys until the student gives them, says what a
// sandbox may refuse, and opens in a tab of its own (scheda.js), where the
// dialogue goes on, and stops in the frame; that tab, which may have kept
// the frame's sandbox, speaks as the frame does.  It reads: start, run,
// end, again.

import { tema, seguiTema } from "./tema.js";
import { conControllo, copiaTutto, tastiDiCopia } from "./copia.js";
import { tastiera } from "./tastiera.js";
import { ricordo, valido } from "./ricordo.js";
import { COLONNE, RIGHE, corpo, misura } from "./dimensioni.js";
import { seguiDito } from "./tocco.js";
import { salvaTutto } from "./salva.js";
import { comeStampare, stampaIntera } from "./stampa.js";
import { Schermo } from "./schermo.js";
import { Voce } from "./voce.js";
import { Corsa } from "./corsa.js";
import { RigaDiStato } from "./stato.js";
import { esercizio, inCornice, invita, tappa } from "./cornice.js";
import { apriScheda, daCornice, dallaCornice, indirizzo } from "./scheda.js";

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
	fontSize: corpo() ?? 15,
});
seguiTema(terminale);

let corsa = null; // the run under way, or the last one
let passato = false; // the dialogue has gone to a tab of its own
const voce = new Voce(document.getElementById("voce"));
const schermo = new Schermo(terminale, () => corsa.prendi(), voce);
// A tab that a frame opened has the frame's dialogue; each exercise of a
// lesson has its own.
const versione = document.documentElement.dataset.versione;
const memoria = ricordo(versione,
	await dallaCornice((r) => valido(r, versione)), { esercizio, tappa });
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
voce.ascolta(terminale);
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
	document.getElementById("voce"));
const bottone = document.getElementById("ancora");
const bottoneFerma = document.getElementById("ferma");
const bottoneCopia = document.getElementById("copia");
const bottoneSalva = document.getElementById("salva");
const bottoneScheda = document.getElementById("scheda");

// What a frame may not do, the tab that it opened may not either: the way
// that always works is the page's address opened by hand, in a tab of its
// own, and before it the copy, which takes the dialogue along.
const aMano = (fare) => "copia il dialogo con «Copia il testo», oppure " +
	`apri a mano in una nuova scheda l'indirizzo ${indirizzo()}, dove si ` +
	`può ${fare}.`;
const limiti = "questa scheda ha tenuto i limiti del sito da cui è stata " +
	"aperta";
stampaIntera(() => schermo.dialogo(), document.getElementById("stampa"),
	() => stato.premetti(inCornice
		? `Il sito che contiene questa pagina non le permette di stampare: ${
			aMano("stampare")}`
		: daCornice
			? `Qui non si può stampare: ${limiti}. Per stampare, ${
				aMano("stampare")}`
			: "Il browser non ha permesso di stampare: copia il dialogo con " +
				"«Copia il testo»."));
comeStampare(document.getElementById("come-stampare"));
// Said before a reload would lose the dialogue, not after.  A frame of an
// opaque origin cannot hand its dialogue to a tab, which may keep its
// sandbox: there the way is the address.
const nota = document.getElementById("nota");
if (!memoria.conserva) {
	nota.textContent = "Qui il dialogo non può essere conservato: se la " +
		"pagina viene ricaricata, ricomincia da capo." +
		(inCornice && self.origin !== "null"
			? " Con «Apri in una scheda a sé» si apre dove può esserlo."
			: inCornice || daCornice
				? ` All'indirizzo ${indirizzo()}, aperto a mano in una nuova ` +
					"scheda, può esserlo."
				: "");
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
		if (passato)
			return;
		dimensioni.inVista();
		if (corsa.viva)
			corsa.ricevi(testo);
		else if (testo.includes("\r"))
			avvia();
	},
});
// Interrompi and Esegui di nuovo take turns in one place, and the one
// that comes is under the pointer at once: the second click of a double
// click, which many give to any button, would undo the first.  The click
// counts as one; a key that presses the button counts none.
const unoSolo = (fare) => (e) => {
	if (e.detail <= 1)
		fare();
};
bottone.addEventListener("click", unoSolo(() => {
	passato = false;
	avvia();
}));
bottoneCopia.addEventListener("click", copiaTesto);
bottoneSalva.addEventListener("click", salvaTesto);
bottoneScheda.addEventListener("click", apriInScheda);
// A phone's keyboard has no Ctrl key: the button stops the program as
// Ctrl-C does.  The focus goes back to the terminal, where Enter then runs
// the program again.
bottoneFerma.addEventListener("click", unoSolo(() => {
	terminale.focus();
	tasti.digita("\x03");
}));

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
		"Il programma è in esecuzione.", turno(bottoneFerma, bottone));
}

// Interrompi and Esegui di nuovo take turns in one place: the one that
// comes shows at once, in the place of the one that goes, which is hidden
// once the program has said something (the caller's poi), and meanwhile
// is not seen and takes no pointer.
function turno(viene, va) {
	viene.hidden = false;
	viene.classList.remove("uscente");
	va.classList.add("uscente");
	return () => {
		va.hidden = true;
		va.classList.remove("uscente");
	};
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
		"Premi Invio per eseguirlo di nuovo.", turno(bottone, bottoneFerma));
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

// In a frame, and in a tab that a frame opened, the page cannot tell
// whether the browser downloaded the file: a sandbox without
// allow-downloads drops it and says nothing.
function salvaTesto() {
	const file = salvaTutto(() => schermo.dialogo());
	terminale.focus();
	stato.premetti(file === null
		? "Il browser non ha permesso di salvare il testo."
		: inCornice || daCornice
			? `Testo del terminale dato al browser come file ${file.nome}: ` +
				`${righe(file.quante)}. Se il file non arriva, ${inCornice
					? "il sito che contiene questa pagina non permette di " +
						"scaricarlo" : limiti}: ${aMano("salvare")}`
			: `Testo del terminale salvato nel file ${file.nome}: ` +
				`${righe(file.quante)}.`);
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
			stato.dici("Il dialogo fin qui è passato nella nuova scheda, dove " +
				"prosegue: qui si è fermato. «Esegui di nuovo» ne comincia qui " +
				"uno nuovo.", turno(bottone, bottoneFerma));
		},
		mancato: () => stato.premetti("La nuova scheda non ha ricevuto il " +
			"dialogo, che resta qui e prosegue. Per averlo altrove, copialo " +
			`con «Copia il testo»; la pagina è all'indirizzo ${indirizzo()}.`),
	});
	if (!aperta)
		stato.premetti("Il sito che contiene questa pagina non le permette " +
			"di aprire una scheda: apri in una nuova scheda l'indirizzo " +
			`${indirizzo()}.`);
}

// Brought back, the run under way goes on; a dialogue whose last run had
// ended goes on with a new one, as after an Enter.
// In a frame, the keys stay the lesson's until the student gives them.
if (trovato?.corsa)
	avvia(trovato.corsa, { ripristinato: true, fuoco: !inCornice });
else
	avvia(undefined, { colonnaPrima: trovato?.colonnaCursore,
		ripristinato: !!trovato, fuoco: !inCornice });
