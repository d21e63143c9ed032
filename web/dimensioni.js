// The terminal's size, and the row where the program waits kept in sight.
//
// Columns: as many as the terminal's box holds, within COLONNE and
// MINIME, as a phone's terminal has; they fit again when the box changes
// width, as when the window does or the phone turns.
//
// Rows: RIGHE, but on a touch screen where what can be seen cannot hold
// them, as many as fit there, as Termux has them: above a phone's
// keyboard, on a phone held sideways, a small phone, or at a large text
// size.  They are RIGHE again where those fit, as when the keyboard closes
// or the phone is turned upright.  In a frame, as a school's site embeds
// the page, on any screen the rows follow the frame's height alike, so
// that the whole terminal fits in it.  xterm.js puts the rows that leave the
// top of the screen in its history, and takes them back as the screen
// grows, so that nothing is lost and nothing is written twice.  When a
// keyboard takes rows away, the box is brought to the top of what can be
// seen, the heading and the instructions scrolled away, and the row being
// typed is always in sight.
//
// What can be seen is the visual viewport, but no more than the page's
// own viewport: the browser's bars that go as the page scrolls make the
// first taller and leave the second as it was, so that the rows stay.
// Safari on the iPhone, and by default Chrome and Firefox on Android, lay
// their keyboard over the page and shrink only the first; with
// interactive-widget=resizes-content in the page's viewport, Chrome and
// Firefox on Android shrink the page itself, and so both.  No browser says
// that its keyboard is open: it is taken to be, on a touch screen, while
// what can be seen is much shorter than the massima it has been at the
// window's width, which a turn of the phone changes.
//
// Whenever what can be seen cannot hold the terminal (a phone's keyboard,
// a phone held sideways, a small phone, a short window, a page zoomed in),
// each output and each key typed bring the cell where the cursor is into
// sight, up and down and sideways, and with it the result when it comes:
// the student may scroll or pan the page, or scroll the terminal's history,
// by hand until then, and copy from them.
//
// A frame cannot see what the lesson around it hides: its visual viewport
// is its own box, whole, however the lesson is scrolled, zoomed or pinched,
// or covered by a phone's keyboard.  So in a frame, while the terminal has
// the keys, each output and each key typed, the focus coming to it and a
// change of the frame's size by the lesson ask the browser to bring the
// cursor's cell into sight, as it does a text field's caret: through the
// lesson too, across sites, and moving nothing where the cell is in sight
// already.  The student's own scrolling of the lesson stays until then,
// and so does a history that the student scrolled back: the focus and a
// change of size leave it where it is, and only a key or an output takes
// it to its end.
//
// A frame that is not shown (a lesson's tab, a <details> still closed) has
// no room and no text size to be read: the terminal is then laid out at its
// least, nothing is brought into sight, and once shown the text size is
// read and the page stands at its top, as it does when it loads.
//
// Text: the terminal's is 15 px at the browser's default text size of
// 16 px, and as much larger as the student's browser or system makes it,
// as the rest of the page's is; the columns and rows follow from it.
//
//   corpo()        the terminal's font size, read as the page opens, or
//                  null where it cannot be read yet, in a frame not shown
//   adatte(scatola, area, larga, alta)
//                  the [columns, rows] that the box scatola holds, its
//                  screen's box being area, with cells larga by alta px
//   const d = misura(terminale, scatola, ridimensiona)
//                  terminale is open in scatola, its box; ridimensiona
//                  (colonne, righe, poi) gives it its size (schermo.js)
//   d.inVista()    brings the cursor's cell into sight, as a key typed does

import { inCornice } from "./luogo.js";

export const COLONNE = 80;
const MINIME = 20;
export const RIGHE = 24;
// Fewer rows than these would hardly show a dialogue: what is smaller
// scrolls, as a short window does.
const RIGHE_MINIME = 4;
// What can be seen, as a share of the tallest it has been at the window's
// width, below which a keyboard is open: a phone's takes some 40% of its
// screen, and its browser's bars that come and go some 10%.  Both are
// measured as if the page were not zoomed in, so that a pinch changes
// neither.
const CON_TASTIERA = 0.8;

