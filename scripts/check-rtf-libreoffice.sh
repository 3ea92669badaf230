#!/bin/sh
# Checks that an RTF this program wrote opens in LibreOffice with its text, formatting and pictures:
# converts tests/data/rtf/vellumine.rtf (test_rtf keeps it equal to what the writer produces) to
# HTML with soffice and looks for each of them there. Needs libreoffice-writer-nogui; it is not
# part of `make test` because installing LibreOffice would slow every CI run.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/tests/data/rtf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v soffice >/dev/null || { echo "soffice not found (apt-get install libreoffice-writer-nogui)"; exit 2; }
cp "$data/vellumine.rtf" "$work/"
# A profile of its own, so that a LibreOffice already running does not take over the conversion.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to html \
  --outdir "$work" "$work/vellumine.rtf" >/dev/null 2>&1
html="$work/vellumine.html"
[ -f "$html" ] || { echo "FAIL LibreOffice produced no HTML"; exit 1; }

failures=0
# Runs a check and reports it by its description; a failed check does not stop the others.
check() {
  description=$1
  shift
  if "$@"; then echo "ok   $description"; else echo "FAIL $description"; failures=$((failures + 1)); fi
}
has() {
  check "$1" grep -q -- "$2" "$html"
}
# True when one of the exported pictures holds exactly the bytes of the given file.
exported() {
  for picture in "$work"/vellumine_html_*; do
    cmp -s "$picture" "$1" && return 0
  done
  return 1
}

has "Chinese text" "日记：今天天气很好。"
has "Latin text in the same paragraph" "Vellumine"
has "CJK font 宋体 for Chinese characters" 'face="宋体"'
has "CJK font 黑体" 'face="黑体'
has "Latin font Arial" 'face="Arial'
has "font size 14 pt" "font-size: 14pt"
has "font size 20 pt" "font-size: 20pt"
has "bold" "<b>Vellumine"
has "italic" "<i><span[^>]*>italic"
has "underline" "<u><span[^>]*>underline"
has "strike-through" "<strike>"
has "red text" 'color="#ff0000"'
has "blue text" 'color="#0000ff"'
has "centred paragraph" '<p align="center"'
has "right-aligned paragraph" '<p align="right"'
has "PNG picture at 40 x 30" 'width="40" height="30"'
has "JPEG picture at 48 x 32" 'width="48" height="32"'
has "emoticon at 24 x 24" 'width="24" height="24"'
check "PNG bytes unchanged" exported "$data/picture.png"
check "JPEG bytes unchanged" exported "$data/picture.jpg"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "LibreOffice reads the RTF with its text, formatting and pictures"
