// The line being typed, in Node with no browser, both ways the page keeps
// it: edited by the line discipline, which a program always reading is
// handed lines by, and as the keys keep it, for the terminal's field to
// hold.  Each case gives the pieces of text that the terminal sends, one
// a key or a paste, and the line that they leave.
//
//   node --test web/prove/regole.test.js

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { Disciplina } from "../disciplina.js";
import { CAPIENZA, Linea } from "../regole.js";

async function inDisciplina(pezzi) {
	const d = new Disciplina({ eco() {}, interrompi() {} });
	const leggi = () => {
		for (;;) {
			const letti = d.leggi(CAPIENZA);
			if (letti instanceof Promise) {
				letti.then(leggi);
				return;
			}
		}
	};
	leggi();
	for (const pezzo of pezzi) {
		d.ricevi(pezzo);
		// Until the keys that waited for room are taken.
		await new Promise((fatto) => setTimeout(fatto));
	}
	assert.equal(d.inArrivo, "");
	return d.riga;
}

function perTasti(pezzi) {
	const linea = new Linea();
	for (const pezzo of pezzi)
		linea.digita(pezzo);
	return linea.testo;
}

const casi = [
	{ nome: "plain text", pezzi: ["3", "1 2", "-7"], riga: "31 2-7" },
	{ nome: "a line end, then more", pezzi: ["12\r3", "4"], riga: "34" },
	{ nome: "Backspace after a surrogate pair", pezzi: ["1\u{1f600}", "\x7f"],
		riga: "1" },
	{ nome: "Backspace as BS, and on an empty line", pezzi: ["\b", "12", "\b"],
		riga: "1" },
	{ nome: "Ctrl-U", pezzi: ["12", "\x15", "3"], riga: "3" },
	{ nome: "Ctrl-D in the middle of a line", pezzi: ["12", "\x04", "3"],
		riga: "3" },
	{ nome: "an arrow key's sequence", pezzi: ["1", "\x1b[D", "2", "\x1bOA"],
		riga: "12" },
	{ nome: "ESC CR, as Alt-Enter sends", pezzi: ["12", "\x1b\r"], riga: "12" },
	{ nome: "ESC Ctrl-C", pezzi: ["12", "\x1b\x03"], riga: "12" },
	{ nome: "ESC at the end of one piece, \"[\" at the start of the next",
		pezzi: ["1\x1b", "[2"], riga: "1[2" },
	{ nome: "Tab", pezzi: ["1", "\t", "2"], riga: "1\t2" },
	{ nome: "a control character, kept", pezzi: ["1\x01"], riga: "1\x01" },
	{ nome: "5,000 ASCII characters", pezzi: ["1".repeat(4999) + "2"],
		riga: "1".repeat(CAPIENZA - 1) + "2" },
	{ nome: "3,000 \"è\"", pezzi: ["è".repeat(3000)], riga: "è".repeat(2048) },
	{ nome: "a full line still ended by Enter", pezzi: ["1".repeat(5000), "\r",
		"5"], riga: "5" },
];

// The bound, CAPIENZA bytes of UTF-8, with characters of each length
// around each of its thresholds: once the line holds it, each further
// character takes the place of its last one.  A line made from text
// already there, as a run brought back has it, counts that text too.
const byte = (t) => new TextEncoder().encode(t).length;
const larghezze = ["~", "\u0080", "\u07ff", "\u0800", "\uffff", "\u{10000}",
	"\u{10ffff}"];
const piena = (c) => c.repeat(Math.ceil(CAPIENZA / byte(c)));
const alBordo = larghezze.flatMap((c) => [
	{ nome: `${byte(c)} bytes, U+${c.codePointAt(0).toString(16)}`,
		pezzi: [c.repeat(5000)], riga: piena(c) },
	{ nome: `U+${c.codePointAt(0).toString(16)} after 4,095 bytes, and one more`,
		pezzi: ["1".repeat(CAPIENZA - 1), c, "2"],
		riga: "1".repeat(CAPIENZA - 1) + "2" },
]);

// While lines wait for the program, they and the line being edited hold
// CAPIENZA - 1 bytes at most, and further keys wait for room: the line
// holds what each character it took left room for.
function primaDellaLettura(attese, testo) {
	let occupati = byte(attese);
	let riga = "";
	for (const c of testo) {
		if (occupati >= CAPIENZA - 1)
			break;
		riga += c;
		occupati += byte(c);
	}
	return riga;
}

// The same random numbers every run, so that a failure comes again.
function casuale(seme) {
	return () => {
		seme = (seme + 0x6d2b79f5) | 0;
		let t = Math.imul(seme ^ (seme >>> 15), 1 | seme);
		t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
		return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
	};
}

describe("the line being typed, by the discipline and by the keys", () => {
	for (const caso of casi) {
		it(caso.nome, async () => {
			assert.equal(await inDisciplina(caso.pezzi), caso.riga);
			assert.equal(perTasti(caso.pezzi), caso.riga);
		});
	}

	for (const caso of alBordo) {
		it(`the bound: ${caso.nome}`, async () => {
			assert.equal(await inDisciplina(caso.pezzi), caso.riga);
			assert.equal(perTasti(caso.pezzi), caso.riga);
		});
	}

	it("the bound, for a line made from text already there", () => {
		for (const c of larghezze) {
			const linea = new Linea(c.repeat(Math.floor(3000 / byte(c))));
			linea.digita(c.repeat(3000));
			assert.equal(linea.testo, piena(c), `U+${c.codePointAt(0).toString(16)}`);
		}
	});

	// Lines typed ahead of a program that has not read yet; then it reads,
	// and the line is what the keys' line is.
	it("the bound, while lines wait for the program", async () => {
		for (const c of larghezze) {
			for (const attese of ["1\r", "7".repeat(1000) + "\r2\r"]) {
				const testo = c.repeat(5000);
				const d = new Disciplina({ eco() {}, interrompi() {} });
				d.ricevi(attese);
				d.ricevi(testo);
				const voluta = primaDellaLettura(attese, testo);
				const nome = `U+${c.codePointAt(0).toString(16)} after ` +
					`${byte(attese)} bytes`;
				assert.equal(d.riga, voluta, nome);
				assert.equal(d.inArrivo, testo.slice(voluta.length), nome);
				for (let letti = d.leggi(CAPIENZA); !(letti instanceof Promise);
					letti = d.leggi(CAPIENZA))
					await new Promise((fatto) => setTimeout(fatto));
				await new Promise((fatto) => setTimeout(fatto));
				assert.equal(d.riga, perTasti([attese, testo]), nome);
				assert.equal(d.inArrivo, "", nome);
			}
		}
	});

	// Pieces made of those characters, Ctrl-C apart: it ends the run.
	it("the same line both ways, over random pieces", async () => {
		const segni = ["1", "è", "\u{1f600}", "\x7f", "\b", "\x15", "\x04", "\r",
			"\n", "\x1b", "[", "O", "A", "~", "\t", "\x01", " "];
		const caso = casuale(38);
		for (let prova = 0; prova < 500; prova++) {
			const pezzi = Array.from({ length: 1 + Math.floor(caso() * 6) }, () =>
				Array.from({ length: 1 + Math.floor(caso() * 12) },
					() => segni[Math.floor(caso() * segni.length)]).join(""));
			assert.equal(perTasti(pezzi), await inDisciplina(pezzi),
				JSON.stringify(pezzi));
		}
	});
});
