// esbuild's targets: the oldest version of each engine among the browsers
// that browserslist gives, Android's and iOS's included, so that the page
// is built for the oldest of those supported.  A browser that esbuild has
// no name for throws, rather than going unchecked.
//
//   bersagli(["chrome 110", "safari 15.2-15.3", ...])  ["chrome110", ...]

const motori = { chrome: "chrome", and_chr: "chrome", edge: "edge",
	firefox: "firefox", and_ff: "firefox", safari: "safari", ios_saf: "ios" };

const numeri = (v) => v.split(".").map(Number);

// Whether version a comes before version b, part by part: 9 before 10,
// 15 before 15.2.
function prima(a, b) {
	const [x, y] = [numeri(a), numeri(b)];
	for (let i = 0; i < Math.max(x.length, y.length); i++) {
		if ((x[i] ?? 0) !== (y[i] ?? 0))
			return (x[i] ?? 0) < (y[i] ?? 0);
	}
	return false;
}

export function bersagli(voci) {
	const minime = new Map();
	for (const voce of voci) {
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
