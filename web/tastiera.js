// The keys and the text that reach the terminal, each typed once, however
// busy the browser is.
//
// With its screen-reader support on, xterm.js types a key's character as
// the key goes down, and leaves the key to the browser, which then puts
// the character in the terminal's hidden field, for a screen reader to
// echo, with an input event.  Text that comes with no key (dictation, a
// keyboard's suggestions, handwriting) comes as such an event alone, which
// xterm.js leaves to the page in that mode.  A busy browser may run other
// tasks, timers among them, between a key going down and its character
// reaching the field: Firefox hands the two to the page apart, and
// Chromium takes them as two events, as Windows sends a key as WM_KEYDOWN
// and WM_CHAR.  So no time tells a key's own text from text that comes
// alone; what has been typed does.  A key's character reaches the field
// after the key has gone down and before the next key goes down: what
// xterm.js typed for the key under way is kept until an input event brings
// it, and is not typed again.  Any other text in an input event is typed as
// it comes, in its place among the keys.
//
// Android reports a virtual keyboard's keys with keyCode 229 and no key.
// xterm.js would type what the field has gained by a timer set at the
// keydown, which a busy browser may run before or after the input event
// that brings the key's text: whether that text was typed would hang on
// time again.  Here such a key types nothing itself: its input event types
// its text or, for a deletion, Backspace.
//
//   tastiera(terminale, lascia)
//
// lascia(e) says of a key event whether the terminal leaves it to the
// browser, typing nothing for it.  What is typed reaches terminale.onData.

export function tastiera(terminale, lascia) {
	const campo = terminale.textarea;
	let inCorso = false; // xterm.js is dealing with a key event
	let suo = ""; // what it typed for that event
	let atteso = ""; // what the key under way typed, that the field is to get
	let android = false; // the key under way is a virtual keyboard's
	terminale.attachCustomKeyEventHandler((e) => {
		if (e.type === "keydown") {
			atteso = "";
			android = e.keyCode === 229;
		}
		if (lascia(e) || (android && e.type === "keydown"))
			return false;
		inCorso = e.type !== "keyup";
		suo = "";
		return true;
	});
	terminale.onData((testo) => {
		if (inCorso)
			suo += testo;
	});
	// After the terminal's own listeners, which were there first, and in
	// their phase, which their stopPropagation() does not end: a key whose
	// default is prevented puts nothing in the field.
	const dopoTasto = (e) => {
		if (inCorso && !e.defaultPrevented)
			atteso += suo;
		inCorso = false;
	};
	campo.addEventListener("keydown", dopoTasto, true);
	campo.addEventListener("keypress", dopoTasto, true);
	campo.addEventListener("input", (e) => {
		if (e.isComposing)
			return;
		if (e.inputType === "insertText" && e.data) {
			if (atteso.startsWith(e.data))
				atteso = atteso.slice(e.data.length);
			else
				terminale.input(e.data);
		} else if (e.inputType === "deleteContentBackward" && android) {
			terminale.input("\x7f");
		}
	});
	// xterm.js takes a paste from its event, and leaves the browser to put
	// it in the field too, where a long paste would stay, held in memory
	// and laid out again at every frame.
	campo.addEventListener("paste", (e) => e.preventDefault());
}
