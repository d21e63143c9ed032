// Printing: the page prints the whole dialogue, every run that the terminal
// holds, as the lines that a copy takes, under the page's heading, and
// nothing else.  The terminal's rows would give only its screen, cut at
// its width, and empty rows where the dialogue is short.
//
// The sheet is filled just before the page is printed, however printing
// began (the keys, the browser's menu, a PDF, a phone's share), and
// emptied after: on screen it is never shown, and nothing of the screen
// changes, the run included.
//
// Ctrl-P and Cmd-P print it wherever the page is, and type nothing: the
// terminal would take them for a key of the program's.  They print the
// page alone, by its own print(), whole: in a frame, the lesson around it
// printed gives only what the frame's box shows, and the sheet then begins
// with a line that says so, and how to print the whole dialogue.  A
// sandbox without allow-modals ignores print() and tells the page nothing,
// in a frame and in the tab that such a frame opened alike, so that a
// print that has not begun by ATTESA is taken to be refused.
//
//   stampaIntera(dialogo, foglio, negata)
//       dialogo() gives the dialogue's text, foglio is the element printed
//       in place of the terminal; negata() is called where the browser did
//       not let the page print

const ATTESA = 1000;

export function stampaIntera(dialogo, foglio, negata) {
	let iniziata = false;
	const riempi = () => {
		iniziata = true;
		foglio.textContent = dialogo().testo;
	};
	const svuota = () => {
		foglio.textContent = "";
		document.documentElement.classList.remove("stampa-sola");
	};
	addEventListener("beforeprint", riempi);
	addEventListener("afterprint", svuota);
	// A browser that lays the page out for print without telling of it
	// first still says that print is the medium.
	const stampa = matchMedia("print");
	stampa.addEventListener("change", () => stampa.matches ? riempi() :
		svuota());
	// Before the terminal, which would type the key to the program.
	addEventListener("keydown", (e) => {
		if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey ||
			e.key.toLowerCase() !== "p")
			return;
		e.preventDefault();
		e.stopImmediatePropagation();
		iniziata = false;
		document.documentElement.classList.add("stampa-sola");
		print();
		if (iniziata)
			return;
		setTimeout(() => {
			if (!iniziata) {
				document.documentElement.classList.remove("stampa-sola");
				negata();
			}
		}, ATTESA);
	}, true);
}
