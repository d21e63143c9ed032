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
//   inCornice           whether the page stands in a frame
//   posto               where the frame stands among the frames of the
//                       pages around it, as "2" for the third frame of the
//                       lesson, "0.1" for the second of its first frame's;
//                       "" alone in a tab
//   invita(terminale, scatola)
//                       in a frame, the line above the box, shown while
//                       the terminal is not where the keys go

export const inCornice = (() => {
	try {
		return window.self !== window.top;
	} catch {
		// a browser that refuses even to compare them: a frame all the same
		return true;
	}
})();

// The index of each window among its parent's frames, up to the top: any
// window may count and compare another's frames, whatever its site.  Two
// frames of the page on one lesson stand apart by it, and a reload of the
// lesson keeps it.
export const posto = (() => {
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

export function invita(terminale, scatola) {
	if (!inCornice)
		return;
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
	const campo = terminale.textarea;
	campo.addEventListener("focus", () => invito.classList.add("svanito"));
	campo.addEventListener("blur", () => invito.classList.remove("svanito"));
}
