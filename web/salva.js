// Saving the dialogue as a file: the lines that a copy takes, in UTF-8,
// in a file named for the program and the second it was saved, such as
// ricerca-2026-12-22-153042.txt, which the browser downloads as it does any
// file, from a web host or from a page opened from disk, on a phone too.
// Each save has a name of its own: a save in the same second as the one
// before it gets -2, -3 and so on, so that no file replaces another, and
// the name that the status line gives is the file's.  Only a save that
// went to the browser counts, and the count outlives a reload of the tab,
// in its session storage, where it can.
//
//   salvaTutto(dialogo)     the name of the file and its lines, or null
//                           where the browser did not allow it; dialogo()
//                           gives the dialogue's text and how many lines
//                           it holds

// Long enough for the slowest browser to have read the file.
const TIENI = 60000;

const due = (n) => String(n).padStart(2, "0");

// The second of the last save, and how many saves it has had.
const CHIAVE = "ricerca.salvati";
let ultimo = "";
let volte = 0;
try {
	[ultimo, volte] = JSON.parse(sessionStorage.getItem(CHIAVE)) ?? ["", 0];
} catch {
	// none kept, or no storage here
}

// The name of the next save, and what counts it once it is made.
function nomeNuovo() {
	const ora = new Date();
	const secondo = `${ora.getFullYear()}-${due(ora.getMonth() + 1)}-` +
		`${due(ora.getDate())}-${due(ora.getHours())}${due(ora.getMinutes())}` +
		due(ora.getSeconds());
	const n = secondo === ultimo ? volte + 1 : 1;
	return { nome: `ricerca-${secondo}${n > 1 ? `-${n}` : ""}.txt`, conta() {
		ultimo = secondo;
		volte = n;
		try {
			sessionStorage.setItem(CHIAVE, JSON.stringify([ultimo, volte]));
		} catch {
			// refused: the count is this page's alone
		}
	} };
}

export function salvaTutto(dialogo) {
	const { testo, quante } = dialogo();
	const { nome, conta } = nomeNuovo();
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
	conta();
	return { nome, quante };
}
