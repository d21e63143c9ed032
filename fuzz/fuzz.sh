#!/usr/bin/env bash
# Coverage-guided fuzzing of the program's input with AFL++, on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the seeds in
# fuzz/semi.  Fails when the fuzzer finds a crash or a hang, or when any
# input it kept breaks the contract (see tests/contratto.cpp): every input
# in its queue is replayed through the sanitizer build of the test suite.
#
#   bash fuzz/fuzz.sh [SECONDS]     SECONDS defaults to 600
set -euo pipefail
cd "$(dirname "$0")/.."
secondi=${1:-600}

bash scripts/installa.sh afl++ clang cmake libgtest-dev

# The instrumented program, and the sanitizer build whose tests replay.
CXX=afl-clang-fast++ cmake -S . -B build-afl -DRICERCA_SANITIZE=ON \
	-DBUILD_TESTING=OFF >/dev/null
AFL_QUIET=1 cmake --build build-afl >/dev/null
cmake -S . -B build-san -DRICERCA_SANITIZE=ON >/dev/null
cmake --build build-san >/dev/null

uscita=$(mktemp -d)
trap 'rm -rf "$uscita"' EXIT
export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export AFL_NO_AFFINITY=1
# Sanitizer reports must be crashes that the fuzzer sees.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:symbolize=0
afl-fuzz -i fuzz/semi -o "$uscita" -V "$secondi" -m none -t 1000 \
	-- build-afl/ricerca >"$uscita/afl.log" 2>&1 || {
	tail -30 "$uscita/afl.log"
	exit 1
}
unset ASAN_OPTIONS UBSAN_OPTIONS

risultati=$uscita/default
esecuzioni=$(sed -n 's/^execs_done *: *//p' "$risultati/fuzzer_stats")
percorsi=$(ls "$risultati/queue" | wc -l)
crash=$(ls "$risultati/crashes" | grep -cv README || true)
blocchi=$(ls "$risultati/hangs" | grep -cv README || true)
echo "fuzz: $esecuzioni executions in ${secondi}s, $percorsi inputs kept," \
	"$crash crashes, $blocchi hangs"
if [ "$crash" -gt 0 ] || [ "$blocchi" -gt 0 ]; then
	mkdir -p fuzz/trovati
	cp "$risultati"/crashes/id* "$risultati"/hangs/id* fuzz/trovati/ \
		2>/dev/null || true
	echo "the inputs are in fuzz/trovati"
	exit 1
fi

RICERCA_CORPUS=$risultati/queue ./build-san/tests/ricerca_test \
	--gtest_filter='Corpus.*' --gtest_brief=1
