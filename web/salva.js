// Saving the dialogue as a file: the lines that a copy takes, in UTF-8,
// in a file named for the program and the minute it was saved, such as
// ricerca-2026-12-22-1530.txt, which the browser downloads as it does any
// file, from a web host or from a page opened from disk, on a phone too.
//
//   salvaTutto(terminale)   the name of the file and its lines, or null
//                           where the browser did not allow it

import { dialogo } from "./copia.js";

// Long enough for the slowest browser to have read the file.
const TIENI = 60000;

const due = (n) => String(n).padStart(2, "0");

export function salvaTutto(terminale) {
	const { testo, quante } = dialogo(terminale);
	const ora = new Date();
	const nome = `ricerca-${ora.getFullYear()}-${due(ora.getMonth() + 1)}-` +
		`${due(ora.getDate())}-${due(ora.getHours())}${due(ora.getMinutes())}.txt`;
	try {
		const indirizzo = URL.createObjectURL(
			new Blob([testo], { type: "text/plain;charset=utf-8" }));
		const collegamento = document.createElement("a");
		collegamento.href = indirizzo;
		collegamento.download = nome;
		collegamento.hidden = true;
		// In the page while it is clicked, as some browsers want it, and out
		// of it at once: it would hold the dialogue in the order of Tab.
		document.body.append(collegamento);
		collegamento.click();
		collegamento.remove();
		setTimeout(() => URL.revokeObjectURL(indirizzo), TIENI);
	} catch {
		return null;
	}
	return { nome, quante };
}
