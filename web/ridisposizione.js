// The screen laid out again at another size, as a terminal that reflows
// its lines lays it out (tmux, GNOME Terminal, Windows Terminal).
//
// At another size, xterm.js lays out again every line but the one that
// holds the cursor: that one it leaves to the program, as a shell draws
// its line again when its window changes size, and it cuts it where the
// rows get narrower, and takes a full row's pending wrap away.  Here the
// page stands for the shell: the cursor's line, as it was, is written again
// from where it begins, so that it wraps at the new width as a terminal
// that reflows would wrap it, with the cursor where it was in it; where it
// begins above the screen, the whole screen is, as a reload writes it, and
// so it is where the line, now on fewer rows, leaves blank rows under the
// cursor with the history above them, which a terminal brings back.
// What either writes comes from the dialogue as it was written
// (trascrizione.js), never from the screen's cells.  Neither is said to a
// screen reader: what goes to the screen otherwise is said as it goes
// (voce.js), and this does not.
//
// The rows that the student scrolled back to stay in sight, and what was
// selected stays selected: the same text, held as the line that each end
// stands on and the cell in that line, which a change of width does not
// move, where the rows that a line wraps onto do move.
//
//   const r = new Ridisposizione(terminale, { riga, tutto, subito })
//       riga() gives the cursor's line as far as the cursor, tutto() all
//       that the terminal's lines hold, as written, and subito() has
//       xterm.js parse the next write at once
//   r.applica(colonne, righe)
//       the terminal at that size, laid out again; the rows that it had,
//       or null where it had that size already

// The row that a mark stands on, or null for none.
const dove = (m) => m && !m.isDisposed ? m.line : null;

export class Ridisposizione {
	constructor(terminale, { riga, tutto, subito }) {
		this.terminale = terminale;
		this.riga = riga; // the cursor's line, from the dialogue
		this.tutto = tutto; // the terminal's lines, as written
		this.subito = subito; // the next write is parsed at once
	}

	applica(colonne, righe) {
		const t = this.terminale;
		const prima = t.rows;
		if (colonne === t.cols && righe === prima)
			return null;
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
		return prima;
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
			t.write(`\x1b[${riga + 1};1H\x1b[J${this.riga()}`);
		}
		if ((!daRifare || riga >= 0) &&
			(b.baseY === 0 || b.cursorY === t.rows - 1))
			return dove(vista);
		const prima = segno.isDisposed ? null : segno.line;
		const y = dove(vista);
		this.subito();
		t.write("\x1bc\x1b[?45h" + this.tutto());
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
}
