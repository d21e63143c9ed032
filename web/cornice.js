// The page inside a frame of another page, as a school's site or a
// learning platform embeds it in a lesson.
//
// There the keys are the lesson's until the student clicks or taps the
// terminal: the page takes no focus by itself, as browsers already hold
// that a frame must not (Chromium blocks autofocus in a frame of another
// site), so that Space and PageDown go on scrolling the lesson.  Until the
// terminal has the focus, a line just above its box, where the eye is
// when the frame shows the terminal's top, says how to give it; its room
// stays when it goes, so that nothing under it moves as the student clicks.
//
//   esercizio           what tells the frame's exercise apart from the
//                       others that the tab shows: the page's own address,
//                       with its query, and the frame's name, or where the
//                       lesson gives neither, the frame's place among the
//                       lesson's frames; "" alone in a tab
//   tappa()             how far the tab's history has gone, in a frame, or
//                       null alone in a tab
//   const i = invita(scatola)
//                       in a frame, the line above the box, there from the
//                       first frame; null alone in a tab
//   i.segui(terminale)  shown while the terminal is not where the keys go

import { inCornice } from "./luogo.js";

// The index of each window among its parent's frames, up to the top: any
// window may count and compare another's frames, whatever its site.  Two
// frames of the page at the same address on one lesson stand apart by it,
// and a reload of the lesson keeps it, if the lesson makes them in the
// same order.
const posto = (() => {
	const indici = [];
	try {
		for (let w = window; w !== w.parent; w = w.parent) {
			const p = w.parent;
			let i = 0;
			while (i < p.length && p.frames[i] !== w)
				i++;
			indici.unshift(i);
		}
	} catch {
		// a browser that refuses to count them: a frame all the same
		return inCornice ? "?" : "";
	}
	return indici.join(".");
})();

export function invita(scatola) {
	if (!inCornice)
		return null;
	const invito = document.createElement("p");
	invito.className = "invito";
	// Said by the pointer that the student has; a screen reader's user
	// reaches the terminal as any field, and its name says what it is.
	invito.setAttribute("aria-hidden", "true");
	invito.textContent = matchMedia("(pointer: coarse)").matches
		? "Tocca il terminale per scrivere"
		: "Fai clic sul terminale per scrivere";
	scatola.before(invito);
	// A frame that loses the keys to the lesson blurs its field too, which
	// stays the frame's active element.
	return {
		segui(terminale) {
			const campo = terminale.textarea;
			campo.addEventListener("focus", () => invito.classList.add("svanito"));
			campo.addEventListener("blur", () =>
				invito.classList.remove("svanito"));
		},
	};
}

// Across sites, a frame can read its own address and name, and nothing of
// the lesson's but its frames.  A teacher tells two exercises apart by
// their addresses (ricerca.html?esercizio=2) or the frames' names: then a
// lesson may make its frames in any order, as one that makes each when its
// tab is first shown does.  Frames with the same plain address stand
// apart by their places, as long as the lesson keeps them.
export const esercizio = !inCornice ? ""
	: location.search || window.name
		? `${location.pathname}${location.search}#${window.name}`
		: `${location.pathname}@${posto}`;

// A reload of the lesson, or a phone that frees the tab and loads it
// again, keeps the tab's history as it was; going on to another lesson in
// the tab adds to it, and so does a lesson that changes its own address as
// the student goes about it.  Another lesson of the same site shares the
// frame's storage, and may give it the same address in the same place:
// there the history is longer than it was when the record was last
// written, which it is as the page is hidden, before the next lesson comes.
export const tappa = () => inCornice ? history.length : null;
