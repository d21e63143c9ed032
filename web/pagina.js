// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again on a cleared terminal.

import { esegui } from "./ospite.js";
import { Disciplina } from "./disciplina.js";

const chiaro = {
	background: "#ffffff", foreground: "#1a1a1a", cursor: "#1a1a1a",
	selectionBackground: "#b3d4fc",
};
const scuro = {
	background: "#141414", foreground: "#e6e6e6", cursor: "#e6e6e6",
	selectionBackground: "#3a5a80",
};
const buio = matchMedia("(prefers-color-scheme: dark)");

const terminale = new Terminal({
	cols: 80,
	rows: 24,
	screenReaderMode: true,
	theme: buio.matches ? scuro : chiaro,
	fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace",
	fontSize: 15,
});
buio.addEventListener("change", () => {
	terminale.options.theme = buio.matches ? scuro : chiaro;
});
terminale.open(document.getElementById("terminale"));
// Ctrl-V, and Cmd-V on a Mac, paste as they do everywhere else in a
// browser: the terminal leaves them to the browser instead of sending ^V.
terminale.attachCustomKeyEventHandler((e) =>
	!((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "v"));

const riga = document.getElementById("stato");
const bottone = document.getElementById("ancora");
const dati = document.getElementById("programma").textContent;
const modulo = WebAssembly.compile(
	Uint8Array.from(atob(dati), (c) => c.charCodeAt(0)));

let disciplina = null; // while the program runs
terminale.onData((testo) => {
	if (disciplina)
		disciplina.ricevi(testo);
	else if (testo.includes("\r"))
		avvia();
});
bottone.addEventListener("click", avvia);

// What the program writes waits until it waits for input or ends, and
// goes to the screen with the echo of the keys that woke it, in one write:
// xterm.js draws the first write after a key at the next frame, but a
// later one only after a timer, which browsers run after that frame.  Apart,
// the answer to Enter would show a frame or two after its echo.
let daMostrare = "";
function mostra(testo) {
	daMostrare += testo;
}
function svuota() {
	if (daMostrare) {
		terminale.write(daMostrare);
		daMostrare = "";
	}
}

// Output goes to the screen as a terminal puts it there: each line end
// back to the start of the next line.
const decodifica = new TextDecoder();
function scrivi(byte) {
	mostra(decodifica.decode(byte, { stream: true })
		.replaceAll("\n", "\r\n"));
	return byte.length;
}

// The button takes the focus, so that Enter or Space runs the program again
// for one who uses the keyboard alone; Enter in the terminal does too.
function finito(testo) {
	svuota();
	disciplina = null;
	riga.textContent = testo;
	bottone.hidden = false;
	bottone.focus();
}

async function avvia() {
	terminale.reset();
	bottone.hidden = true;
	riga.textContent = "Il programma è in esecuzione.";
	let interrotto = false;
	const questa = new Disciplina({
		eco: (testo) => questa.attende ? terminale.write(testo) : mostra(testo),
		interrompi: () => {
			interrotto = true;
			finito("Il programma è stato interrotto (Ctrl-C): " +
				"stato di uscita 130. Premi Invio per eseguirlo di nuovo.");
		},
	});
	disciplina = questa;
	terminale.focus();
	const stato = await esegui(await modulo, {
		leggi: (quanti) => {
			const letti = questa.leggi(quanti);
			if (letti instanceof Promise)
				svuota();
			return letti;
		},
		scrivi: (fd, byte) => scrivi(byte),
		chiudi: () => {},
	});
	if (!interrotto)
		finito(`Il programma è terminato: stato di uscita ${stato}. ` +
			"Premi Invio per eseguirlo di nuovo.");
}

avvia();
