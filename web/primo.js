// The first screen, shown before xterm.js has run: what the program writes
// before its first read, which the page holds in its element "primo" as
// the build took it from the program (assembla.js), drawn as the terminal
// draws it: in its font, size and colours, cell by cell as xterm.js sizes
// a cell, at the columns and rows that the terminal will have in the box,
// where its screen will stand, with the cursor after it.  So the page's
// first frame shows the question, and the terminal, once it runs, takes
// the same place with the same pixels.  A screen reader hears the terminal
// alone: this is hidden from it.
//
// Keys typed on it (characters, Backspace, Enter) and a paste are echoed
// there as the terminal would echo them, and kept: the program gets them
// once, in order, as if typed after its prompt.  Other keys are left to the
// browser.  Meanwhile the terminal's box takes the keys as its field would
// (below).  A phone's keyboard needs the terminal's own field, and opens
// once the terminal is there.
//
//   const p = primaSchermata({ fuoco })
//                  the first screen drawn, with the cursor that the
//                  terminal draws once it has the keys (fuoco), or none, as
//                  it draws none until it has first had them; null where
//                  it is not to be seen: a frame not shown, a tab in the
//                  background
//   await p.dipinta()  once the browser has drawn a frame with it
//   p.sotto()      the terminal opens in its place: it stays over the
//                  terminal, out of the page's flow, takes no more keys and
//                  lets the pointer through
//   p.via()        gone
//   p.presi        what was typed on it, as the terminal types it
//   p.voluto       whether the student typed, or clicked or tapped on it

import { adatte, COLONNE, RIGHE, corpo } from "./dimensioni.js";
import { CARATTERE } from "./terminale.js";
import { tema } from "./tema.js";

// How long the first frame may take to come: a frame that the lesson
// scrolled out of sight may be given none until it is seen, and its
// terminal must not wait for that.
const ATTESA = 500;

// A cell's glyph as xterm.js measures it: a "W" of the font, by the
// canvas's metrics where the browser has them, or else as the page lays
// it out.
function glifo(px) {
	try {
		const c = new OffscreenCanvas(100, 100).getContext("2d");
		c.font = `${px}px ${CARATTERE}`;
		const m = c.measureText("W");
		if ("fontBoundingBoxAscent" in m)
			return [m.width, m.fontBoundingBoxAscent + m.fontBoundingBoxDescent];
	} catch {
		// no canvas off the screen
	}
	const w = prova(px, { position: "absolute", visibility: "hidden",
		display: "inline-block", lineHeight: "normal" });
	const misure = [w.offsetWidth / 32, w.offsetHeight];
	w.remove();
	return misure;
}

// 32 W's, as xterm.js lays them out to measure them.
function prova(px, stile) {
	const w = document.createElement("span");
	Object.assign(w.style, { fontFamily: CARATTERE, fontSize: `${px}px`,
		whiteSpace: "pre", fontKerning: "none", ...stile });
	w.textContent = "W".repeat(32);
	document.body.append(w);
	return w;
}

// The screen's width and height in CSS pixels, as xterm.js's renderer
// rounds them: a cell to the device's pixels, the screen back to the
// page's.
function schermo([larga, alta], colonne, righe) {
	const dpr = devicePixelRatio;
	return [Math.round(larga * dpr * colonne / dpr),
		Math.round(Math.ceil(alta * dpr) * righe / dpr)];
}

// The rows that the lines fill at that many columns, the last ones where
// there are more than the screen holds, and the cursor's column and row:
// after a full row, on its last cell.
function disposte(linee, colonne, righe) {
	const tutte = [];
	for (const linea of linee) {
		const c = [...linea];
		let i = 0;
		do
			tutte.push(c.slice(i, i + colonne).join(""));
		while ((i += colonne) < c.length);
	}
	const viste = tutte.slice(-righe);
	const ultima = [...viste.at(-1)].length;
	return { viste, colonna: Math.min(ultima, colonne - 1),
		riga: viste.length - 1 };
}

