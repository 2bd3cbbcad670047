#!/usr/bin/env bash
# Runs inside a network and mount namespace the test made (unshare): a pair of
# virtual multicast interfaces, a private bus standing in for the system bus, an Avahi
# daemon on it, two published printers, and then the given test program.
# Everything started here is stopped on the way out.
set -u
program="$1"
dir=$(mktemp -d /tmp/nuvex-avahi-XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    umount /run/avahi-daemon 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

ip link set lo up || exit 77
ip link add nx0 type veth peer name nx1 || exit 77
ip addr add 192.0.2.1/24 dev nx0
ip link set nx1 up
ip link set nx0 up

# The daemon keeps its pid file in a fixed folder: give it one of its own.
mkdir -p /run/avahi-daemon && mount -t tmpfs tmpfs /run/avahi-daemon || exit 77

dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/bus"
for _ in $(seq 100); do [ -S "$dir/bus" ] && break; sleep 0.05; done

cat > "$dir/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=nx0
enable-dbus=yes
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
avahi-daemon -f "$dir/avahi.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title 2>"$dir/avahi.log" &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Avahi 2>/dev/null | grep -q true && break
    sleep 0.05
done

avahi-publish -s "Tavimo HV-2120NWB [ab:cd]" _pdl-datastream._tcp 9100 UUID=u1 >/dev/null 2>&1 &
pids+=($!)
avahi-publish -s "Tavimo FY-112" _pdl-datastream._tcp 9100 UUID=u2 >/dev/null 2>&1 &
pids+=($!)

NUVEX_AVAHI_INSIDE=1 "$program" --gtest_filter='AvahiInside.*'
