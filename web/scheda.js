// «Apri in una scheda a sé»: from a frame, the page opened in a tab of its
// own, with the dialogue so far, which goes on there and stops in the
// frame: one dialogue, never two.
//
// The frame's storage belongs to another site than the new tab's, so the
// record goes by a message.  The tab, opened at the page's address with
// SEGNO as its fragment, asks the window that opened it; that window
// answers the tab it opened, and only that one, once, with the record as
// it is at that moment; the tab says that it took it, and only then has
// the dialogue gone.  The fragment goes from the address at once, so that
// a reload of the tab brings back its own record; nothing of the dialogue
// ever stands in an address, or in the browser's history.
//
// A record is believed only from the page's own site.  The tab takes one
// only from an opener whose origin it can read and that is its own: a
// window of another site, or of an opaque origin (a sandbox without
// allow-same-origin, which any page can make), throws as its origin is
// read, and two opaque origins each say "null" and still are not the same.
// Anything else gets nothing, at once, and the tab starts afresh.
//
// A tab opened from a sandboxed frame keeps the sandbox, unless it has
// allow-popups-to-escape-sandbox, and nothing tells the tab which: there
// it may not be able to save, print or keep the dialogue, as the frame
// could not.
//
//   apriScheda(record, { passato, mancato })
//                        opens the tab, which will ask for record(); then
//                        passato() once the tab took it, or mancato()
//                        where it did not within a few seconds; where
//                        record() is null, neither, and the tab starts
//                        afresh; false where the browser did not let the
//                        page open one, as a sandbox without allow-popups
//                        does
//   await dallaCornice(accetta)
//                        in a tab that a frame of the page's own site
//                        opened, the record that it sent, if accetta(it)
//                        holds, within ATTESA; else, and anywhere else, null

import { SEGNO, indirizzo, opaca } from "./luogo.js";

// Long enough for the frame to answer on a busy machine; a frame that is
// gone by then never will, and the tab starts afresh.
const ATTESA = 3000;
// Long enough for the tab to load and ask on a busy machine; a tab that
// has not taken the record by then starts afresh, and the dialogue stays
// in the frame.
const ATTESA_SCHEDA = 8000;

export function apriScheda(record, { passato, mancato }) {
	// Chromium gives null where popups are refused, Firefox throws.
	let scheda = null;
	try {
		scheda = open(indirizzo() + SEGNO, "_blank");
	} catch {
		// refused
	}
	if (!scheda)
		return false;
	let mandato = false;
	const fine = (poi) => {
		removeEventListener("message", ascolta);
		clearTimeout(tempo);
		poi();
	};
	const ascolta = (e) => {
		if (e.source !== scheda || e.origin !== self.origin)
			return;
		if (e.data?.ricerca === "chiedi" && !mandato) {
			mandato = true;
			const r = record();
			scheda.postMessage({ ricerca: "dialogo", record: r }, self.origin);
			// No dialogue to hand on, as once it has gone: the tab starts
			// afresh, and nothing here has gone anywhere.
			if (r === null)
				fine(() => {});
		} else if (e.data?.ricerca === "preso" && mandato) {
			fine(passato);
		}
	};
	// An opaque origin is no site: nothing it says is believed, and a tab
	// that it opens cannot tell that it is the page's own.
	const tempo = setTimeout(() => fine(mancato),
		opaca ? 0 : ATTESA_SCHEDA);
	if (!opaca)
		addEventListener("message", ascolta);
	return true;
}

export function dallaCornice(accetta) {
	if (location.hash !== SEGNO)
		return Promise.resolve(null);
	history.replaceState(history.state, "", indirizzo());
	const chi = window.opener;
	let suo = false;
	try {
		suo = !opaca && !!chi && chi !== window && chi.origin === self.origin;
	} catch {
		// another site's window, or an opaque origin's
	}
	if (!suo)
		return Promise.resolve(null);
	return new Promise((fatto) => {
		const tempo = setTimeout(() => fine(null), ATTESA);
		const fine = (r) => {
			clearTimeout(tempo);
			removeEventListener("message", arrivato);
			fatto(r);
		};
		const arrivato = (e) => {
			if (e.source !== chi || e.origin !== self.origin ||
				e.data?.ricerca !== "dialogo")
				return;
			const r = e.data.record ?? null;
			if (r === null || !accetta(r))
				return fine(null);
			chi.postMessage({ ricerca: "preso" }, self.origin);
			fine(r);
		};
		addEventListener("message", arrivato);
		chi.postMessage({ ricerca: "chiedi" }, self.origin);
	});
}
