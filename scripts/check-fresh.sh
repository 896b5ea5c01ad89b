#!/usr/bin/env bash
# Runs the two set-up commands of README.md on a new Debian 12 (bookworm) system:
# a root made by debootstrap from the Debian archive apt uses here, with only what a
# new machine has mounted (/proc, /sys, /dev with /dev/pts and /dev/shm, /run), a clean
# clone of the committed HEAD in it and a copy of ../shared beside it (the third-party
# test files, as CI lays them). Each command runs exactly as README.md writes it (read
# from its first code block), as root, and its result and time are reported; the log
# lists the packages the commands installed.
#   sudo nice -n 10 bash scripts/check-fresh.sh [--keep]
# --keep leaves the root in place for a look afterwards (its path is printed).
# Needs root, debootstrap, unshare (util-linux) and git. Uncommitted changes are not copied.
# The debootstrap base is cached as a tarball ($GAZONNE_FRESH_CACHE, by default
# /var/cache/gazonne-check-fresh; delete it to make a new one); every run unpacks it anew.
# Mounts live in a private mount and process namespace: they and every process started
# inside end with the script, whatever way it ends (failure, Ctrl-C, kill).
# Other settings: GAZONNE_FRESH_MIRROR (default: the Debian archive of this machine's
# sources, else http://deb.debian.org/debian), GAZONNE_FRESH_DIR (where roots are made,
# default /var/tmp), GAZONNE_FRESH_LOG (default out/check-fresh.log),
# GAZONNE_FRESH_LIMIT (seconds each command may take, default 10800).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

# The inside of the namespaces: mounts, runs the commands, reports. Arguments: root commit.
if [ "${1:-}" = --dedans ]; then
    root="$2"
    shift 2
    demonte() {
        local m
        # Deepest first; everything is private to this namespace anyway.
        for m in run dev/shm dev/pts dev sys proc; do
            mountpoint -q "$root/$m" && umount -R -l "$root/$m" || true
        done
    }
    trap demonte EXIT
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount -t tmpfs -o mode=0755,nosuid,nodev run "$root/run"
    mkdir -p -m 1777 "$root/run/lock"
    echo "check-fresh: mounted: $(findmnt -rn -o TARGET | grep "^$root/" | sed "s|^$root||" | tr '\n' ' ')"

    dpkg_liste() { chroot "$root" dpkg-query -W -f '${binary:Package}\n' | sort; }
    dpkg_liste > "$root/../paquets-avant.txt"
    echecs=0
    i=0
    while IFS= read -r commande; do
        i=$((i + 1))
        echo "check-fresh: ===== command $i: $commande"
        t=$SECONDS
        set +e
        timeout --kill-after=60 "${GAZONNE_FRESH_LIMIT:-10800}" \
            chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 \
            TERM="${TERM:-dumb}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            bash -c "cd /work/gazonne && $commande" </dev/null
        statut=$?
        set -e
        duree=$((SECONDS - t))
        resultats+=("command $i: status $statut in $((duree / 60)) min $((duree % 60)) s: $commande")
        echo "check-fresh: ===== command $i ended with status $statut after $((duree / 60)) min $((duree % 60)) s"
        [ "$statut" = 0 ] || echecs=$((echecs + 1))
    done < "$root/../commandes.txt"

    dpkg_liste > "$root/../paquets-apres.txt"
    nouveaux="$(comm -13 "$root/../paquets-avant.txt" "$root/../paquets-apres.txt")"
    echo "check-fresh: packages installed in the new root by the commands ($(echo "$nouveaux" | grep -c .)):"
    echo "$nouveaux" | tr '\n' ' ' | fold -s -w 100 | sed 's/^/  /'
    echo
    echo "check-fresh: results:"
    printf '  %s\n' "${resultats[@]}"
    exit "$((echecs > 0))"
fi

garder=0
for a in "$@"; do
    case "$a" in
        --keep) garder=1 ;;
        *) echo "check-fresh: unknown argument '$a' (only --keep)" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" = 0 ] || { echo "check-fresh: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
for outil in debootstrap:debootstrap unshare:util-linux git:git chroot:coreutils findmnt:util-linux; do
    command -v "${outil%%:*}" >/dev/null ||
        { echo "check-fresh: ${outil%%:*} not found; install ${outil#*:} (apt-get install ${outil#*:})" >&2; exit 1; }
done

