#!/usr/bin/env bash
# Installs what the build, the tests and the run need on Debian 12.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages=$(grep -vE '^\s*(#|$)' "$here/debian-packages.txt" | tr '\n' ' ')
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y $packages