export function primaSchermata({ fuoco }) {
	const px = corpo();
	const scatola = document.getElementById("terminale");
	const primo = document.getElementById("primo");
	if (px === null || !innerWidth || !innerHeight ||
		document.visibilityState === "hidden")
		return null;
	const colori = tema();
	const cella = glifo(px);
	// The program's lines, the keys' echo after the last, and where the
	// line being typed begins in it.
	const linee = primo.textContent.split("\n");
	let inizio = linee.at(-1).length;

	// As xterm.js's renderer has it: a view that could scroll, under the
	// screen, and rows that hold spans.
	const vista = document.createElement("div");
	vista.className = "primo-vista";
	vista.style.background = colori.background;
	const area = document.createElement("div");
	area.className = "primo-schermo";
	const righe = document.createElement("div");
	righe.className = "primo-righe";
	Object.assign(righe.style, { color: colori.foreground,
		fontFamily: CARATTERE, fontSize: `${px}px` });
	area.append(righe);
	primo.replaceChildren(vista, area);
	// xterm.js spaces the letters so that each takes a cell, from a W as
	// the page lays it out, rounded to a whole pixel for 32.
	const w = prova(px, { position: "absolute", visibility: "hidden" });
	let largaW = 0;

	let colonne = COLONNE;
	let quante = RIGHE;
	const disegna = () => {
		const [larghezza, altezza] = schermo(cella, colonne, quante);
		const alta = altezza / quante;
		area.style.width = `${larghezza}px`;
		area.style.height = `${altezza}px`;
		righe.style.letterSpacing = `${larghezza / colonne - largaW}px`;
		const { viste, colonna, riga } = disposte(linee, colonne, quante);
		const fila = [];
		for (let r = 0; r < quante; r++) {
			const div = document.createElement("div");
			Object.assign(div.style, { width: `${larghezza}px`,
				height: `${alta}px`, lineHeight: `${alta}px` });
			const testo = [...viste[r] ?? ""];
			if (r === riga && fuoco) {
				const cursore = document.createElement("span");
				cursore.className = "primo-cursore";
				cursore.style.setProperty("--cursore", colori.cursor);
				cursore.textContent = testo[colonna] ?? " ";
				if (colonna > 0)
					div.append(span(testo.slice(0, colonna).join("")));
				div.append(cursore);
				if (testo.length > colonna + 1)
					div.append(span(testo.slice(colonna + 1).join("")));
			} else if (testo.length) {
				div.append(span(testo.join("")));
			}
			fila.push(div);
		}
		righe.replaceChildren(...fila);
		return [larghezza, altezza];
	};
	primo.hidden = false;
	// Laid out first at the terminal's own size, then at the one that the
	// box gives it, as dimensioni.js fits the terminal: the page is laid
	// out once before its first frame, with the W's measured then.
	const [larghezza, altezza] = disegna();
	largaW = w.offsetWidth / 32;
	[colonne, quante] = adatte(scatola, { height: altezza },
		larghezza / COLONNE, altezza / RIGHE);
	w.remove();
	disegna();

	const p = { presi: "", voluto: false };
	// As the terminal echoes them: a character after the line, a Backspace
	// takes back one that was typed on it, and Enter begins a new line.
	const digita = (testo) => {
		p.presi += testo;
		p.voluto = true;
		for (const c of testo) {
			if (c === "\r") {
				linee.push("");
				inizio = 0;
			} else if (c === "\x7f") {
				const ultima = [...linee.at(-1)];
				if (ultima.length > inizio)
					linee[linee.length - 1] = ultima.slice(0, -1).join("");
			} else if (c >= " ") {
				linee[linee.length - 1] += c;
			}
		}
		disegna();
	};
	const tasto = (e) => {
		if (e.defaultPrevented || e.isComposing || e.metaKey ||
			e.ctrlKey !== e.altKey)
			return;
		const testo = { Enter: "\r", Backspace: "\x7f" }[e.key] ??
			([...e.key].length === 1 ? e.key : null);
		if (testo === null)
			return;
		e.preventDefault();
		digita(testo);
	};
	// Line ends as xterm.js pastes them.
	const incolla = (e) => {
		const testo = e.clipboardData?.getData("text/plain");
		if (!testo)
			return;
		e.preventDefault();
		digita(testo.replace(/\r?\n/g, "\r"));
	};
	const tocco = () => {
		p.voluto = true;
	};
	addEventListener("keydown", tasto);
	addEventListener("paste", incolla);
	primo.addEventListener("pointerdown", tocco);
	// Where the terminal will take the keys, its box takes them until then,
	// as a field by the terminal's name and with its description: a screen
	// reader that finds the page loaded with the focus in a field waits
	// there, in focus mode, and does not read the whole page, the first
	// prompt again among it, as Orca in Firefox does once the page has
	// loaded with the focus nowhere.
	const campo = { tabindex: "-1", role: "textbox", "aria-label": "Terminale",
		"aria-describedby": "istruzioni" };
	if (fuoco) {
		for (const [nome, valore] of Object.entries(campo))
			scatola.setAttribute(nome, valore);
		scatola.focus({ preventScroll: true });
	}

	// Firefox draws nothing before the page has loaded: the frame that
	// shows the first screen is the first after that.
	p.dipinta = () => new Promise((fatto) => {
		setTimeout(fatto, ATTESA);
		const fotogramma = () => requestAnimationFrame(() => setTimeout(fatto));
		if (document.readyState === "complete")
			fotogramma();
		else
			addEventListener("load", fotogramma, { once: true });
	});
	p.sotto = () => {
		for (const nome of Object.keys(campo))
			scatola.removeAttribute(nome);
		removeEventListener("keydown", tasto);
		removeEventListener("paste", incolla);
		primo.removeEventListener("pointerdown", tocco);
		const stile = getComputedStyle(scatola);
		primo.classList.add("sopra");
		primo.style.left = stile.paddingLeft;
		primo.style.top = stile.paddingTop;
	};
	p.via = () => primo.remove();
	return p;
}

function span(testo) {
	const s = document.createElement("span");
	s.textContent = testo;
	return s;
}
