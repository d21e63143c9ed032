// «Apri in una scheda a sé»: from a frame, the page opened in a tab of its
// own, where saving, printing and keeping the dialogue across a reload all
// work, with the dialogue so far.
//
// The frame's storage belongs to another site than the new tab's, so the
// record goes by a message: the tab, opened at the page's address with
// SEGNO as its fragment, asks the window that opened it, and that window
// answers the tab it opened, and only that one, once, with the record as
// it is at that moment.  The fragment goes from the address at once, so
// that a reload of the tab brings back its own record; nothing of the
// dialogue ever stands in an address, or in the browser's history.
//
//   apriScheda(record, mandato)
//                        opens the tab, which will ask for record(), and
//                        calls mandato() once it has sent it; false where
//                        the browser did not let the page open one, as a
//                        sandbox without allow-popups does
//   await dallaCornice() in a tab that a frame opened, the record that it
//                        sent, within ATTESA; else, and anywhere else, null

const SEGNO = "#dalla-cornice";
// Long enough for the frame to answer on a busy machine; a frame that is
// gone by then never will, and the tab starts afresh.
const ATTESA = 3000;

const indirizzo = () => location.href.replace(/#.*$/, "");

// A window of an opaque origin, a sandbox without allow-same-origin, can
// only be written to as any origin; it is the window opened here all the
// same, by its reference.
const origine = (o) => o === "null" ? "*" : o;

export function apriScheda(record, mandato = () => {}) {
	// Chromium gives null where popups are refused, Firefox throws.
	let scheda = null;
	try {
		scheda = open(indirizzo() + SEGNO, "_blank");
	} catch {
		// refused
	}
	if (!scheda)
		return false;
	const rispondi = (e) => {
		if (e.source !== scheda || e.data?.ricerca !== "chiedi" ||
			e.origin !== self.origin)
			return;
		removeEventListener("message", rispondi);
		scheda.postMessage({ ricerca: "dialogo", record: record() },
			origine(e.origin));
		mandato();
	};
	addEventListener("message", rispondi);
	return true;
}

export function dallaCornice() {
	const chi = window.opener;
	if (location.hash !== SEGNO)
		return Promise.resolve(null);
	history.replaceState(history.state, "", indirizzo());
	if (!chi || chi === window)
		return Promise.resolve(null);
	return new Promise((fatto) => {
		const tempo = setTimeout(() => fine(null), ATTESA);
		const fine = (r) => {
			clearTimeout(tempo);
			removeEventListener("message", arrivato);
			fatto(r);
		};
		const arrivato = (e) => {
			if (e.source === chi && e.origin === self.origin &&
				e.data?.ricerca === "dialogo")
				fine(e.data.record ?? null);
		};
		addEventListener("message", arrivato);
		chi.postMessage({ ricerca: "chiedi" }, origine(self.origin));
	});
}
