// Plays one whole dialogue in the page, in headless Chromium, as a person
// types it, and checks the result line and the status line.
//   node web/prove/gioca.js PAGE.html

import { apriBrowser, apriPagina } from "./browser.js";

const [html] = process.argv.slice(2);
const b = await apriBrowser("chromium");
let p;
try {
	p = await apriPagina(b, html);
	await p.pagina.keyboard.type("3\n10\n20\n30\n20\n", { delay: 20 });
	const fine = await p.ultima();
	if (!fine.endsWith("20 si trova alla posizione 1"))
		throw new Error(`wrong dialogue: ${fine}`);
	await p.stato(/stato di uscita 0\./);
	if (p.errori.length > 0 || p.richieste.length > 0)
		throw new Error(`errors ${p.errori}, requests ${p.richieste}`);
	console.log(`${html}: the dialogue plays in Chromium`);
} finally {
	await p?.chiudi();
	await b.chiudi();
}
