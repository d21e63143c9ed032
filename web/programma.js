// The program, as the page holds it: WebAssembly in base64, in the
// element "programma", compiled once for every run.
//
// It is decoded by a plain loop, some times faster than a function called
// for each byte.  It is compiled at once, as browsers let a page compile
// one this small, so that the first prompt is written in the task that
// opens the terminal, not in one that waits for the compiler; where a
// browser does not, it is compiled while the page goes on.  The page asks
// for it once its first screen is drawn, which does not need it.
//
//   compila()      Promise of the compiled program

export function compila() {
	const binario = atob(document.getElementById("programma").textContent);
	const programma = new Uint8Array(binario.length);
	for (let i = 0; i < binario.length; i++)
		programma[i] = binario.charCodeAt(i);
	try {
		return Promise.resolve(new WebAssembly.Module(programma));
	} catch {
		return WebAssembly.compile(programma);
	}
}