const tattile = matchMedia("(pointer: coarse)");
// Whether what can be seen bounds the rows.
const limitate = () => tattile.matches || inCornice;

// The root's font size is the text size that the browser, or the system,
// gives the page: 16 px unless the student changed it.
export function corpo() {
	const px = parseFloat(getComputedStyle(document.documentElement).fontSize);
	return px > 0 ? 15 / 16 * px : null;
}

// The columns and rows that the box holds, with its screen, area, at
// cells of larga by alta px: the first screen (primo.js) is fitted to it
// by the same rule as the terminal.
export function adatte(scatola, area, larga, alta) {
	const stile = getComputedStyle(scatola);
	const spazio = scatola.clientWidth - parseFloat(stile.paddingLeft) -
		parseFloat(stile.paddingRight);
	const colonne = Math.max(MINIME,
		Math.min(COLONNE, Math.floor(spazio / larga)));
	// The box less its screen: its border and padding.
	const cornice = scatola.getBoundingClientRect().height - area.height;
	const alto = Math.min(visualViewport.height * visualViewport.scale,
		document.documentElement.clientHeight);
	const righe = limitate() ? Math.max(RIGHE_MINIME, Math.min(RIGHE,
		Math.floor((alto - cornice) / alta))) : RIGHE;
	return [colonne, righe];
}

