#!/usr/bin/env bash
# The cluster recipes of docs/teams.md, taken from the page itself and run as
# a user runs them, with a small series: GNU parallel on this machine, or a
# Slurm job array on a one-node Slurm started here (munge, slurmctld, slurmd).
# The merged result must be the whole series' result, byte for byte; what the
# team writes to its standard error must stay out of the slices.
#   recettes.sh parallel|slurm APP_DIR TEAM.so DOCS/teams.md
# APP_DIR holds gazonne-match and gazonne-equipe; TEAM.so writes to its
# standard error (tests/serie/Equipe.c, VARIANTE 3).
set -euo pipefail
mode="$1"
app="$(cd "$2" && pwd)"
equipe="$3"
page="$4"
ici="$(cd "$(dirname "$0")" && pwd)"
travail="$(mktemp -d "${TMPDIR:-/tmp}/gazonne-recettes.XXXXXX")"
arret() { :; }
trap 'arret; rm -rf "$travail"' EXIT
echec() { echo "recettes ($mode): FAILED: $*" >&2; exit 1; }

# Each recipe is the fenced block after its "<!-- recipe: NAME -->" line.
awk -v dossier="$travail" '
    /^<!-- recipe: .* -->$/ { nom = $3; next }
    nom != "" && /^```/ { if (dedans) { close(dossier "/" nom); nom = ""; dedans = 0 } else dedans = 1; next }
    dedans { print > (dossier "/" nom) }
' "$page"

# The series the recipes play, made small: a few one-minute matches, and a
# budget no decision of the team comes near on a loaded machine.
petite='--matches 2 --minutes 1 --budget 1000'
serie=(--team1 ./my_team.so --team2 all --matches 2 --minutes 1 --budget 1000)
cd "$travail"
cp "$equipe" my_team.so
export PATH="$app:$PATH"
for r in parallel.sh gazonne.sbatch merge.sbatch submit.sh again.sh; do
    [ -s "$r" ] || echec "docs/teams.md has no recipe $r"
done
sed -i -E "s/--matches [0-9]+/$petite/" parallel.sh gazonne.sbatch
grep -q -- "$petite" parallel.sh && grep -q -- "$petite" gazonne.sbatch || echec "the recipes' series was not found"
gazonne-match "${serie[@]}" --json > entiere.json 2> entiere.err

if [ "$mode" = parallel ]; then
    command -v parallel >/dev/null || echec "GNU parallel is missing (package parallel)"
    sed -i -e 's/^N=8 /N=5 /' parallel.sh
    grep -q '^N=5 ' parallel.sh || echec "parallel.sh has no N=8"
    # parallel asks once for a citation unless told it was seen.
    mkdir -p "$travail/home/.parallel" && touch "$travail/home/.parallel/will-cite"
    HOME="$travail/home" bash -e parallel.sh 2> parallel.err || { cat parallel.err >&2; echec "parallel.sh failed"; }
    cmp -s result.json entiere.json || echec "the merged slices differ from the whole series"
    grep -q '^Bavarde: placed' parallel.err || echec "the team's standard error did not reach the terminal"
    echo "recettes (parallel): 5 slices merged into the whole series ($(grep -c '"match"' result.json) matches)"
    exit 0
fi

[ "$mode" = slurm ] || echec "unknown mode $mode"
# Slurm's arrays take at most MaxArraySize - 1 tasks: a limit of 4 here, so that
# the recipe's way round it (more slices than tasks) is what runs: 7 slices, 3 tasks.
. "$ici/slurm-local.sh" "$travail/slurm" 4
arret() { slurm_arrete; }
sed -i -e 's/^#SBATCH --array=1-100$/#SBATCH --array=1-3/' -e 's/^N=100 /N=7 /' -e 's/^TASKS=100 /TASKS=3 /' \
    -e 's/^#SBATCH --cpus-per-task=2$/#SBATCH --cpus-per-task=1/' gazonne.sbatch
for l in '^#SBATCH --array=1-3$' '^N=7 ' '^TASKS=3 '; do grep -q "$l" gazonne.sbatch || echec "gazonne.sbatch: no $l"; done
if sbatch --array=1-7 gazonne.sbatch > /dev/null 2>&1; then echec "Slurm took an array beyond MaxArraySize"; fi

# Everything submitted has ended (generous: the machine may be loaded).
attend() {
    local t
    for t in $(seq 1200); do
        [ -z "$(squeue -h -o %i)" ] && return 0
        sleep 0.5
    done
    squeue >&2
    echec "the jobs did not end within 10 minutes"
}

# Slice 5 cannot be written (a folder is in its way): its task fails, the merge runs all the same and says so.
mkdir part-5.json.tmp
bash -e submit.sh > /dev/null
attend
[ -s merge.err ] || echec "the merge job did not run after a failed task"
grep -qx 'gazonne-match: slice 5/7 is missing from the series of part-1.json' merge.err ||
    { cat merge.err >&2; echec "the merge did not say which slice is missing"; }
[ ! -e result.json ] || echec "a merge with a slice missing left a result"
grep -q 'slice 5/7 failed' gazonne-2.err || echec "task 2 did not report its failed slice"
grep -q '^Bavarde: placed' gazonne-1.err || echec "the team's standard error is not in the task's error file"

# Task 2 again, alone (its SLURM_ARRAY_TASK_COUNT is 1), then the merge.
rmdir part-5.json.tmp
sed -i -e 's/^K=17 /K=2 /' again.sh
grep -q '^K=2 ' again.sh || echec "again.sh has no K=17"
bash -e again.sh > /dev/null
attend
[ -s result.json ] || { cat merge.err >&2; echec "no result after the task was run again"; }
cmp -s result.json entiere.json || echec "the merged slices differ from the whole series"
echo "recettes (slurm): 7 slices over 3 tasks, one run again, merged into the whole series ($(grep -c '"match"' result.json) matches)"
