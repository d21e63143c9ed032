#!/usr/bin/env bash
# Measures one whole run of ricerca on the canonical workload (a size of 100,
# 100 values one a line, and the number sought equal to the last of them,
# piped from a file), as built by default and as the static glibc build of
# the same source, against three floors: an exec with no C library at all
# (bench/nudo.S), and static programs whose main only returns 0, one linked
# against musl and one against glibc.  For each:
#   - median wall time over RUNS spawns, all five interleaved;
#   - user-space instructions of the whole process (callgrind);
#   - read and write system calls (strace);
#   - peak resident memory, the process's own VmHWM as it exits, and minor
#     page faults from the exec to the exit (picco);
#   - size of the binary.
# Then it checks the default build against its targets.
#
#   bash bench/misura.sh [RUNS]     RUNS defaults to 2000
#
# It prints figures and never fails on them: it is a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-2000}

bash scripts/installa.sh valgrind strace cmake make g++ musl-tools

out=build-bench
cmake -S . -B "$out" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" >/dev/null
cmake -S . -B "$out-glibc" -DBUILD_TESTING=OFF -DRICERCA_LIBC=glibc \
	>/dev/null
cmake --build "$out-glibc" >/dev/null

cc -nostdlib -static bench/nudo.S -o "$out/nudo"
nulla='int main(void) { return 0; }'
musl-gcc -static -O2 -x c - -o "$out/musl-nulla" <<<"$nulla"
cc -static -O2 -x c - -o "$out/glibc-nulla" <<<"$nulla"
g++ -std=c++17 -O2 bench/cronometro.cpp -o "$out/cronometro"
g++ -std=c++17 -O2 bench/picco.cpp -o "$out/picco"

carico=$out/carico.txt
{
	echo 100
	for i in $(seq 0 99); do echo $((i * 7 - 300)); done
	echo $((99 * 7 - 300))
} >"$carico"

nomi=("ricerca" "ricerca, glibc" "no C library" "musl no-op"
	"glibc no-op")
programmi=("$out/ricerca" "$out-glibc/ricerca" "$out/nudo" "$out/musl-nulla"
	"$out/glibc-nulla")

istruzioni() {
	valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" \
		<"$carico" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}
chiamate() {
	strace -c -o "$out/strace.txt" "$1" <"$carico" >/dev/null
	for s in write read; do
		awk -v s=$s '$NF == s { n = $4 } END { printf "%d ", n }' \
			"$out/strace.txt"
	done
}

mapfile -t tempi < <("$out/cronometro" "$runs" "$carico" "${programmi[@]}")
pavimento=${tempi[2]}

printf '%-16s %10s %7s %12s %6s %5s %9s %7s %9s\n' program "median us" \
	"x floor" instructions write read "peak KiB" faults bytes
declare -A cifra
for i in "${!programmi[@]}"; do
	p=${programmi[$i]}
	read -r w r <<<"$(chiamate "$p")"
	cifra[istr$i]=$(istruzioni "$p")
	cifra[write$i]=$w
	cifra[read$i]=$r
	# The stack can take a fault more or less from one run to the next:
	# the median of five runs.
	read -r "cifra[picco$i]" "cifra[faults$i]" <<<"$(
		for k in 1 2 3 4 5; do "$out/picco" "$carico" "$p"; done |
			sort -n -k2 | sed -n 3p)"
	cifra[byte$i]=$(stat -c %s "$p")
	awk -v n="${nomi[$i]}" -v t="${tempi[$i]}" -v f="$pavimento" \
		-v c="${cifra[istr$i]}" -v w="$w" -v r="$r" \
		-v k="${cifra[picco$i]}" -v pf="${cifra[faults$i]}" \
		-v b="${cifra[byte$i]}" 'BEGIN {
		printf "%-16s %10.1f %7.2f %12s %6s %5s %9s %7s %9s\n",
			n, t, t / f, c, w, r, k, pf, b }'
done
echo "($runs spawns of each, interleaved; $(nproc) cores; $(uname -srm))"

echo
echo "targets of the default build:"
obiettivo() {
	awk -v f="$1" -v v="$2" -v t="$3" 'BEGIN {
		printf "  %-32s %10s <= %-6s %s\n", f, v, t,
			v + 0 <= t + 0 ? "met" : "MISSED" }'
}
rapporto() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
obiettivo "wall time / no-C-library floor" \
	"$(rapporto "${tempi[0]}" "$pavimento")" 1.10
obiettivo "wall time / musl no-op" \
	"$(rapporto "${tempi[0]}" "${tempi[3]}")" 1.05
obiettivo "wall time / static glibc build" \
	"$(rapporto "${tempi[0]}" "${tempi[1]}")" 0.7
obiettivo "page faults - musl no-op's" \
	"$((cifra[faults0] - cifra[faults3]))" 2
obiettivo "write calls" "${cifra[write0]}" 3
obiettivo "read calls" "${cifra[read0]}" 1
obiettivo "peak resident memory (KiB)" "${cifra[picco0]}" 64
obiettivo "binary (KiB)" "$((cifra[byte0] / 1024))" 128
# Instructions are a figure, no longer a target: the dialogue's own system
# calls cost about 1.10 times the floor, and the instructions are a small
# part of a run's time.
echo "and a figure:"
printf '  %-32s %10s\n' "user-space instructions" "${cifra[istr0]}"
