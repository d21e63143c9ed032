#!/usr/bin/env bash
# Measures the web page, as built by default, in headless Chromium and
# Firefox: its size, raw and gzipped; the time from Enter to the next
# prompt, and a dialogue brought back by a reload (bench/pagina.mjs says
# how); the time from navigation to the first prompt as painted, at full
# speed and with Chromium's CPU slowed down, against a page that only opens
# the same terminal and writes that prompt itself, and a static page with
# the prompt alone (bench/dipinto.mjs).  Then a 10 MB paste, in the page
# and in the native program on a real terminal, side by side
# (bench/incolla.mjs), and
# what a change of the terminal's size costs with a full history
# (bench/ridimensiona.mjs).
#
#   bash bench/pagina.sh [RUNS [PASTES]]
#
# RUNS, loads of each page, defaults to 20; PASTES, pastes of each, to 3.
#
# It prints figures and never fails on them: it is a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/installa.sh cmake make clang lld wasi-libc \
	libclang-rt-14-dev-wasm32 binaryen nodejs npm chromium firefox-esr tmux \
	g++ musl-tools

out=build-bench-web
cmake -S . -B "$out" --toolchain cmake/wasm32-wasi.cmake -DBUILD_TESTING=OFF \
	>/dev/null
cmake --build "$out" >/dev/null
cmake -S . -B build-bench -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench >/dev/null
node bench/pagina.mjs "$out/ricerca.html" web/node_modules/@xterm/xterm \
	"${1:-20}"
node bench/dipinto.mjs "$out/ricerca.html" web/node_modules/@xterm/xterm \
	"${1:-20}"
node bench/incolla.mjs "$out/ricerca.html" build-bench/ricerca "${2:-3}"
node bench/ridimensiona.mjs "$out/ricerca.html" "${2:-3}"
