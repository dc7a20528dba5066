#!/usr/bin/env bash
# Kiv's start-up timed side by side with its floors, as whole processes (bench/time_pair_tool):
#
#   1. a headless run that does nothing (script backend, an event file without events,
#      Display CheckThenQuit) against noop_reader, a small C program that opens and reads the
#      same files the same number of times and writes a transcript (target: ratio <= 1.5);
#   2. the script backend's list form of today's check over the 9999-event file of bench/
#      (seed 20240615, on 2024-06-15) against `remind -q` on the same reminders, made from the
#      same generator by remind_file_tool (target: ratio <= 0.6). Needs remind
#      (apt-get install remind); skipped when it is missing;
#   3. the desktop backend offscreen for the same file: start, the list shown, Continue, quit,
#      beside the same run on the script backend.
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
export HOME="$temp" XDG_CONFIG_HOME="$temp/config" XDG_RUNTIME_DIR="$temp/runtime" KIV_CLOCK="2024-06-15 09:30"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "== 1. headless run that does nothing, against a C program reading the same files"
noop="$temp/noop"
mkdir -p "$noop"
"$build/bench/generate_events_tool" 0 1 "$noop/kiv.d8a"
printf '[kiv]\nDisplay=CheckThenQuit\nNotice=NoNotice\n' >"$noop/kiv.ini"
: >"$noop/empty.kiv"
# What the run opens, in order: taken from the run itself when strace is there, else the
# opens of today's Kiv (the script, kiv.ini once per option read, the record files).
noop_env=(KIV_UI=script KIV_SCRIPT="$noop/empty.kiv" KIV_TRANSCRIPT="$noop/transcript" KIV_INI="$noop/kiv.ini"
  KIV_DATA_DIR="$noop")
files=()
if command -v strace >/dev/null; then
  (cd "$noop" && env "${noop_env[@]}" strace -o "$temp/opens" -e trace=openat "$kiv" >/dev/null 2>&1)
  while IFS= read -r name; do
    case "$name" in /lib/*|/usr/*|/etc/*|/proc/*|"$noop/transcript") continue ;; /*) files+=("$name") ;; *) files+=("$noop/$name") ;; esac
  done < <(sed -n 's/^openat([^"]*"\([^"]*\)".*/\1/p' "$temp/opens")
else
  files=("$noop/empty.kiv")
  for _ in $(seq 15); do files+=("$noop/kiv.ini"); done
  files+=("$noop/kiv.d8a" "$noop/kiv.d8a" "$noop/kiv.d8a" "$noop/kiv.d8a" "$noop/kiv.sav" "$noop/kiv.tic" "$noop/kiv.cli")
  files+=("$noop/kiv.cot" "$noop/kiv.cot" "$noop/kiv.cot")
fi
echo "the C program opens the ${#files[@]} files the run opens"
(cd "$noop" && env "${noop_env[@]}" "$pair" -n "$runs" -- "$kiv" -- "$build/bench/noop_reader" "$noop/reader-transcript" "${files[@]}")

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
  KIV_TRANSCRIPT="$2" KIV_INI="$big/kiv.ini" KIV_DATA_DIR="$big" "${@:3}"); }
run_list script "$big/transcript-script" "$kiv"
lines="$(grep -c '^    line ' "$big/transcript-script" || true)"
echo
echo "== 2. list form of today's check over 9999 events ($due due or pending, $lines lines), against remind -q"
if command -v remind >/dev/null; then
  echo "remind -q lists $(remind -q "$big/events.rem" 2024-06-15 | grep -c . || true) lines (with its heading)"
  run_list script /dev/null "$pair" -n "$runs" -- "$kiv" -- remind -q "$big/events.rem" 2024-06-15
else
  echo "skipped: remind is not installed (apt-get install remind)"
fi
echo
echo "== 3. desktop backend offscreen, start to the list shown and answered, against the script backend"
run_list qt /dev/null "$pair" -n "$runs" -- "$kiv" -- env KIV_UI=script "$kiv"
