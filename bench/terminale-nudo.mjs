// The bare page that the page is measured against: one that only opens an
// xterm.js terminal, as the page sets it up (its columns and rows, its
// history's reader mode, its font and size), and writes the text given
// itself; xterm.js and its style inline, from XTERM_DIR, as in the page.
//
//   paginaNuda(xterm, testo)   the page's HTML

import { readFileSync } from "node:fs";
import { join } from "node:path";

export const carattere =
	"ui-monospace, Menlo, Consolas, 'DejaVu Sans Mono', monospace";

export const paginaNuda = (xterm, testo) => `<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>terminale</title>
<style>${readFileSync(join(xterm, "css/xterm.css"), "utf8")}</style>
</head><body><div id="terminale"></div>
<script>${readFileSync(join(xterm, "lib/xterm.js"), "utf8")
	.replaceAll("</script", "<\\/script")}</script>
<script type="module">
const t = new Terminal({ cols: 80, rows: 24, screenReaderMode: true,
	fontFamily: ${JSON.stringify(carattere)}, fontSize: 15 });
t.open(document.getElementById("terminale"));
t.write(${JSON.stringify(testo)});
</script></body></html>
`;
