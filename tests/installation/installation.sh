#!/usr/bin/env bash
# cmake --install under a prefix with a space and an accent: the applications menu's entry
# passes desktop-file-validate and starts the installed program; its icon, the descriptor and
# the manual page pass their tools' checks (mandoc's lint once warned of the page's date);
# the notes and the manual page are where the configuration dialog's links look for them.
set -euo pipefail
construction="$1"
echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in desktop-file-validate:desktop-file-utils mandoc:mandoc xmllint:libxml2-utils rsvg-convert:librsvg2-bin \
             identify:imagemagick; do
  command -v "${outil%%:*}" > /dev/null || echec "${outil%%:*} is missing (Debian package ${outil#*:})"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefixe="$tmp/pré fixe"
cmake --install "$construction" --prefix "$prefixe" > "$tmp/installation.txt" 2>&1 \
  || { cat "$tmp/installation.txt" >&2; echec "cmake --install"; }

# The menu entry: valid, with nothing to say, and its Exec starting the installed program.
entree="$prefixe/share/applications/gazonne.desktop"
[ -f "$entree" ] || echec "no $entree"
desktop-file-validate "$entree" > "$tmp/validation" 2>&1 || { cat "$tmp/validation" >&2; echec "desktop-file-validate"; }
[ ! -s "$tmp/validation" ] || { cat "$tmp/validation" >&2; echec "desktop-file-validate has remarks"; }
grep -qx 'Categories=Settings;DesktopSettings;' "$entree" || echec "not among the settings"
grep -qx 'Icon=gazonne' "$entree" || echec "no icon"
exec_ligne=$(sed -n 's/^Exec=//p' "$entree")
[ "$exec_ligne" = "\"$prefixe/bin/gazonne\" /c" ] || echec "Exec=$exec_ligne"
version=$("$prefixe/bin/gazonne" --version) || echec "the program the entry names does not run"
[[ "$version" == gazonne\ * ]] || echec "--version: $version"

# The icon the entry names, in the theme every desktop falls back to, made by the generator.
icone="$prefixe/share/icons/hicolor/scalable/apps/gazonne.svg"
xmllint --noout "$icone" || echec "the icon is not well-formed SVG"
rsvg-convert -w 48 -h 48 "$icone" -o "$tmp/icone.png" || echec "librsvg cannot draw the icon"
[ "$(identify -format '%wx%h' "$tmp/icone.png")" = 48x48 ] || echec "the icon's picture: $(identify "$tmp/icone.png")"

# The manual page: no warning from mandoc's lint (style remarks aside).
page="$prefixe/share/man/man6/gazonne.6"
mandoc -T lint -W warning "$page" > "$tmp/lint" 2>&1 || { cat "$tmp/lint" >&2; echec "mandoc -T lint"; }
[ ! -s "$tmp/lint" ] || { cat "$tmp/lint" >&2; echec "mandoc -T lint has warnings"; }

# The xscreensaver descriptor: well-formed, a GL hack.
descripteur="$prefixe/share/xscreensaver/config/gazonne.xml"
xmllint --noout "$descripteur" || echec "the descriptor is not well-formed"
grep -q '<screensaver name="gazonne" _label="Gazonne" gl="yes">' "$descripteur" || echec "the descriptor does not say GL"

# What the configuration dialog's links open, beside the program's data folder.
[ -d "$prefixe/lib/gazonne/../../share/doc/gazonne" ] || echec "no notes' folder for the dialog's link"
[ -f "$prefixe/share/doc/gazonne/linux.md" ] || echec "no notes"
[ -f "$prefixe/lib/gazonne/../../share/man/man6/gazonne.6" ] || echec "no manual page for the dialog's link"
echo "installation OK"
