// The line discipline of a Unix terminal in its ordinary, canonical mode,
// as Linux has it, between the keys that a person types and a program that
// reads lines:
//   - typed characters are echoed, and kept in the line being edited;
//   - Backspace erases the last character, Ctrl-U the whole line; a Tab is
//     erased back to the column where it began, counted as Linux counts
//     it (below);
//   - Enter hands the line to the program, with its line end;
//   - Ctrl-D hands over what the line holds without a line end, and on an
//     empty line is the end of the input: the read that meets it gets
//     nothing;
//   - Ctrl-C echoes ^C, throws the input away and interrupts the program;
//   - other control characters are echoed as ^X, and kept;
//   - escape sequences, the keys that a program reading lines is not
//     handed (arrows, function keys, Escape itself), change nothing; a
//     sequence ends at the latest with the key that sent it, so that
//     Escape does not take the next key with it.
// A read takes at most one line.  What is typed before the program asks
// waits for it.  As on Linux, the lines waiting and the line being edited
// hold 4096 bytes at most: once they hold 4095, keys wait to be taken until
// the program has read, but a single line that fills it all takes each
// further character in place of its last one, so that Enter still ends it.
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

export const CAPIENZA = 4096;
// Echo goes out in pieces of about this many characters, so that a long
// paste shows as it is taken.
const PEZZO = 65536;
const codifica = new TextEncoder();
const testuale = new TextDecoder();
// The length in UTF-8 of one character, as TextEncoder writes it: a lone
// surrogate becomes U+FFFD, three bytes.
const byte = (c) => {
	const p = c.codePointAt(0);
	return p < 0x80 ? 1 : p < 0x800 ? 2 : p < 0x10000 ? 3 : 4;
};
// Echoed as ^X, and erased as two characters.
const controllo = (c) => c < " " && c !== "\t";
// Printable ASCII, a byte and a column each: most of what is typed or
// pasted, taken a run at a time.
const stampabile = (k) => k >= 0x20 && k < 0x7f;

// The column after text written from column colonna, as Linux counts it.
function avanza(colonna, testo) {
	for (const c of testo) {
		if (c === "\r" || c === "\n")
			colonna = 0;
		else if (c === "\t")
			colonna = (colonna | 7) + 1;
		else if (c === "\b")
			colonna = Math.max(0, colonna - 1);
		else if (!controllo(c))
			colonna++;
	}
	return colonna;
}

