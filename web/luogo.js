// Where the page stands, and so what it may do there: alone in a tab, in a
// frame of another page, as a school's site embeds it, or in the tab that
// such a frame opened; of a site's origin, or of an opaque one.  It is
// learned once, as the page opens, and kept for as long as it stays true:
// the tab that a frame opened knows it through a reload too.  Every part
// that speaks of where the page stands asks here.
//
// A sandbox says nothing of itself.  A frame may be in one that forbids a
// download or a print, and the browser then drops it unsaid; the tab that
// such a frame opens keeps the sandbox, unless the sandbox lets it escape,
// and nothing tells the tab which.  There the page only may save or
// print, and says so.  What it learns as it tries (storage refused, a tab
// refused) the part that tries says.
//
//   inCornice      the page stands in a frame
//   daCornice      a frame opened this tab, and its sandbox may hold here
//   opaca          the page's origin is opaque, as in a sandbox without
//                  allow-same-origin: nothing it says is believed, nor can
//                  it be told anything
//   forse          what the page asks of the browser (a file, a print) may
//                  be dropped unsaid: in a frame, or in a tab it opened
//   SEGNO          the fragment of the address that a frame opens its tab
//                  at (scheda.js)
//   indirizzo()    the page's address, to open by hand

export const inCornice = (() => {
	try {
		return window.self !== window.top;
	} catch {
		// a browser that refuses even to compare them: a frame all the same
		return true;
	}
})();

export const SEGNO = "#dalla-cornice";

// Known from the address as the tab opens, and kept in its entry of the
// tab's history, which a reload, or a phone that frees the tab and loads
// it again, keeps as long as the tab: the sandbox stays as long.
const STATO = "ricercaDaCornice";
export const daCornice = (location.hash === SEGNO && !!window.opener &&
	window.opener !== window) || history.state?.[STATO] === true;
if (daCornice && history.state?.[STATO] !== true)
	history.replaceState({ ...history.state, [STATO]: true }, "");

export const opaca = self.origin === "null";

export const forse = inCornice || daCornice;

export const indirizzo = () => location.href.replace(/#.*$/, "");
