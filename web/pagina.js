// The page: a terminal, the program running in it, and a status line that
// says when the program has ended.  Enter, or the button, then runs it
// again on a cleared terminal.  Another button copies all that the
// terminal holds.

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
const forzati = matchMedia("(forced-colors: active)");
// As many columns as the terminal's box holds, as a phone's terminal has,
// within these bounds; it fits again when the window changes size.
const COLONNE = 80;
const MINIME = 20;
// Characters written to the screen and not yet drawn, beyond which keys
// wait.
const SOGLIA = 1 << 17;

// Under a contrast theme, the theme's own colours, as the browser resolves
// them: the terminal draws them itself.
function diSistema() {
	const prova = document.createElement("span");
	prova.style.forcedColorAdjust = "none";
	document.body.append(prova);
	const colore = (nome) => {
		prova.style.color = nome;
		return getComputedStyle(prova).color;
	};
	const tema = {
		background: colore("Canvas"), foreground: colore("CanvasText"),
		cursor: colore("CanvasText"), cursorAccent: colore("Canvas"),
		selectionForeground: colore("HighlightText"),
	};
	// xterm.js lays an opaque selection colour over the background at 30%,
	// which under a contrast theme could hardly be seen; one all but opaque
	// it lays as it is.
	const [r, g, b] = colore("Highlight").match(/\d+/g);
	tema.selectionBackground = `rgba(${r}, ${g}, ${b}, 0.99)`;
	tema.selectionInactiveBackground = tema.selectionBackground;
	prova.remove();
	return tema;
}
function tema() {
	if (forzati.matches)
		return diSistema();
	return buio.matches ? scuro : chiaro;
}

const terminale = new Terminal({
	cols: COLONNE,
	rows: 24,
	screenReaderMode: true,
	theme: tema(),
	fontFamily: "ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace",
	fontSize: 15,
});
for (const m of [buio, forzati])
	m.addEventListener("change", () => {
		terminale.options.theme = tema();
	});
const scatola = document.getElementById("terminale");
terminale.open(scatola);
// The field that takes the keys is named in the page's language, and the
// instructions are its description, which a screen reader says when the
// focus enters it.
const campo = terminale.textarea;
campo.setAttribute("aria-label", "Terminale");
campo.setAttribute("aria-describedby", "istruzioni");
// From here on, an error is told in the status line under the terminal,
// no longer in place of it.
document.documentElement.classList.add("avviata");
// A cell is as wide as xterm.js made it: its screen is cols cells wide.  The
// box says how many columns it has, for whoever looks at the page.
function adatta() {
	const stile = getComputedStyle(scatola);
	const spazio = scatola.clientWidth - parseFloat(stile.paddingLeft) -
		parseFloat(stile.paddingRight);
	const cella = terminale.element.querySelector(".xterm-screen")
		.getBoundingClientRect().width / terminale.cols;
	const colonne = Math.max(MINIME,
		Math.min(COLONNE, Math.floor(spazio / cella)));
	if (cella > 0 && colonne !== terminale.cols)
		terminale.resize(colonne, terminale.rows);
	scatola.dataset.colonne = terminale.cols;
}
adatta();
new ResizeObserver(adatta).observe(scatola);
// Ctrl-V, and Cmd-V on a Mac, paste as they do everywhere else in a
// browser: the terminal leaves them to the browser instead of sending ^V.
// A selection is copied as terminals copy it: by Ctrl-C, which interrupts
// only where nothing is selected, by Ctrl-Shift-C and by Cmd-C.  The copy
// is the browser's own, which the terminal fills with its selection; the
// selection is then cleared, so that a second Ctrl-C interrupts.
const conControllo = (e, lettera) => (e.ctrlKey || e.metaKey) && !e.altKey &&
	e.key.toLowerCase() === lettera;
function copia(e) {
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
}
// Once the program has ended, Tab and Shift-Tab leave the terminal for the
// buttons, as on any page; while it runs, a Tab is typed.
terminale.attachCustomKeyEventHandler((e) =>
	!conControllo(e, "v") && !copia(e) && !(e.key === "Tab" && !disciplina));
