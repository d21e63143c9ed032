# Helpers for the tests that run a program on a real terminal: tmux runs it,
# a person's keys are sent with send-keys, and the screen is read back with
# capture-pane.  Sourced with $socket and $dir set; $pazienza is how many
# times to look, 50 ms apart, before giving up (400 unless set).

# Waits until the screen is exactly $1; capture-pane drops the blanks at the
# end of each line, and $(...) the empty lines at the end.
schermo() {
	i=0
	while :; do
		visto=$(tmux -L "$socket" capture-pane -p -t "s$sessione")
		[ "$visto" = "$1" ] && return 0
		i=$((i + 1))
		if [ $i -gt "${pazienza:-400}" ]; then
			printf 'screen:\n%s\n---\nexpected:\n%s\n' "$visto" "$1"
			exit 1
		fi
		sleep 0.05
	done
}

# Runs the command line $1 alone in an 80x24 window; the window stays after
# it ends, and its status is left in $dir/stato.
avvia() {
	sessione=$((${sessione:-0} + 1))
	rm -f "$dir/stato"
	tmux -L "$socket" -f /dev/null new-session -d -s "s$sessione" \
		-x 80 -y 24 "$1; echo \$? > $dir/stato; sleep 600"
}

# Waits until the program has ended, with status $1.
stato() {
	i=0
	while [ ! -s "$dir/stato" ]; do
		i=$((i + 1))
		[ $i -gt "${pazienza:-400}" ] && { echo "the program did not end"; exit 1; }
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
