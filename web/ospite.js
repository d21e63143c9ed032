// The host of ricerca.wasm: the four WASI functions that the program imports
// (fd_read, fd_write, fd_close, proc_exit), over an input and an output that
// whoever runs it provides.
//
//   esegui(modulo, { leggi, scrivi, chiudi }) -> Promise of the exit status
//
// modulo is the compiled WebAssembly.Module.
//
// leggi(quanti) gives at most that many bytes of standard input as a
// Uint8Array, an empty one at the end of the input, or a Promise of either
// when there is nothing to give yet.  scrivi(fd, byte) writes bytes to
// standard output (fd 1) and returns how many it wrote.  chiudi(fd) closes
// standard output.  Each may throw an Errore with a WASI error number, which
// the program sees as the errno of its call.
//
// A Promise from leggi suspends the program where it waits for its input,
// through Binaryen's Asyncify: its stack is saved in a page of its own
// memory, and played back once the Promise has given the bytes.  So the
// program waits for a person's typing inside an ordinary page, and a host
// that always has an answer at once, as the Node command does, never
// suspends it.

export const EBADF = 8;
export const EIO = 29;
export const ENOSPC = 51;
export const EPIPE = 64;

export class Errore extends Error {
	constructor(numero) {
		super(`WASI error ${numero}`);
		this.numero = numero;
	}
}

class Uscita {
	constructor(stato) {
		this.stato = stato;
	}
}

const NORMALE = 0;
const SOSPESO = 1;
const RIPRENDE = 2;

export async function esegui(modulo, { leggi, scrivi, chiudi }) {
	let istanza;
	let stato = NORMALE;
	let attesa; // the Promise the program waits on
	let pronti; // what it gave, for the call played back
	let dati; // the Asyncify data: where the saved stack starts and ends

	const memoria = () => istanza.exports.memory.buffer;
	// The byte ranges of an array of WASI iovecs: pointer, length.
	const blocchi = (iov, quanti) => {
		const v = new DataView(memoria());
		const b = [];
		for (let i = 0; i < quanti; i++)
			b.push(new Uint8Array(memoria(), v.getUint32(iov + 8 * i, true),
				v.getUint32(iov + 8 * i + 4, true)));
		return b;
	};
	const scriviU32 = (p, valore) =>
		new DataView(memoria()).setUint32(p, valore, true);
	const prova = (fare) => {
		try {
			return fare();
		} catch (e) {
			if (e instanceof Errore)
				return e.numero;
			throw e;
		}
	};

	const wasi = {
		fd_read(fd, iov, quanti, letti) {
			// Played back, the call has the same arguments.
			const dove = blocchi(iov, quanti);
			if (stato === RIPRENDE) {
				istanza.exports.asyncify_stop_rewind();
				stato = NORMALE;
			} else {
				if (fd !== 0)
					return EBADF;
				const spazio = dove.reduce((n, b) => n + b.length, 0);
				pronti = undefined;
				const r = prova(() => leggi(spazio));
				if (typeof r === "number")
					return r;
				if (r instanceof Promise) {
					attesa = r;
					stato = SOSPESO;
					istanza.exports.asyncify_start_unwind(dati);
					return 0;
				}
				pronti = r;
			}
			let n = 0;
			for (const b of dove) {
				const parte = pronti.subarray(n, n + b.length);
				b.set(parte);
				n += parte.length;
			}
			scriviU32(letti, n);
			return 0;
		},
		fd_write(fd, iov, quanti, scritti) {
			if (fd !== 1)
				return EBADF;
			return prova(() => {
				let n = 0;
				for (const b of blocchi(iov, quanti)) {
					if (b.length === 0)
						continue;
					const fatti = scrivi(fd, b.slice());
					n += fatti;
					if (fatti < b.length)
						break;
				}
				scriviU32(scritti, n);
				return 0;
			});
		},
		fd_close(fd) {
			if (fd !== 1)
				return EBADF;
			return prova(() => {
				chiudi(fd);
				return 0;
			});
		},
		proc_exit(codice) {
			throw new Uscita(codice);
		},
	};

	// At once where the browser allows it, as it does for a program this
	// small, so that the program starts in the same task; where it does
	// not, in a task of its own.
	const importati = { wasi_snapshot_preview1: wasi };
	try {
		istanza = new WebAssembly.Instance(modulo, importati);
	} catch (e) {
		if (!(e instanceof RangeError))
			throw e;
		istanza = await WebAssembly.instantiate(modulo, importati);
	}
	// One page more, for the saved stack: 8 bytes of bounds, then the rest.
	const pagina = istanza.exports.memory.grow(1) * 65536;
	dati = pagina;
	scriviU32(dati, pagina + 8);
	scriviU32(dati + 4, pagina + 65536);

	try {
		istanza.exports._start();
		while (stato === SOSPESO) {
			istanza.exports.asyncify_stop_unwind();
			pronti = await attesa;
			attesa = undefined;
			stato = RIPRENDE;
			istanza.exports.asyncify_start_rewind(dati);
			istanza.exports._start();
		}
	} catch (e) {
		if (e instanceof Uscita)
			return e.stato;
		throw e;
	}
	return 0;
}
