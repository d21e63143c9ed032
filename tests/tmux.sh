#!/bin/sh
# The program on a real terminal: tmux runs it, a person's keys are sent
# with send-keys, and the screen is read back with capture-pane.
#   tmux.sh PROGRAM
set -eu
programma=$1
dir=$(mktemp -d)
socket=ricerca-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

# Waits until the screen is exactly $1; capture-pane drops the blanks at the
# end of each line, and $(...) the empty lines at the end.
schermo() {
	i=0
	while :; do
		visto=$(tmux -L "$socket" capture-pane -p -t "s$sessione")
		[ "$visto" = "$1" ] && return 0
		i=$((i + 1))
		if [ $i -gt 400 ]; then
			printf 'screen:\n%s\n---\nexpected:\n%s\n' "$visto" "$1"
			exit 1
		fi
		sleep 0.05
	done
}

# Starts the program alone in an 80x24 window; the window stays after it
# ends, and its status is left in $dir/stato.
avvia() {
	sessione=$((${sessione:-0} + 1))
	rm -f "$dir/stato"
	tmux -L "$socket" -f /dev/null new-session -d -s "s$sessione" \
		-x 80 -y 24 "$programma; echo \$? > $dir/stato; sleep 600"
}

stato() {
	i=0
	while [ ! -s "$dir/stato" ]; do
		i=$((i + 1))
		[ $i -gt 400 ] && { echo "the program did not end"; exit 1; }
		sleep 0.05
	done
	[ "$(cat "$dir/stato")" = "$1" ] || {
		echo "status $(cat "$dir/stato"), expected $1"
		exit 1
	}
}

tasti() {
	tmux -L "$socket" send-keys -t "s$sessione" "$@"
}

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

avvia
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
avvia
atteso="Dimensione dell'array:"
schermo "$atteso"
rispondi 1 "Carica gli elementi del vettore" "Elemento di posto 0:"
tasti C-d
stato 1
schermo "$atteso"
echo "tmux: both sessions as expected"
