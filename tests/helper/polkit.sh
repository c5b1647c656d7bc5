#!/bin/sh
# The helper through the real pkexec and polkitd, on a system bus of the test's own: in a mount
# namespace of its own, tmpfs over the bus's socket folder, the polkit actions and the rules, so
# that the machine's bus and policy are neither seen nor touched. A rules file says yes to the
# action for nobody; daemon gets the action's own defaults, which say no outside an active
# session. Skipped, with the reason, where the tools or the rights are missing.
# Usage: polkit.sh HELPER POLICY_TEMPLATE
set -u
helper=$1
template=$2
skip() {
  echo "SKIPPED: $1"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "needs root, to start polkitd and a system bus of its own"
for tool in pkexec dbus-daemon dbus-send unshare setpriv sha256sum; do
  command -v $tool >/dev/null 2>&1 || skip "$tool is not installed (Debian packages pkexec, dbus, util-linux, coreutils)"
done
polkitd=""
for candidate in /usr/lib/polkit-1/polkitd /usr/libexec/polkitd; do
  [ -x "$candidate" ] && polkitd=$candidate
done
[ -n "$polkitd" ] || skip "polkitd is not installed (Debian package polkitd)"
unshare -m true 2>/dev/null || skip "no mount namespace of its own may be made here"
unshare -m mount --make-rprivate / 2>/dev/null ||
  skip "/ cannot be made a private mount (a chroot): the machine's bus would see the test's"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
sed "s|@PFORTWERK_HELPER@|$helper|" "$template" >"$work/action.policy"

# Inside the namespace: set up, start the bus and polkitd, run the cases, end both.
cat >"$work/inside.sh" <<INSIDE
set -u
work=$work
helper=$helper
INSIDE
cat >>"$work/inside.sh" <<'INSIDE'
mount --make-rprivate / || exit 3
mkdir -p /run/dbus /etc/polkit-1/rules.d
mount -t tmpfs tmpfs /run/dbus || exit 3
mount -t tmpfs tmpfs /usr/share/polkit-1/actions || exit 3
cp "$work/action.policy" /usr/share/polkit-1/actions/de.pfortwerk.Pfortwerk.policy
mount -t tmpfs tmpfs /etc/polkit-1/rules.d || exit 3
cat >/etc/polkit-1/rules.d/10-pfortwerk-test.rules <<'RULES'
polkit.addRule(function(action, subject) {
    if (action.id == "de.pfortwerk.Pfortwerk.write-file" && subject.user == "nobody")
        return polkit.Result.YES;
});
RULES
dbus-daemon --system --nofork --nopidfile >"$work/bus.log" 2>&1 &
bus=$!
polkit=""
trap 'kill $bus $polkit 2>/dev/null; wait 2>/dev/null' EXIT
waited=0
until [ -S /run/dbus/system_bus_socket ] || [ $waited -ge 100 ]; do
  sleep 0.05; waited=$((waited + 1))
done
"$POLKITD" --no-debug >"$work/polkitd.log" 2>&1 &
polkit=$!
waited=0
until dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
    grep -q 'boolean true' || [ $waited -ge 200 ]; do
  sleep 0.05; waited=$((waited + 1))
done
[ $waited -lt 200 ] || { echo "polkitd did not come up:"; cat "$work/polkitd.log"; exit 1; }

failed=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: got [$2], expected [$3]"
    failed=1
  fi
}
file=$work/.htpasswd
printf 'anna:abgOeLfPimXQo\r\n' >"$file"
chown root:root "$file"
chmod 600 "$file"
before=$(stat -c '%u %g %a' "$file")
old=$(sha256sum "$file" | cut -d' ' -f1)

# nobody, granted by the rules: the read and the write go through.
setpriv --reuid=65534 --regid=65534 --clear-groups pkexec "$helper" read "$file" >"$work/read"
check "nobody's read exits" $? 0
check "nobody's read gives the stamp line, then the bytes" \
  "$(head -n 1 "$work/read" | cut -d' ' -f7) $(tail -n +2 "$work/read" | cmp -s - "$file" && echo same)" \
  "$old same"
printf 'anna:abgOeLfPimXQo\r\nbert:rqXexS6ZhobKA\r\n' >"$work/new"
setpriv --reuid=65534 --regid=65534 --clear-groups pkexec "$helper" write "$file" "$old" \
  <"$work/new" >/dev/null
check "nobody's write exits" $? 0
check "nobody's write leaves the new bytes" "$(sha256sum <"$file" | cut -d' ' -f1)" \
  "$(sha256sum <"$work/new" | cut -d' ' -f1)"
check "owner, group and mode stay" "$(stat -c '%u %g %a' "$file")" "$before"

# daemon, in no active session: pkexec says not authorized (127) and nothing is written.
cp "$file" "$work/kept"
now=$(sha256sum "$file" | cut -d' ' -f1)
setpriv --reuid=1 --regid=1 --clear-groups pkexec "$helper" write "$file" "$now" \
  <"$work/new" >/dev/null 2>"$work/refused"
check "daemon's write exits as pkexec refuses" $? 127
check "daemon's write changes nothing" "$(cmp -s "$file" "$work/kept" && echo same)" same
exit $failed
INSIDE
POLKITD=$polkitd unshare -m sh "$work/inside.sh"
status=$?
[ $status -ne 3 ] || skip "the namespace's mounts could not be made"
[ $status -eq 0 ] && echo "pkexec and polkitd ran the helper for nobody and refused daemon"
exit $status
