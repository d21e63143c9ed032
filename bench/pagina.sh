#!/usr/bin/env bash
# Measures the web page, as built by default, in headless Chromium and
# Firefox: its size, raw and gzipped; the time from navigation to the first
# prompt on screen, against a page that only opens the same terminal and
# writes that prompt itself; and the time from Enter to the next prompt.
# bench/pagina.mjs says how.
#
#   bash bench/pagina.sh [RUNS]     RUNS, loads of each page, defaults to 20
#
# It prints figures and never fails on them: it is a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/installa.sh cmake make clang lld wasi-libc \
	libclang-rt-14-dev-wasm32 binaryen nodejs npm chromium firefox-esr

out=build-bench-web
cmake -S . -B "$out" --toolchain cmake/wasm32-wasi.cmake -DBUILD_TESTING=OFF \
	>/dev/null
cmake --build "$out" >/dev/null
node bench/pagina.mjs "$out/ricerca.html" web/node_modules/@xterm/xterm \
	"${1:-20}"
