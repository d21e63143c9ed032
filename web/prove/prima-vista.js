// The first screen as the page shows it before xterm.js has run, and the
// terminal that takes its place, as the tests of both read them.
//
//   osserva            runs in the page before its scripts (below)
//   delTerminale(pg)   the same of the terminal, in the page or frame pg
//   terminaleSolo(pg)  once the first screen has gone and the terminal
//                      shows the prompt
//   stessiPosti(a, b, cosa)  asserts that two boxes are the same

import assert from "node:assert/strict";

// Runs in the page before its scripts.  window.primaVista is what the
// first screen showed as it first came, and window.ultimaVista as it last
// was before the terminal's library ran: its rows, where its screen, its
// cursor, its box and the buttons stood, and whether xterm.js had run;
// window.detto is each text that the screen reader's region held;
// window.vuota, whether a frame was drawn with the terminal's box shown
// and neither the first screen nor the terminal's rows in it: as the page
// stands once the frame is done, after every callback before it, from the
// page's modules' run on, as neither browser draws the page before it
// (Firefox runs callbacks for frames that it does not draw).
export function osserva() {
	// In the document, wherever it is scrolled to.
	const dove = (e) => {
		const r = e?.getBoundingClientRect();
		return r && [r.left + scrollX, r.top + scrollY, r.width, r.height];
	};
	window.detto = [];
	const guarda = () => {
		const voce = document.getElementById("voce")?.textContent;
		if (voce && voce !== window.detto.at(-1))
			window.detto.push(voce);
		const p = document.getElementById("primo");
		if (!p || p.hidden || typeof Terminal !== "undefined")
			return;
		const vista = {
			righe: [...p.querySelectorAll(".primo-righe > div")]
				.map((r) => r.textContent),
			schermo: dove(p.querySelector(".primo-schermo")),
			cursore: dove(p.querySelector(".primo-cursore")),
			scatola: dove(document.getElementById("terminale")),
			comandi: dove(document.getElementById("comandi")),
			nascosta: p.getAttribute("aria-hidden"),
			voce: document.getElementById("voce").textContent,
		};
		// Apart, as Firefox's driver gives one object that two names hold
		// only to the first.
		window.primaVista ??= JSON.parse(JSON.stringify(vista));
		window.ultimaVista = vista;
	};
	new MutationObserver(guarda).observe(document, { subtree: true,
		childList: true, attributes: true, characterData: true });
	window.vuota = false;
	let avviata = false;
	addEventListener("DOMContentLoaded", () => {
		avviata = true;
	});
	// The browser's own, whatever a test makes of the page's.
	const quadro = requestAnimationFrame;
	const quadroFatto = () => {
		const scatola = document.getElementById("terminale");
		const p = document.getElementById("primo");
		if (avviata && scatola.getClientRects().length > 0 && !(p && !p.hidden) &&
			!document.querySelector(".xterm-rows")?.textContent.trim())
			window.vuota = true;
		quadro(() => setTimeout(quadroFatto));
	};
	quadro(() => setTimeout(quadroFatto));
}

// The same of the terminal, once the first screen has gone.
export const delTerminale = (pg) => pg.evaluate(() => {
	// In the document, wherever it is scrolled to.
	const dove = (e) => {
		const r = e?.getBoundingClientRect();
		return r && [r.left + scrollX, r.top + scrollY, r.width, r.height];
	};
	const scatola = document.getElementById("terminale");
	return {
		righe: [...document.querySelectorAll(".xterm-rows > div")]
			.map((r) => r.textContent.replace(/\u00a0/g, " ")),
		schermo: dove(document.querySelector(".xterm-screen")),
		cursore: dove(document.querySelector(".xterm-rows .xterm-cursor")),
		scatola: dove(scatola),
		comandi: dove(document.getElementById("comandi")),
		colonne: Number(scatola.dataset.colonne),
		quante: Number(scatola.dataset.righe),
		prima: window.primaVista ?? null,
		ultima: window.ultimaVista ?? null,
		detto: window.detto,
	};
});

// Boxes equal to a hundredth of a pixel.
export function stessiPosti(a, b, cosa) {
	assert.ok(a && b, `${cosa}: ${a} ${b}`);
	for (let i = 0; i < 4; i++)
		assert.ok(Math.abs(a[i] - b[i]) < 0.01, `${cosa}: ${a} against ${b}`);
}


// Once the first screen has gone and the terminal shows the prompt; or
// an error that says how the page stood instead, and whether the browser
// still gave it frames.
export const terminaleSolo = (pg) => pg.waitForFunction(() =>
	!document.getElementById("primo") && document.querySelector(".xterm-rows")
		?.textContent.includes("Dimensione"), { polling: 50 }).catch(async (e) => {
	const stava = await pg.evaluate(() => new Promise((fatto) => {
		const p = document.getElementById("primo");
		const stato = {
			primo: p ? { hidden: p.hidden, classi: p.className } : null,
			righe: [...document.querySelectorAll(".xterm-rows > div")]
				.slice(0, 2).map((r) => r.textContent),
			xterm: typeof Terminal !== "undefined",
			radice: document.documentElement.className,
			stato: document.getElementById("stato")?.textContent,
			lettura: document.readyState,
			visibile: document.visibilityState,
			fotogramma: false,
		};
		requestAnimationFrame(() => {
			stato.fotogramma = true;
		});
		setTimeout(() => fatto(stato), 1000);
	})).catch((x) => String(x));
	throw new Error(`${e.message}; the page then: ${JSON.stringify(stava)}`);
});
