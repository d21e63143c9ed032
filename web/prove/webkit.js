// WebKit, the engine of every browser on an iPhone or an iPad and of Safari,
// as Debian has it: WebKitGTK's MiniBrowser, driven through WebKitWebDriver
// by the standard WebDriver protocol, on a virtual display from xvfb-run.
// It offers the few calls of a puppeteer page that the tests use, in one
// window at a time: a new page is that window, and closing it leaves a new
// one in its place.
//
// WebDriver tells neither of a page's errors nor of its requests: each call
// into the page brings back what its error listeners caught and which
// resources it fetched, for the handlers given to on().

import { spawn } from "node:child_process";
import { createServer } from "node:net";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

// The WebDriver codes of the keys that the tests press.
const codici = {
	Enter: "\uE007", Backspace: "\uE003", Tab: "\uE004", Shift: "\uE008",
	Control: "\uE009",
	Escape: "\uE00C", ArrowLeft: "\uE012", ArrowUp: "\uE013",
	ArrowRight: "\uE014", ArrowDown: "\uE015", Home: "\uE011", End: "\uE010",
	PageUp: "\uE00E", PageDown: "\uE00F", Insert: "\uE016", Delete: "\uE017",
	F1: "\uE031", F2: "\uE032",
};
const codice = (tasto) => codici[tasto] ??
	(tasto.startsWith("Key") ? tasto.slice(3).toLowerCase() : tasto);

function portaLibera() {
	return new Promise((fatto, errore) => {
		const s = createServer();
		s.on("error", errore);
		s.listen(0, "127.0.0.1", () => {
			const { port } = s.address();
			s.close(() => fatto(port));
		});
	});
}

// Listeners put in the page after each navigation, and what a call takes
// back from it.
const sentinella = `
if (!window.__prove) {
	window.__prove = { errori: [], visti: 0 };
	addEventListener("error", (e) => __prove.errori.push(e.message));
	addEventListener("unhandledrejection",
		(e) => __prove.errori.push(String(e.reason)));
}
const risorse = performance.getEntriesByType("resource").map((r) => r.name);
const notizie = { errori: __prove.errori.splice(0),
	richieste: risorse.slice(__prove.visti) };
__prove.visti = risorse.length;
`;

export async function apriWebKit({ eseguibile, driver, scuro = false }) {
	const porta = await portaLibera();
	const ambiente = { ...process.env };
	if (scuro)
		ambiente.GTK_THEME = "Adwaita:dark";
	const processo = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24",
		driver, `--port=${porta}`], { stdio: "ignore", detached: true,
		env: ambiente });
	const base = `http://127.0.0.1:${porta}`;
	const chiama = async (metodo, percorso, corpo) => {
		const r = await fetch(base + percorso, { method: metodo,
			headers: { "Content-Type": "application/json" },
			body: corpo === undefined ? undefined : JSON.stringify(corpo) });
		const { value } = await r.json();
		if (value?.error)
			throw new Error(`WebDriver ${percorso}: ${value.error}: ${value.message}`);
		return value;
	};
	for (const fine = Date.now() + 30000; ;) {
		try {
			if ((await chiama("GET", "/status")).ready)
				break;
		} catch (e) {
			if (Date.now() > fine)
				throw new Error(`WebKitWebDriver did not start: ${e.message}`);
		}
		await aspetta(100);
	}
	const { sessionId } = await chiama("POST", "/session", { capabilities: {
		alwaysMatch: { "webkitgtk:browserOptions": { binary: eseguibile,
			args: ["--automation"] } } } });
	const s = (percorso) => `/session/${sessionId}${percorso}`;
	const ascoltatori = { pageerror: [], request: [] };
	// Each new page has the window's first size, as a new tab would.
	const { width, height } = await chiama("GET", s("/window/rect"));

	// Runs fn(...args) in the page, awaited there, and gives its value.
	async function evaluate(fn, ...args) {
		const script = `const a = Array.from(arguments); const fatto = a.pop();
${sentinella}
Promise.resolve().then(() => (${fn}).apply(null, a)).then(
	(v) => fatto({ v, notizie }), (e) => fatto({ x: String(e), notizie }));`;
		const r = await chiama("POST", s("/execute/async"), { script, args });
		for (const m of r.notizie.errori)
			ascoltatori.pageerror.forEach((f) => f({ message: m }));
		for (const u of r.notizie.richieste)
			ascoltatori.request.forEach((f) => f({ url: () => u }));
		if (r.x !== undefined)
			throw new Error(r.x);
		return r.v;
	}
	const tasti = (azioni) => chiama("POST", s("/actions"),
		{ actions: [{ type: "key", id: "tastiera", actions: azioni }] });
	const premi = (tasto) => [{ type: "keyDown", value: codice(tasto) },
		{ type: "keyUp", value: codice(tasto) }];

	const pagina = {
		on: (evento, f) => ascoltatori[evento]?.push(f),
		goto: (url) => chiama("POST", s("/url"), { url }),
		url: () => chiama("GET", s("/url")),
		reload: () => chiama("POST", s("/refresh"), {}),
		goBack: () => chiama("POST", s("/back"), {}),
		evaluate,
		$eval: (sel, fn) => evaluate(`(sel) => (${fn})(document.querySelector(sel))`,
			sel),
		$$eval: (sel, fn) => evaluate(
			`(sel) => (${fn})([...document.querySelectorAll(sel)])`, sel),
		async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
			for (const fine = Date.now() + timeout; Date.now() < fine;) {
				if (await evaluate(fn, ...args))
					return;
				await aspetta(50);
			}
			throw new Error(`waitForFunction timed out: ${fn}`);
		},
		waitForSelector: (sel) => pagina.waitForFunction(
			(x) => document.querySelector(x) !== null, {}, sel),
		async click(sel) {
			const e = await chiama("POST", s("/element"),
				{ using: "css selector", value: sel });
			await chiama("POST", s(`/element/${Object.values(e)[0]}/click`), {});
		},
		keyboard: {
			type: (testo) => tasti([...testo].flatMap((c) =>
				premi(c === "\n" ? "Enter" : c))),
			press: (tasto) => tasti(premi(tasto)),
			down: (tasto) => tasti([{ type: "keyDown", value: codice(tasto) }]),
			up: (tasto) => tasti([{ type: "keyUp", value: codice(tasto) }]),
		},
		// The window as near that size inside as WebKitGTK lets it be: it has
		// a least width of its own.
		async setViewport({ width, height }) {
			let rect = await chiama("POST", s("/window/rect"), { width, height });
			const [w, h] = await evaluate(() => [innerWidth, innerHeight]);
			rect = await chiama("POST", s("/window/rect"), {
				width: rect.width + width - w, height: rect.height + height - h });
		},
		// A new window takes the place of the page's, as a new tab would:
		// one window's session storage holds what its pages left.
		async close() {
			ascoltatori.pageerror = [];
			ascoltatori.request = [];
			const { handle } = await chiama("POST", s("/window/new"),
				{ type: "window" });
			await chiama("DELETE", s("/window"));
			await chiama("POST", s("/window"), { handle });
			await chiama("POST", s("/window/rect"), { width, height });
		},
	};
	return {
		browser: { newPage: async () => pagina },
		async chiudi() {
			try {
				await chiama("DELETE", s(""));
			} finally {
				try {
					process.kill(-processo.pid);
				} catch {
					// already gone
				}
			}
		},
	};
}