terminale.element.addEventListener("copy",
	() => setTimeout(() => terminale.clearSelection()));

const riga = document.getElementById("stato");
const bottone = document.getElementById("ancora");
const bottoneCopia = document.getElementById("copia");
const dati = document.getElementById("programma").textContent;
const modulo = WebAssembly.compile(
	Uint8Array.from(atob(dati), (c) => c.charCodeAt(0)));

let disciplina = null; // while the program runs
function ricevi(testo) {
	if (disciplina)
		disciplina.ricevi(testo);
	else if (testo.includes("\r"))
		avvia();
}
terminale.onData(ricevi);
bottone.addEventListener("click", avvia);
bottoneCopia.addEventListener("click", copiaTutto);

// Text can come with no key at all: dictation, a keyboard's suggestions,
// handwriting and some on-screen keyboards send it as an input event
// alone, which xterm.js leaves to the screen reader when that support is
// on.  Such text is typed as its keys would be.  Keys of their own, and
// the keyCode 229 by which Android reports a virtual keyboard's, come with
// their input event in the same task, and reach the terminal through
// xterm.js: those are not typed twice.  A key's time ends with its keyup,
// or with the task, whichever comes first: a busy browser may take text
// that comes after the keyup before it runs a timer set at the keydown.
let conTasto = false;
const tastoFinito = () => {
	conTasto = false;
};
campo.addEventListener("keydown", () => {
	conTasto = true;
	setTimeout(tastoFinito);
}, true);
campo.addEventListener("keyup", tastoFinito, true);
campo.addEventListener("input", (e) => {
	if (e.inputType === "insertText" && e.data && !e.isComposing && !conTasto)
		ricevi(e.data);
});
// xterm.js takes a paste from its event, and leaves the browser to put it in
// that hidden field too, where a long paste would stay, held in memory and
// laid out again at every frame.
campo.addEventListener("paste", (e) => e.preventDefault());

// What goes to the screen is counted until xterm.js has drawn it, so that
// keys can wait while it is behind; they are taken again once it catches up.
// xterm.js may draw a write before it returns: the keys are taken after.
let inCoda = 0;
function schermo(testo) {
	inCoda += testo.length;
	terminale.write(testo, () => {
		const indietro = inCoda > SOGLIA;
		inCoda -= testo.length;
		if (indietro && inCoda <= SOGLIA)
			queueMicrotask(() => disciplina?.prendi());
	});
}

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
	const testo = daMostrare;
	daMostrare = "";
	if (testo)
		schermo(testo);
}

// Output goes to the screen as a terminal puts it there: each line end
// back to the start of the next line.
const decodifica = new TextDecoder();
function scrivi(byte) {
	const testo = decodifica.decode(byte, { stream: true })
		.replaceAll("\n", "\r\n");
	disciplina?.uscita(testo);
	mostra(testo);
	return byte.length;
}

// What the status line says of the program, which a copy adds to.  A
// screen reader says a change of the status line as soon as it hears of
// it, but what the terminal shows only once xterm.js hands it to its live
// region, a frame or more after the write, and a browser may tell of both
// changes in either order when they come together.  So the status line
// changes a while after that region, or after half a second if the
// terminal has nothing new to say: the program's own words are heard first.
// Then dopo(), if given, is done.
const DOPO = 300;
const AL_PIU = 500;
let detto = "";
let poi = () => {};
let tempo;
const voce = terminale.element.querySelector(".live-region");
const cambia = () => {
	osserva.disconnect();
	clearTimeout(tempo);
	riga.textContent = detto;
	poi();
};
const osserva = new MutationObserver(() => {
	osserva.disconnect();
	clearTimeout(tempo);
	tempo = setTimeout(cambia, DOPO);
});
function dici(testo, dopo = () => {}) {
	detto = testo;
	poi = dopo;
	osserva.disconnect();
	clearTimeout(tempo);
	tempo = setTimeout(cambia, AL_PIU);
	osserva.observe(voce, { childList: true, characterData: true,
		subtree: true });
}

