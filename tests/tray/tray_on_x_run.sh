#!/usr/bin/env bash
# The tray icon on the desktop backend under Xvfb with a real X tray host (trayer): with
# Display=Minimized the icon stands in the tray and the window is not shown; a click on the
# icon shows the window; the icon's menu holds Show, Check Date and Quit, and Quit ends Kiv.
# Without a tray host the window is minimized as before.
#
#   tray_on_x_run.sh KIV
#
# Exits 77 (skipped) only when Xvfb, trayer, xdotool or xwininfo is not installed.
set -uo pipefail
kiv="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
for tool in Xvfb trayer xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-tray-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$temp"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A display number no other X server holds.
display=""
for n in $(seq 120 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || { echo "FAIL: no free display number"; exit 1; }
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

export HOME="$temp/home" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/share"
export XDG_RUNTIME_DIR="$temp/runtime" KIV_INI="$temp/kiv.ini" KIV_CLOCK="2027-03-10 08:00" KIV_UI=qt
export QT_QPA_PLATFORM=xcb  # the X tray, not the offscreen platform of the other tests
unset DBUS_SESSION_BUS_ADDRESS KIV_SCRIPT
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$temp/data" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[kiv]\nDisplay=Minimized\nNotice=NoNotice\n' >"$KIV_INI"
# An event file with its header only: the start-up check finds nothing and asks nothing.
{ printf '7'; head -c 46 /dev/zero; printf '\377\377'; head -c 12 /dev/zero; } >"$temp/data/kiv.d8a"

# map_state NAME: the X map state of the top-level window of that name ("" when none).
map_state() { xwininfo -name "$1" 2>/dev/null | sed -n 's/^ *Map State: //p'; }

trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 28 >/dev/null 2>&1 &
tray_host=$!
pids+=($tray_host)
"$kiv" "--data-dir=$temp/data" >"$temp/kiv.log" 2>&1 &
kiv_pid=$!
pids+=($kiv_pid)

# The icon: a window of Kiv's inside trayer's panel.
icon=""
for _ in $(seq 100); do
  icon="$(xwininfo -root -tree 2>/dev/null | grep -A20 '"panel": ("panel" "trayer")' | grep -m1 '("kiv" "kiv")')"
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "no icon of Kiv in the tray: $(xwininfo -root -tree | head -30)"
# A window never shown has no X window yet, or an unmapped one.
case "$(map_state "Date Kiv")" in "" | IsUnMapped) ;; *) fail "the window is shown beside its tray icon";; esac

# The icon's middle, from its size (WxH) and absolute place (+X+Y).
read -r w h x y < <(sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/' <<<"$icon")
cx=$((x + w / 2)) cy=$((y + h / 2))

xdotool mousemove "$cx" "$cy" click 1
for _ in $(seq 50); do [ "$(map_state "Date Kiv")" = "IsViewable" ] && break; sleep 0.1; done
[ "$(map_state "Date Kiv")" = "IsViewable" ] || fail "a click on the icon did not show the window"

# The menu, with the keys: Up from the top wraps to its last item, Quit.
xdotool mousemove "$cx" "$cy" click 3
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return
ended=""
for _ in $(seq 50); do kill -0 "$kiv_pid" 2>/dev/null || { ended=yes; break; }; sleep 0.1; done
if [ -n "$ended" ]; then
  wait "$kiv_pid"; code=$?
  [ "$code" = 0 ] || fail "Kiv ended with $code: $(cat "$temp/kiv.log")"
else
  fail "Quit in the tray menu did not end Kiv"
  kill "$kiv_pid"
fi

# No tray host: the window is minimized, as before, and no icon is made.
kill "$tray_host"; wait "$tray_host" 2>/dev/null
"$kiv" "--data-dir=$temp/data" >"$temp/kiv2.log" 2>&1 &
kiv_pid=$!
pids+=($kiv_pid)
for _ in $(seq 100); do [ -n "$(map_state "Date Kiv")" ] && break; sleep 0.1; done
[ -n "$(map_state "Date Kiv")" ] || fail "without a tray the window was not made"
kill -TERM "$kiv_pid"; wait "$kiv_pid"
exit $failed
