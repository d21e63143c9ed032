// The page in a real browser, Debian's Chromium or Firefox driven by
// puppeteer-core, or WebKit driven by WebDriver (webkit.js): keys typed as
// key events, text pasted with Ctrl-V, and the terminal's rows read from the
// page as a person sees them.

import puppeteer from "puppeteer-core";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, readdirSync,
	rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { pulisci } from "./terminale-vero.js";
import { apriWebKit } from "./webkit.js";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

// What a test of the page is given: the browser that RICERCA_BROWSER names,
// Chromium unless it names another, the page that RICERCA_PAGINA names,
// and, for a test that compares the page with it, the native program that
// RICERCA_NATIVO names.
export function daProvare({ conNativo = false } = {}) {
	const nome = process.env.RICERCA_BROWSER ?? "chromium";
	const html = process.env.RICERCA_PAGINA;
	const nativo = process.env.RICERCA_NATIVO;
	if (!html)
		throw new Error("RICERCA_PAGINA names the page");
	if (conNativo && !nativo)
		throw new Error("RICERCA_NATIVO names the native program");
	if (conNativo && !existsSync(nativo))
		throw new Error(`${nativo} is not there: build the native program first`);
	return { nome, html, nativo };
}

// WebKitGTK's MiniBrowser, which Debian keeps out of PATH.
function miniBrowser() {
	for (const d of readdirSync("/usr/lib")) {
		const f = `/usr/lib/${d}/webkit2gtk-4.1/MiniBrowser`;
		if (existsSync(f))
			return f;
	}
	throw new Error("WebKitGTK's MiniBrowser is not installed");
}

// The browser named by RICERCA_BROWSER, found on PATH unless
// RICERCA_CHROMIUM, RICERCA_FIREFOX or RICERCA_WEBKIT gives its path.
function eseguibile(nome) {
	const dato = process.env[`RICERCA_${nome.toUpperCase()}`];
	if (dato)
		return dato;
	if (nome === "webkit")
		return miniBrowser();
	const nomi = { firefox: ["firefox-esr", "firefox"],
		chromium: ["chromium", "chromium-browser"],
		webkitdriver: ["WebKitWebDriver"] }[nome];
	for (const n of nomi) {
		try {
			return execFileSync("sh", ["-c", `command -v ${n}`],
				{ encoding: "utf8" }).trim();
		} catch {
			// not this one
		}
	}
	throw new Error(`${nome} is not on PATH`);
}

// With { scuro: true }, the browser takes the system to be set to dark;
// with { senzaScript: true }, JavaScript is turned off in it, as a school
// may turn it off; argomenti are more of Chromium's arguments, preferenze
// more of Firefox's preferences; with { desktop }, the variables of a
// desktop (desktop.js), the browser opens a window there, with its
// accessibility on for a screen reader (Chromium and Firefox only); with
// { carattere }, the browser's text size in pixels, which a student may
// set (Firefox's preference, and in Chromium its setting of each page,
// given by the protocol before the page loads).
export async function apriBrowser(nome, { scuro = false, senzaScript = false,
	argomenti = [], preferenze = {}, desktop, carattere } = {}) {
	if (nome === "webkit")
		return { nome, ...await apriWebKit({ eseguibile: eseguibile("webkit"),
			driver: eseguibile("webkitdriver"), scuro }) };
	const profilo = mkdtempSync(join(tmpdir(), "ricerca-profilo-"));
	const opzioni = { executablePath: eseguibile(nome), headless: !desktop,
		userDataDir: profilo };
	if (desktop)
		opzioni.env = { ...process.env, ...desktop, GNOME_ACCESSIBILITY: "1" };
	if (nome === "firefox") {
		opzioni.browser = "firefox";
		opzioni.extraPrefsFirefox = { ...preferenze };
		if (scuro)
			opzioni.extraPrefsFirefox["ui.systemUsesDarkTheme"] = 1;
		if (senzaScript)
			opzioni.extraPrefsFirefox["javascript.enabled"] = false;
		if (carattere)
			opzioni.extraPrefsFirefox["font.size.variable.x-western"] = carattere;
	} else {
		// No background traffic: this machine may have no network.
		opzioni.args = ["--disable-gpu", "--no-first-run",
			"--disable-background-networking", "--disable-component-update",
			"--disable-sync", "--disable-quic"];
		// Chromium refuses to start as root with its sandbox on.
		if (process.getuid?.() === 0)
			opzioni.args.push("--no-sandbox");
		if (scuro)
			opzioni.args.push("--force-dark-mode");
		if (senzaScript)
			opzioni.args.push("--blink-settings=scriptEnabled=false");
		if (desktop)
			opzioni.args.push("--force-renderer-accessibility",
				"--window-position=0,0", "--window-size=1024,768");
		opzioni.args.push(...argomenti);
	}
	const browser = await puppeteer.launch(opzioni);
	return {
		browser,
		nome,
		carattere,
		async chiudi() {
			await browser.close();
			rmSync(profilo, { recursive: true, force: true });
		},
	};
}

