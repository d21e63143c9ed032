// The record of the dialogue, kept in the tab's session storage, so that
// nothing is lost when the browser loads the page again.
//
// A phone frees the memory of a tab left in the background and loads it
// again when it is shown; a reload, a pull past the top of the page and a
// swipe back and forth do the same anywhere.  The browser keeps a tab's
// session storage across all of these, and forgets it when the tab is
// closed: a shared PC keeps nothing of one student's for the next, and a
// tab opened anew starts empty.  The record holds what the terminal
// shows, what the run under way has read and the line being typed; the
// program is deterministic, so that running it again on what it had read
// brings it back to where it was.  It is written a little after each line
// that the program reads, and at once when the page is hidden, which is
// when a phone may free it.
//
// A record that cannot be read, or that another version of the page left
// (a course's site updated while the tab was open), is dropped: the
// program never runs on input that the student did not type to it.  So
// is one whose screen holds what neither the program nor the echo ever
// writes, which only another hand could have put there: an escape
// sequence, a C1 control, a control character other than those that
// the echo uses (Backspace, Tab, CR and LF).  The terminal would carry
// it out, with colours, links or a screen that the page never drew.
//
// Frames of one site in one tab share one session storage: each exercise
// has a record of its own, by what tells it apart (cornice.js), and the
// record holds how far the tab's history had gone when it was written,
// so that only a reload of the same lesson brings it back, never another
// lesson that the student goes on to in the tab.
// Storage that is refused or full never stops the page: the last record
// that fitted stays, and a record longer than MASSIMO characters, which
// could not be written in good time, is not tried.
//
//   const r = ricordo(versione, portato, { esercizio, tappa })
//                  in a frame, what tells its exercise apart, and tappa()
//                  how far the tab's history has gone (cornice.js); "" and
//                  a tappa() of null alone in a tab
//   valido(r, versione)   whether r is a record that this version of the
//                  page could have written
//   r.letto        the record found as the page opened, or null; where
//                  portato, a record brought from elsewhere, is valid, it
//                  is that one, in place of what storage holds
//   r.conserva     whether a record can be written here at all: not where
//                  storage is refused, as in a sandboxed frame, or full
//   r.tieni(stato) from then on, the record is written from stato(), which
//                  gives what it is to hold, or null while there is
//                  nothing new to write
//   r.segna()      the dialogue has changed: it is written soon
//   r.adesso()     the record as it would be written now, or null
//   r.scorda()     the record goes, and none is written or given by
//                  r.adesso() until the next r.segna()
//
// A record holds, besides the page's version:
//   tappa            in a frame, how far the tab's history had gone when
//                    it was written
//   schermo          all that went to the terminal, as it was written
//   colonnaCursore   the column where that left the cursor, where the
//                    next run begins below it
//   corsa            the run under way, or null if the last one had ended:
//     consegnate     the lines it was handed
//     riga           the line being typed
//     inizioRiga     the column where that line began
//     inArrivo       the keys that wait to be taken
// stato() gives the same, corsa as an object with those properties.

// The key of the record, and the start of a frame's.
const PRIMA = "ricerca.dialogo";
// Written a while after a change, so that a paste of many lines writes it
// a few times, not once a line.
const INDUGIO = 250;
// Characters beyond which a record is not written: session storage holds
// a few million, and writing as many would cost frames.
export const MASSIMO = 1 << 20;

function componi(versione, tappa, { schermo, colonnaCursore, corsa }) {
	return { versione, tappa: tappa(), schermo, colonnaCursore,
		corsa: corsa && {
			consegnate: corsa.consegnate,
			riga: corsa.riga,
			inizioRiga: corsa.inizioRiga,
			inArrivo: corsa.inArrivo,
		} };
}

// What the page never writes to the terminal.
const ESTRANEO = /[\x00-\x07\x0b\x0c\x0e-\x1f\x7f-\x9f]/;

export function valido(r, versione) {
	const testo = (x) => typeof x === "string";
	const corsa = r?.corsa;
	return r?.versione === versione && testo(r.schermo) &&
		!ESTRANEO.test(r.schermo) && Number.isInteger(r.colonnaCursore) &&
		r.colonnaCursore >= 0 && (corsa === null ||
		(Array.isArray(corsa?.consegnate) && corsa.consegnate.every(testo) &&
			testo(corsa.riga) && Number.isInteger(corsa.inizioRiga) &&
			testo(corsa.inArrivo)));
}

export function ricordo(versione, portato = null,
	{ esercizio = "", tappa = () => null } = {}) {
	const chiave = esercizio ? `${PRIMA}@${esercizio}` : PRIMA;
	let memoria = null;
	let letto = valido(portato, versione) ? portato : null;
	try {
		memoria = sessionStorage;
		const r = JSON.parse(memoria.getItem(chiave));
		if (!letto && valido(r, versione) && (tappa() === null ||
			r.tappa === tappa()))
			letto = r;
		else if (!letto && r !== null)
			memoria.removeItem(chiave);
	} catch {
		// no storage here, or a record that is not JSON
		try {
			memoria?.removeItem(chiave);
		} catch {
			// refused
		}
	}
	// Storage that can be read may still refuse every write; a full one
	// keeps the record that it has.
	let conserva = false;
	try {
		memoria.setItem(`${PRIMA}.prova`, "");
		memoria.removeItem(`${PRIMA}.prova`);
		conserva = true;
	} catch {
		// refused, or full
	}

	let stato = () => null;
	let tempo = null;
	let scordato = false;
	const salva = () => {
		clearTimeout(tempo);
		tempo = null;
		const s = scordato ? null : stato();
		if (!memoria || !s || s.schermo.length > MASSIMO)
			return;
		const testo = JSON.stringify(componi(versione, tappa, s));
		if (testo.length > MASSIMO)
			return;
		try {
			memoria.setItem(chiave, testo);
		} catch {
			// refused or full: the last record that fitted stays
		}
	};
	addEventListener("pagehide", salva);
	document.addEventListener("visibilitychange", () => {
		if (document.visibilityState === "hidden")
			salva();
	});
	return {
		letto,
		conserva,
		tieni(dato) {
			stato = dato;
		},
		segna() {
			scordato = false;
			tempo ??= setTimeout(salva, INDUGIO);
		},
		scorda() {
			scordato = true;
			clearTimeout(tempo);
			tempo = null;
			try {
				memoria?.removeItem(chiave);
			} catch {
				// refused: nothing could be kept there either
			}
		},
		adesso() {
			const s = scordato ? null : stato();
			return s ? componi(versione, tappa, s) : null;
		},
	};
}
