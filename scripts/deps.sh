#!/usr/bin/env bash
# Installs whatever Debian packages of the named lists are missing.
# deps.sh          what building and playing needs (debian-packages.txt)
# deps.sh --dev    that, and what tests, benchmarks and fuzzing add (debian-packages-dev.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lists=("$here/debian-packages.txt")
case "${1:-}" in
  "") ;;
  --dev) lists+=("$here/debian-packages-dev.txt") ;;
  *) echo "usage: $0 [--dev]" >&2; exit 2 ;;
esac
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
