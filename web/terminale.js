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
// draws anything.  The browser inflates it; tiny-inflate does where the
// browser cannot (Safari before 16.4), some times slower.
//
//   await caricaXterm()  runs xterm.js, from the element "xterm"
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
export async function caricaXterm() {
	const script = document.createElement("script");
	script.textContent = await testoXterm();
	document.head.append(script);
	script.remove();
}

async function testoXterm() {
	const elemento = document.getElementById("xterm");
	const compresso = incluso("xterm");
	elemento.remove();
	if (typeof DecompressionStream !== "function") {
		const testo = new Uint8Array(Number(elemento.dataset.byte));
		return new TextDecoder().decode(inflate(compresso, testo));
	}
	return new Response(new Blob([compresso]).stream()
		.pipeThrough(new DecompressionStream("deflate-raw"))).text();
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
