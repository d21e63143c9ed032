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
// draws anything.
//
//   caricaXterm()      runs xterm.js, from the element "xterm"
//   CARATTERE          the terminal's font
//   const t = nuovoTerminale()
//   apri(t, scatola)   the terminal open in its box, scatola; its field,
//                      which takes the keys, named in the page's language,
//                      with the instructions as its description, which a
//                      screen reader says when the focus enters it

import { inflateSync } from "fflate";
import { tema, seguiTema } from "./tema.js";
import { COLONNE, RIGHE, corpo } from "./dimensioni.js";
import { incluso } from "./incluso.js";

export const CARATTERE = "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', " +
	"monospace";

// A script made by the page runs as the page's own inline scripts do, by
// the host's policy that allows them.
export function caricaXterm() {
	const script = document.createElement("script");
	script.textContent = new TextDecoder().decode(inflateSync(incluso("xterm")));
	document.getElementById("xterm").remove();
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
