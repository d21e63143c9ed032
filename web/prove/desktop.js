// A desktop with a screen reader on it, as a blind student has one: a
// virtual display (Xvfb) with a small window manager (openbox), a session
// bus with the accessibility bus turned on, Orca, and speech-dispatcher
// speaking through a stand-in voice.  The voice writes down each thing
// it is given, when it begins and, unless Orca cuts it off, when it ends,
// which it does after as long as a voice at 14 characters a second would
// take.  Everything lives in a folder of its own (its HOME, XDG_RUNTIME_DIR
// and bus), and ends with it.
//
//   const d = await apriDesktop();
//   d.ambiente              the variables that a program on it needs
//   d.detti()               what was said: [{ testo, inizio, intero }]
//   await d.quiete()        waits until nothing more is being said
//   d.xdotool(...argomenti) types on the display, as a person does
//   await d.chiudi()

import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync,
	readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));
const CARATTERI_AL_SECONDO = 14;

export const programmi = ["Xvfb", "dbus-daemon", "dbus-send", "openbox",
	"orca", "pgrep", "speech-dispatcher", "xdotool"];

// Orca runs once for a user: whether it already does, as it may for one
// who runs these tests.
export function orcaGiaAttivo() {
	try {
		execFileSync("pgrep", ["-u", String(process.getuid()), "-x", "orca"],
			{ stdio: "ignore" });
		return true;
	} catch {
		return false;
	}
}

// The programs of the list that are not on PATH.
export function mancanti() {
	return programmi.filter((p) => {
		try {
			execFileSync("sh", ["-c", `command -v ${p}`], { stdio: "ignore" });
			return false;
		} catch {
			return true;
		}
	});
}

const voce = (registro) => `#!/bin/sh
# The stand-in voice: the text comes on standard input.
t=$(tr '\\n' ' ')
ora() { date +%s.%N; }
printf 'inizio %s\\t%s\\n' "$(ora)" "$t" >> ${registro}
sleep "$(printf %s "$t" | wc -m | awk '{ print $1 / ${CARATTERI_AL_SECONDO} }')"
printf 'fine %s\\t%s\\n' "$(ora)" "$t" >> ${registro}
`;