// The focus stays where it is, in the terminal as a rule, where Enter runs
// the program again: a screen reader then says the result as it comes,
// and nothing of the page's goes before it.
function finito(testo) {
	svuota();
	disciplina = null;
	dici(testo);
	bottone.hidden = false;
}

// All that the terminal holds, scrollback included, as the lines that the
// program and the student wrote: a row that a long line wrapped onto is
// joined to the row before it, whose blanks at its end are the line's
// own; a line keeps none at its end, and the empty rows under the last
// line are none.
function testo() {
	const schermo = terminale.buffer.active;
	const righe = [];
	for (let i = 0; i < schermo.length; i++) {
		const r = schermo.getLine(i);
		const t = r.translateToString();
		if (r.isWrapped && righe.length > 0)
			righe[righe.length - 1] += t;
		else
			righe.push(t);
	}
	const linee = righe.map((r) => r.replace(/ +$/, ""));
	while (linee.length > 0 && linee[linee.length - 1] === "")
		linee.pop();
	return linee.map((l) => l + "\n").join("");
}

// The clipboard's API is there only in a secure context: over plain http,
// as on many a school's site, the browser's copy command does it, on a
// hidden text selected whole.  The keys go on to the terminal.
async function copiaTutto() {
	const t = testo();
	let fatto = false;
	if (navigator.clipboard?.writeText) {
		try {
			await navigator.clipboard.writeText(t);
			fatto = true;
		} catch {
			// refused: the copy command may still do it
		}
	}
	if (!fatto)
		fatto = copiaNascosto(t);
	terminale.focus();
	const n = t.split("\n").length - 1;
	riga.textContent = (fatto
		? `Testo del terminale copiato: ${n} ${n === 1 ? "riga" : "righe"}.`
		: "Il browser non ha permesso di copiare il testo.") + " " + detto;
}

function copiaNascosto(t) {
	const nascosto = document.createElement("textarea");
	nascosto.value = t;
	// Read-only, so that a phone shows no keyboard for it.
	nascosto.readOnly = true;
	nascosto.setAttribute("aria-hidden", "true");
	nascosto.style.cssText = "position: fixed; top: 0; left: -10000px; " +
		"opacity: 0";
	document.body.append(nascosto);
	nascosto.focus({ preventScroll: true });
	nascosto.select();
	nascosto.setSelectionRange(0, t.length);
	let fatto = false;
	try {
		fatto = document.execCommand("copy");
	} catch {
		// not allowed here
	}
	nascosto.remove();
	return fatto;
}

// A read that Ctrl-C interrupts never ends: the program is left where it
// waits, and the page is ready to run it again.
async function avvia() {
	terminale.reset();
	// Backspace at the start of a row that a long line wrapped onto goes
	// back to the end of the row above, as on a real terminal.
	terminale.write("\x1b[?45h");
	// The focus goes to the terminal, and the button that may have held it
	// is hidden only once the program has said something: a screen reader
	// that hears of the button gone before it hears of the focus moved
	// puts its own focus on the terminal without a word, and stays in the
	// mode in which keys move it about the page.
	terminale.focus();
	dici("Il programma è in esecuzione.", () => {
		bottone.hidden = true;
	});
	const questa = new Disciplina({
		eco: (testo) => questa.attende ? schermo(testo) : mostra(testo),
		interrompi: () => {
			finito("Il programma è stato interrotto (Ctrl-C): " +
				"stato di uscita 130. Premi Invio per eseguirlo di nuovo.");
		},
		trattieni: () => inCoda > SOGLIA,
	});
	disciplina = questa;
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
	finito(`Il programma è terminato: stato di uscita ${stato}. ` +
		"Premi Invio per eseguirlo di nuovo.");
}

avvia();
