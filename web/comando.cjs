#!/usr/bin/env node
// ricerca as an ordinary command: runs ricerca.wasm, beside this file, on
// the process's own standard input, standard output and exit status.
// Reads wait for input on pipes and terminals as the native program's do.
"use strict";
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");

const attesa = new Int32Array(new SharedArrayBuffer(4));

async function principale() {
	const ospite = await import(
		pathToFileURL(path.join(__dirname, "ospite.mjs")).href);
	const numeri = { EBADF: ospite.EBADF, ENOSPC: ospite.ENOSPC,
		EPIPE: ospite.EPIPE };
	// One call for the program: its error, if any, as the program's errno.
	// A descriptor that another process left non-blocking answers EAGAIN
	// when it has nothing yet: then this waits a little and asks again, as
	// a blocking call would have waited.
	const chiama = (fare) => {
		for (;;) {
			try {
				return fare();
			} catch (e) {
				if (e.code === "EAGAIN")
					Atomics.wait(attesa, 0, 0, 10);
				else if (typeof e.code !== "string")
					throw e;
				else if (e.code !== "EINTR")
					throw new ospite.Errore(numeri[e.code] ?? ospite.EIO);
			}
		}
	};
	const modulo = await WebAssembly.compile(
		fs.readFileSync(path.join(__dirname, "ricerca.wasm")));
	const blocco = Buffer.alloc(65536);

	const stato = await ospite.esegui(modulo, {
		leggi(quanti) {
			const n = chiama(() => fs.readSync(0, blocco, 0,
				Math.min(quanti, blocco.length), null));
			return Uint8Array.from(blocco.subarray(0, n));
		},
		scrivi: (fd, byte) => chiama(() => fs.writeSync(fd, byte)),
		chiudi: (fd) => chiama(() => fs.closeSync(fd)),
	});
	process.exit(stato);
}

principale();
