#!/usr/bin/env bash
# Installs what building and running need on Debian 12; with "test", also what
# the tests need.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here/debian-packages.txt")
[ "${1:-}" = test ] && lists+=("$here/debian-packages-test.txt")
packages=$(cat "${lists[@]}" | grep -vE '^\s*(#|$)' | tr '\n' ' ')
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y $packages
if [ "${1:-}" = test ]; then
  # The desktops of the tests without their recommended packages (half a desktop each).
  sans=$(grep -vE '^\s*(#|$)' "$here/debian-packages-test-norecommends.txt" | tr '\n' ' ')
  # shellcheck disable=SC2086
  $SUDO apt-get install -y --no-install-recommends $sans
fi