export async function apriDesktop() {
	const dir = mkdtempSync(join(tmpdir(), "ricerca-lettore-"));
	const home = join(dir, "home");
	const run = join(dir, "run");
	const registro = join(dir, "detto.log");
	const configurazione = join(home, ".config");
	mkdirSync(join(configurazione, "speech-dispatcher", "modules"),
		{ recursive: true });
	mkdirSync(run);
	chmodSync(run, 0o700);
	writeFileSync(registro, "");
	writeFileSync(join(dir, "voce.sh"), voce(registro));
	// Accented letters reach the voice whole only with each language's
	// encoding given.
	writeFileSync(join(configurazione, "speech-dispatcher", "speechd.conf"),
		`AddModule "voce" "sd_generic" "voce.conf"
DefaultModule voce
LanguageDefaultModule "it" "voce"
LanguageDefaultModule "en" "voce"
AudioOutputMethod "alsa"
Timeout 0
`);
	writeFileSync(join(configurazione, "speech-dispatcher", "modules",
		"voce.conf"), `GenericExecuteSynth "printf %s \\'$DATA\\' | sh ${dir}/voce.sh"
GenericLanguage "it" "it" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "it" "FEMALE1" "voce"
AddVoice "en" "MALE1" "voce"
DefaultVoice "voce"
`);
	// A module of speech-dispatcher's that finds no sound device is not
	// loaded, and it then stops: ALSA's null device, which it takes.
	writeFileSync(join(home, ".asoundrc"), "pcm.!default { type null }\n");

	const ambiente = { HOME: home, XDG_RUNTIME_DIR: run,
		XDG_CONFIG_HOME: configurazione,
		XDG_DATA_HOME: join(home, ".local", "share"),
		XDG_CACHE_HOME: join(home, ".cache"), LANG: "C.UTF-8" };
	const env = () => ({ ...process.env, ...ambiente });
	const figli = [];
	const avvia = (programma, argomenti, opzioni = {}) => {
		const f = spawn(programma, argomenti, { env: env(), stdio: "ignore",
			...opzioni });
		figli.push(f);
		return f;
	};
	const riga = (flusso) => new Promise((fatto, errore) => {
		let testo = "";
		flusso.on("data", (d) => {
			testo += d;
			if (testo.includes("\n"))
				fatto(testo.trim());
		});
		flusso.on("end", () => errore(new Error("no answer")));
	});

	const d = {
		ambiente,
		detti() {
			const righe = readFileSync(registro, "utf8").split("\n")
				.filter(Boolean).map((r) => {
					const [testa, testo = ""] = r.split("\t");
					const [tipo, quando] = testa.split(" ");
					return { tipo, quando: Number(quando), testo };
				});
			const detti = [];
			for (let i = 0; i < righe.length; i++) {
				if (righe[i].tipo !== "inizio")
					continue;
				detti.push({ testo: righe[i].testo.trim(), inizio: righe[i].quando,
					intero: righe[i + 1]?.tipo === "fine" &&
						righe[i + 1].testo === righe[i].testo });
			}
			return detti;
		},
		// Nothing said for most of a second, and nothing being said.
		async quiete(entro = 60000) {
			for (const fine = Date.now() + entro; Date.now() < fine;) {
				await aspetta(200);
				const r = readFileSync(registro, "utf8").trimEnd().split("\n").at(-1);
				if (!r)
					continue;
				// A text said as nothing, its tab then trimmed with the line's end.
				const [testa, testo = ""] = r.split("\t");
				const [tipo, quando] = testa.split(" ");
				const passato = Date.now() / 1000 - Number(quando);
				const durata = [...testo].length / CARATTERI_AL_SECONDO;
				if (passato > 0.7 && (tipo === "fine" || passato > durata + 1))
					return;
			}
			throw new Error("the screen reader never fell silent");
		},
		// Waits until something that passes prova begins to be said.
		async detto(prova, entro = 30000) {
			for (const fine = Date.now() + entro; Date.now() < fine;) {
				if (d.detti().some((x, i) => prova(x, i)))
					return;
				await aspetta(50);
			}
			throw new Error(`never said: ${prova}`);
		},
		xdotool: (...argomenti) => execFileSync("xdotool", argomenti,
			{ env: env() }),
		async chiudi() {
			// An idle Orca takes no notice of SIGTERM until something
			// wakes it, such as a key.
			for (const f of figli.reverse()) {
				try {
					f.kill();
				} catch {
					// already gone
				}
				if (f === orca) {
					try {
						d.xdotool("key", "shift");
					} catch {
						// the display is gone
					}
				}
			}
			// Whatever else the session started, speech-dispatcher and the
			// accessibility bus among them, has its XDG_RUNTIME_DIR: once
			// those are gone too, nothing writes in the folder any more.
			const nostri = () => readdirSync("/proc").filter((x) => /^\d+$/.test(x))
				.filter((pid) => {
					try {
						return readFileSync(`/proc/${pid}/environ`, "latin1")
							.split("\0").includes(`XDG_RUNTIME_DIR=${run}`);
					} catch {
						return false; // gone, or not ours to read
					}
				});
			await aspetta(500);
			for (let i = 0; i < 20 && nostri().length > 0; i++) {
				for (const pid of nostri()) {
					try {
						process.kill(Number(pid), "SIGKILL");
					} catch {
						// already gone
					}
				}
				await aspetta(100);
			}
			// RICERCA_TIENI_DESKTOP keeps the folder, with what was said.
			if (!process.env.RICERCA_TIENI_DESKTOP)
				rmSync(dir, { recursive: true, force: true, maxRetries: 10 });
		},
	};

	let orca;
	try {
		const x = avvia("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24",
			"-nolisten", "tcp"], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
		ambiente.DISPLAY = `:${await riga(x.stdio[3])}`;
		const bus = avvia("dbus-daemon", ["--session", "--nofork",
			`--address=unix:path=${run}/bus`, "--print-address=1"],
		{ stdio: ["ignore", "pipe", "ignore"] });
		ambiente.DBUS_SESSION_BUS_ADDRESS = await riga(bus.stdout);
		for (const p of ["IsEnabled", "ScreenReaderEnabled"])
			execFileSync("dbus-send", ["--session", "--print-reply",
				"--dest=org.a11y.Bus", "/org/a11y/bus",
				"org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
				`string:${p}`, "variant:boolean:true"], { env: env(), stdio: "ignore" });
		// Without a window manager, the browser's window is given the focus
		// only once its page has loaded, and Orca drops to browse mode then.
		avvia("openbox", []);
		// RICERCA_ORCA_DEBUG names a file for Orca's own account of what it
		// did and said.
		const debug = process.env.RICERCA_ORCA_DEBUG;
		orca = avvia("orca", debug ? ["--debug-file", debug] : []);
		await d.detto((x) => /screen reader on/i.test(x.testo));
		await d.quiete();
	} catch (e) {
		await d.chiudi();
		throw e;
	}
	return d;
}