// The page, copied alone into an empty folder and opened from there, in a
// browser that apriBrowser opened, once its terminal is there.
// With { http: true }, a plain static server on this machine serves it
// instead, with no header beyond its type, as any web host would, or with
// the headers that intestazioni adds, and the page as trasforma changes
// it, at an address with the host name host, which the browser must be
// sent to this machine for.  prima() runs in the page before its own
// scripts (Chromium and Firefox only).  With { terminale: false }, the page is given only until
// it has loaded.  With { telefono: true }, Chromium opens it as an Android
// phone does: its viewport, its touch screen and its user agent; with
// { vista }, the page is loaded into a viewport of that width and height;
// allestisci(pagina, cdp) sets the browser up before the page loads, cdp()
// giving Chromium's session.
export async function apriPagina({ browser, nome, carattere }, html,
	{ http = false, intestazioni = {}, trasforma = (t) => t, prima,
		terminale = true, host = "127.0.0.1", telefono = false, vista,
		allestisci } = {}) {
	const dir = mkdtempSync(join(tmpdir(), "ricerca-pagina-"));
	copyFileSync(html, join(dir, "ricerca.html"));
	let indirizzo = pathToFileURL(join(dir, "ricerca.html")).href;
	let server;
	if (http) {
		const testo = trasforma(readFileSync(html, "utf8"));
		server = createServer((domanda, risposta) => {
			if (domanda.url === "/ricerca.html") {
				risposta.writeHead(200, { "Content-Type": "text/html",
					...intestazioni });
				risposta.end(testo);
			} else {
				risposta.writeHead(404);
				risposta.end();
			}
		});
		await new Promise((fatto) => server.listen(0, "127.0.0.1", fatto));
		indirizzo = `http://${host}:${server.address().port}/ricerca.html`;
	}
	const pagina = await browser.newPage();
	let sessione;
	const cdp = async () => sessione ??= await pagina.createCDPSession();
	const errori = [];
	pagina.on("pageerror", (e) => errori.push(e.message));
	// Whatever the page asks for beyond itself and the data: addresses
	// written inside it: nothing, offline or not.
	const richieste = [];
	pagina.on("request", (r) => {
		if (r.url() !== indirizzo && !r.url().startsWith("data:"))
			richieste.push(r.url());
	});
	if (prima)
		await pagina.evaluateOnNewDocument(prima);
	if (carattere && nome === "chromium")
		await cdp().then((c) => c.send("Page.setFontSizes",
			{ fontSizes: { standard: carattere } }));
	if (telefono)
		await pagina.emulate({
			userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) " +
				"AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 " +
				"Mobile Safari/537.36",
			viewport: { width: 360, height: 740, deviceScaleFactor: 2,
				isMobile: true, hasTouch: true },
		});
	if (vista)
		await pagina.setViewport(vista);
	await allestisci?.(pagina, cdp);
	await pagina.goto(indirizzo);
	if (terminale)
		await pagina.waitForSelector(".xterm-rows");
	// A key as a busy browser may take it: its keydown, then ms later the
	// character that it makes, then its keyup; with inMezzo, text with no
	// key comes between the keydown and the character.  Chromium's
	// protocol sends the keydown and the character as two input events, as
	// Windows sends WM_KEYDOWN and WM_CHAR.  Where the driver cannot part
	// them, the key's events are made in the page, as Firefox may hand
	// them to it, and the field gains the character, or loses one to
	// Backspace, as the browser would make it do, unless the keydown's
	// default was prevented.
	const staccato = async (tasto, { ms, inMezzo }) => {
		if (!/^(Enter|Backspace|[0-9])$/.test(tasto))
			throw new Error(`no key ${tasto} to part`);
		const { vk, code, testo } = {
			Enter: { vk: 13, code: "Enter", testo: "\r" },
			Backspace: { vk: 8, code: "Backspace" },
		}[tasto] ?? { vk: tasto.charCodeAt(0), code: `Digit${tasto}`,
			testo: tasto };
		if (nome === "chromium") {
			const c = await cdp();
			const evento = (type, dati = {}) => c.send("Input.dispatchKeyEvent",
				{ type, key: tasto, code, windowsVirtualKeyCode: vk,
					nativeVirtualKeyCode: vk, ...dati });
			await evento("rawKeyDown");
			await aspetta(ms);
			if (inMezzo !== undefined)
				await c.send("Input.insertText", { text: inMezzo });
			if (testo)
				await evento("char", { text: testo, unmodifiedText: testo });
			await evento("keyUp");
			return;
		}
		const inPagina = (fase, dati) => pagina.evaluate((fase, tasto, vk,
			code, dati) => {
			const campo = document.querySelector(".xterm-helper-textarea");
			const evento = (tipo) => {
				const e = new KeyboardEvent(tipo, { key: tasto, code,
					bubbles: true, cancelable: true });
				Object.defineProperty(e, "keyCode", { value: vk });
				Object.defineProperty(e, "which", { value: vk });
				return campo.dispatchEvent(e);
			};
			const input = (inputType, data = null) => campo.dispatchEvent(
				new InputEvent("input", { inputType, data, bubbles: true }));
			if (fase === "keydown") {
				window.tastoLibero = evento("keydown");
			} else if (fase === "inMezzo") {
				campo.value += dati;
				input("insertText", dati);
			} else {
				// The character, then the keyup.
				if (window.tastoLibero && dati && dati !== "\r") {
					evento("keypress");
					campo.value += dati;
					input("insertText", dati);
				} else if (window.tastoLibero && tasto === "Backspace") {
					campo.value = campo.value.slice(0, -1);
					input("deleteContentBackward");
				}
				evento("keyup");
			}
		}, fase, tasto, vk, code, dati);
		await inPagina("keydown");
		await aspetta(ms);
		if (inMezzo !== undefined)
			await inPagina("inMezzo", inMezzo);
		await inPagina("carattere", testo);
	};
	const controllo = async (lettera) => {
		await pagina.keyboard.down("Control");
		await pagina.keyboard.press(`Key${lettera}`);
		await pagina.keyboard.up("Control");
	};
	return {
		pagina,
		errori,
		richieste,
		// The rows, and over them the text of a composition still open,
		// which the terminal draws at its cursor.
		schermo: async () => pulisci(await pagina.evaluate(() => {
			const righe = [...document.querySelectorAll(".xterm-rows > div")]
				.map((r) => r.textContent.replace(/\u00a0/g, " "));
			const vista = document.querySelector(".composition-view.active");
			const testo = vista?.textContent ?? "";
			if (testo) {
				const s = document.querySelector(".xterm-screen")
					.getBoundingClientRect();
				const v = vista.getBoundingClientRect();
				const colonne = Number(document.getElementById("terminale")
					.dataset.colonne);
				const riga = Math.round((v.top - s.top) / (s.height / righe.length));
				const colonna = Math.round((v.left - s.left) / (s.width / colonne));
				const r = righe[riga].padEnd(colonna);
				righe[riga] = r.slice(0, colonna) + testo +
					r.slice(colonna + testo.length);
			}
			return righe;
		})),
		// The status line; given a pattern, once it matches it, within 5
		// seconds: the page changes it a little after the terminal.
		async stato(voluto) {
			const testo = () => pagina.$eval("#stato", (e) => e.textContent);
			if (!voluto)
				return testo();
			let t;
			for (const fine = Date.now() + 5000; Date.now() < fine;) {
				t = await testo();
				if (voluto.test(t))
					return t;
				await aspetta(50);
			}
			throw new Error(`status line: ${t}; expected: ${voluto}`);
		},
		// Waits until the program has ended, and gives the screen's last row.
		async ultima() {
			await pagina.waitForFunction(() => document
				.getElementById("stato").textContent.includes("uscita"));
			return (await this.schermo()).at(-1);
		},
		async passo(p) {
			if (p.incolla !== undefined && nome === "webkit") {
				// WebKit under WebDriver has no clipboard that a page may
				// write: the paste event that Ctrl-V would bring, with the
				// text in it.
				await pagina.evaluate((t) => {
					const dati = new DataTransfer();
					dati.setData("text/plain", t);
					document.querySelector(".xterm-helper-textarea").dispatchEvent(
						new ClipboardEvent("paste", { clipboardData: dati,
							bubbles: true, cancelable: true }));
				}, p.incolla);
			} else if (p.incolla !== undefined) {
				// As a person pastes: the text on the clipboard, then Ctrl-V.
				// The click is the gesture that lets the page write there.
				await pagina.click(".xterm-screen");
				await pagina.evaluate((t) => navigator.clipboard.writeText(t),
					p.incolla);
				await controllo("V");
			} else if (p.senzaTasto !== undefined && nome === "chromium") {
				// Text with no key, as dictation or a suggestion strip sends.
				await cdp().then((c) => c.send("Input.insertText",
					{ text: p.senzaTasto }));
			} else if (p.senzaTasto !== undefined || p.tasto229 !== undefined) {
				// The input event that text with no key brings, where the
				// driver cannot send the text itself; or, as Android reports
				// a virtual keyboard's key, that event after a keydown with
				// keyCode 229 and no key, in one task: "\x7f" is its
				// Backspace, which takes a character off the field.
				await pagina.evaluate((t, android) => {
					const campo = document.querySelector(".xterm-helper-textarea");
					const tasto = (tipo) => {
						const e = new KeyboardEvent(tipo, { key: "Unidentified",
							bubbles: true, cancelable: true });
						Object.defineProperty(e, "keyCode", { value: 229 });
						campo.dispatchEvent(e);
					};
					if (android)
						tasto("keydown");
					// At the caret, as a keyboard puts it.
					const da = campo.selectionStart;
					if (t === "\x7f") {
						campo.setRangeText("", Math.max(0, da - 1), da, "end");
						campo.dispatchEvent(new InputEvent("input",
							{ inputType: "deleteContentBackward", bubbles: true }));
					} else {
						campo.setRangeText(t, da, campo.selectionEnd, "end");
						campo.dispatchEvent(new InputEvent("input",
							{ inputType: "insertText", data: t, bubbles: true }));
					}
					if (android)
						tasto("keyup");
				}, p.senzaTasto ?? p.tasto229, p.tasto229 !== undefined);
			} else if (p.staccato !== undefined) {
				for (const c of p.staccato.tasto ? [p.staccato.tasto] :
					[...p.staccato])
					await staccato(c, p);
			} else if (p.ricarica) {
				// The page loaded again in its tab, as a reload or a phone
				// that freed the tab does, or left for another and gone back
				// to.
				if (p.ricarica === "indietro") {
					// Back by the page's history, which the browser may bring
					// back from memory, where a driver waits for a load.
					const qui = await pagina.url();
					await pagina.goto("about:blank");
					await pagina.evaluate(() => history.back());
					await pagina.waitForFunction((u) => location.href === u, {}, qui);
				} else {
					await pagina.reload();
				}
				await pagina.waitForSelector(".xterm-rows");
			} else if (p.ime !== undefined) {
				// As Android's keyboards compose, a key with keyCode 229 at
				// a time: the composition's text, with its caret at its end,
				// and with riprende the last characters that it takes back
				// from the field.
				const c = await cdp();
				const lunghezza = await pagina.$eval(".xterm-helper-textarea",
					(t) => t.value.length);
				const tasto = (type) => c.send("Input.dispatchKeyEvent", { type,
					key: "Unidentified", windowsVirtualKeyCode: 229,
					nativeVirtualKeyCode: 229 });
				const dove = p.riprende === undefined ? {} : {
					replacementStart: lunghezza - p.riprende,
					replacementEnd: lunghezza };
				await tasto("rawKeyDown");
				await c.send("Input.imeSetComposition", { text: p.ime,
					selectionStart: p.ime.length, selectionEnd: p.ime.length,
					...dove });
				await tasto("keyUp");
			} else if (p.conferma !== undefined) {
				// The keyboard commits its composition as this text.
				await cdp().then((c) => c.send("Input.insertText",
					{ text: p.conferma }));
			} else if (p.composizioneInPagina !== undefined) {
				// A composition as a browser may tell of it, in events made
				// in the page: one update a character, then its end, then the
				// commit's input event, which is not insertText and no
				// longer composing.
				await pagina.evaluate((t) => {
					const campo = document.querySelector(".xterm-helper-textarea");
					const prima = campo.value;
					const evento = (tipo, data) => campo.dispatchEvent(
						new CompositionEvent(tipo, { data, bubbles: true }));
					const input = (data, isComposing) => campo.dispatchEvent(
						new InputEvent("input", { inputType: isComposing ?
							"insertCompositionText" : "insertFromComposition", data,
						isComposing, bubbles: true }));
					evento("compositionstart", "");
					for (let i = 1; i <= t.length; i++) {
						evento("compositionupdate", t.slice(0, i));
						campo.value = prima + t.slice(0, i);
						input(t.slice(0, i), true);
					}
					evento("compositionend", t);
					input(t, false);
				}, p.composizioneInPagina);
			} else if (p.composizione !== undefined) {
				// An IME composes the text a character at a time, then
				// commits it.
				const c = await cdp();
				const t = p.composizione;
				for (let i = 1; i <= t.length; i++)
					await c.send("Input.imeSetComposition", { text: t.slice(0, i),
						selectionStart: i, selectionEnd: i });
				await c.send("Input.insertText", { text: t });
			} else if (p.tasto?.startsWith("C-")) {
				await controllo(p.tasto[2].toUpperCase());
			} else if (p.tasto) {
				await pagina.keyboard.press(p.tasto);
			} else {
				await pagina.keyboard.type(p);
			}
		},
		// What the clipboard holds, read as a person reads it: pasted
		// into a text field, after which the focus goes back to the
		// terminal.
		async appunti() {
			await pagina.evaluate(() => {
				const t = document.createElement("textarea");
				t.id = "appunti";
				document.body.append(t);
				t.focus();
			});
			await this.passo({ tasto: "C-v" });
			let testo = "";
			for (const fine = Date.now() + 5000; !testo && Date.now() < fine;) {
				await aspetta(50);
				testo = await pagina.$eval("#appunti", (t) => t.value);
			}
			await pagina.evaluate(() => {
				document.getElementById("appunti").remove();
				document.querySelector(".xterm-helper-textarea").focus();
			});
			return testo;
		},
		// Waits until the screen is the one given, and says what it was
		// if it never gets there; both are seen through forma.
		async atteso(righe, entro = 20000, forma = (r) => r) {
			const voluto = forma(righe).join("\n");
			let visto;
			for (const fine = Date.now() + entro; Date.now() < fine;) {
				visto = forma(await this.schermo()).join("\n");
				if (visto === voluto)
					return;
				await aspetta(50);
			}
			throw new Error(`screen:\n${visto}\n---\nexpected:\n${voluto}`);
		},
		chiudi: async () => {
			await pagina.close();
			server?.close();
			rmSync(dir, { recursive: true, force: true });
		},
	};
}

