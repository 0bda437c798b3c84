#!/bin/sh
# The Debian package installed with dpkg into a scratch root (no system is
# touched): its files, the installed clock run by its users from there, and
# dpkg -r and --purge leaving nothing behind.
#   check_package.sh PACKAGE.deb SOURCE_DIR
set -eu
deb=$1; src=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: > "$root/var/lib/dpkg/status"
# The libraries it depends on are the host's; maintainer scripts run outside
# the root, with DPKG_ROOT telling them where it is.
scratch_dpkg() {
    dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless --force-not-root "$@"
}
quiet_dpkg() {  # its complaints about the dependencies only when it fails
    output=$(scratch_dpkg "$@" 2>&1) || { echo "dpkg $*:"; echo "$output"; exit 1; }
}

quiet_dpkg -i "$deb"
for file in /usr/bin/nozos /usr/bin/winmsg /usr/libexec/nozos/winhelp /usr/share/nozos/nozo.hlp \
        /usr/share/applications/nozos.desktop /usr/share/man/man1/nozos.1.gz \
        /usr/lib/systemd/user/nozos-chime.service /usr/share/doc/nozos/copyright; do
    scratch_dpkg -S "$file" >/dev/null || { echo "not installed by the package: $file"; exit 1; }
done
grep -q "^ExecStart=/usr/bin/nozos -N$" "$root/usr/lib/systemd/user/nozos-chime.service" ||
    { echo "the user unit does not start /usr/bin/nozos"; exit 1; }

python3 "$src/tests/install/check_install.py" --installed "$root/usr"

quiet_dpkg -r nozos
quiet_dpkg --purge nozos
left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)
[ -z "$left" ] || { echo "left behind by dpkg -r and --purge:"; echo "$left"; exit 1; }
[ ! -e "$root/usr/share/nozos" ] || { echo "the data directory outlived the package"; exit 1; }
echo "package: ok"
