#!/usr/bin/env bash
# A series cut into two slices run side by side by GNU parallel, merged again,
# gives the whole series' JSON byte for byte: every pairing of the built-in
# teams, then an outside team against all of them.
#   tranches.sh GAZONNE-MATCH RONCE.SO
set -euo pipefail
match="$1"
ronce="$2"
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
if ! command -v parallel >/dev/null; then
    echo "GNU parallel is missing (package parallel)" >&2
    exit 1
fi

compare() {
    local nom="$1"; shift
    "$match" "$@" --json >"$dossier/$nom-entier.json"
    parallel --will-cite --halt now,fail=1 "$match" "$@" --json --shard {}/2 '>' "$dossier/$nom-{}.json" ::: 1 2
    "$match" --merge "$dossier/$nom-1.json" "$dossier/$nom-2.json" --json >"$dossier/$nom-fusion.json"
    if ! cmp "$dossier/$nom-entier.json" "$dossier/$nom-fusion.json"; then
        echo "$nom: the merged slices differ from the whole series" >&2
        diff "$dossier/$nom-entier.json" "$dossier/$nom-fusion.json" >&2 || true
        exit 1
    fi
    # The slices share the work: neither is empty, and they add up.
    for k in 1 2; do
        grep -q '^{"match": ' "$dossier/$nom-$k.json" || { echo "$nom: slice $k is empty" >&2; exit 1; }
    done
    echo "$nom: $(head -c 80 "$dossier/$nom-fusion.json")..."
}

compare integrees --team1 all --team2 all --matches 3 --minutes 2 --seed 9 --jobs 1
compare externe --team1 "$ronce" --team2 all --matches 2 --minutes 2 --seed 9 --jobs 1 --budget 1000

# The table form of the merge, and a bad file refused with its name.
"$match" --merge "$dossier/integrees-1.json" "$dossier/integrees-2.json" | grep -q '^Orvin    Orvin'
echo '{"matches": 1}' >"$dossier/mauvais.json"
if "$match" --merge "$dossier/mauvais.json" 2>"$dossier/erreur.txt"; then
    echo "a bad file was merged" >&2
    exit 1
fi
grep -q "mauvais.json: not a slice of gazonne-match --json" "$dossier/erreur.txt"
echo "tranches: ok"
