// The rules of the line being typed, as a Unix terminal in its ordinary,
// canonical mode has them, as Linux does: what each character that a
// person types does to the line.  The line discipline edits the line and
// echoes it by these rules, and the keys know from them what the
// terminal's field must hold, so that the two always agree.
//
// A character
//   - adds to the line (AGGIUNGE): printable ones, a Tab, and the control
//     characters that have no rule of their own;
//   - erases its last character (CANCELLA): Backspace, as DEL or as BS;
//   - erases it all (SVUOTA): Ctrl-U;
//   - ends it (FINISCE): a line end, CR or LF, which it keeps as LF;
//   - ends the input (CHIUDE): Ctrl-D, which hands over what the line
//     holds without a line end, and on an empty line is the end of the
//     input;
//   - interrupts (INTERROMPE): Ctrl-C, which throws the line away;
//   - or is part of an escape sequence (SEQUENZA), which changes nothing:
//     the keys that a program reading lines is not handed (arrows,
//     function keys, Escape itself) send them.  A sequence is ESC, then
//     "[" or "O", parameters and a final byte, or ESC and one character
//     more; it ends at the latest with the piece of text that a key or a
//     paste sent, so that Escape does not take the next key with it.
//
// The line holds CAPIENZA bytes of UTF-8: once it holds them all, each
// further character that adds takes the place of its last one, so that
// a line end still ends it.
//
//   const l = new Linea()
//   l.testo            the line
//   l.prendi(t, da, fino)  takes one step of the piece of text t from da,
//                      and returns where it ended: a run of printable ASCII,
//                      which adds, at once, no further than fino; else one
//                      character, or inside an escape sequence one UTF-16
//                      unit.  What it did is in l.fatto; after FINISCE and
//                      CHIUDE the line handed over is in l.finita, and the
//                      line is empty
//   l.fineTesto()      the piece of text has ended, and with it a sequence
//   l.digita(t)        all of the piece t, as the rules take it

export const CAPIENZA = 4096;

export const AGGIUNGE = 0;
export const CANCELLA = 1;
export const SVUOTA = 2;
export const FINISCE = 3;
export const CHIUDE = 4;
export const INTERROMPE = 5;
export const SEQUENZA = 6;

// The length in UTF-8 of one character, as TextEncoder writes it: a lone
// surrogate becomes U+FFFD, three bytes.
const byte = (c) => {
	const p = c.codePointAt(0);
	return p < 0x80 ? 1 : p < 0x800 ? 2 : p < 0x10000 ? 3 : 4;
};
// Printable ASCII, a byte and a column each: most of what is typed or
// pasted, taken a run at a time.
const stampabile = (k) => k >= 0x20 && k < 0x7f;

// The last character of s, a surrogate pair being one.
export function ultimo(s) {
	const fine = s.length - 1;
	const basso = s.charCodeAt(fine);
	const alto = s.charCodeAt(fine - 1);
	return basso >= 0xdc00 && basso < 0xe000 && alto >= 0xd800 && alto < 0xdc00
		? s.slice(fine - 1)
		: s.slice(fine);
}

export class Linea {
	constructor(testo = "") {
		this.testo = testo;
		this.byte = 0;
		for (const c of testo)
			this.byte += byte(c);
		this.fuga = ""; // the escape sequence under way
		this.fatto = AGGIUNGE;
		this.finita = "";
	}

	prendi(testo, da, fino) {
		if (!this.fuga && stampabile(testo.charCodeAt(da))) {
			let fine = da + 1;
			while (fine < fino && stampabile(testo.charCodeAt(fine)))
				fine++;
			this.stampabili(testo, da, fine);
			this.fatto = AGGIUNGE;
			return fine;
		}
		const c = this.fuga ? testo[da]
			: String.fromCodePoint(testo.codePointAt(da));
		this.fatto = this.batti(c);
		return da + c.length;
	}

	// What c, one character, does, done to the line.
	batti(c) {
		if (this.fuga) {
			this.fuga += c;
			const chiusa = this.fuga.length === 2
				? c !== "[" && c !== "O"
				: c >= "@" && c <= "~";
			if (chiusa)
				this.fuga = "";
			return SEQUENZA;
		}
		switch (c) {
		case "\x1b":
			this.fuga = c;
			return SEQUENZA;
		case "\r":
		case "\n":
			this.aggiungi("\n");
			this.consegna();
			return FINISCE;
		case "\x7f":
		case "\b":
			if (this.testo)
				this.togli();
			return CANCELLA;
		case "\x15":
			this.svuota();
			return SVUOTA;
		case "\x04":
			this.consegna();
			return CHIUDE;
		case "\x03":
			this.svuota();
			return INTERROMPE;
		}
		this.aggiungi(c);
		return AGGIUNGE;
	}

	stampabili(testo, da, a) {
		const n = a - da;
		const posto = Math.max(0, Math.min(n, CAPIENZA - this.byte));
		this.testo += testo.slice(da, da + posto);
		this.byte += posto;
		if (posto < n)
			this.aggiungi(testo[a - 1]);
	}

	fineTesto() {
		this.fuga = "";
	}

	digita(testo) {
		for (let i = 0; i < testo.length;)
			i = this.prendi(testo, i, testo.length);
		this.fineTesto();
	}

	aggiungi(c) {
		if (this.byte >= CAPIENZA && this.testo)
			this.togli();
		this.testo += c;
		this.byte += byte(c);
	}

	// Takes the line's last character off it, and returns it.
	togli() {
		const c = ultimo(this.testo);
		this.testo = this.testo.slice(0, -c.length);
		this.byte -= byte(c);
		return c;
	}

	svuota() {
		this.testo = "";
		this.byte = 0;
	}

	consegna() {
		this.finita = this.testo;
		this.svuota();
	}
}
