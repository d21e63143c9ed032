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

# The prose keeps its accents in a UTF-8 terminal.
utf8=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pagina" 2>/dev/null)
for parola in conterrà "c'è" finché; do
	case $utf8 in
	*"$parola"*) ;;
	*)
		echo "missing from the page in UTF-8: $parola"
		exit 1
		;;
	esac
done
