// The line discipline of a Unix terminal in its ordinary, canonical mode,
// as Linux has it, between the keys that a person types and a program that
// reads lines.  It edits the line being typed by the rules in regole.js,
// and echoes what they did:
//   - typed characters are echoed; control characters as ^X, and the C1
//     controls (U+0080 to U+009F) as nothing, as tmux shows them: the
//     terminal would carry them out, moving the cursor or clearing the
//     screen, though the program reads them as the bytes they are;
//   - Backspace and Ctrl-U erase on the screen what they took off the line;
//     a Tab is erased back to the column where it began, counted as Linux
//     counts it (below);
//   - a line end hands the line to the program, with its line end, and
//     Ctrl-D hands over what the line holds without one: on an empty line
//     it is the end of the input, and the read that meets it gets nothing;
//   - Ctrl-C echoes ^C, throws the input away and interrupts the program;
//   - escape sequences echo nothing.
// A read takes at most one line.  What is typed before the program asks
// waits for it.  As on Linux, the lines waiting and the line being edited
// hold 4096 bytes at most: once they hold 4095, keys wait to be taken until
// the program has read, and a single line is bound as regole.js says.
//
//   const d = new Disciplina({ eco, interrompi, trattieni, consegnate,
//     colonna, tenere });
//   d.ricevi(testo)     the keys typed or pasted, as the terminal gives them
//   d.leggi(quanti)     a Uint8Array for the program, or a Promise of one
//   d.prendi()          takes the keys that wait, once the screen has caught up
//   d.attende           whether the program waits for its input
//   d.uscita(testo)     what the program writes, as it goes to the screen
//   d.colonna           the cursor's column, as Linux counts it (below)
//   d.consegnate        the lines handed to the program, as strings, or
//                       null once they come to more than tenere characters
//   d.riga              the line being edited
//   d.inizioRiga        the column where it began, or where the next one
//                       begins
//   d.inArrivo          the keys that wait to be taken
//
// Lines given as consegnate are handed to the program first, as if they
// had just been typed, with no echo, and the cursor starts at colonna: a
// run brought back after a reload reads again what it had read, and the
// line being typed is typed again from where it began.
//
// Linux keeps the column that the cursor has reached on the line, counted
// from the last line end or carriage return in all that goes to the
// screen, program's output and echo alike, whatever the terminal's width.
// It takes a Tab back by as many columns as the characters since the
// previous Tab, or since where the line began on the screen, leave to the
// next tab stop, every 8 columns; here the same count, from what uscita
// and the echo say.
// eco(testo) writes to the screen, and interrompi() is called on Ctrl-C.
// While trattieni() says that the screen is behind, keys wait as they do
// for room, so that a long paste goes only as fast as it can be shown.

import { AGGIUNGE, CANCELLA, CAPIENZA, CHIUDE, FINISCE, INTERROMPE, Linea,
	SEQUENZA, SVUOTA, ultimo } from "./regole.js";

// Echo goes out in pieces of about this many characters, so that a long
// paste shows as it is taken.
const PEZZO = 65536;
const codifica = new TextEncoder();
const testuale = new TextDecoder();
// Echoed as ^X, and erased as two characters.
const controllo = (c) => c < " " && c !== "\t";
// Echoed as nothing, and so erased.
const c1 = (c) => c >= "\x80" && c <= "\x9f";

// The column after text written from column colonna, as Linux counts it.
function avanza(colonna, testo) {
	for (const c of testo) {
		if (c === "\r" || c === "\n")
			colonna = 0;
		else if (c === "\t")
			colonna = (colonna | 7) + 1;
		else if (c === "\b")
			colonna = Math.max(0, colonna - 1);
		else if (!controllo(c) && !c1(c))
			colonna++;
	}
	return colonna;
}

export class Disciplina {
	constructor({ eco, interrompi, trattieni = () => false, consegnate = [],
		colonna = 0, tenere = Infinity }) {
		this.eco = eco;
		this.interrompi = interrompi;
		this.trattieni = trattieni;
		this.arrivo = []; // strings not taken yet, the first from indice
		this.indice = 0;
		this.pronte = []; // Uint8Arrays handed over; an empty one is the end
		this.occupati = 0; // bytes in pronte
		this.linea = new Linea(); // the line being edited
		this.colonna = colonna; // the cursor's column, as Linux counts it
		this.inizio = 0; // the column where the line being edited began
		this.attesa = null; // the program's read waiting for a line
		this.ferma = false; // set by Ctrl-C: nothing is taken any more
		this.consegnate = [];
		this.tenere = tenere; // characters that consegnate may still take
		for (const riga of consegnate)
			this.consegnaRiga(riga);
	}

	ricevi(testo) {
		if (this.ferma || testo.length === 0)
			return;
		this.arrivo.push(testo);
		this.prendi();
	}

