#!/usr/bin/env bash
# Runs one command as a host inside an existing network namespace, with a
# private /run, its own system bus and (unless told otherwise) its own
# multicast DNS daemon that may use veth0 only.
#
#   host.sh NAMESPACE HOST_NAME avahi|no-avahi LIMIT_SECONDS COMMAND...
#
# The command ends after LIMIT_SECONDS at the latest; both daemons are
# stopped when the script ends, also when it is killed or the command fails.
set -euo pipefail

if [[ ${1:-} != --inside ]]; then
    [[ $# -ge 5 ]] || { echo "usage: $0 NAMESPACE HOST_NAME avahi|no-avahi LIMIT_SECONDS COMMAND..." >&2; exit 2; }
    # A mount namespace of our own keeps the private /run from the rest of
    # the machine; a UTS namespace keeps the host name.
    exec ip netns exec "$1" unshare --mount --uts --propagation private "$0" --inside "$@"
fi
shift
ns=$1 host=$2 avahi=$3 limit=$4
shift 4

daemon_pids=()
stop_daemons() {
    local pid
    for pid in ${command_pid:-} "${daemon_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_daemons EXIT
trap 'exit 143' TERM INT HUP

hostname "$host"
mount -t tmpfs tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon

dbus-daemon --system --fork
daemon_pids+=("$(cat /run/dbus/pid)")

if [[ $avahi == avahi ]]; then
    conf=/run/avahi-daemon/avahi-daemon.conf
    cat >"$conf" <<CONF
[server]
host-name=$host
use-ipv4=yes
use-ipv6=no
allow-interfaces=veth0
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
    avahi-daemon -f "$conf" --no-drop-root --no-chroot --no-rlimits -D
    daemon_pids+=("$(cat /run/avahi-daemon/pid)")
fi

# In the background, so that a signal reaches the trap at once.
timeout --kill-after=2 "$limit" "$@" &
command_pid=$!
wait "$command_pid"
