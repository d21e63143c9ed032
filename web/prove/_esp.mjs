import { apriBrowser, apriPagina } from "./browser.js";
const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));
const html = process.argv[2];
const ms = Number(process.argv[3] ?? 40);
const b = await apriBrowser("chromium");
const p = await apriPagina(b, html);
const c = await p.pagina.createCDPSession();
const codici = { Enter: [13, "\r", "Enter"], Backspace: [8, "", "Backspace"] };
async function tasto(k) {
	const [vk, text, code] = codici[k] ?? [k.charCodeAt(0), k, `Digit${k}`];
	const key = codici[k] ? k : k;
	await c.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
	await aspetta(ms);
	if (text) await c.send("Input.dispatchKeyEvent", { type: "char", key, code, text, unmodifiedText: text, windowsVirtualKeyCode: vk });
	await c.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
}
await p.atteso(["Dimensione dell'array:"]);
for (const k of ["3", "Enter", "4", "Enter", "8", "Backspace", "7", "Enter", "9", "Enter", "7", "Enter"]) await tasto(k);
await aspetta(1000);
console.log((await p.schermo()).join("\n"));
await p.chiudi(); await b.chiudi();
