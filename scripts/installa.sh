#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet,
# through sudo unless it runs as root.  Nothing is asked when all are there.
#   bash scripts/installa.sh PACKAGE...
set -euo pipefail
missing=()
for p in "$@"; do
	# Node and npm may come from elsewhere than Debian, a newer Node with an
	# npm of its own that Debian's npm package conflicts with: where the
	# commands are there, they do.
	case $p in
	nodejs) command -v node >/dev/null && continue ;;
	npm) command -v npm >/dev/null && continue ;;
	esac
	dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
root=()
[ "$(id -u)" -eq 0 ] || root=(sudo)
# A package of another architecture (musl-dev:arm64) needs that
# architecture added to dpkg's list first.
for p in "${missing[@]}"; do
	case $p in
	*:*)
		arch=${p#*:}
		[ "$arch" = "$(dpkg --print-architecture)" ] ||
			dpkg --print-foreign-architectures | grep -qx "$arch" ||
			"${root[@]}" dpkg --add-architecture "$arch"
		;;
	esac
done
echo "installing: ${missing[*]}" >&2
# Standard input stays the caller's, for a command after this one to read;
# what apt says goes to standard error, out of the way of any output.
"${root[@]}" apt-get update </dev/null >&2
"${root[@]}" env DEBIAN_FRONTEND=noninteractive \
	apt-get install -y "${missing[@]}" </dev/null >&2
