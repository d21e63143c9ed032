// The terminal's history under a finger, as a phone's own lists have it:
// a drag moves the history with the finger, wherever on the terminal it
// starts, as far as the history goes, and from either end of it the page,
// which goes on with the finger to the end of the drag, as a list hands
// the rest of a drag to the page that holds it; a flick glides on once the
// finger leaves, slowing down, until it stops by itself, or the history
// ends, or a touch stops it, or something else scrolls the terminal, as
// the next output or key does when it brings the prompt back.  The page
// goes no further than its own ends: a drag does not reload it.
//
// xterm.js scrolls by touch itself, but hears a touch only while the
// element it began on is in the page.  It draws the text of its rows in
// elements that it makes anew whenever the rows are drawn again, as they
// are once the history moves; and a touch's later events go to the
// element where it began, even once that has left the page, where they no
// longer reach the terminal.  So the finger is followed here, on the
// terminal and on that element alike, and xterm.js's own following is
// left out.
//
// The browser's own gestures on the terminal are a pinch, which zooms the
// page, and a drag sideways, which pans a page zoomed in (touch-action in
// pagina.css); a drag is the history's when it starts mostly up or down.
// A drag is no tap, and does not give the terminal the focus.
//
//   seguiDito(terminale)   terminale is open

// How far a finger goes before its way is known, in pixels.
const SOGLIA = 8;
// The finger's speed as it leaves is that of its last moves, these many
// milliseconds of them; a finger that rested as long before it left does
// not flick.
const ULTIMI = 100;
// A glide slows down as a phone's lists do: its speed falls by e in this
// many milliseconds, so that it goes this many times its first speed.
const FRENO = 325;
// Speeds in pixels a millisecond: below the first a finger does not flick
// and a glide has stopped; the second is the fastest a flick goes.
const LENTA = 0.05;
const VELOCE = 8;

export function seguiDito(terminale) {
	const elemento = terminale.element;
	const schermo = elemento.querySelector(".xterm-screen");
	let dito = null; // the finger followed, while it is down
	let scivola = 0; // the glide's frame, while it goes on
	let resto = 0; // pixels moved and not yet a row
	let fermo = 0; // the row where this left the history
	let visto = null; // the event last taken, which may come twice

	const alta = () => schermo.getBoundingClientRect().height / terminale.rows;
	const riga = () => terminale.buffer.active.viewportY;

	// Moves the history by px, down when positive, as the text under the
	// finger moves: a row at a time, once px adds up to half of one.
	// Returns how much of px is left past either end, 0 where it moved as
	// far as asked.
	const muovi = (px) => {
		const h = alta();
		resto += px;
		const righe = Math.round(resto / h);
		if (righe === 0)
			return 0;
		const prima = riga();
		terminale.scrollLines(-righe);
		fermo = riga();
		const mosse = prima - fermo;
		if (mosse !== righe) {
			const oltre = resto - mosse * h;
			resto = 0;
			return oltre;
		}
		resto -= righe * h;
		return 0;
	};

	const smetti = () => {
		cancelAnimationFrame(scivola);
		scivola = 0;
	};
	// From the speed v, in pixels a millisecond; each frame goes as far as
	// the glide has gone since the last.
	const plana = (v) => {
		const inizio = performance.now();
		let fatta = 0;
		const passo = (ora) => {
			const t = Math.max(0, ora - inizio);
			const via = v * FRENO * (1 - Math.exp(-t / FRENO));
			if (riga() !== fermo || muovi(via - fatta) !== 0 ||
				Math.abs(v) * Math.exp(-t / FRENO) < LENTA) {
				scivola = 0;
				return;
			}
			fatta = via;
			scivola = requestAnimationFrame(passo);
		};
		scivola = requestAnimationFrame(passo);
	};

	// The finger followed, among those that the event tells of.
	const tocco = (e) => {
		for (let i = 0; i < e.changedTouches.length; i++) {
			if (e.changedTouches[i].identifier === dito?.id)
				return e.changedTouches[i];
		}
		return null;
	};
	const segui = (e) => {
		const t = tocco(e);
		if (!t || e === visto)
			return;
		visto = e;
		if (dito.suGiu === undefined) {
			const dx = t.clientX - dito.x, dy = t.clientY - dito.y;
			if (Math.hypot(dx, dy) < SOGLIA)
				return;
			dito.suGiu = Math.abs(dy) >= Math.abs(dx);
			// The history starts from where it is now, as output may
			// have moved it since the touch.
			fermo = riga();
			resto = 0;
		}
		if (!dito.suGiu)
			return;
		const tratto = t.clientY - dito.y;
		dito.y = t.clientY;
		if (dito.pagina) {
			scrollBy(0, -tratto);
			return;
		}
		const oltre = muovi(tratto);
		if (oltre !== 0) {
			dito.pagina = true;
			scrollBy(0, -oltre);
		}
		dito.campioni.push([e.timeStamp, t.clientY]);
		while (e.timeStamp - dito.campioni[0][0] > ULTIMI)
			dito.campioni.shift();
	};
	const finisci = (e) => {
		if (!tocco(e) || e === visto)
			return;
		visto = e;
		const { campioni, suGiu, pagina } = dito;
		lascia();
		// A drag that the page took over ends with the finger.
		if (!suGiu || pagina || e.type === "touchcancel")
			return;
		const [t0, y0] = campioni[0];
		const [t1, y1] = campioni[campioni.length - 1];
		if (t1 <= t0 || e.timeStamp - t1 > ULTIMI)
			return;
		const v = Math.max(-VELOCE, Math.min(VELOCE, (y1 - y0) / (t1 - t0)));
		if (Math.abs(v) >= LENTA)
			plana(v);
	};

	const eventi = { touchmove: segui, touchend: finisci,
		touchcancel: finisci };
	// The finger is this module's alone: xterm.js's own listeners would
	// scroll the history too, and cancel a pinch or a pan sideways.
	const sulTerminale = (e) => {
		e.stopPropagation();
		if (dito)
			eventi[e.type](e);
	};
	for (const tipo in eventi)
		elemento.addEventListener(tipo, sulTerminale, { capture: true });
	const lascia = () => {
		for (const tipo in eventi)
			dito.bersaglio.removeEventListener(tipo, eventi[tipo]);
		dito = null;
	};

	elemento.addEventListener("touchstart", (e) => {
		smetti();
		if (dito)
			lascia();
		// A second finger makes a pinch, the browser's, and neither is
		// followed until both have left.
		if (e.touches.length !== 1)
			return;
		const t = e.changedTouches[0];
		dito = { id: t.identifier, x: t.clientX, y: t.clientY,
			campioni: [[e.timeStamp, t.clientY]], bersaglio: e.target };
		for (const tipo in eventi)
			dito.bersaglio.addEventListener(tipo, eventi[tipo]);
	}, { capture: true, passive: true });
}
