// The terminal, xterm.js as the page sets it up: 80 columns by 24 rows to
// begin with (dimensioni.js fits them to its box), the runs one below the
// other in a history of 1,000 lines, beyond which the oldest go first, as
// in a terminal, its colours the system's (tema.js), and its text at the
// student's size.
//
// xterm.js itself is in the page compressed, in base64, and runs only once
// the first screen has been drawn (primo.js): parsed and run as the page is
// read, it would hold back the page's first frame, and so would its text
// as it stands, three times as long, which the browser reads before it
// draws anything.  It is inflated by tiny-inflate, at once: the browser's
// own inflater (DecompressionStream) hands its bytes on in tasks of their
// own, which on a slow machine took about as long as all of tiny-inflate's
// work, and between them the browser drew the page without the dialogue
// that a record brings back.
//
//   caricaXterm()      runs xterm.js, from the element "xterm"
//   CARATTERE          the terminal's font
//   const t = nuovoTerminale()
//   apri(t, scatola)   the terminal open in its box, scatola; its field,
//                      which takes the keys, named in the page's language,
//                      with the instructions as its description, which a
//                      screen reader says when the focus enters it

import inflate from "tiny-inflate";
import { tema, seguiTema } from "./tema.js";
import { COLONNE, RIGHE, corpo } from "./dimensioni.js";
import { incluso } from "./incluso.js";

export const CARATTERE = "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', " +
	"monospace";

// A script made by the page runs as the page's own inline scripts do, by
// the host's policy that allows them.
export function caricaXterm() {
	const elemento = document.getElementById("xterm");
	const inflato = new Uint8Array(Number(elemento.dataset.byte));
	const script = document.createElement("script");
	script.textContent = new TextDecoder().decode(
		inflate(incluso("xterm"), inflato));
	elemento.remove();
	document.head.append(script);
	script.remove();
}

export function nuovoTerminale() {
	const terminale = new Terminal({
		cols: COLONNE,
		rows: RIGHE,
		scrollback: 1000,
		screenReaderMode: true,
		theme: tema(),
		fontFamily: CARATTERE,
		fontSize: corpo() ?? 15,
	});
	seguiTema(terminale);
	return terminale;
}

export function apri(terminale, scatola) {
	terminale.open(scatola);
	terminale.textarea.setAttribute("aria-label", "Terminale");
	terminale.textarea.setAttribute("aria-describedby", "istruzioni");
}