export function misura(terminale, scatola, ridimensiona) {
	const vista = visualViewport;
	const schermo = terminale.element.querySelector(".xterm-screen");
	const campo = terminale.textarea;
	// Laid over the cursor's cell, for the browser to bring into sight,
	// as it knows best how to on every kind of screen, zoomed in or not.
	const segno = document.createElement("div");
	segno.className = "cursore-in-vista";
	segno.setAttribute("aria-hidden", "true");
	scatola.append(segno);

	// The cursor's cell, column and row: past the last column, where a
	// full row leaves it, the cursor is shown on the last cell.
	const cursore = () => {
		const { cursorX, cursorY } = terminale.buffer.active;
		return [Math.min(cursorX, terminale.cols - 1), cursorY];
	};

	const visibile = () => vista.height * vista.scale;
	const conTasti = () => document.activeElement === campo &&
		document.hasFocus();
	let larghezza = 0;
	let massima = 0;
	let aperta = false; // the keyboard, at the last look
	const tastieraAperta = () => {
		if (innerWidth !== larghezza) {
			larghezza = innerWidth;
			massima = 0;
		}
		massima = Math.max(massima, visibile());
		return tattile.matches && visibile() < massima * CON_TASTIERA;
	};

	// A cell is as large as xterm.js made it: its screen is cols cells wide
	// and rows cells high.  The box says how many columns and rows it has,
	// for whoever looks at the page.
	//
	// Only the keyboard brings the cursor's cell into sight here: one that
	// opens, and one that gives the terminal other rows, as when the phone
	// is turned with its keyboard open.  The browser's bars that come and
	// go, a pinch, a window made taller or shorter or narrower, a phone
	// turned with its keyboard closed leave the history and the page where
	// the student put them, as a terminal scrolled back stays when its
	// window changes size.
	//
	// The size asked for last is the one that counts: the screen may hold
	// one back until it has drawn a long paste, and a window that goes back
	// to the terminal's own size meanwhile asks for that one again.
	let chiesta = [terminale.cols, terminale.rows];
	let daSolo = false;
	let letto = corpo() !== null; // the text size
	let nascosta = !innerWidth || !innerHeight; // a frame not shown
	const adatta = () => {
		const primaNascosta = nascosta;
		nascosta = !innerWidth || !innerHeight;
		const testo = letto ? null : corpo();
		if (testo !== null) {
			letto = true;
			terminale.options.fontSize = testo;
		}
		if (primaNascosta && !nascosta && !conTasti())
			scrollTo(0, 0);
		const area = schermo.getBoundingClientRect();
		const larga = area.width / terminale.cols;
		const alta = area.height / terminale.rows;
		const primaAperta = aperta;
		aperta = tastieraAperta();
		if (larga > 0) {
			const [colonne, righe] = adatte(scatola, area, larga, alta);
			if (colonne !== chiesta[0] || righe !== chiesta[1]) {
				chiesta = [colonne, righe];
				// The line that the new size has written again is no output:
				// it leaves a history scrolled back where it is.
				daSolo = true;
				try {
					ridimensiona(colonne, righe, (prima) => ridimensionato(prima,
						larga, alta));
				} finally {
					daSolo = false;
				}
			}
		}
		if (aperta && !primaAperta)
			inVista();
		else if (inCornice && conTasti())
			inVista(false);
	};

	// Once the terminal has its new size, from prima rows.
	const ridimensionato = (prima, larga, alta) => {
		// xterm.js puts its field at the cursor only as the cursor moves:
		// where the cursor stood on the wider rows, it could be past the
		// box's edge, and let the box scroll sideways.
		const [colonna, riga] = cursore();
		campo.style.left = `${colonna * larga}px`;
		campo.style.top = `${riga * alta}px`;
		scatola.dataset.colonne = terminale.cols;
		scatola.dataset.righe = terminale.rows;
		const perTastiera = aperta && terminale.rows !== prima;
		// A keyboard that takes rows, or gives other room, brings the box
		// to the top of what can be seen.
		if (perTastiera)
			scatola.scrollIntoView({ block: "start", inline: "nearest" });
		if (perTastiera)
			inVista();
	};

	// Once a frame at most, however many writes a paste makes.  Where the
	// cell is in sight already, as it is on a screen that holds the
	// terminal, nothing is moved, and the page is not laid out again.
	// A key or an output brings the terminal's history to its end, as
	// xterm.js does for a key; anything else (the focus coming to a frame,
	// the lesson changing its size) leaves a history scrolled back where
	// the student put it, and moves nothing: the rows in sight are the
	// student's, and a click or a drag on them stays on them.
	let chiesto = null; // whether the history goes to its end, once asked
	const inVista = (finoInFondo = true) => {
		if (nascosta)
			return;
		if (chiesto !== null) {
			chiesto ||= finoInFondo;
			return;
		}
		chiesto = finoInFondo;
		requestAnimationFrame(() => {
			const b = terminale.buffer.active;
			if (chiesto)
				terminale.scrollToBottom();
			chiesto = null;
			if (b.viewportY < b.baseY)
				return;
			const area = schermo.getBoundingClientRect();
			const fuori = scatola.getBoundingClientRect();
			const larga = area.width / terminale.cols;
			const alta = area.height / terminale.rows;
			const [colonna, riga] = cursore();
			const x = area.left + colonna * larga;
			const y = area.top + riga * alta;
			const dentro = fuori.left + scatola.clientLeft;
			if (!(inCornice && conTasti()) &&
				x >= Math.max(vista.offsetLeft, dentro) &&
				x + larga <= Math.min(vista.offsetLeft + vista.width,
					dentro + scatola.clientWidth) &&
				y >= vista.offsetTop && y + alta <= vista.offsetTop + vista.height)
				return;
			segno.style.left = `${x - dentro + scatola.scrollLeft}px`;
			segno.style.top = `${y - fuori.top - scatola.clientTop}px`;
			segno.style.width = `${larga}px`;
			segno.style.height = `${alta}px`;
			segno.scrollIntoView({ block: "nearest", inline: "nearest" });
			// Out of the way once the cell is in sight: left where it was,
			// it would let the box scroll sideways once its rows are fewer
			// columns wide.
			segno.style.left = segno.style.top = "0";
			segno.style.width = segno.style.height = "0";
		});
	};

	scatola.dataset.colonne = terminale.cols;
	scatola.dataset.righe = terminale.rows;
	adatta();
	new ResizeObserver(adatta).observe(scatola);
	vista.addEventListener("resize", adatta);
	tattile.addEventListener("change", adatta);
	if (inCornice)
		campo.addEventListener("focus", () => inVista(false));
	terminale.onWriteParsed(() => {
		if (!daSolo)
			inVista();
	});
	return { inVista };
}
