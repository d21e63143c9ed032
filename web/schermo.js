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
// At another size, xterm.js lays out again every line but the one that
// holds the cursor: that one it leaves to the program, as a shell draws
// its line again when its window changes size, and it cuts it where the
// rows get narrower, and takes a full row's pending wrap away.  Here the
// page stands for the shell: the cursor's line, as it was, is written again
// from where it begins, so that it wraps at the new width as a terminal
// that reflows would wrap it, with the cursor where it was in it; where it
// begins above the screen, the whole screen is.  Neither is said again to
// a screen reader: what goes to the screen otherwise is said as it goes
// (voce.js), and this does not.  The rows that the student scrolled back
// to stay so, and what was selected stays selected.  That goes in order
// with the rest: while a write is still to be drawn, the size waits for it.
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
import { Trascrizione } from "./trascrizione.js";

// Characters written to the screen and not yet drawn, beyond which keys
// wait.
const SOGLIA = 1 << 17;

const codifica = new TextEncoder();
const testuale = new TextDecoder();
// A copy of the text, as UTF-8 has it, in a string of its own: a part of a
// long paste would hold all of it.
const propria = (testo) => testuale.decode(codifica.encode(testo));
// The row that a mark stands on, or null for none.
const dove = (m) => m && !m.isDisposed ? m.line : null;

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
		const t = this.terminale;
		const prima = t.rows;
		if (colonne === t.cols && righe === prima)
			return;
		const { inizio, daRifare } = this.rigaDelCursore(colonne);
		const vista = this.vista();
		const scelta = this.scelta();
		// Where the line begins, wherever the rows above it go.
		const segno = t.registerMarker(inizio);
		t.resize(colonne, righe);
		const primaVista = this.riscrivi(segno, vista, daRifare);
		segno.dispose();
		vista?.dispose();
		if (primaVista !== null)
			t.scrollToLine(Math.max(0, primaVista));
		if (scelta)
			this.scegli(scelta);
		poi(prima);
	}

	// The first of the rows that the student scrolled back to, marked, or
	// null where the history is at its end: a mark stays on its row
	// whatever is written below it, and whatever a full history lets go
	// above it.  At another size those rows are to stay in sight: xterm.js
	// moves a history scrolled back as the rows get fewer.
	vista() {
		const t = this.terminale;
		const b = t.buffer.active;
		return b.viewportY < b.baseY ? t.registerMarker(b.viewportY - b.baseY -
			b.cursorY) : null;
	}

	// The selection, held as the dialogue holds it, whatever the width: each
	// end as the line that it stands on, counted back from the cursor's, and
	// its cell in that line.  The rows that a line wraps onto change with
	// the width, and the line written again at the new size clears the
	// selection and erases the marks below its first row; the line and the
	// cell stay.  Null where nothing is selected.  scegli() selects it
	// again from there.
	scelta() {
		const t = this.terminale;
		const b = t.buffer.active;
		const scelta = t.getSelectionPosition();
		if (!scelta)
			return null;
		const cursore = this.inizioRiga();
		return [scelta.start, scelta.end].map(({ x, y }) => {
			let inizio = y;
			while (inizio > 0 && b.getLine(inizio)?.isWrapped)
				inizio--;
			let indietro = 0;
			for (let r = cursore; r > inizio; indietro++)
				r = this.rigaPrima(r);
			let cella = Math.min(x, this.celle(y));
			for (let r = inizio; r < y; r++)
				cella += this.celle(r);
			return { indietro, cella };
		});
	}

	scegli(scelta) {
		const t = this.terminale;
		const b = t.buffer.active;
		// An end at a row's last cell ends that row; a start there begins
		// the next.
		const [da, a] = scelta.map(({ indietro, cella }, fine) => {
			let y = this.inizioRiga();
			for (let i = 0; i < indietro && y > 0; i++)
				y = this.rigaPrima(y);
			while (cella + 1 - fine > this.celle(y) &&
				b.getLine(y + 1)?.isWrapped)
				cella -= this.celle(y++);
			return { x: cella, y };
		});
		t.select(da.x, da.y, (a.y - da.y) * t.cols + a.x - da.x);
	}

	// The cells of a row that are its line's: all of them, but for the
	// empty ones at its end, which nothing was written to.  Where the line
	// goes on from the row, a wide character did not fit there, or a Tab
	// stepped over them; where the line ends in it, they are past its end.
	// Those are no part of the line: at another width they are elsewhere,
	// or gone, and a selection that ends on them, as a triple click's or a
	// drag past the end does, stays at the line's end, as tmux keeps it.
	celle(riga) {
		const t = this.terminale;
		let n = t.cols;
		const linea = t.buffer.active.getLine(riga);
		if (linea)
			while (n > 0 && linea.getCell(n - 1)?.getChars() === "" &&
				linea.getCell(n - 1).getWidth() === 1)
				n--;
		return n;
	}

	// The first row of the line before the one that begins at riga.
	rigaPrima(riga) {
		const b = this.terminale.buffer.active;
		riga--;
		while (riga > 0 && b.getLine(riga)?.isWrapped)
			riga--;
		return riga;
	}

	// With daRifare, the cursor's line written again at the new size, from
	// segno, the row where it begins; a line that begins above the screen
	// cannot be reached there, and the whole screen is written again, as a
	// reload writes it.  So it is too where the screen is left with blank
	// rows under the cursor and the history above it, as a line that now
	// takes fewer rows leaves it: a terminal brings those rows back from
	// its history, as tmux does, and xterm.js does only for the lines that
	// it lays out itself.  Gives the row where vista, a mark or null,
	// stands after it, or null: then the rows above the line are the same
	// lines wrapped at the same width, counted from where it begins.  Each
	// is drawn with the new size at once, as xterm.js parses a write that
	// follows a key at once, so that no frame shows the line cut; it takes
	// the write for the answer to a key, which clears the selection and
	// scrolls the history to its end: the caller puts both back.  It is
	// not said to a screen reader.
	riscrivi(segno, vista, daRifare) {
		const t = this.terminale;
		const b = t.buffer.active;
		const riga = segno.line - b.baseY;
		if (daRifare && riga >= 0) {
			this.subito();
			t.write(`\x1b[${riga + 1};1H\x1b[J${this.trascrizione.riga()}`);
		}
		if ((!daRifare || riga >= 0) &&
			(b.baseY === 0 || b.cursorY === t.rows - 1))
			return dove(vista);
		const prima = segno.isDisposed ? null : segno.line;
		const y = dove(vista);
		this.subito();
		t.write("\x1bc\x1b[?45h" + this.ultimeRighe().join(""));
		return y === null || prima === null ? y : y - prima + this.inizioRiga();
	}

	// The line that holds the cursor: inizio, its first row, counted from
	// the cursor's; and whether the terminal would leave it otherwise than
	// as it should be at colonne columns: wrapped, or as long as a row, at
	// another width; at any size, with the cursor past the last column,
	// where a full row leaves it.  What it holds is written again from the
	// dialogue (trascrizione.js), never from its cells: a wide character
	// that did not fit at a row's end left a blank cell that no one typed.
	rigaDelCursore(colonne) {
		const b = this.terminale.buffer.active;
		const cursore = b.baseY + b.cursorY;
		const riga = this.inizioRiga();
		const prima = this.terminale.cols;
		return { inizio: riga - cursore, daRifare: colonne === prima
			? b.cursorX >= prima
			: riga < cursore || b.cursorX >= Math.min(colonne, prima) };
	}

	// The row where the cursor's line begins: the first row of the history
	// where the line began before it.
	inizioRiga() {
		const b = this.terminale.buffer.active;
		let riga = b.baseY + b.cursorY;
		while (riga > 0 && b.getLine(riga).isWrapped)
			riga--;
		return riga;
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
