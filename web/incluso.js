// What the page holds in base64, each in an element of its own: the
// program, and xterm.js compressed (terminale.js).
//
// It is decoded by a plain loop, some times faster than a function called
// for each byte.
//
//   incluso(id)    the bytes that the element id holds

export function incluso(id) {
	const binario = atob(document.getElementById(id).textContent);
	const byte = new Uint8Array(binario.length);
	for (let i = 0; i < binario.length; i++)
		byte[i] = binario.charCodeAt(i);
	return byte;
}
