#!/bin/sh
# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/deps.sh run|package|test|ci
set -eu

run_packages="g++ cmake ninja-build qt6-base-dev qt6-tools-dev qt6-l10n-tools libicu-dev qt6-translations-l10n
  libaprutil1-dev libapr1-dev libcrypt-dev libssl-dev pkgconf"
# dpkg-shlibdeps (dpkg-dev) reads the libraries' dependencies for the package; it calls file.
package_packages="$run_packages dpkg-dev file"
# clang-format and clang-tidy by version: Debian 12 and 13 both have 19, and another version lays
# out and finds otherwise.
test_packages="$package_packages libgtest-dev libbenchmark-dev
  apache2 apache2-utils desktop-file-utils appstream lintian clang-format-19 clang-tidy-19
  libfuse3-dev fuse3 sshfs openssh-server weston qt6-wayland pkexec polkitd dbus-daemon dbus-bin"
# CI also builds and tests in a Debian 13 chroot of its own.
ci_packages="$test_packages debootstrap"

case "${1:-}" in
  run) wanted=$run_packages ;;
  package) wanted=$package_packages ;;
  test) wanted=$test_packages ;;
  ci) wanted=$ci_packages ;;
  *) echo "usage: $0 run|package|test|ci" >&2; exit 2 ;;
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

# apache2 enables and starts the system's web server on port 80; the tests run one of their own.
# While this install runs, a policy keeps every service from starting. It is removed afterwards,
# and one that was there before is left alone.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  trap '$sudo rm -f "$policy"' EXIT
  trap 'exit 1' HUP INT TERM
  printf '#!/bin/sh\n# Set by Pfortwerk'"'"'s scripts/deps.sh for its install only.\nexit 101\n' |
    $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
fi

echo "Installing:$missing"
$sudo apt-get update -qq
# sudo resets the environment, so the frontend is set on the far side of it.
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
