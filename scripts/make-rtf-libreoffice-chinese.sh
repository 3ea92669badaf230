#!/bin/sh
# Makes tests/data/rtf/libreoffice-chinese.rtf, LibreOffice Writer's RTF of Chinese text whose bold,
# italic and size are set on the Asian font only, beside text with bold and italic on the Western
# font only and with bold, italic and 20 pt on the complex-script font only. The file is committed;
# only remaking it needs LibreOffice (apt-get install libreoffice-writer-nogui). It was made with
# LibreOffice 7.4.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v soffice >/dev/null || { echo "soffice not found (apt-get install libreoffice-writer-nogui)"; exit 2; }
cat >"$work/chinese.fodt" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="SimSun" svg:font-family="SimSun"/>
  <style:font-face style:name="Arial" svg:font-family="Arial"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:text-properties style:font-name="Arial" fo:font-size="12pt" style:font-name-asian="SimSun" style:font-size-asian="12pt"/>
  </style:style>
  <style:style style:name="AsianBold" style:family="text"><style:text-properties style:font-weight-asian="bold"/></style:style>
  <style:style style:name="AsianItalic" style:family="text"><style:text-properties style:font-style-asian="italic"/></style:style>
  <style:style style:name="AsianLarge" style:family="text"><style:text-properties style:font-size-asian="18pt"/></style:style>
  <style:style style:name="WesternBold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="WesternItalic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="Complex" style:family="text"><style:text-properties style:font-weight-complex="bold" style:font-style-complex="italic" style:font-size-complex="20pt"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1">今天<text:span text:style-name="AsianBold">粗体</text:span>和<text:span text:style-name="AsianItalic">斜体</text:span>还有<text:span text:style-name="AsianLarge">大字</text:span>。</text:p>
   <text:p text:style-name="P1">Latin <text:span text:style-name="AsianBold">stays plain 中文粗体</text:span> end</text:p>
   <text:p text:style-name="P1"><text:span text:style-name="WesternBold">Bold 西文粗体</text:span> <text:span text:style-name="WesternItalic">italic 西文斜体</text:span> <text:span text:style-name="Complex">complex 复杂文字</text:span></text:p>
  </office:text>
 </office:body>
</office:document>
EOF
# A profile of its own, so that a LibreOffice already running does not take over the conversion.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to rtf \
  --outdir "$work" "$work/chinese.fodt" >/dev/null 2>&1
cp "$work/chinese.rtf" "$root/tests/data/rtf/libreoffice-chinese.rtf"
