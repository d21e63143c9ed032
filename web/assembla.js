// Puts the page together into one file, with nothing to fetch: the
// terminal's style and script from node_modules, the script compressed;
// the page's own modules, bundled by esbuild from pagina.js; the program,
// in base64; and its first screen: what it writes before it first reads,
// as it runs under the page's own host, which the page shows before the
// terminal runs.  The same inputs give the same bytes, and the page's
// version is theirs: a record of a dialogue that another version left is
// not brought back.
//
//   node assembla.js RICERCA.WASM PAGE.HTML

import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import browserslist from "browserslist";
import { build } from "esbuild";
import { deflateSync } from "fflate";
import { bersagli } from "./bersagli.js";
import { esegui } from "./ospite.js";

const qui = dirname(fileURLToPath(import.meta.url));
const leggi = (...p) => readFileSync(join(qui, ...p), "utf8");
const [wasm, uscita] = process.argv.slice(2);

// The modules as one, for the browsers that package.json names; minified,
// and with no path of this machine in it.
const { outputFiles: [moduli] } = await build({
	absWorkingDir: qui,
	entryPoints: ["pagina.js"],
	bundle: true,
	format: "esm",
	target: bersagli(browserslist(undefined, { path: qui })),
	minify: true,
	charset: "utf8",
	legalComments: "none",
	write: false,
});
// The program's output until it waits for input.  The page draws it as
// plain text in the terminal's cells: printable ASCII and line ends, or
// the build stops.
async function primaScrittura(programma) {
	const modulo = await WebAssembly.compile(programma);
	const scritto = [];
	const testo = await new Promise((fatto, errore) => {
		esegui(modulo, {
			leggi() {
				fatto(Buffer.concat(scritto).toString("latin1"));
				return new Promise(() => {});
			},
			scrivi(fd, byte) {
				if (fd === 1)
					scritto.push(Buffer.from(byte));
				return byte.length;
			},
			chiudi() {},
		}).then(() => errore(new Error("the program ended before reading")),
			errore);
	});
	if (!/^[\x20-\x7e\n]*$/.test(testo))
		throw new Error(`the first screen is not plain text: ${
			JSON.stringify(testo)}`);
	return testo;
}
const html = (testo) => testo.replaceAll("&", "&amp;").replaceAll("<", "&lt;");

// A script's text ends at the first "</script", whatever it is inside.
const inline = (testo) => testo.replaceAll("</script", "<\\/script");
const xterm = leggi("node_modules/@xterm/xterm/lib/xterm.js")
	.replace(/\n\/\/# sourceMappingURL=.*\n?$/, "\n");
// Compressed by fflate, in plain JavaScript, which gives the same bytes on
// every machine.
const compresso = (testo) => Buffer.from(deflateSync(Buffer.from(testo),
	{ level: 9 })).toString("base64");

const parti = {
	XTERM_CSS: leggi("node_modules/@xterm/xterm/css/xterm.css"),
	PAGINA_CSS: leggi("pagina.css"),
	REQUISITI: inline(leggi("requisiti.js")),
	PROGRAMMA: readFileSync(wasm).toString("base64"),
	PRIMO: html(await primaScrittura(readFileSync(wasm))),
	XTERM_JS: compresso(xterm),
	XTERM_BYTE: String(Buffer.byteLength(xterm)),
	MODULI: inline(moduli.text),
};
const hash = createHash("sha256");
for (const parte of Object.values(parti))
	hash.update(parte).update("\0");
parti.VERSIONE = hash.digest("hex").slice(0, 16);
writeFileSync(uscita, leggi("pagina.html")
	.replace(/@@([A-Z_]+)@@/g, (_, nome) => parti[nome]));
