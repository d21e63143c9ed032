// Checks the page as it is assembled, its terminal included, against the
// browsers that package.json declares in its browserslist: its syntax
// (eslint-plugin-escompat) and the APIs that it calls (eslint-plugin-compat,
// from MDN's data).  The check of the browser, which must run where
// nothing else does, must also parse as ECMAScript 5.
//
//   node web/prove/browser-supportati.js PAGE.html
//
// It exits with 1, naming each use that one of those browsers lacks.

import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { ESLint } from "eslint";
import compat from "eslint-plugin-compat";
import escompat from "eslint-plugin-escompat";
import browserslist from "browserslist";
import { inflateSync, strFromU8 } from "fflate";

// The browsers' data is the one that package-lock.json pins, old or not.
process.env.BROWSERSLIST_IGNORE_OLD_DATA = "1";
const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const [html] = process.argv.slice(2);
const pagina = readFileSync(html, "utf8");

// The page's scripts: the check of the browser and the page's modules, in
// their order, and the terminal, which the page holds compressed, in
// base64, as it holds the program.  Inside a script, "</script" is always
// written "<\/script".
const script = [...pagina.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)]
	.filter(([, attributi]) => !/octet-stream/.test(attributi));
if (script.length !== 2)
	throw new Error(`${html}: ${script.length} scripts, where the page has 2`);
const nomi = script.map(([, attributi]) => /type="module"/.test(attributi)
	? "moduli.js" : "requisiti.js");
const xterm = pagina.match(/<script [^>]*id="xterm"[^>]*>([^<]*)<\/script>/);
if (!xterm)
	throw new Error(`${html}: the terminal is not there`);
script.push([, , strFromU8(inflateSync(Buffer.from(xterm[1], "base64")))]);
nomi.push("xterm.js");

const eslint = new ESLint({
	cwd: web,
	overrideConfigFile: true,
	overrideConfig: [
		{ languageOptions: { ecmaVersion: "latest", sourceType: "script" } },
		{ files: ["moduli.js"], languageOptions: { sourceType: "module" } },
		compat.configs["flat/recommended"],
		escompat.configs["flat/recommended"],
		{ settings: { lintAllEsApis: true } },
		{ files: ["requisiti.js"], languageOptions: { ecmaVersion: 5 } },
		// xterm.js uses these only where the browser has them: it measures
		// text in a canvas of the page where there is no OffscreenCanvas,
		// and runs idle work from a timer where there is no
		// requestIdleCallback.
		{ files: ["xterm.js"],
			settings: { polyfills: ["OffscreenCanvas", "requestIdleCallback"] } },
		// The first screen (primo.js) measures text as xterm.js does, and so
		// lays it out in the page where there is no OffscreenCanvas.
		{ files: ["moduli.js"], settings: { polyfills: ["OffscreenCanvas"] } },
	],
});

let problemi = 0;
for (const [i, [, , testo]] of script.entries()) {
	const [esito] = await eslint.lintText(testo,
		{ filePath: join(web, nomi[i]) });
	for (const m of esito.messages) {
		problemi++;
		const dove = `${nomi[i]}:${m.line}:${m.column}`;
		const riga = testo.split("\n")[m.line - 1] ?? "";
		console.log(`${dove}: ${m.message}`);
		console.log(`  ${riga.slice(Math.max(0, m.column - 40), m.column + 40)}`);
	}
}
if (problemi > 0) {
	console.log(`${html}: ${problemi} uses that the declared browsers lack, ` +
		"or that do not parse as they must");
	process.exit(1);
}
const browser = browserslist(undefined, { path: web });
console.log(`${html}: syntax and APIs fit every declared browser ` +
	`(${browser.length} versions: ${browserslist.loadConfig({ path: web })
		.join(", ")})`);
