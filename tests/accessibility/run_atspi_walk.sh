#!/usr/bin/env bash
# Starts Kiv's desktop program under Xvfb with a private session bus and the AT-SPI
# registry, and lets atspi_walk.py walk its accessible tree and complete a dialog through
# AT-SPI actions alone. Skipped (77) only when Xvfb, dbus-daemon, the AT-SPI bus launcher or
# python3-pyatspi is not installed.
#
#   tests/accessibility/run_atspi_walk.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for need in Xvfb dbus-daemon; do
  command -v "$need" >/dev/null || { echo "skipped: $need is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "skipped: at-spi2-core (at-spi-bus-launcher) is not installed"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-atspi-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$temp"
}
trap cleanup EXIT
mkdir -p "$temp/home" "$temp/config" "$temp/data" "$temp/runtime" "$temp/cache"
chmod 700 "$temp/runtime"

# A display number nobody uses.
display=""
for n in $(seq 150 250); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$temp/xvfb.log" 2>&1 &
pids+=($!)

# The session bus of this test only: nothing on it starts by itself.
cat >"$temp/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$temp/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$temp/session.conf" --nofork --print-address=3 3>"$temp/bus-address" &
pids+=($!)
for _ in $(seq 100); do [ -s "$temp/bus-address" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$temp/bus-address")"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"
export HOME="$temp/home" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/data" XDG_RUNTIME_DIR="$temp/runtime"
export XDG_CACHE_HOME="$temp/cache" NO_AT_BRIDGE=0 GTK_MODULES=""
"$launcher" --launch-immediately >"$temp/launcher.log" 2>&1 &
pids+=($!)
sleep 0.5

printf '[intl]\nsShortDate=M/d/yyyy\nsDate=/\niTime=0\nsTime=:\n[windows]\ndevice=PDF,pdf,%s/out.pdf\n' "$temp" \
  >"$temp/desktop.ini"
cd "$temp" || exit 1
KIV_UI=qt QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  KIV_CLOCK="1993-09-14 08:00" KIV_DATA_DIR="$temp/data" KIV_INI="$temp/kiv.ini" KIV_DESKTOP="$temp/desktop.ini" \
  "$build/kiv" --data-dir="$temp/data" >"$temp/kiv.log" 2>&1 &
kiv=$!
pids+=($kiv)

timeout 120 "$python" "$here/atspi_walk.py" "$temp/data"
code=$?
if [ "$code" -ne 0 ]; then
  echo "--- kiv's output"; tail -n 20 "$temp/kiv.log"
  echo "--- the bus launcher's"; tail -n 5 "$temp/launcher.log"
fi
exit "$code"
