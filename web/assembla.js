// Puts the page together into one file, with nothing to fetch: the
// terminal's style and script from node_modules, the page's own modules,
// bundled by esbuild from pagina.js, and the program, in base64.  The same
// inputs give the same bytes, and the page's version is theirs: a record
// of a dialogue that another version left is not brought back.
//
//   node assembla.js RICERCA.WASM PAGE.HTML

import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import browserslist from "browserslist";
import { build } from "esbuild";

const qui = dirname(fileURLToPath(import.meta.url));
const leggi = (...p) => readFileSync(join(qui, ...p), "utf8");
const [wasm, uscita] = process.argv.slice(2);

// esbuild's targets: the oldest version of each engine among the browsers
// that package.json's browserslist names, Android's and iOS's included.
// A browser that esbuild has no name for stops the build, rather than
// going unchecked.
function bersagli() {
	const motori = { chrome: "chrome", and_chr: "chrome", edge: "edge",
		firefox: "firefox", and_ff: "firefox", safari: "safari",
		ios_saf: "ios" };
	const numeri = (v) => v.split(".").map(Number);
	const prima = (a, b) => {
		const [x, y] = [numeri(a), numeri(b)];
		for (let i = 0; i < Math.max(x.length, y.length); i++) {
			if ((x[i] ?? 0) !== (y[i] ?? 0))
				return (x[i] ?? 0) < (y[i] ?? 0);
		}
		return false;
	};
	const minime = new Map();
	for (const voce of browserslist(undefined, { path: qui })) {
		const [nome, versioni] = voce.split(" ");
		// A range, as "15.2-15.3", begins at its first.
		const versione = versioni.split("-")[0];
		const motore = motori[nome];
		if (!motore || !/^\d+(\.\d+)*$/.test(versione))
			throw new Error(`esbuild has no target for ${voce}`);
		if (!minime.has(motore) || prima(versione, minime.get(motore)))
			minime.set(motore, versione);
	}
	return [...minime].map(([motore, versione]) => motore + versione);
}

// The modules as one, for the browsers that package.json names; minified,
// and with no path of this machine in it.
const { outputFiles: [moduli] } = await build({
	absWorkingDir: qui,
	entryPoints: ["pagina.js"],
	bundle: true,
	format: "esm",
	target: bersagli(),
	minify: true,
	charset: "utf8",
	legalComments: "none",
	write: false,
});
// A script's text ends at the first "</script", whatever it is inside.
const inline = (testo) => testo.replaceAll("</script", "<\\/script");
const xterm = leggi("node_modules/@xterm/xterm/lib/xterm.js")
	.replace(/\n\/\/# sourceMappingURL=.*\n?$/, "\n");

const parti = {
	XTERM_CSS: leggi("node_modules/@xterm/xterm/css/xterm.css"),
	PAGINA_CSS: leggi("pagina.css"),
	REQUISITI: inline(leggi("requisiti.js")),
	PROGRAMMA: readFileSync(wasm).toString("base64"),
	XTERM_JS: inline(xterm),
	MODULI: inline(moduli.text),
};
const hash = createHash("sha256");
for (const parte of Object.values(parti))
	hash.update(parte).update("\0");
parti.VERSIONE = hash.digest("hex").slice(0, 16);
writeFileSync(uscita, leggi("pagina.html")
	.replace(/@@([A-Z_]+)@@/g, (_, nome) => parti[nome]));
