// The terminal, xterm.js as the page sets it up: 80 columns by 24 rows to
// begin with (dimensioni.js fits them to its box), the runs one below the
// other in a history of 1,000 lines, beyond which the oldest go first, as
// in a terminal, its colours the system's (tema.js), and its text at the
// student's size.
//
//   const t = nuovoTerminale()
//   apri(t, scatola)   the terminal open in its box, scatola; its field,
//                      which takes the keys, named in the page's language,
//                      with the instructions as its description, which a
//                      screen reader says when the focus enters it

import { tema, seguiTema } from "./tema.js";
import { COLONNE, RIGHE, corpo } from "./dimensioni.js";

export function nuovoTerminale() {
	const terminale = new Terminal({
		cols: COLONNE,
		rows: RIGHE,
		scrollback: 1000,
		screenReaderMode: true,
		theme: tema(),
		fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', " +
			"monospace",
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
