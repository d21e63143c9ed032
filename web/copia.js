// Copying from the terminal: a selection by the keys that copy in a
// terminal, and all that the terminal holds by a button.
//
//   const copia = tastiDiCopia(terminale)
//   copia(e)                whether the key event e copies the selection,
//                           which it does at its keydown
//   copiaTutto(dialogo)     Promise of the lines put on the clipboard, or
//                           of null where the browser did not allow it;
//                           dialogo() gives the dialogue's text and how
//                           many lines it holds (trascrizione.js)

// Whether e is the key of that letter with Ctrl, or Cmd on a Mac.
export const conControllo = (e, lettera) => (e.ctrlKey || e.metaKey) &&
	!e.altKey && e.key.toLowerCase() === lettera;

// A selection is copied as terminals copy it: by Ctrl-C, which interrupts
// only where nothing is selected, by Ctrl-Shift-C and by Cmd-C.  The copy
// is the browser's own, which the terminal fills with its selection; the
// selection is then cleared, so that a second Ctrl-C interrupts.
export function tastiDiCopia(terminale) {
	terminale.element.addEventListener("copy",
		() => setTimeout(() => terminale.clearSelection()));
	return (e) => {
		if (!conControllo(e, "c"))
			return false;
		const selezione = terminale.hasSelection();
		if (!selezione && e.ctrlKey && !e.shiftKey)
			return false;
		if (e.type === "keydown") {
			e.preventDefault();
			if (selezione)
				document.execCommand("copy");
		}
		return true;
	};
}

// The clipboard's API is there only in a secure context: over plain http,
// as on many a school's site, the browser's copy command does it, on a
// hidden text selected whole.
export async function copiaTutto(dialogo) {
	const { testo, quante } = dialogo();
	if (navigator.clipboard?.writeText) {
		try {
			await navigator.clipboard.writeText(testo);
			return quante;
		} catch {
			// refused: the copy command may still do it
		}
	}
	return copiaNascosto(testo) ? quante : null;
}

// The hidden text goes as soon as it is copied: left behind, it would sit
// unseen in the order of Tab, holding the whole dialogue.
function copiaNascosto(testo) {
	const nascosto = document.createElement("textarea");
	nascosto.value = testo;
	// Read-only, so that a phone shows no keyboard for it.
	nascosto.readOnly = true;
	nascosto.setAttribute("aria-hidden", "true");
	nascosto.style.cssText = "position: fixed; top: 0; left: -10000px; " +
		"opacity: 0";
	document.body.append(nascosto);
	nascosto.focus({ preventScroll: true });
	nascosto.select();
	nascosto.setSelectionRange(0, testo.length);
	let fatto = false;
	try {
		fatto = document.execCommand("copy");
	} catch {
		// not allowed here
	} finally {
		nascosto.remove();
	}
	return fatto;
}