// The last character of s, a surrogate pair being one.
export function ultimo(s) {
	const fine = s.length - 1;
	const basso = s.charCodeAt(fine);
	const alto = s.charCodeAt(fine - 1);
	return basso >= 0xdc00 && basso < 0xe000 && alto >= 0xd800 && alto < 0xdc00
		? s.slice(fine - 1)
		: s.slice(fine);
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
		this.riga = ""; // the line being edited
		this.byteRiga = 0;
		this.fuga = ""; // an escape sequence being skipped
		this.colonna = colonna; // the cursor's column, as Linux counts it
		this.inizio = 0; // the column where the line being edited began
		this.attesa = null; // the program's read waiting for a line
		this.ferma = false; // set by Ctrl-C: nothing is taken any more
		this.consegnate = [];
		this.tenere = tenere; // characters that consegnate may still take
		for (const linea of consegnate) {
			this.riga = linea;
			this.consegnaRiga();
		}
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
				this.fuga = "";
				continue;
			}
			const presi = this.occupati + this.byteRiga;
			if (presi >= CAPIENZA - 1 && this.pronte.length > 0)
				break;
			let questo;
			if (!this.fuga) {
				if (stampabile(testo.charCodeAt(this.indice))) {
					questo = this.stampabili(testo, presi);
				} else {
					const c = String.fromCodePoint(testo.codePointAt(this.indice));
					this.indice += c.length;
					questo = this.tasto(c, presi >= CAPIENZA);
				}
			} else {
				questo = this.tasto(testo[this.indice++], false);
			}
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

	get inizioRiga() {
		return this.riga.length > 0 ? this.inizio : this.colonna;
	}

	get inArrivo() {
		return this.arrivo.join("").slice(this.indice);
	}

	uscita(testo) {
		this.colonna = avanza(this.colonna, testo);
	}

	// The run of printable ASCII that starts at indice, of which it takes
	// no more than there is room for, and no more than one piece of echo:
	// returns its echo.  A line that already holds all it can takes each
	// character in place of its last one, which leaves it with the run's
	// last character.
	stampabili(testo, presi) {
		let limite = Math.min(testo.length, this.indice + PEZZO);
		if (this.pronte.length > 0)
			limite = Math.min(limite, this.indice + CAPIENZA - 1 - presi);
		let fine = this.indice + 1;
		while (fine < limite && stampabile(testo.charCodeAt(fine)))
			fine++;
		const presa = testo.slice(this.indice, fine);
		const n = presa.length;
		this.indice = fine;
		const posto = Math.max(0, Math.min(n, CAPIENZA - presi));
		if (this.riga.length === 0)
			this.inizio = this.colonna;
		this.riga += presa.slice(0, posto);
		this.byteRiga += posto;
		if (posto < n)
			this.aggiungi(presa[n - 1], true);
		return presa;
	}

	// One key: returns its echo.
	tasto(c, pieno) {
		if (this.fuga) {
			// ESC [ or ESC O, then parameters, then a final byte.
			this.fuga += c;
			const fatto = this.fuga.length === 2
				? c !== "[" && c !== "O"
				: c >= "@" && c <= "~";
			if (fatto)
				this.fuga = "";
			return "";
		}
		switch (c) {
		case "\x1b":
			this.fuga = c;
			return "";
		case "\r":
		case "\n":
			this.aggiungi("\n", pieno);
			this.consegnaRiga();
			return "\r\n";
		case "\x7f":
		case "\b":
			return this.cancella(this.colonna);
		case "\x15": {
			let eco = "";
			let colonna = this.colonna;
			while (this.riga.length > 0) {
				const indietro = this.cancella(colonna);
				colonna = avanza(colonna, indietro);
				eco += indietro;
			}
			return eco;
		}
		case "\x04":
			this.consegnaRiga();
			return "";
		case "\x03":
			this.ferma = true;
			this.arrivo = [];
			this.pronte = [];
			this.riga = "";
			this.interrompi();
			return "^C";
		}
		this.aggiungi(c, pieno);
		return controllo(c)
			? "^" + String.fromCharCode(c.charCodeAt(0) + 64)
			: c;
	}

	aggiungi(c, pieno) {
		if (pieno && this.riga.length > 0)
			this.togli();
		if (this.riga.length === 0)
			this.inizio = this.colonna;
		this.riga += c;
		this.byteRiga += byte(c);
	}

	// Erases the last character with the cursor at colonna: returns the
	// echo.
	cancella(colonna) {
		if (this.riga.length === 0)
			return "";
		const c = this.togli();
		if (c === "\t")
			return "\b".repeat(Math.min(colonna, 8 - this.dopoTab() % 8));
		return controllo(c) ? "\b \b\b \b" : "\b \b";
	}

	// The columns that the line takes after its last Tab, or from the
	// column where it began on the screen if it has none.
	dopoTab() {
		let colonne = 0;
		for (let i = this.riga.length - 1; i >= 0; i--) {
			const c = this.riga[i];
			if (c === "\t")
				return colonne;
			if (controllo(c))
				colonne += 2;
			else if (c < "\udc00" || c >= "\ue000")
				colonne++;
		}
		return colonne + this.inizio;
	}

	// Takes the line's last character off it, and returns it.
	togli() {
		const c = ultimo(this.riga);
		this.riga = this.riga.slice(0, -c.length);
		this.byteRiga -= byte(c);
		return c;
	}

	// The line is kept as the program gets it.
	consegnaRiga() {
		const linea = codifica.encode(this.riga);
		this.tenere -= this.riga.length;
		if (this.tenere < 0)
			this.consegnate = null;
		this.consegnate?.push(testuale.decode(linea));
		this.riga = "";
		this.byteRiga = 0;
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
