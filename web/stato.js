// The status line under the terminal: what it says of the program, and
// when.
//
// A screen reader says a change of the status line and of the terminal's
// live region (voce.js) as soon as it hears of them, and a browser may
// tell of both changes in either order when they come together.  So the
// status line changes a while after that region, or after half a second
// if the terminal has nothing new to say: the program's own words are
// heard first.
//
//   const s = new RigaDiStato(elemento, voce)   elemento the status line,
//                                               voce the terminal's live
//                                               region
//   s.dici(testo, poi)    testo, in good time; then poi(), if given
//   s.premetti(parola)    parola now, before what the line says: a change
//                         still waiting is made first, so that it does not
//                         take the place of parola

const DOPO = 300;
const AL_PIU = 500;

export class RigaDiStato {
	constructor(elemento, voce) {
		this.elemento = elemento;
		this.voce = voce;
		this.detto = "";
		this.poi = () => {};
		this.tempo = null; // while a change waits
		this.osserva = new MutationObserver(() => {
			this.osserva.disconnect();
			clearTimeout(this.tempo);
			this.tempo = setTimeout(() => this.cambia(), DOPO);
		});
	}

	dici(testo, poi = () => {}) {
		this.detto = testo;
		this.poi = poi;
		this.osserva.disconnect();
		clearTimeout(this.tempo);
		this.tempo = setTimeout(() => this.cambia(), AL_PIU);
		this.osserva.observe(this.voce, { childList: true, characterData: true,
			subtree: true });
	}

	premetti(parola) {
		if (this.tempo !== null)
			this.cambia();
		this.elemento.textContent = `${parola} ${this.detto}`;
	}

	cambia() {
		this.osserva.disconnect();
		clearTimeout(this.tempo);
		this.tempo = null;
		this.elemento.textContent = this.detto;
		this.poi();
	}
}
