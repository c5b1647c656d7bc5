#!/bin/sh
# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/deps.sh run|test
set -eu

run_packages="g++ cmake ninja-build qt6-base-dev libicu-dev qt6-translations-l10n
  libaprutil1-dev libapr1-dev libcrypt-dev pkgconf"
test_packages="$run_packages libgtest-dev libcrypt-dev libssl-dev libbenchmark-dev
  apache2 apache2-utils desktop-file-utils appstream dpkg-dev file"

case "${1:-}" in
  run) wanted=$run_packages ;;
  test) wanted=$test_packages ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $package" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
