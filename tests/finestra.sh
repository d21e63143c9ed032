#!/bin/sh
# The Windows program in a console window of its own, as a double click
# gives it, and in one that it shares, under wine on a real terminal in
# tmux.  wine started straight on a terminal gives the program a console of
# its own; under cmd /c, cmd is in that console too.
#   finestra.sh PROGRAM.exe
set -eu
programma=$1
dir=$(mktemp -d)
socket=ricerca-finestra-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

# wine is slow to start: up to a minute.
pazienza=1200
. "$(dirname "$0")/schermo.sh"

dialogo="Dimensione dell'array: 2
Carica gli elementi del vettore
Elemento di posto 0: 4
Elemento di posto 1: 9
Numero da cercare 9 5 6
9 si trova alla posizione 1"
chiusura="Premi Invio per chiudere la finestra."

# Answers as a person does, each once its prompt is there.  The last line
# has more after the answer, and a second Enter follows at once: neither
# may count as the Enter that closes the window.
rispondi() {
	schermo "Dimensione dell'array:"
	tasti 2 Enter
	schermo "Dimensione dell'array: 2
Carica gli elementi del vettore
Elemento di posto 0:"
	tasti 4 Enter
	schermo "Dimensione dell'array: 2
Carica gli elementi del vettore
Elemento di posto 0: 4
Elemento di posto 1:"
	tasti 9 Enter
	schermo "Dimensione dell'array: 2
Carica gli elementi del vettore
Elemento di posto 0: 4
Elemento di posto 1: 9
Numero da cercare"
	tasti "9 5 6" Enter Enter
}

# Alone in its console: the line, and the window stays until a new Enter.
avvia "wine '$programma'"
rispondi
schermo "$dialogo
$chiusura"
sleep 2
[ ! -s "$dir/stato" ] || { echo "the program ended without a new Enter"; exit 1; }
tasti Enter
stato 0
echo "alone in its console: the window waits for Enter"

# Ctrl-Z and Enter, the end of input, ends the wait as well.
avvia "wine '$programma'"
rispondi
schermo "$dialogo
$chiusura"
tasti C-z Enter
stato 0
echo "alone in its console: the end of input ends the wait"

# With cmd in the same console, the dialogue alone, and the program ends.
avvia "wine cmd /c '$programma'"
rispondi
stato 0
schermo "$dialogo"
echo "with cmd in its console: the dialogue alone"

# With input from a pipe, the dialogue alone, on the console.  (The
# dialogue tests run the program under wine with pipes on both sides.)
avvia "printf '1 3 3\\n' | wine '$programma'"
stato 0
schermo "Dimensione dell'array: Carica gli elementi del vettore
Elemento di posto 0: Numero da cercare 3 si trova alla posizione 0"
echo "with input from a pipe: the dialogue alone"
