#!/bin/sh
# The program on a real terminal: tmux runs it, a person's keys are sent
# with send-keys, and the screen is read back with capture-pane.
#   tmux.sh PROGRAM
set -eu
programma=$1
dir=$(mktemp -d)
socket=ricerca-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

. "$(dirname "$0")/schermo.sh"

# Types an answer and the Enter key, as a person does once the prompt is
# there, and waits for the screen to show it and the lines that follow.
rispondi() {
	tasti -- "$1" Enter
	atteso="$atteso $1"
	shift
	for riga in "$@"; do
		atteso="$atteso
$riga"
	done
	schermo "$atteso"
}

avvia "$programma"
atteso="Dimensione dell'array:"
schermo "$atteso"
rispondi 0 "Dimensione dell'array:"
rispondi 3 "Carica gli elementi del vettore" "Elemento di posto 0:"
rispondi 12 "Elemento di posto 1:"
rispondi -5 "Elemento di posto 2:"
rispondi 7 "Numero da cercare"
rispondi -5 "-5 si trova alla posizione 1"
stato 0

# Ctrl-D at a prompt ends the input, and with it the program.
avvia "$programma"
atteso="Dimensione dell'array:"
schermo "$atteso"
rispondi 1 "Carica gli elementi del vettore" "Elemento di posto 0:"
tasti C-d
stato 1
schermo "$atteso"
echo "tmux: both sessions as expected"
