// The pixels of a PNG as browsers' screenshots write it: 8 bits a sample,
// RGB or RGBA, not interlaced.
//   const { larghezza, altezza, colori } = leggiPng(buffer)
// colori holds each pixel's [r, g, b], row by row.

import { inflateSync } from "node:zlib";

export function leggiPng(png) {
	let larghezza, altezza, canali;
	const dati = [];
	for (let i = 8; i < png.length;) {
		const lunghezza = png.readUInt32BE(i);
		const tipo = png.toString("latin1", i + 4, i + 8);
		const corpo = png.subarray(i + 8, i + 8 + lunghezza);
		if (tipo === "IHDR") {
			larghezza = corpo.readUInt32BE(0);
			altezza = corpo.readUInt32BE(4);
			const [profondita, colore, , , interlacciato] = corpo.subarray(8);
			canali = { 2: 3, 6: 4 }[colore];
			if (profondita !== 8 || !canali || interlacciato)
				throw new Error(`a PNG of a kind not read here: ${corpo.toString("hex")}`);
		} else if (tipo === "IDAT") {
			dati.push(corpo);
		}
		i += 12 + lunghezza;
	}
	// Each row is a filter byte, then its samples, each predicted from the
	// one to its left (a), above (b) and above to the left (c).
	const grezzo = inflateSync(Buffer.concat(dati));
	const riga = larghezza * canali;
	const px = Buffer.alloc(riga * altezza);
	for (let y = 0; y < altezza; y++) {
		const filtro = grezzo[y * (riga + 1)];
		for (let x = 0; x < riga; x++) {
			const v = grezzo[y * (riga + 1) + 1 + x];
			const a = x >= canali ? px[y * riga + x - canali] : 0;
			const b = y > 0 ? px[(y - 1) * riga + x] : 0;
			const c = x >= canali && y > 0 ? px[(y - 1) * riga + x - canali] : 0;
			const p = a + b - c;
			const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
			const predetto = [0, a, b, (a + b) >> 1,
				pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filtro];
			px[y * riga + x] = (v + predetto) & 0xff;
		}
	}
	const colori = [];
	for (let i = 0; i < px.length; i += canali)
		colori.push([px[i], px[i + 1], px[i + 2]]);
	return { larghezza, altezza, colori };
}
