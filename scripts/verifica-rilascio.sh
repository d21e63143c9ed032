#!/usr/bin/env bash
# Checks the artifacts that scripts/rilascio.sh made in DIR: what each one
# holds, that lintian finds no error and no warning in the .deb files, and
# that each Linux program is static and runs a dialogue (the arm64 one under
# qemu-aarch64, the 32-bit ARM one under qemu-arm as a Raspberry Pi 1's
# ARM1176 core runs it), and that the web page plays a dialogue in headless
# Chromium.
#   bash scripts/verifica-rilascio.sh DIR
set -euo pipefail
bash "$(dirname "$0")/installa.sh" lintian qemu-user unzip binutils \
	nodejs npm chromium
web=$(cd "$(dirname "$0")/../web" && pwd)
[ -d "$web/node_modules" ] ||
	(cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
cd "$1"

deb=(ricerca_*_amd64.deb)
versione=${deb[0]#ricerca_}
versione=${versione%_amd64.deb}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# contiene LIST FILE...: each file is a line of LIST.
contiene() {
	local elenco=$1 f
	shift
	for f; do
		grep -qx -- "$f" <<<"$elenco" || {
			echo "missing: $f" >&2
			exit 1
		}
	done
}

# dialogo PROGRAM [LAUNCHER]: a whole dialogue, with its exact result line.
dialogo() {
	local fine
	fine=$(printf '3 10 20 30 20' | ${2:-} "$1" | tail -c 29)
	[ "$fine" = "20 si trova alla posizione 1" ] || {
		echo "$1: wrong dialogue: $fine" >&2
		exit 1
	}
}

# statico PROGRAM MACHINE: an ELF program of that machine, with no
# interpreter.
statico() {
	readelf -h "$1" | grep -q "Machine: .*$2$"
	! readelf -l "$1" | grep -q INTERP
}

for voce in amd64:x86_64:X86-64 arm64:aarch64:AArch64 armhf:arm:ARM \
	armel:arm:ARM; do
	IFS=: read -r arch uname macchina <<<"$voce"
	d=ricerca_${versione}_$arch.deb
	echo "-- $d"
	lintian --pedantic --fail-on error,warning "$d"
	[ "$(dpkg-deb -f "$d" Architecture)" = "$arch" ]
	contiene "$(dpkg-deb -c "$d" | awk '{ print $NF }')" ./usr/bin/ricerca \
		./usr/share/man/man1/ricerca.1.gz \
		./usr/share/doc/ricerca/changelog.gz \
		./usr/share/doc/ricerca/copyright \
		./usr/share/lintian/overrides/ricerca
	dpkg-deb -x "$d" "$lavoro/$arch"
	zcat "$lavoro/$arch/usr/share/doc/ricerca/changelog.gz" |
		head -1 | grep -q "^ricerca ($versione) "

	t=ricerca-$versione-linux-$uname
	if [ -d "$lavoro/$t" ]; then # armel shares the armhf tarball
		cmp "$lavoro/$t/bin/ricerca" "$lavoro/$arch/usr/bin/ricerca"
		continue
	fi
	echo "-- $t.tar.gz"
	contiene "$(tar tzf "$t.tar.gz")" "$t/bin/ricerca" \
		"$t/share/man/man1/ricerca.1.gz" "$t/LICENSE"
	tar -C "$lavoro" -xzf "$t.tar.gz"
	statico "$lavoro/$t/bin/ricerca" "$macchina"
	cmp "$lavoro/$t/bin/ricerca" "$lavoro/$arch/usr/bin/ricerca"
done
dialogo "$lavoro/ricerca-$versione-linux-x86_64/bin/ricerca"
dialogo "$lavoro/ricerca-$versione-linux-aarch64/bin/ricerca" qemu-aarch64
dialogo "$lavoro/ricerca-$versione-linux-arm/bin/ricerca" "qemu-arm -cpu arm1176"

z=ricerca-$versione-windows-x86_64.zip
echo "-- $z"
[ "$(zipinfo -1 "$z" | sort | tr '\n' ' ')" = \
	"LEGGIMI.txt LICENSE.txt ricerca.exe " ]
h=ricerca-$versione.html
echo "-- $h"
node "$web/prove/gioca.js" "$h"

echo "release $versione: every artifact holds what it should"
