#!/usr/bin/env bash
# Measures one whole run of ricerca on the canonical workload (a size of 100,
# 100 values one a line, and the number sought equal to the last of them,
# piped from a file) against the exec floor, a static program whose main
# only returns 0:
#   - median wall time over RUNS spawns of each, interleaved;
#   - user-space instructions of the whole process (callgrind);
#   - read and write system calls (strace);
#   - peak resident memory (GNU time).
#
#   bash bench/misura.sh [RUNS]     RUNS defaults to 2000
#
# It prints figures and never fails on them: it is a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-2000}

bash scripts/installa.sh valgrind strace time cmake g++

out=build-bench
cmake -S . -B "$out" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" >/dev/null
printf 'int main(void) { return 0; }\n' |
	cc -static -O2 -x c - -o "$out/pavimento"
g++ -std=c++17 -O2 bench/cronometro.cpp -o "$out/cronometro"

carico=$out/carico.txt
{
	echo 100
	for i in $(seq 0 99); do echo $((i * 7 - 300)); done
	echo $((99 * 7 - 300))
} >"$carico"

programma=$out/ricerca
pavimento=$out/pavimento

istruzioni() {
	valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" \
		<"$carico" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}
chiamate() {
	strace -c -o "$out/strace.txt" "$1" <"$carico" >/dev/null
	awk -v s="$2" '$NF == s { n = $4 } END { print n + 0 }' \
		"$out/strace.txt"
}
memoria() {
	/usr/bin/time -f %M "$1" <"$carico" 2>&1 >/dev/null | tail -1
}

mapfile -t tempi < <("$out/cronometro" "$runs" "$carico" \
	"$programma" "$pavimento")

printf '%-28s %12s %12s %8s %10s\n' figure ricerca floor ratio target
riga() {
	awk -v f="$1" -v p="$2" -v q="$3" -v t="$4" 'BEGIN {
		r = q > 0 ? sprintf("%.2f", p / q) : "-"
		printf "%-28s %12s %12s %8s %10s\n", f, p, q, r, t }'
}
riga "median wall time (us)" "${tempi[0]}" "${tempi[1]}" "<=1.15x"
riga "instructions" "$(istruzioni "$programma")" \
	"$(istruzioni "$pavimento")" "<=120000"
riga "write calls" "$(chiamate "$programma" write)" \
	"$(chiamate "$pavimento" write)" "<=3"
riga "read calls" "$(chiamate "$programma" read)" \
	"$(chiamate "$pavimento" read)" "<=2"
riga "peak resident memory (KiB)" "$(memoria "$programma")" \
	"$(memoria "$pavimento")" "<=1024"
echo "($runs spawns of each, interleaved; $(nproc) cores; $(uname -srm))"
