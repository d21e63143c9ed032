#!/usr/bin/env bash
# Makes every artifact of a release of the checkout it stands in, and a
# SHA256SUMS file over them, in DIR:
#   ricerca_VERSION_amd64.deb, ricerca_VERSION_arm64.deb,
#   ricerca_VERSION_armhf.deb, ricerca_VERSION_armel.deb
#   ricerca-VERSION-linux-x86_64.tar.gz, ricerca-VERSION-linux-aarch64.tar.gz,
#   ricerca-VERSION-linux-arm.tar.gz
#   ricerca-VERSION-windows-x86_64.zip
#   ricerca-VERSION.html, the program in a web page
# The Linux programs are static, against musl; the Windows one is static too.
# The armhf and armel packages hold the same 32-bit ARM program.
# VERSION is the one in project().  The artifacts are reproducible: the same
# commit and SOURCE_DATE_EPOCH (by default the time of the last commit) give
# the same bytes, wherever and whenever they are made.
#
#   bash scripts/rilascio.sh DIR
set -euo pipefail
[ $# -eq 1 ] || {
	echo "usage: bash scripts/rilascio.sh DIR" >&2
	exit 2
}
mkdir -p "$1"
dest=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

bash scripts/installa.sh cmake make g++ musl-tools g++-aarch64-linux-gnu \
	musl-dev:arm64 g++-arm-linux-gnueabi musl-dev:armel \
	g++-mingw-w64-x86-64-posix zip clang lld wasi-libc \
	libclang-rt-14-dev-wasm32 binaryen nodejs npm

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# build NAME [CMAKE OPTIONS...]: configures and builds in $lavoro/NAME.
build() {
	local nome=$1
	shift
	cmake -S . -B "$lavoro/$nome" -DBUILD_TESTING=OFF "$@" >/dev/null
	cmake --build "$lavoro/$nome" >/dev/null
}

build amd64 -DRICERCA_LIBC=musl
build arm64 -DRICERCA_LIBC=musl --toolchain cmake/aarch64-linux-musl.cmake
build arm -DRICERCA_LIBC=musl --toolchain cmake/arm-linux-musleabi.cmake
build windows --toolchain cmake/mingw-w64.cmake
build web --toolchain cmake/wasm32-wasi.cmake

versione=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
	"$lavoro/amd64/CMakeCache.txt")
registro=$(sed -n '1s/^ricerca (\([^)]*\)).*/\1/p' packaging/changelog)
if [ "$registro" != "$versione" ]; then
	echo "packaging/changelog starts at $registro, not at $versione:" \
		"give the release its entry first" >&2
	exit 1
fi

# Files get the release's time, and archives list them in name order,
# owned by root, with no trace of who made them where.
ferma() {
	find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
tarball() {
	local radice=$1 nome=$2
	ferma "$radice/$nome"
	tar -C "$radice" --sort=name --owner=0 --group=0 --numeric-owner \
		--mode=go-w --format=gnu -cf - "$nome" | gzip -9n \
		>"$dest/$nome.tar.gz"
}

# BUILD:DEB ARCHITECTURES:TARBALL NAME; the 32-bit ARM program goes into
# an armhf and an armel package alike.
for voce in amd64:amd64:x86_64 arm64:arm64:aarch64 arm:armhf,armel:arm; do
	IFS=: read -r build debs uname <<<"$voce"
	b=$lavoro/$build
	nome=ricerca-$versione-linux-$uname
	for deb in ${debs//,/ }; do
		(cd "$b" && cpack -G DEB \
			-D CPACK_DEBIAN_PACKAGE_ARCHITECTURE="$deb" >/dev/null)
		cp "$b/ricerca_${versione}_$deb.deb" "$dest/"
	done
	cmake --install "$b" --strip --prefix "$lavoro/tar/$nome" >/dev/null
	cp LICENSE "$lavoro/tar/$nome/"
	tarball "$lavoro/tar" "$nome"
done

zip=$lavoro/zip
mkdir -p "$zip"
cmake --install "$lavoro/windows" --strip --prefix "$lavoro/win" >/dev/null
cp "$lavoro/win/bin/ricerca.exe" "$zip/"
# Windows' own line ends, for Notepad.
sed 's/$/\r/' LICENSE >"$zip/LICENSE.txt"
sed 's/$/\r/' packaging/LEGGIMI.txt >"$zip/LEGGIMI.txt"
chmod 644 "$zip"/*
ferma "$zip"
nome=ricerca-$versione-windows-x86_64.zip
rm -f "$dest/$nome"
(cd "$zip" && zip -X -9 -q "$dest/$nome" ricerca.exe LICENSE.txt LEGGIMI.txt)

cp "$lavoro/web/ricerca.html" "$dest/ricerca-$versione.html"

cd "$dest"
sha256sum "ricerca_${versione}_amd64.deb" "ricerca_${versione}_arm64.deb" \
	"ricerca_${versione}_armhf.deb" "ricerca_${versione}_armel.deb" \
	"ricerca-$versione-linux-x86_64.tar.gz" \
	"ricerca-$versione-linux-aarch64.tar.gz" \
	"ricerca-$versione-linux-arm.tar.gz" \
	"ricerca-$versione-windows-x86_64.zip" "ricerca-$versione.html" \
	>SHA256SUMS
cat SHA256SUMS
