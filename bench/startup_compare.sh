#!/usr/bin/env bash
# Kiv's start-up and its checks timed side by side with their floors, as whole processes
# (bench/time_pair_tool), all in one run, ending with the three ratios and their targets:
#
#   1. a headless run that does nothing (script backend, an event file without events,
#      Display CheckThenQuit) against noop_reader, a small C program that reads kiv.d8a and
#      kiv.ini once each and writes the same two-line transcript (target: ratio <= 1.5);
#   2. the script backend's list form of today's check over the 9999-event file of bench/
#      (seed 20240615, on 2024-06-15) against `remind -q` on the same reminders, made from the
#      same generator by remind_file_tool (target: ratio <= 0.5);
#   3. `kiv due` on the same file and day against the same `remind -q` (target: ratio <= 0.3);
#   4. the desktop backend offscreen for the list form: start, the list shown, Continue, quit,
#      beside the same run on the script backend (no target).
#
# 2 and 3 need remind (apt-get install remind) and are skipped when it is missing.
#
#   bench/startup_compare.sh [BUILD_DIR] [RUNS]     (default: build/, 40 runs)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${KIV_BUILD_DIR:-$here/build}}" && pwd)"
runs="${2:-40}"
kiv="$build/kiv"
pair="$build/bench/time_pair_tool"
for tool in "$kiv" "$pair" "$build/bench/noop_reader" "$build/bench/generate_events_tool" "$build/bench/remind_file_tool"; do
  [ -x "$tool" ] || { echo "startup_compare: $tool is not built (scripts/build)" >&2; exit 1; }
done
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-startup-compare-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
export HOME="$temp" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/data" XDG_RUNTIME_DIR="$temp/runtime"
export KIV_CLOCK="2024-06-15 09:30"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
summary=()

# record NAME TARGET OUTPUT: shows time_pair_tool's figures and keeps its ratio for the summary.
record() {
  local ratio verdict
  echo "$3"
  ratio="$(sed -n 's/^ratio A\/B: //p' <<<"$3")"
  verdict="$(awk -v r="$ratio" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }')"
  summary+=("$(printf '%-44s %5s  (target <= %s: %s)' "$1" "$ratio" "$2" "$verdict")")
}

echo "== 1. headless run that does nothing, against a C program reading kiv.d8a and kiv.ini once"
noop="$temp/noop"
mkdir -p "$noop"
"$build/bench/generate_events_tool" 0 1 "$noop/kiv.d8a"
printf '[kiv]\nDisplay=CheckThenQuit\nNotice=NoNotice\n' >"$noop/kiv.ini"
: >"$noop/empty.kiv"
noop_env=(KIV_UI=script KIV_SCRIPT="$noop/empty.kiv" KIV_TRANSCRIPT="$noop/transcript" KIV_INI="$noop/kiv.ini")
# The first start makes the companion files; the timed ones find every file in place.
(cd "$noop" && env "${noop_env[@]}" "$kiv" --data-dir=.)
record "headless run that does nothing / C program" 1.5 "$(cd "$noop" && env "${noop_env[@]}" "$pair" -n "$runs" \
  -- "$kiv" --data-dir=. -- "$build/bench/noop_reader" "$noop/reader-transcript" "$noop/kiv.d8a" "$noop/kiv.ini")"

# The 9999-event file and the list form of the check, answered with Continue.
big="$temp/big"
mkdir -p "$big"
"$build/bench/generate_events_tool" 9999 20240615 "$big/kiv.d8a"
printf '[kiv]\nDisplay=CheckThenQuit\nNotice=NoNotice\nMultiEvent=Yes\n' >"$big/kiv.ini"
printf 'dialog DLG_MULTIDATES\nclick 1\n' >"$big/list.kiv"
due="$("$build/bench/remind_file_tool" 9999 20240615 "$big/events.rem" 2024-06-15 2>&1)"
# run_list BACKEND TRANSCRIPT COMMAND...: the list run's environment. The timed runs throw
# the transcript away (/dev/null), as remind's output is thrown away.
run_list() { (cd "$big" && KIV_UI="$1" QT_QPA_PLATFORM=offscreen KIV_SCRIPT="$big/list.kiv" \
  KIV_TRANSCRIPT="$2" KIV_INI="$big/kiv.ini" "${@:3}"); }
run_list script "$big/transcript-script" "$kiv" --data-dir=.
lines="$(grep -c '^    line ' "$big/transcript-script" || true)"
if command -v remind >/dev/null; then
  echo
  echo "== 2. list form of today's check over 9999 events ($due due or pending, $lines lines), against remind -q"
  echo "remind -q lists $(remind -q "$big/events.rem" 2024-06-15 | grep -c . || true) lines (with its heading)"
  record "list form of today's check / remind -q" 0.5 "$(run_list script /dev/null "$pair" -n "$runs" \
    -- "$kiv" --data-dir=. -- remind -q "$big/events.rem" 2024-06-15)"
  echo
  echo "== 3. kiv due on the same file and day, against remind -q"
  echo "kiv due lists $(cd "$big" && KIV_INI="$big/kiv.ini" "$kiv" --data-dir=. due --date 2024-06-15 | grep -c .) lines"
  record "kiv due / remind -q" 0.3 "$(cd "$big" && KIV_INI="$big/kiv.ini" "$pair" -n "$runs" \
    -- "$kiv" --data-dir=. due --date 2024-06-15 -- remind -q "$big/events.rem" 2024-06-15)"
else
  echo
  echo "== 2. and 3. skipped: remind is not installed (apt-get install remind)"
fi
echo
echo "== 4. desktop backend offscreen, start to the list shown and answered, against the script backend"
run_list qt /dev/null "$pair" -n "$runs" -- "$kiv" --data-dir=. -- env KIV_UI=script "$kiv" --data-dir=.

echo
echo "== ratios of this run (medians)"
printf '%s\n' "${summary[@]}"