// Whether the cursor's cell is inside the visual viewport, within a pixel,
// up and down and sideways; waits for it for 5 seconds, as the page brings
// it there at the next frame.
export async function cursoreInVista(pg) {
	let visto;
	for (const fine = Date.now() + 5000; Date.now() < fine;) {
		visto = await pg.evaluate(() => {
			const v = visualViewport;
			const c = document.querySelector(".xterm-rows .xterm-cursor")
				?.getBoundingClientRect();
			if (!c)
				return "no cursor";
			const fuori = c.left < v.offsetLeft - 1 ||
				c.right > v.offsetLeft + v.width + 1 ||
				c.top < v.offsetTop - 1 || c.bottom > v.offsetTop + v.height + 1;
			return fuori ? `the cursor at ${c.left},${c.top} to ${c.right},` +
				`${c.bottom}; what can be seen ${v.offsetLeft},${v.offsetTop} ` +
				`to ${v.offsetLeft + v.width},${v.offsetTop + v.height}` : "";
		});
		if (!visto)
			return;
		await aspetta(50);
	}
	assert.fail(visto);
}

// Until the page has drawn what the last event changed.
export const fotogrammi = (pg) => pg.evaluate(() => new Promise((fatto) =>
	requestAnimationFrame(() => requestAnimationFrame(fatto))));

// Until the screen of p, a page that apriPagina opened, has stayed the
// same for per milliseconds, as after a paste typed ahead, and ends with
// fine, where it is given: the program waiting at the end of its last row.
export async function quieto(p, { per = 1000, fine = "" } = {}) {
	let prima = "";
	let da = Date.now();
	for (const limite = Date.now() + 120000; Date.now() < limite;) {
		const ora = (await p.schermo()).join("\n");
		if (ora !== prima) {
			prima = ora;
			da = Date.now();
		} else if (Date.now() - da > per && ora.endsWith(fine)) {
			return;
		}
		await aspetta(100);
	}
	assert.fail("the screen never settled");
}
