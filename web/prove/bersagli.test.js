// The browsers that the page is built for: esbuild's targets, as assembla.js
// derives them from package.json's browserslist, are the oldest version of
// each engine that the list names, and a list that names a browser esbuild
// cannot target stops the build.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import browserslist from "browserslist";
import { bersagli } from "../bersagli.js";

const qui = join(dirname(fileURLToPath(import.meta.url)), "..");

const ordinati = (t) => [...t].sort();

describe("esbuild's targets", () => {
	const casi = [
		{ nome: "a version before the next by number, not by text",
			voci: ["chrome 110", "chrome 109", "chrome 9", "chrome 10"],
			bersagli: ["chrome9"] },
		{ nome: "a range begins at its first version",
			voci: ["safari 15.6", "safari 15.2-15.3", "safari 15.5"],
			bersagli: ["safari15.2"] },
		{ nome: "a version with fewer parts before one that goes on",
			voci: ["ios_saf 15.1", "ios_saf 15", "ios_saf 15.0-15.1"],
			bersagli: ["ios15"] },
		{ nome: "Android's browsers are their engines'",
			voci: ["and_chr 140", "chrome 120", "and_ff 150", "firefox 115",
				"edge 109"],
			bersagli: ["chrome120", "firefox115", "edge109"] },
		{ nome: "the first seen stays where it is the oldest",
			voci: ["firefox 115", "firefox 140", "firefox 128"],
			bersagli: ["firefox115"] },
	];
	for (const caso of casi) {
		it(caso.nome, () => {
			assert.deepEqual(ordinati(bersagli(caso.voci)),
				ordinati(caso.bersagli));
		});
	}

	for (const voce of ["opera 100", "samsung 20", "chrome TP", "op_mini all"]) {
		it(`a browser esbuild has no target for stops the build: ${voce}`,
			() => {
				assert.throws(() => bersagli(["chrome 109", voce]),
					/esbuild has no target/);
			});
	}

	// Against the list itself: each engine's version is in the list, and
	// none of that engine's is older, by the list's own order.
	it("those of package.json are the oldest of each engine it names", () => {
		const voci = browserslist(undefined, { path: qui });
		const motore = { and_chr: "chrome", and_ff: "firefox",
			ios_saf: "ios" };
		const perMotore = new Map();
		for (const voce of voci) {
			const [nome, versioni] = voce.split(" ");
			const m = motore[nome] ?? nome;
			perMotore.set(m, [...perMotore.get(m) ?? [],
				versioni.split("-")[0]]);
		}
		const numerico = (a, b) => a.localeCompare(b, "en", { numeric: true });
		const attesi = [...perMotore].map(([m, v]) => m + v.sort(numerico)[0]);
		assert.deepEqual(ordinati(bersagli(voci)), ordinati(attesi));
		// The versions that package.json declares, as the README gives
		// them.
		assert.deepEqual(ordinati(bersagli(voci)), ordinati(["chrome109",
			"edge109", "firefox115", "safari15", "ios15.0"]));
	});
});
