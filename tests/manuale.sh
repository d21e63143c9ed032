#!/bin/sh
# The manual page renders without a single warning, and quotes the prompts
# exactly as the program writes them.
#   manuale.sh PAGE
set -eu
pagina=$1

avvisi=$(groff -man -ww -z "$pagina" 2>&1)
if [ -n "$avvisi" ]; then
	printf '%s\n' "$avvisi"
	exit 1
fi

testo=$(LC_ALL=C MANWIDTH=200 man -l "$pagina" 2>/dev/null | col -b)
for richiesta in "\"Dimensione dell'array: \"" \
	'"Carica gli elementi del vettore"' '"Elemento di posto i: "' \
	'"Numero da cercare "' '" si trova alla posizione "' \
	"\" non e' presente nel vettore\""; do
	case $testo in
	*"$richiesta"*) ;;
	*)
		echo "missing from the page: $richiesta"
		exit 1
		;;
	esac
done
