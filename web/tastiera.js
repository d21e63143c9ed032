// The keys and the text that reach the terminal, each typed once, as the
// student saw it typed.
//
// The rule: the terminal's hidden field holds the line being typed, and
// what changes in it is what was typed.
//
// A phone's keyboard does not say what it types.  It reads the text
// before its caret and edits it: it composes a word and commits it, takes
// the word before the caret back into a composition to shorten or correct
// it, replaces it with a suggestion, and sends its keys with keyCode 229
// and no key, their events in whatever order its browser gives them, some
// of them after the key that ended the word.  Only the field tells what
// it did.  So whenever no composition is open the field holds the line
// and nothing else, and whenever it changes with no composition open, or a
// composition closes, the field is compared with the line and the
// difference typed as a tty gets it: a Backspace for each character from
// the first one that differs, then the new text.  No timer and no event's
// word decides: the same field seen twice types nothing the second time.
// A line handed to the program is gone from the field, so that no keyboard
// can take it back.
//
// While a composition is open its text shows at the cursor, where it will
// be typed (xterm.js draws it there), and only what changed before it is
// typed: what the keyboard took back into the composition is erased at
// once.  Enter while a composition is open types the composition, then the
// line end: the field then still holds what went with the line, and what
// the keyboard commits of it is not typed again.
//
// Keys stay keys.  xterm.js types a desktop keyboard's keys as they go
// down, as a screen reader expects of a terminal; the browser's own action
// for the key is then prevented and the field set to the line, so that a
// key's character, however late it would come, comes no more, and no key
// moves the caret.  Of what
// xterm.js sends, only a key's own text, which follows its onKey, and a
// paste are typed: it also sends, by timers of its own, what it takes a
// composition or a keyCode 229 to have added to the field, which this
// rule types instead.
//
//   const t = tastiera(terminale, { lascia, digitato })
//   t.azzera(riga, inArrivo)  the line and the field empty, as a new run
//                   begins, or holding riga and then inArrivo typed, as a
//                   run brought back has them: its line, and its keys that
//                   were waiting and wait again
//   t.digita(testo) types text, as if it had come from the keyboard
//
// lascia(e) says of a key event whether the terminal leaves it to the
// browser, typing nothing for it.  digitato(testo) gets all that is typed.

import { Linea } from "./regole.js";

// What to type for the line to become testo: a Backspace for each
// character from the first one that differs, a surrogate pair being one,
// then the rest of testo.
function differenza(linea, testo) {
	let k = 0;
	while (k < linea.length && k < testo.length &&
		linea.charCodeAt(k) === testo.charCodeAt(k))
		k++;
	const alto = linea.charCodeAt(k - 1);
	if (alto >= 0xd800 && alto < 0xdc00)
		k--;
	return "\x7f".repeat([...linea.slice(k)].length) + testo.slice(k);
}

export function tastiera(terminale, { lascia, digitato }) {
	const campo = terminale.textarea;
	const vista = terminale.element.querySelector(".composition-view");
	// The line being typed, by the rules that the line discipline edits
	// it by, which the field is to hold.
	let linea = new Linea();
	let inCorso = false; // xterm.js is dealing with a key event
	let proprio = false; // it has typed that key's own text
	let incolla = false; // it is dealing with a paste
	let libero = false; // the key under way is the browser's, or its IME's
	let composto = null; // the open composition's text
	let consegnato = ""; // what the field holds of a line already handed over

	const digita = (testo) => {
		if (!testo)
			return;
		linea.digita(testo);
		digitato(testo);
	};
	// The field as the line, with the caret at its end, where a terminal's
	// is; while a composition is open the field is the keyboard's.  Text
	// that a keyboard put before the end, where it had moved the caret (a
	// swipe along its space bar), was typed as the field then read.
	const allinea = () => {
		if (composto !== null)
			return;
		consegnato = "";
		if (campo.value !== linea.testo)
			campo.value = linea.testo;
		const fine = linea.testo.length;
		if (campo.selectionStart !== fine || campo.selectionEnd !== fine)
			campo.setSelectionRange(fine, fine);
	};
	// The field's text past what it holds of a line handed over; once the
	// keyboard has changed that, nothing of it can be typed.
	const suo = () => campo.value.startsWith(consegnato) ?
		campo.value.slice(consegnato.length) : "";
	// What the keyboard has left in the field, typed.
	const confronta = () => {
		let testo = suo();
		if (composto !== null) {
			if (consegnato || !testo.endsWith(composto))
				return;
			testo = testo.slice(0, testo.length - composto.length);
		}
		digita(differenza(linea.testo, testo));
		allinea();
	};
	// Enter, as a key, while a composition is open.
	const invio = (e) => {
		e.preventDefault();
		digita(differenza(linea.testo, suo()));
		digita("\r");
		consegnato = campo.value;
		vista?.classList.remove("active");
	};

	terminale.attachCustomKeyEventHandler((e) => {
		if (e.type === "keydown") {
			libero = e.isComposing || e.keyCode === 229;
			// A composition that the browser ended without a word.
			if (!libero && composto !== null) {
				composto = null;
				confronta();
			}
			if (e.isComposing && e.keyCode !== 229 && e.key === "Enter" &&
				!e.altKey && !e.ctrlKey && !e.metaKey)
				invio(e);
		}
		if (libero || lascia(e))
			return false;
		inCorso = e.type !== "keyup";
		proprio = false;
		return true;
	});
	terminale.onKey(() => {
		proprio = inCorso;
	});
	terminale.onData((testo) => {
		if (proprio || incolla)
			digita(testo);
	});
	// After the terminal's own listeners, which were there first, and in
	// their phase, which their stopPropagation() does not end.  A function
	// key keeps what the browser does with it, such as F5's reload: it
	// changes nothing in the field.
	const dopoTasto = (e) => {
		if (proprio) {
			if (!/^F\d+$/.test(e.key))
				e.preventDefault();
			allinea();
		}
		inCorso = false;
		proprio = false;
	};
	campo.addEventListener("keydown", dopoTasto, true);
	campo.addEventListener("keypress", dopoTasto, true);

	const componi = (e) => {
		composto = e.data ?? "";
	};
	campo.addEventListener("compositionstart", componi);
	campo.addEventListener("compositionupdate", componi);
	campo.addEventListener("compositionend", () => {
		composto = null;
		confronta();
	});
	campo.addEventListener("input", (e) => {
		if (e.isComposing)
			composto = e.data ?? composto ?? "";
		confronta();
	});
	// xterm.js takes a paste from its event, on the field or on the
	// terminal, and stops it there; the browser would put it in the field
	// too, where a long paste would stay, held in memory and laid out again
	// at every frame.  The field then holds the paste's last line.
	terminale.element.addEventListener("paste", () => {
		incolla = true;
	}, true);
	const pasta = (e) => {
		e.preventDefault();
		incolla = false;
		allinea();
	};
	campo.addEventListener("paste", pasta);
	terminale.element.addEventListener("paste", pasta);
	// xterm.js empties the field when the terminal loses the focus, as to
	// the buttons: it holds the line again when the focus comes back.
	campo.addEventListener("focus", allinea);

	return {
		azzera(riga = "", inArrivo = "") {
			linea = new Linea(riga);
			linea.digita(inArrivo);
			allinea();
		},
		digita(testo) {
			digita(testo);
			allinea();
		},
	};
}
