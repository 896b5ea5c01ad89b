#!/usr/bin/env bash
# The resources of a built Windows program, listed with MinGW's windres: the icon group with
# every size, the version strings, and (with --manifeste) the manifest's declarations.
#   bash tests/windows/ressources.sh <file.exe|file.scr> <version> [--manifeste]
# Prints one line a check ("ok ..." or "FAIL ..."); exit 1 on a failure.
set -euo pipefail
fichier="$1"
version="$2"
windres="$(command -v x86_64-w64-mingw32-windres || true)"
if [ -z "$windres" ]; then
    echo "FAIL x86_64-w64-mingw32-windres not found (package binutils-mingw-w64-x86-64)"
    exit 1
fi
liste="$("$windres" -i "$fichier" -O rc)"
echecs=0
verifie() {
    if eval "$2"; then echo "ok $1"; else echo "FAIL $1"; echecs=$((echecs + 1)); fi
}
# The icon group: its sizes ("\020\020" is 16 x 16, "\000\000" 256 x 256).
groupe="$(sed -n '/RT_GROUP_ICON/,/^END/p' <<< "$liste")"
tailles="$(sed -n 's/^ *"\\\([0-7]*\)\\\([0-7]*\)\\000\\000", 1, 32,.*/\1/p' <<< "$groupe" |
           while read -r o; do printf '%d ' "$((8#$o == 0 ? 256 : 8#$o))"; done)"
verifie "icon group, 32 bits: ${tailles% }" '[[ "$tailles" == *"16 "*"32 "*"48 "*"256 "* ]]'
verifie "version $version" 'grep -q "VALUE \"ProductVersion\", \"$version\"" <<< "$liste" &&
                            grep -q "VALUE \"FileVersion\", \"$version\"" <<< "$liste"'
verifie "product name and maker" 'grep -q "VALUE \"ProductName\", \"Gazonne\"" <<< "$liste" &&
                                  grep -q "VALUE \"CompanyName\", \"Tessival\"" <<< "$liste"'
if [ "${3:-}" = --manifeste ]; then
    # The manifest's text, its quoted pieces joined.
    manifeste="$(sed -n '/RT_MANIFEST/,/^END/p' <<< "$liste" | sed -n 's/^ *"\(.*\)"$/\1/p' | tr -d '\n' | sed 's/""/"/g')"
    verifie "manifest: per-monitor DPI awareness" '[[ "$manifeste" == *"<dpiAwareness"*">PerMonitorV2, PerMonitor</dpiAwareness>"* &&
                                                    "$manifeste" == *">true/pm</dpiAware>"* ]]'
    verifie "manifest: Common Controls 6" '[[ "$manifeste" == *"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""* ]]'
    verifie "manifest: Windows Vista to 11" '[[ "$manifeste" == *"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"* &&
                                              "$manifeste" == *"{e2011457-1546-43c5-a5fe-008deee3d3f0}"* ]]'
    verifie "manifest: runs as invoked" '[[ "$manifeste" == *"level=\"asInvoker\""* ]]'
fi
[ "$echecs" -eq 0 ]
