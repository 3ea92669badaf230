#!/usr/bin/env bash
# Installs the build into a scratch prefix and holds what a desktop reads to the validators: the
# AppStream metainfo, the menu entry, the manual page, the command line without a display and,
# from cpack, the Debian package. A validator that is not installed is left out and said; the
# test is skipped (77) when none is.
set -euo pipefail
build="$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

ran=0
failed=0
missing=()
# Runs a check whose command is the first word; any output counts as a complaint.
check() {
  local tool=$1
  shift
  if ! command -v "$tool" >/dev/null; then
    missing+=("$tool")
    return
  fi
  ran=$((ran + 1))
  local said
  if said=$("$@" 2>&1) && [ -z "$said" ]; then
    echo "ok: $*"
  else
    echo "FAILED: $*"
    echo "$said"
    failed=$((failed + 1))
  fi
}

# appstreamcli prints its verdict even when all is well: only its notes are complaints.
appstream() { appstreamcli validate --strict --no-net "$1" | grep -v '^$\|Validation was successful' || true; }
man_warnings() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null; }
# The program answers without a display, and with nothing else.
answers() {
  local said
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vellumine" "$1")
  grep -q "$2" <<<"$said" || echo "$1 answered: $said"
}
package_lintian() {
  (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) \
    || { cat "$scratch/cpack.log"; return; }
  # CPack calls ldconfig for any shared object under /usr/lib; ours is the program's own sound
  # module, loaded by its path, so the call is only redundant.
  lintian --fail-on error,warning --suppress-tags maintscript-calls-ldconfig \
    "$scratch"/package/*.deb 2>&1 | grep -v 'running with root privileges' || true
}

check appstreamcli appstream "$prefix/share/metainfo/org.vellumine.Vellumine.metainfo.xml"
check desktop-file-validate desktop-file-validate "$prefix/share/applications/vellumine.desktop"
check man man_warnings "$prefix/share/man/man1/vellumine.1.gz"
check env answers --version "^vellumine [0-9]"
check env answers --help "用法：vellumine"
check lintian package_lintian

[ ${#missing[@]} -eq 0 ] || echo "not installed, so not checked: ${missing[*]}"
[ "$failed" -eq 0 ] || exit 1
[ "$ran" -gt 0 ] || exit 77
