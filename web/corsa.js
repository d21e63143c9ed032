// One run of the program in the terminal: the program, and the line
// discipline between it and the keys.
//
// Each run begins below the one before, which stays on the terminal and in
// its scrollback, as in a terminal: on a line of its own, after one blank
// line, which goes to the screen with the new run's first prompt.  A read
// that Ctrl-C interrupts never ends: the program is left where it waits,
// and the run has ended.
//
// A run that a record brought back reads again, unseen, what it had been
// handed, and keys typed meanwhile wait: all of it is on the screen
// already.  The first read that waits ends this: the run is then where it
// was, and the line that was being typed is typed again, as unseen, from
// the column where it began, before the keys that were waiting and those
// that came meanwhile; then the run goes on from there.
//
//   const c = new Corsa(modulo, { schermo, tasti, colonnaPrima, ripresa,
//     finita, attende })
//   c.ricevi(testo)   what is typed, while the run goes on
//   c.prendi()        takes the keys that wait, once the screen has caught up
//   c.viva            whether the run goes on
//   c.colonna         the cursor's column, as the line discipline counts it
//   c.registrabile    whether the record can hold the run as it is now: not
//                     while it is brought back, nor once it has been handed
//                     more than a record holds
//   c.consegnate, c.riga, c.inizioRiga, c.inArrivo   what the record holds
//                     of it (disciplina.js)
//
// modulo is the Promise of the compiled program; schermo the screen
// (schermo.js), tasti the keys (tastiera.js); colonnaPrima the column
// where the run before left the cursor, if there was one; ripresa the run
// as a record kept it.  finita(stato, interrotta) is called as the run ends,
// with its exit status, and attende() each time the program waits for
// input, with all it wrote on the screen.

import { esegui } from "./ospite.js";
import { Disciplina } from "./disciplina.js";
import { MASSIMO } from "./ricordo.js";

// What a run interrupted by Ctrl-C exits with, as a shell reports it.
const INTERROTTO = 130;

export class Corsa {
	constructor(modulo, { schermo, tasti, colonnaPrima, ripresa, finita,
		attende }) {
		this.schermo = schermo;
		this.viva = true;
		this.ripresa = ripresa ?? null; // while it is brought back
		this.trattenuti = ripresa?.inArrivo ?? ""; // keys that wait meanwhile
		if (colonnaPrima !== undefined)
			schermo.mostra(colonnaPrima === 0 ? "\r\n" : "\r\n\r\n");
		tasti.azzera(ripresa?.riga, ripresa?.inArrivo);
		this.disciplina = new Disciplina({
			eco: (testo) => {
				if (this.ripresa)
					return;
				if (this.disciplina.attende)
					schermo.scrivi(testo);
				else
					schermo.mostra(testo);
			},
			interrompi: () => {
				this.viva = false;
				finita(INTERROTTO, true);
			},
			trattieni: () => schermo.indietro,
			consegnate: ripresa?.consegnate,
			colonna: ripresa?.inizioRiga,
			tenere: MASSIMO,
		});
		this.esegui(modulo, finita, attende);
	}

	async esegui(modulo, finita, attende) {
		const disciplina = this.disciplina;
		// Output goes to the screen as a terminal puts it there: each line
		// end back to the start of the next line.
		const decodifica = new TextDecoder();
		const stato = await esegui(await modulo, {
			leggi: (quanti) => {
				const letti = disciplina.leggi(quanti);
				if (letti instanceof Promise) {
					if (this.ripresa) {
						disciplina.ricevi(this.ripresa.riga);
						this.ripresa = null;
						disciplina.ricevi(this.trattenuti);
						this.trattenuti = "";
					}
					this.schermo.svuota();
					attende();
				}
				return letti;
			},
			scrivi: (fd, byte) => {
				const testo = decodifica.decode(byte, { stream: true })
					.replaceAll("\n", "\r\n");
				if (!this.ripresa) {
					disciplina.uscita(testo);
					this.schermo.mostra(testo);
				}
				return byte.length;
			},
			chiudi: () => {},
		});
		this.viva = false;
		finita(stato, false);
	}

	ricevi(testo) {
		if (this.ripresa)
			this.trattenuti += testo;
		else
			this.disciplina.ricevi(testo);
	}

	prendi() {
		if (this.viva)
			this.disciplina.prendi();
	}

	get colonna() {
		return this.disciplina.colonna;
	}

	get registrabile() {
		return !this.ripresa && (!this.viva || this.consegnate !== null);
	}

	get consegnate() {
		return this.disciplina.consegnate;
	}

	get riga() {
		return this.disciplina.riga;
	}

	get inizioRiga() {
		return this.disciplina.inizioRiga;
	}

	get inArrivo() {
		return this.disciplina.inArrivo;
	}
}