	leggi(quanti) {
		if (this.pronte.length > 0)
			return this.consegna(quanti);
		return new Promise((risolvi) => {
			this.attesa = { quanti, risolvi };
		});
	}

	// Takes the keys that wait, while there is room for them and the
	// screen keeps up.
	prendi() {
		let eco = "";
		let trattenuto = this.trattieni();
		while (this.arrivo.length > 0 && !this.ferma && !trattenuto) {
			const testo = this.arrivo[0];
			if (this.indice >= testo.length) {
				this.arrivo.shift();
				this.indice = 0;
				this.linea.fineTesto();
				continue;
			}
			const presi = this.occupati + this.linea.byte;
			if (presi >= CAPIENZA - 1 && this.pronte.length > 0)
				break;
			// A run of printable ASCII is taken no further than there is
			// room for while lines wait, and than one piece of echo.
			const prima = this.riga;
			if (prima.length === 0)
				this.inizio = this.colonna;
			const da = this.indice;
			this.indice = this.linea.prendi(testo, da, Math.min(testo.length,
				da + PEZZO, this.pronte.length > 0 ? da + CAPIENZA - 1 - presi
					: Infinity));
			const questo = this.fatto(testo.slice(da, this.indice), prima);
			this.colonna = avanza(this.colonna, questo);
			eco += questo;
			if (eco.length >= PEZZO) {
				this.eco(eco);
				eco = "";
				trattenuto = this.trattieni();
			}
		}
		// The program is handed its line before the echo goes out, so that
		// the page can show the echo with the program's answer to it.
		if (this.attesa && this.pronte.length > 0) {
			const { quanti, risolvi } = this.attesa;
			this.attesa = null;
			risolvi(this.consegna(quanti));
		}
		if (eco)
			this.eco(eco);
	}

	get attende() {
		return this.attesa !== null;
	}

	get riga() {
		return this.linea.testo;
	}

	get inizioRiga() {
		return this.riga.length > 0 ? this.inizio : this.colonna;
	}

	get inArrivo() {
		return this.arrivo.join("").slice(this.indice);
	}

	uscita(testo) {
		this.colonna = avanza(this.colonna, testo);
	}

	// What the line's last step did, with what it took, preso, from the
	// line as it was, prima: returns its echo.
	fatto(preso, prima) {
		switch (this.linea.fatto) {
		case SEQUENZA:
			return "";
		case FINISCE:
			this.consegnaRiga(this.linea.finita);
			return "\r\n";
		case CHIUDE:
			this.consegnaRiga(this.linea.finita);
			return "";
		case CANCELLA:
		case SVUOTA:
			return this.cancellati(prima);
		case INTERROMPE:
			this.ferma = true;
			this.arrivo = [];
			this.pronte = [];
			this.interrompi();
			return "^C";
		case AGGIUNGE:
			return controllo(preso)
				? "^" + String.fromCharCode(preso.charCodeAt(0) + 64)
				: c1(preso) ? "" : preso;
		}
	}

	// The echo that erases what the line has lost since it was prima, a
	// character at a time from its end, from the cursor's column.
	cancellati(prima) {
		let eco = "";
		let colonna = this.colonna;
		let resto = prima;
		while (resto.length > this.riga.length) {
			const c = ultimo(resto);
			resto = resto.slice(0, -c.length);
			const indietro = c === "\t"
				? "\b".repeat(Math.min(colonna, 8 - this.dopoTab(resto) % 8))
				: controllo(c) ? "\b \b\b \b" : c1(c) ? "" : "\b \b";
			colonna = avanza(colonna, indietro);
			eco += indietro;
		}
		return eco;
	}

	// The columns that riga takes after its last Tab, or from the column
	// where the line began on the screen if it has none.
	dopoTab(riga) {
		let colonne = 0;
		for (let i = riga.length - 1; i >= 0; i--) {
			const c = riga[i];
			if (c === "\t")
				return colonne;
			if (controllo(c))
				colonne += 2;
			else if (!c1(c) && (c < "\udc00" || c >= "\ue000"))
				colonne++;
		}
		return colonne + this.inizio;
	}

	// The line is kept as the program gets it.
	consegnaRiga(riga) {
		const linea = codifica.encode(riga);
		this.tenere -= riga.length;
		if (this.tenere < 0)
			this.consegnate = null;
		this.consegnate?.push(testuale.decode(linea));
		this.pronte.push(linea);
		this.occupati += linea.length;
	}

	consegna(quanti) {
		const prima = this.pronte[0];
		const parte = prima.subarray(0, quanti);
		if (parte.length === prima.length)
			this.pronte.shift();
		else
			this.pronte[0] = prima.subarray(quanti);
		this.occupati -= parte.length;
		// Room again for keys that had to wait.
		queueMicrotask(() => this.prendi());
		return parte;
	}
}
