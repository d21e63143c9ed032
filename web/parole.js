// The page's own words: what the status line says of the program, of a
// copy, a save, a print and the way out to a tab of its own, what the note
// above the terminal says where nothing can be kept, and how the
// instructions say to print.  They depend on where the page stands
// (luogo.js): where a sandbox may drop what the page asks for unsaid, the
// words say that it may, and give the way that always works.
//
//   inCorso(ripristinato)           the program runs
//   finito(uscita, interrotta)      the program ended
//   copiato(n)                      a copy of n lines, or null refused
//   salvato(file)                   a save, or null refused (salva.js)
//   stampaNegata()                  a print that the browser refused
//   nonConservato()                 nothing can be kept here
//   passato, mancato, schedaNegata  the way out: the dialogue gone to the
//                                   tab, not gone, no tab allowed
//   comeStampare()                  the instructions' sentence on printing
//                                   and saving, where the page stands

import { daCornice, forse, inCornice, indirizzo, opaca } from "./luogo.js";

// What a frame may not do, the tab that it opened may not either: the way
// that always works is the page's address opened by hand, in a tab of its
// own, and before it the copy, which takes the dialogue along.
const aMano = (fare) => "copia il dialogo con «Copia il testo», oppure " +
	`apri a mano in una nuova scheda l'indirizzo ${indirizzo()}, dove si ` +
	`può ${fare}.`;
const limiti = "questa scheda ha tenuto i limiti del sito da cui è stata " +
	"aperta";
const righe = (n) => `${n} ${n === 1 ? "riga" : "righe"}`;

export const inCorso = (ripristinato) => (ripristinato
	? "Il dialogo è stato ripristinato. " : "") + "Il programma è in esecuzione.";

export const finito = (uscita, interrotta) => (interrotta
	? `Il programma è stato interrotto (Ctrl-C): stato di uscita ${uscita}. `
	: `Il programma è terminato: stato di uscita ${uscita}. `) +
	"Premi Invio per eseguirlo di nuovo.";

export const copiato = (n) => n === null
	? "Il browser non ha permesso di copiare il testo."
	: `Testo del terminale copiato: ${righe(n)}.`;

// In a frame, and in a tab that a frame opened, the page cannot tell
// whether the browser downloaded the file: a sandbox without
// allow-downloads drops it and says nothing.
export const salvato = (file) => file === null
	? "Il browser non ha permesso di salvare il testo."
	: forse
		? `Testo del terminale dato al browser come file ${file.nome}: ` +
			`${righe(file.quante)}. Se il file non arriva, ${inCornice
				? "il sito che contiene questa pagina non permette di " +
					"scaricarlo" : limiti}: ${aMano("salvare")}`
		: `Testo del terminale salvato nel file ${file.nome}: ` +
			`${righe(file.quante)}.`;

export const stampaNegata = () => inCornice
	? "Il sito che contiene questa pagina non le permette di stampare: " +
		aMano("stampare")
	: daCornice
		? `Qui non si può stampare: ${limiti}. Per stampare, ${
			aMano("stampare")}`
		: "Il browser non ha permesso di stampare: copia il dialogo con " +
			"«Copia il testo».";

// Said before a reload would lose the dialogue, not after.  A frame of a
// site's origin can hand its dialogue to a tab of its own, whose storage
// may keep it; a frame of an opaque origin cannot, and its tab may keep
// its sandbox: there the way is the address.
export const nonConservato = () => "Qui il dialogo non può essere " +
	"conservato: se la pagina viene ricaricata, ricomincia da capo." +
	(inCornice && !opaca
		? " Con «Apri in una scheda a sé» si apre dove può esserlo."
		: forse
			? ` All'indirizzo ${indirizzo()}, aperto a mano in una nuova ` +
				"scheda, può esserlo."
			: "");

export const passato = "Il dialogo fin qui è passato nella nuova scheda, " +
	"dove prosegue: qui si è fermato. «Esegui di nuovo» ne comincia qui uno " +
	"nuovo.";

export const mancato = () => "La nuova scheda non ha ricevuto il dialogo, " +
	"che resta qui e prosegue. Per averlo altrove, copialo con «Copia il " +
	`testo»; la pagina è all'indirizzo ${indirizzo()}.`;

export const schedaNegata = () => "Il sito che contiene questa pagina non " +
	"le permette di aprire una scheda: apri in una nuova scheda l'indirizzo " +
	`${indirizzo()}.`;

// In a frame, the browser's print is the lesson's, which gives only the
// frame's box, and Ctrl-P in the terminal is the way; on a phone or a
// tablet, which has no Ctrl key, the save is.  Alone in a tab, the page's
// own words stand.
export const comeStampare = () => !inCornice ? null
	: matchMedia("(pointer: coarse)").matches
		? "«Salva il testo» salva tutto il dialogo in un file."
		: "Per stampare tutto il dialogo, fai clic sul terminale e premi " +
			"Ctrl-P (Cmd-P sul Mac); «Salva il testo» lo salva in un file.";
