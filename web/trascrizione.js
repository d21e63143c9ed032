// What the student keeps: the dialogue as a terminal of unbounded width
// would hold it, kept from what goes to the screen, never read back from
// the screen's cells.  The screen wraps the dialogue at its width, which a
// phone turned or a window narrowed changes; a wide character that does
// not fit at a row's end leaves a blank cell there that no one typed.
// Here a line is a line, whatever the sizes that the screen went through.
//
// What goes to the screen is the program's output and the echo of the
// keys, as the line discipline makes it: printable text, CR LF, "\b" and
// " " to erase, a Tab, ^X for a control character.  Each is done here as a
// terminal does it, in cells: a character takes its width, "\b" steps back
// a cell, a Tab steps to the next multiple of 8 from the line's start, and
// a character written over half of a wide one blanks its other half.  An
// escape sequence, which the page never writes here, is skipped.
//
//   const t = new Trascrizione(tenute, celle)
//                      keeps the last tenute lines, and of a line no more
//                      than its last celle cells, as much as a terminal's
//                      history holds of it
//   t.scrivi(testo)    what went to the screen
//   t.riga()           the cursor's line as far as the cursor, as text
//   t.dialogo()        the lines, as a copy takes them: with no blanks at
//                      their end, each ended by a line feed, no empty
//                      lines after the last; and how many they are

// Cells that no character has been written to read as blanks, as the
// blanks that a Tab steps over do; the second cell of a wide character
// holds nothing.
const VUOTA = " ";
const SECONDA = "";

// A run of printable ASCII, the usual case, written a cell a character.
const ASCII = /[\x20-\x7e]+/y;
const SEQUENZA = /\x1b(\[[0-?]*[ -/]*[@-~]|.)?/y;

// The width of a character, as xterm.js counts it (Unicode 6's wcwidth):
// 0 for a combining mark, which joins the character before it, 2 for the
// wide characters of East Asian scripts, 1 for the rest.
const COMBINANTE = /^[\p{Mn}\p{Me}\u200b-\u200f]$/u;
function larghezza(c) {
	const p = c.codePointAt(0);
	if (p < 0x300)
		return 1;
	if (COMBINANTE.test(c))
		return 0;
	return p >= 0x1100 && (p <= 0x115f || p === 0x2329 || p === 0x232a ||
		(p >= 0x2e80 && p <= 0xa4cf && p !== 0x303f) ||
		(p >= 0xac00 && p <= 0xd7a3) || (p >= 0xf900 && p <= 0xfaff) ||
		(p >= 0xfe10 && p <= 0xfe19) || (p >= 0xfe30 && p <= 0xfe6f) ||
		(p >= 0xff00 && p <= 0xff60) || (p >= 0xffe0 && p <= 0xffe6) ||
		(p >= 0x20000 && p <= 0x2fffd) || (p >= 0x30000 && p <= 0x3fffd))
		? 2 : 1;
}

export class Trascrizione {
	constructor(tenute, celle) {
		this.tenute = tenute;
		this.celle = celle;
		// Each line's cells, as a string once the cursor has left it:
		// nothing that goes to the screen here moves the cursor up.
		this.righe = [[]];
		this.n = 0; // the cursor's line
		this.colonna = 0; // the cursor's cell in it
	}

	scrivi(testo) {
		let i = 0;
		while (i < testo.length) {
			ASCII.lastIndex = i;
			const corsa = ASCII.exec(testo);
			if (corsa) {
				for (const c of corsa[0])
					this.carattere(c, 1);
				i = ASCII.lastIndex;
				continue;
			}
			const c = String.fromCodePoint(testo.codePointAt(i));
			i += c.length;
			if (c === "\r") {
				this.colonna = 0;
			} else if (c === "\n") {
				this.prossima();
			} else if (c === "\b") {
				this.colonna = Math.max(0, this.colonna - 1);
			} else if (c === "\t") {
				this.colonna = (this.colonna | 7) + 1;
			} else if (c === "\x1b") {
				SEQUENZA.lastIndex = i - 1;
				SEQUENZA.exec(testo);
				i = SEQUENZA.lastIndex;
			} else if (c >= " " && c !== "\x7f") {
				this.carattere(c, larghezza(c));
			}
		}
	}

	// The cursor to the next line; the oldest lines go once there are
	// twice as many as are kept.
	prossima() {
		this.righe[this.n] = this.righe[this.n].join("");
		this.righe.push([]);
		this.n++;
		if (this.righe.length > 2 * this.tenute) {
			const via = this.righe.length - this.tenute;
			this.righe.splice(0, via);
			this.n -= via;
		}
	}

	carattere(c, w) {
		const celle = this.righe[this.n];
		let k = this.colonna;
		if (w === 0) {
			// On the character before the cursor, its first cell.
			if (k > 0 && k <= celle.length) {
				const prima = celle[k - 1] === SECONDA ? k - 2 : k - 1;
				if (prima >= 0) {
					celle[prima] += c;
					return;
				}
			}
			w = 1;
		}
		while (celle.length < k)
			celle.push(VUOTA);
		// A wide character cut by this one loses its other half.
		if (celle[k] === SECONDA)
			celle[k - 1] = VUOTA;
		if (celle[k + w] === SECONDA)
			celle[k + w] = VUOTA;
		celle[k++] = c;
		if (w === 2)
			celle[k++] = SECONDA;
		// A line's start goes once it is twice as long as is kept, as the
		// oldest lines go: a paste of a line of millions of characters,
		// echoed, is no line that a terminal holds whole.  Such a line only
		// grows at its end, where the cursor is.
		if (celle.length > 2 * this.celle && k === celle.length) {
			let via = celle.length - this.celle;
			if (celle[via] === SECONDA)
				via++;
			celle.splice(0, via);
			k -= via;
		}
		this.colonna = k;
	}

	riga() {
		const celle = this.righe[this.n];
		let testo = "";
		for (let k = 0; k < this.colonna; k++)
			testo += k < celle.length ? celle[k] : VUOTA;
		// The cursor on the second cell of a wide character: written whole,
		// the character leaves it a cell further on.
		return celle[this.colonna] === SECONDA ? `${testo}\b` : testo;
	}

	dialogo() {
		const linee = this.righe.slice(-this.tenute).map((celle) =>
			(typeof celle === "string" ? celle : celle.join(""))
				.replace(/ +$/, ""));
		while (linee.length > 0 && linee[linee.length - 1] === "")
			linee.pop();
		return { testo: linee.map((l) => l + "\n").join(""),
			quante: linee.length };
	}
}
