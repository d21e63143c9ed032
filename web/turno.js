// «Interrompi» and «Esegui di nuovo», two buttons that take turns in one
// place: the first while the program runs, the second once it has ended.
//
// The one that comes shows at once, in the place of the one that goes,
// which is hidden once the program has said something (poi(), which the
// caller runs then), and meanwhile is not seen and takes no pointer: a
// screen reader that hears of the button gone before it hears of the
// focus moved puts its own focus on the terminal without a word.  Until
// then the one that came is under the pointer of a double click on the
// other, which many give to any button: its second click would undo the
// first, and counts for nothing.  Once the status line has said what the
// first did, a click there is the student's own, however quick.
//
//   const t = turno(ferma, ancora, { interrompi, esegui })
//                    interrompi() and esegui() are what the buttons do
//   t.ferma          the button «Interrompi»
//   t.corre()        the program runs: «Interrompi» comes; gives poi
//   t.finito()       the program has ended: «Esegui di nuovo» comes;
//                    gives poi

export function turno(ferma, ancora, { interrompi, esegui }) {
	let arrivato = null; // the one that came, until poi()
	const viene = (questo, altro) => {
		questo.hidden = false;
		questo.classList.remove("uscente");
		altro.classList.add("uscente");
		arrivato = questo;
		return () => {
			altro.hidden = true;
			altro.classList.remove("uscente");
			if (arrivato === questo)
				arrivato = null;
		};
	};
	// A key that presses a button clicks it with no count.
	const premuto = (bottone, fare) => bottone.addEventListener("click", (e) => {
		if (e.detail <= 1 || bottone !== arrivato)
			fare();
	});
	premuto(ferma, interrompi);
	premuto(ancora, esegui);
	return {
		ferma,
		corre: () => viene(ferma, ancora),
		finito: () => viene(ancora, ferma),
	};
}
