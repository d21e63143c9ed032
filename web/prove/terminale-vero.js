// The native program on a real terminal: tmux runs it alone in a window of
// 24 rows and 80 columns, or as many as given, the same keys are sent as a
// person types them, and the screen is read back after each step, once it
// has stopped changing.

import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const aspetta = (ms) => new Promise((r) => setTimeout(r, ms));

// A screen as a list of rows, without the blanks at the end of each row and
// the empty rows at the end.
export function pulisci(righe) {
	const r = righe.map((x) => x.replace(/\u00a0/g, " ").trimEnd());
	while (r.length > 0 && r[r.length - 1] === "")
		r.pop();
	return r;
}

const tasti = {
	Enter: "Enter", Backspace: "BSpace", Tab: "Tab", "C-u": "C-u",
	"C-d": "C-d", "C-c": "C-c", "C-a": "C-a",
};

let chiamate = 0;

// Plays the steps, and gives the screen after each one.  Text that the
// page gets with no key, or composed, is typed here; a paste or a key is
// the one that inTmux gives, if it gives one; { ridimensiona: [colonne,
// righe] } gives the window that size, as a terminal's window changes.
export async function schermiVeri(programma, passi, opzioni) {
	const t = await terminaleVero(programma, opzioni);
	try {
		const schermi = [await t.schermo()];
		// A key that the page drops, where Linux would echo its escape
		// sequence: the screen must stay as it was.
		for (const passo of passi)
			schermi.push(passo.soloPagina ? schermi.at(-1) : await t.passo(passo));
		return schermi;
	} finally {
		t.chiudi();
	}
}

// The same, a step at a time: t.schermo() gives the screen once it has
// stopped changing, t.passo(passo) plays a step and gives the screen after
// it, t.storia() the rows of the history and the screen, and t.chiudi()
// ends it.
export async function terminaleVero(programma,
	{ quiete = 400, colonne = 80, righe = 24 } = {}) {
	const dir = mkdtempSync(join(tmpdir(), "ricerca-tmux-"));
	// A server of its own for each call: tmux kill-server returns before
	// the server has gone, and a new session on its socket could reach the
	// dying one.
	const socket = `ricerca-prove-${process.pid}-${++chiamate}`;
	const tmux = (...a) => execFileSync("tmux", ["-L", socket, ...a],
		{ encoding: "utf8", maxBuffer: 1 << 26 });
	const chiudi = () => {
		try {
			tmux("kill-server");
		} catch {
			// already gone
		}
		rmSync(dir, { recursive: true, force: true });
	};
	// The shell that runs it outlives a Ctrl-C, which the program
	// meets with the default action all the same.
	try {
		tmux("-f", "/dev/null", "new-session", "-d", "-s", "s", "-x",
			String(colonne), "-y", String(righe),
			`trap : INT; ${programma}; sleep 600`);
	} catch (e) {
		chiudi();
		throw e;
	}
	const cattura = (...da) => pulisci(
		tmux("capture-pane", "-p", ...da, "-t", "s").split("\n"));
	const fermo = async (attesa) => {
		let prima = cattura(), da = Date.now();
		for (const fine = Date.now() + 300000; Date.now() < fine;) {
			await aspetta(50);
			const ora = cattura();
			if (ora.join("\n") !== prima.join("\n")) {
				prima = ora;
				da = Date.now();
			} else if (Date.now() - da >= attesa) {
				return ora;
			}
		}
		throw new Error("the real terminal never settled");
	};
	const passo = async (passo) => {
		if (passo.ridimensiona) {
			const [x, y] = passo.ridimensiona;
			tmux("resize-window", "-t", "s", "-x", String(x), "-y", String(y));
		} else if (passo.incolla !== undefined) {
			// tmux may hand a paste to the terminal in more than one
			// write, and a program that wakes in between answers before
			// the rest is echoed.  Stopped while the paste goes in, the
			// program sees it as one whole, as it does when the paste
			// arrives at once.
			const f = join(dir, "incolla");
			writeFileSync(f, passo.inTmux ?? passo.incolla);
			const shell = tmux("display-message", "-p", "-t", "s",
				"#{pane_pid}").trim();
			const programmi = readFileSync(
				`/proc/${shell}/task/${shell}/children`, "utf8")
				.split(" ").filter(Boolean).map(Number);
			if (programmi.length !== 1)
				throw new Error("a paste while the program is not running");
			const segnala = (segnale) =>
				programmi.forEach((pid) => process.kill(pid, segnale));
			segnala("SIGSTOP");
			tmux("load-buffer", "-b", "p", f);
			tmux("paste-buffer", "-b", "p", "-t", "s");
			await fermo(passo.quiete ?? quiete);
			segnala("SIGCONT");
		} else if (passo.tasto) {
			tmux("send-keys", "-t", "s", tasti[passo.tasto]);
		} else {
			const testo = passo.inTmux ?? passo.senzaTasto ??
				passo.composizione ?? passo.composizioneInPagina ??
				passo.tasto229 ?? passo.staccato ?? passo;
			if (testo !== "")
				tmux("send-keys", "-t", "s", "-l", "--", testo);
		}
		return fermo(passo.quiete ?? quiete);
	};
	return { schermo: () => fermo(quiete), storia: () => cattura("-S", "-"),
		passo, chiudi };
}
