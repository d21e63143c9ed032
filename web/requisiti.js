// What the page needs of the browser, checked before anything else runs.
// It is written as the oldest engines read it, so that an engine too old
// for the rest of the page still runs this and says why.
//
// The page holds a message that says it cannot run, shown until this
// script finds all it needs and marks the document "pronta": so the message
// stands where no script runs at all (JavaScript turned off, or inline
// scripts forbidden by the page's host), and never shows on a page that
// runs.  Where something is missing, the message says what.  And an error
// that stops the page before it has started (a script that an old engine
// cannot parse, WebAssembly that fails) brings the message back with what
// failed; once the terminal is there, the status line under it says it.

(function () {
	var radice = document.documentElement;
	var suggerimento = " Probabilmente questo browser è troppo vecchio " +
		"per la pagina.";

	// The reason goes into the message once the body has been read.
	function mostra(perche) {
		radice.className = radice.className.replace(/\bpronta\b/, "");
		var scrivi = function () {
			document.getElementById("motivo").textContent = perche;
		};
		if (document.getElementById("motivo"))
			scrivi();
		else
			document.addEventListener("DOMContentLoaded", scrivi);
	}

	function mancante() {
		if (typeof WebAssembly !== "object")
			return "Questo browser non ha WebAssembly, con cui la pagina " +
				"esegue il programma.";
		// The smallest module there is: a host's policy that forbids
		// WebAssembly refuses even this, where Chromium and Firefox compile
		// it, and where WebKit makes an instance of it.
		try {
			new WebAssembly.Instance(new WebAssembly.Module(
				new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])));
		} catch (e) {
			return "Il sito che ospita la pagina, o il browser, non le " +
				"permette di usare WebAssembly, con cui esegue il programma: " +
				"scarica il file e aprilo dal computer, oppure chiedi a chi " +
				"cura il sito di permetterlo.";
		}
		var servono = ["Promise", "TextEncoder", "TextDecoder",
			"ResizeObserver", "queueMicrotask", "matchMedia"];
		for (var i = 0; i < servono.length; i++) {
			if (!(servono[i] in window))
				return "Questo browser è troppo vecchio per la pagina: non ha " +
					servono[i] + ".";
		}
		if (!("noModule" in document.createElement("script")))
			return "Questo browser è troppo vecchio per la pagina: non " +
				"esegue i suoi moduli.";
		return "";
	}

	// The first error is the one that tells: those after it follow from it.
	function guasto(testo) {
		if (!/\bpronta\b/.test(radice.className))
			return;
		if (/\bavviata\b/.test(radice.className)) {
			document.getElementById("stato").textContent =
				"La pagina si è fermata per un errore: " + testo;
		} else {
			mostra("La pagina non si è avviata per un errore (" + testo + ")." +
				suggerimento);
		}
	}

	var perche = mancante();
	if (perche) {
		mostra(perche);
		return;
	}
	radice.className += " pronta";
	window.addEventListener("error", function (e) {
		guasto(e.message || String(e.error));
	});
	window.addEventListener("unhandledrejection", function (e) {
		guasto(String(e.reason));
	});
})();