# The README's set-up commands: the command lines of its first code block.
commandes="$(awk '/^```/ { if (dedans) exit; dedans = 1; next } dedans' "$top/README.md" | grep -vE '^\s*(#|$)' || true)"
if [ "$(echo "$commandes" | grep -c .)" != 2 ]; then
    echo "check-fresh: README.md's first code block should hold the two set-up commands; found:" >&2
    echo "$commandes" >&2
    exit 1
fi

# The same archive apt uses here.
miroir="${GAZONNE_FRESH_MIRROR:-}"
if [ -z "$miroir" ]; then
    miroir="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's|^URIs: *\(.*/debian\)/*$|\1|p' | head -1)"
    miroir="${miroir:-http://deb.debian.org/debian}"
fi
cache="${GAZONNE_FRESH_CACHE:-/var/cache/gazonne-check-fresh}"
base="$cache/bookworm-$(dpkg --print-architecture).tar"
log="${GAZONNE_FRESH_LOG:-$top/out/check-fresh.log}"
mkdir -p "$cache" "$(dirname "$log")"
exec > >(tee "$log") 2>&1

commit="$(git -C "$top" rev-parse HEAD)"
echo "check-fresh: $(date -u '+%F %T') UTC, commit $commit ($(git -C "$top" log -1 --format=%s))"
if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
    echo "check-fresh: note: uncommitted changes in $top are not part of this check"
fi
echo "check-fresh: archive $miroir; machine load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

travail="$(mktemp -d "${GAZONNE_FRESH_DIR:-/var/tmp}/gazonne-fresh.XXXXXX")"
root="$travail/root"
enfant=""
nettoie() {
    local statut=$?
    trap - EXIT INT TERM
    # The namespaces end with their first process, taking their mounts and processes along.
    if [ -n "$enfant" ] && kill -0 "$enfant" 2>/dev/null; then
        echo "check-fresh: stopped (status $statut): the new root's processes and mounts end with it" >&2
        local init
        for init in $(pgrep -P "$enfant"); do kill -KILL "$init" || true; done
        wait "$enfant" || true
    fi
    if grep -qF " $root/" /proc/self/mountinfo; then
        echo "check-fresh: something is still mounted under $root; left in place" >&2
    elif [ "$garder" = 1 ]; then
        echo "check-fresh: the root is kept in $root"
    else
        rm -rf --one-file-system "$travail"
    fi
    exit "$statut"
}
trap nettoie EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

t=$SECONDS
if [ ! -f "$base" ]; then
    echo "check-fresh: making the Debian 12 base with debootstrap (cached in $base)"
    neuf="$travail/base"
    debootstrap --arch="$(dpkg --print-architecture)" bookworm "$neuf" "$miroir" > "$travail/debootstrap.log" 2>&1 ||
        { tail -30 "$travail/debootstrap.log"; echo "check-fresh: debootstrap failed" >&2; exit 1; }
    # The machine's sources: the release, its updates and its security updates, as here.
    sources="$neuf/etc/apt/sources.list.d/debian.sources"
    rm -f "$neuf/etc/apt/sources.list"
    securite="${miroir%/debian}/debian-security"
    printf 'Types: deb\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb\nURIs: %s\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$miroir" "$securite" > "$sources"
    chroot "$neuf" apt-get clean
    tar --numeric-owner --xattrs -C "$neuf" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf --one-file-system "$neuf"
fi
mkdir -p "$root"
tar --numeric-owner --xattrs -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "check-fresh: new root $root from $(basename "$base") ($((SECONDS - t)) s)"

# The committed HEAD, cloned, and shared/ beside it without write bits, as CI lays them.
mkdir -p "$root/work"
git clone --quiet --no-hardlinks "$top" "$root/work/gazonne"
git -C "$root/work/gazonne" checkout --quiet --detach "$commit"
git -C "$root/work/gazonne" remote remove origin
if [ -d "$top/../shared" ]; then
    cp -r "$top/../shared" "$root/work/shared"
    chmod -R a-w "$root/work/shared"
else
    echo "check-fresh: note: no ../shared beside $top: the tests of third-party files will miss it"
fi
echo "$commandes" > "$travail/commandes.txt"

# Everything else inside a private mount and process namespace.
unshare --mount --propagation private --pid --fork --kill-child bash "$0" --dedans "$root" &
enfant=$!
set +e
wait "$enfant"
statut=$?
set -e
enfant=""
echo "check-fresh: $( [ "$statut" = 0 ] && echo PASSED || echo FAILED ) ($((SECONDS / 60)) min $((SECONDS % 60)) s in all)"
exit "$statut"
