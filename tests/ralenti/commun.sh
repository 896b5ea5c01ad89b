# Shared by the viewer and video tests: a sandbox with a copy of the screen saver
# beside links to its pictures and sounds, a private system root, and a picture comparison.
app=$(cd "$1" && pwd)
reference="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export GAZONNE_SYSTEM_ROOT="$tmp/systeme" GAZONNE_SANS_BOITES=1 SDL_AUDIODRIVER=dummy
mkdir -p "$tmp/donnees" "$GAZONNE_SYSTEM_ROOT"
cp "$app/gazonne" "$tmp/donnees/"
ln -s "$app/IMAGES" "$tmp/donnees/IMAGES"
ln -s "$app/SONS" "$tmp/donnees/SONS"
gazonne="$tmp/donnees/gazonne"
taille=$(xdpyinfo | awk '/dimensions:/ && !vu {print $2; vu = 1}')

echec() { echo "FAIL: $*" >&2; exit 1; }

# Pixels of two pictures that differ by more than `fuzz` (percent) in any channel, the
# top `haut` rows (the score line) left out, both first scaled to `echelle` percent
# (box filter); printed as "differing total".
pixels_differents() {
  local a="$1" b="$2" fuzz="$3" haut="$4" echelle="$5"
  local l h
  l=$(identify -format '%w' "$a"); h=$(identify -format '%h' "$a")
  convert "$a" -crop "${l}x$((h - haut))+0+$haut" +repage -scale "$echelle%" "$tmp/ca.png"
  convert "$b" -crop "${l}x$((h - haut))+0+$haut" +repage -scale "$echelle%" "$tmp/cb.png"
  local n total
  n=$({ compare -metric AE -fuzz "$fuzz%" "$tmp/ca.png" "$tmp/cb.png" null: 2>&1 || true; } | awk '{print int($1)}')
  total=$(identify -format '%[fx:w*h]' "$tmp/ca.png")
  echo "$n $total"
}

# Yellow pixels (the clock's and team 2's colour) in the top right corner of a picture,
# where the clock is written.
pixels_horloge() {
  local l
  l=$(identify -format '%w' "$1")
  convert "$1" -crop "80x24+$((l - 80))+0" +repage -fx '(r>0.6 && g>0.6 && b<0.4) ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info:
}
