// The terminal's colours: light or dark as the system is set, or, under a
// contrast theme, the theme's own, as the browser resolves them, which the
// terminal draws itself.  They follow the system while the page is open,
// as a phone's do at sunset.
//
//   tema()                 the colours for the terminal now
//   seguiTema(terminale)   keeps the terminal's colours the system's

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

function diSistema() {
	const prova = document.createElement("span");
	prova.style.forcedColorAdjust = "none";
	document.body.append(prova);
	const colore = (nome) => {
		prova.style.color = nome;
		return getComputedStyle(prova).color;
	};
	const colori = {
		background: colore("Canvas"), foreground: colore("CanvasText"),
		cursor: colore("CanvasText"), cursorAccent: colore("Canvas"),
		selectionForeground: colore("HighlightText"),
	};
	// xterm.js lays an opaque selection colour over the background at 30%,
	// which under a contrast theme could hardly be seen; one all but opaque
	// it lays as it is.
	const [r, g, b] = colore("Highlight").match(/\d+/g);
	colori.selectionBackground = `rgba(${r}, ${g}, ${b}, 0.99)`;
	colori.selectionInactiveBackground = colori.selectionBackground;
	prova.remove();
	return colori;
}

export function tema() {
	if (forzati.matches)
		return diSistema();
	return buio.matches ? scuro : chiaro;
}

export function seguiTema(terminale) {
	for (const m of [buio, forzati])
		m.addEventListener("change", () => {
			terminale.options.theme = tema();
		});
}
