// The program, as the page holds it: WebAssembly in base64, in the
// element "programma", compiled once for every run.
//
// It is compiled at once, as browsers let a page compile one this small,
// so that the first prompt is written in the task that opens the
// terminal, not in one that waits for the compiler; where a browser does
// not, it is compiled while the page goes on.  The page asks for it once
// its first screen is drawn, which does not need it.
//
//   compila()      Promise of the compiled program

import { incluso } from "./incluso.js";

export function compila() {
	const programma = incluso("programma");
	try {
		return Promise.resolve(new WebAssembly.Module(programma));
	} catch {
		return WebAssembly.compile(programma);
	}
}
