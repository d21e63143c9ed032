// The terminal's screen: what goes to it, when, and what has gone to it.
//
// What the program writes waits until it waits for input or ends, and
// goes to the screen with the echo of the keys that woke it, in one write:
// xterm.js draws the first write after a key at the next frame, but a
// later one only after a timer, which browsers run after that frame.  Apart,
// the answer to Enter would show a frame or two after its echo.
//
// The first screen, the first prompt or what a record brought back, is
// drawn at the first frame after the page's start, as an echo is: xterm.js
// parses a write that follows a key at once, and any other only after a
// timer, which the browser runs after that frame, so that the first
// screen would show a frame later.  So xterm.js is told that a key came,
// with nothing typed, which the keys' own rules take no notice of
// (tastiera.js).
//
// What goes to the screen is counted until xterm.js has drawn it, so that
// keys can wait while it is behind; recupera() is called once it catches
// up.  xterm.js may draw a write before it returns: recupera() comes after.
//
// What has gone to the screen is kept as it was written, for the record of
// the dialogue: as much as the terminal keeps, and no more than a record
// holds.  It is also kept as the dialogue's lines, whatever the screen's
// width (trascrizione.js): what is copied, printed and saved.
//
// A change of size goes in order with the rest: while a write is still to
// be drawn, the size waits for it, and then the screen is laid out again
// at it (ridisposizione.js).
//
//   const s = new Schermo(terminale, recupera, voce)
//   await s.ripristina(testo, corsa)  the screen that a record brought back,
//                      written before the terminal opens; with corsa, a run
//                      under way, all but its last line, which goes with the
//                      next write, so that a screen reader says it
//   s.mostra(testo)    goes to the screen with the next write
//   s.scrivi(testo)    goes to the screen now, after what waits
//   s.svuota()         what waits goes to the screen now
//   s.indietro         whether the screen is behind
//   s.scritto()        all that has gone to the screen and waits to go
//   s.dialogo()        the dialogue's lines that have gone to the screen,
//                      as text, and how many they are
//   s.ridimensiona(colonne, righe, poi)   the terminal at that size, now or
//                      once what was written has been drawn, the last size
//                      asked for meanwhile; then poi(righe it had), unless
//                      it was the size that the terminal has

import { COLONNE, RIGHE } from "./dimensioni.js";
import { MASSIMO } from "./ricordo.js";
import { Ridisposizione } from "./ridisposizione.js";
import { Trascrizione } from "./trascrizione.js";

// Characters written to the screen and not yet drawn, beyond which keys
// wait.
const SOGLIA = 1 << 17;

const codifica = new TextEncoder();
const testuale = new TextDecoder();
// A copy of the text, as UTF-8 has it, in a string of its own: a part of a
// long paste would hold all of it.
const propria = (testo) => testuale.decode(codifica.encode(testo));

export class Schermo {
	constructor(terminale, recupera, voce) {
		this.terminale = terminale;
		this.recupera = recupera;
		this.voce = voce; // what a screen reader is told
		this.pezzi = []; // what has gone to the screen, as it was written
		this.inCoda = 0; // characters written and not yet drawn
		this.attesa = ""; // what goes with the next write
		this.primo = true; // until the first screen has gone
		this.misura = null; // the size that waits for the screen
		// As many lines as the terminal holds rows, and so at least all
		// the lines that it holds, and of each as much as its rows hold.
		const tenute = terminale.options.scrollback + RIGHE;
		this.trascrizione = new Trascrizione(tenute, tenute * COLONNE);
		// The screen at another size, from what has gone to it.
		this.ridisposizione = new Ridisposizione(terminale, {
			riga: () => this.trascrizione.riga(),
			tutto: () => this.ultimeRighe().join(""),
			subito: () => this.subito(),
		});
		// Backspace at the start of a row that a long line wrapped onto
		// goes back to the end of the row above, as on a real terminal.
		this.subito();
		terminale.write("\x1b[?45h");
	}

	// The next write is parsed at once.
	subito() {
		this.terminale.input("", true);
	}

	async ripristina(testo, corsa) {
		const fine = corsa ? testo.lastIndexOf("\n") + 1 : testo.length;
		this.attesa = testo.slice(fine);
		this.pezzi = [testo.slice(0, fine)];
		this.trascrizione.scrivi(this.pezzi[0]);
		this.subito();
		await new Promise((fatto) => this.terminale.write(this.pezzi[0], fatto));
	}

	mostra(testo) {
		this.attesa += testo;
	}

	scrivi(testo) {
		testo = this.attesa + testo;
		this.attesa = "";
		if (this.primo) {
			this.primo = false;
			this.subito();
		}
		this.pezzi.push(testo);
		this.trascrizione.scrivi(testo);
		this.voce.scritto(testo);
		this.inCoda += testo.length;
		this.terminale.write(testo, () => {
			const indietro = this.indietro;
			this.inCoda -= testo.length;
			// Once xterm.js is done with this write, so that what the new
			// size writes again is parsed at once.
			if (this.inCoda === 0 && this.misura)
				queueMicrotask(() => {
					if (this.inCoda === 0 && this.misura)
						this.ridimensiona(...this.misura);
				});
			if (indietro && !this.indietro)
				queueMicrotask(this.recupera);
		});
	}

	ridimensiona(colonne, righe, poi) {
		if (this.inCoda > 0) {
			this.misura = [colonne, righe, poi];
			return;
		}
		this.misura = null;
		const prima = this.ridisposizione.applica(colonne, righe);
		if (prima !== null)
			poi(prima);
	}

	svuota() {
		if (this.attesa)
			this.scrivi("");
	}

	get indietro() {
		return this.inCoda > SOGLIA;
	}

	dialogo() {
		return this.trascrizione.dialogo();
	}

	scritto() {
		this.pezzi = [propria(this.ultimeRighe().join(""))];
		return this.pezzi[0] + this.attesa;
	}

	// From the piece that holds the start of the terminal's last lines:
	// written again on a terminal of any width, they fill all of its rows,
	// and the rest would fall out of its scrollback; and no more stays than
	// a record holds, which a line of a long paste may pass: its first part
	// is then not there, and its rows may begin elsewhere than they did.
	ultimeRighe() {
		const pezzi = this.pezzi;
		const tenute = this.terminale.options.scrollback + RIGHE;
		let righe = 0;
		let lunghezza = 0;
		for (let i = pezzi.length - 1; i > 0; i--) {
			lunghezza += pezzi[i].length;
			if (lunghezza > MASSIMO)
				return pezzi.slice(i + 1);
			for (let j = pezzi[i].indexOf("\n"); j >= 0;
				j = pezzi[i].indexOf("\n", j + 1))
				righe++;
			if (righe >= tenute)
				return pezzi.slice(i);
		}
		return pezzi;
	}
}
