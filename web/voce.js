// What a screen reader says of the terminal: what the program and the
// echo write to it, once, as they write it, and nothing else.
//
// xterm.js's own live region says whatever the terminal is written, and
// some time later, in pieces: the line that the page writes again at a
// change of size too, as no terminal that changes size says it.  Only the
// page knows which writes are the program's and the echo's, so the page
// says them itself, in a live region of its own, and xterm.js's is
// silenced.  It does as xterm.js's did otherwise: a key typed empties it,
// so that only what follows is new to the screen reader, and the echo of
// that key, which the screen reader says itself as it is typed, is not
// said again; a paste's echo is.  Erasing says nothing, and beyond
// RIGHE lines or CARATTERI characters at once a screen reader would go on
// for minutes, as after a long paste: the region says so and takes no
// more until the next key, and the rows are there to be read: WebKit took
// minutes over a region that held a 10 MB paste's echo.  The terminal's
// rows stay readable as the accessibility tree has them.
//
//   const v = new Voce(elemento)   elemento the live region
//   v.ascolta(terminale)   silences xterm.js's live region, and follows
//                          the keys typed into the terminal, once it is open
//   v.scritto(testo)       what went to the screen, as the page wrote it

const RIGHE = 20;
// A hundred prompts on one line, as a list pasted on one line makes them,
// are still said whole.
const CARATTERI = 4000;
const TROPPO = " Troppo testo da leggere: scorri le righe del terminale.";

export class Voce {
	constructor(elemento) {
		this.elemento = elemento;
		this.daSaltare = []; // the characters of keys typed, to be echoed
		this.righe = 0;
		this.detti = 0; // characters in the region
		this.pieno = false; // until the next key
		this.inAttesa = ""; // said once the page has loaded
	}

	ascolta(terminale) {
		const sua = terminale.element.querySelector(".live-region");
		sua.setAttribute("aria-live", "off");
		sua.setAttribute("aria-hidden", "true");
		terminale.onKey(({ key }) => {
			this.svuota();
			if (!/\p{Control}/u.test(key))
				this.daSaltare.push(...key);
		});
		terminale.textarea.addEventListener("blur", () => this.svuota());
	}

	svuota() {
		this.elemento.textContent = "";
		this.inAttesa = "";
		this.righe = 0;
		this.detti = 0;
		this.pieno = false;
	}

	scritto(testo) {
		let detto = "";
		// A character erased is "\b \b", and Backspace at the start of a
		// row a "\b" alone.
		for (const c of testo.replaceAll("\b \b", "").replaceAll("\b", "")) {
			if (c === "\r" ||
				(this.daSaltare.length > 0 && this.daSaltare.shift() === c))
				continue;
			if (this.pieno) {
				if (this.daSaltare.length === 0)
					break;
				continue;
			}
			if ((c === "\n" && ++this.righe === RIGHE) ||
				this.detti + detto.length >= CARATTERI) {
				detto += TROPPO;
				this.pieno = true;
				continue;
			}
			detto += c === "\t" ? " " : c;
		}
		this.detti += detto.length;
		if (detto)
			this.dici(detto);
	}

	// A screen reader may drop what a live region gains while the page is
	// still loading, as Orca in Firefox does with the prompt of a dialogue
	// brought back: that is said once the page has loaded.
	dici(detto) {
		if (document.readyState === "complete") {
			this.elemento.textContent += detto;
			return;
		}
		if (!this.inAttesa)
			addEventListener("load", () => {
				const testo = this.inAttesa;
				this.inAttesa = "";
				this.elemento.textContent += testo;
			}, { once: true });
		this.inAttesa += detto;
	}
}
