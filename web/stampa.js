// Printing: the page prints the whole dialogue, every run that the terminal
// holds, as the lines that a copy takes, under the page's heading, and
// nothing else.  The terminal's rows would give only its screen, cut at
// its width, and empty rows where the dialogue is short.
//
// The sheet is filled just before the page is printed, however printing
// began (the keys, the browser's menu, a PDF, a phone's share), and
// emptied after: on screen it is never shown, and nothing of the screen
// changes, the run included.
//
//   stampaIntera(terminale, foglio)   foglio the element printed in place
//                                     of the terminal

import { dialogo } from "./copia.js";

export function stampaIntera(terminale, foglio) {
	const riempi = () => {
		foglio.textContent = dialogo(terminale).testo;
	};
	const svuota = () => {
		foglio.textContent = "";
	};
	addEventListener("beforeprint", riempi);
	addEventListener("afterprint", svuota);
	// A browser that lays the page out for print without telling of it
	// first still says that print is the medium.
	const stampa = matchMedia("print");
	stampa.addEventListener("change", () => stampa.matches ? riempi() :
		svuota());
}
