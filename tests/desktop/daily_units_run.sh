#!/usr/bin/env bash
# kiv --daily on|off as a whole process: the systemd user units it writes pass systemd's own
# check, name the absolute program and data folder and run "notify"; off removes them; both
# may be given twice. Without a user service manager (a runtime folder of the test's own)
# Kiv writes the units and says how to enable them.
#
#   daily_units_run.sh KIV
set -uo pipefail
kiv="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-daily-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
export HOME="$temp/home" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/data"
export XDG_RUNTIME_DIR="$temp/runtime" KIV_INI="$temp/kiv.ini"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$temp/work" && chmod 700 "$XDG_RUNTIME_DIR"
units="$XDG_CONFIG_HOME/systemd/user"
timer="$units/io.github.kiv.Kiv-daily.timer" service="$units/io.github.kiv.Kiv-daily.service"
folder="$temp/my data %1"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for round in 1 2; do
  out="$(cd "$temp/work" && "$kiv" "--data-dir=$folder" --daily on 2>&1)" || fail "on ($round): $out"
  grep -qF "systemctl --user enable --now io.github.kiv.Kiv-daily.timer" <<<"$out" || fail "on ($round) says: $out"
done
[ -f "$timer" ] && [ -f "$service" ] || fail "units missing: $(ls -R "$XDG_CONFIG_HOME")"
grep -qx "OnCalendar=daily" "$timer" || fail "timer: $(cat "$timer")"
grep -qx "Persistent=true" "$timer" || fail "timer: $(cat "$timer")"
# "%" is doubled for systemd, which reads "%%" as one "%".
grep -qxF "ExecStart=\"$kiv\" \"--data-dir=$temp/my data %%1\" \"notify\"" "$service" || fail "service: $(cat "$service")"
if command -v systemd-analyze >/dev/null; then
  verify="$(systemd-analyze --user verify "$timer" "$service" 2>&1)" || fail "systemd-analyze: $verify"
  [ -z "$verify" ] || fail "systemd-analyze says: $verify"
else
  echo "systemd-analyze is not installed: the units' check is left out"
fi

for round in 1 2; do
  out="$(cd "$temp/work" && "$kiv" --daily off 2>&1)" || fail "off ($round): $out"
done
grep -qF "did not check the day daily" <<<"$out" || fail "second off says: $out"
[ ! -e "$timer" ] && [ ! -e "$service" ] || fail "units left: $(ls "$units")"

# With a user service manager (its socket in the runtime folder; systemctl a stand-in that
# writes down what it is asked): the manager reloads and enables the timer, and disables it
# again before the units go; a refusal of systemctl is said, exit 1.
mkdir -p "$XDG_RUNTIME_DIR/systemd" "$temp/bin"
/usr/bin/python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$XDG_RUNTIME_DIR/systemd/private"
printf '#!/bin/sh\necho "$*" >>"%s"\n[ -z "$REFUSE" ]\n' "$temp/systemctl.log" >"$temp/bin/systemctl"
chmod +x "$temp/bin/systemctl"
out="$(cd "$temp/work" && PATH="$temp/bin:$PATH" "$kiv" --daily on 2>&1)" || fail "on with a manager: $out"
grep -qF "Kiv now checks the day daily" <<<"$out" || fail "on with a manager says: $out"
out="$(cd "$temp/work" && PATH="$temp/bin:$PATH" "$kiv" --daily off 2>&1)" || fail "off with a manager: $out"
expected="--user daemon-reload
--user enable --now io.github.kiv.Kiv-daily.timer
--user disable --now io.github.kiv.Kiv-daily.timer
--user daemon-reload"
[ "$(cat "$temp/systemctl.log")" = "$expected" ] || fail "systemctl was asked: $(cat "$temp/systemctl.log")"
out="$(cd "$temp/work" && REFUSE=1 PATH="$temp/bin:$PATH" "$kiv" --daily on 2>&1)"
[ $? = 1 ] || fail "a refusing systemctl: $out"
grep -qF "systemctl --user daemon-reload failed" <<<"$out" || fail "a refusing systemctl says: $out"

out="$(cd "$temp/work" && "$kiv" --daily sometimes 2>&1)"
[ $? = 2 ] || fail "--daily sometimes: $out"
exit $failed
