#!/usr/bin/env bash
# `kiv due` timed against `remind -q` on the same reminders, side by side as whole processes
# (bench/time_pair_tool): the 9999-event file of bench/ (seed 20240615) and the remind file
# made from the same generator (remind_file_tool), both asked what is due or pending on
# 2024-06-15 (target: ratio <= 0.5). Needs remind (apt-get install remind); skipped when it
# is missing.
#
#   bench/due_compare.sh [BUILD_DIR] [RUNS]     (default: build/, 40 runs)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${KIV_BUILD_DIR:-$here/build}}" && pwd)"
runs="${2:-40}"
for tool in "$build/kiv" "$build/bench/time_pair_tool" "$build/bench/generate_events_tool" "$build/bench/remind_file_tool"; do
  [ -x "$tool" ] || { echo "due_compare: $tool is not built (scripts/build)" >&2; exit 1; }
done
if ! command -v remind >/dev/null; then
  echo "due_compare: skipped: remind is not installed (apt-get install remind)"
  exit 0
fi
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-due-compare-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
export HOME="$temp" XDG_CONFIG_HOME="$temp/config" KIV_INI="$temp/kiv.ini" KIV_DATA_DIR="$temp"
mkdir -p "$XDG_CONFIG_HOME"
printf '[kiv]\n' >"$KIV_INI"
"$build/bench/generate_events_tool" 9999 20240615 "$temp/kiv.d8a"
"$build/bench/remind_file_tool" 9999 20240615 "$temp/events.rem" 2024-06-15 >/dev/null 2>&1
cd "$temp"
echo "kiv due lists $("$build/kiv" due --date 2024-06-15 | grep -c .) lines;" \
  "remind -q $(remind -q "$temp/events.rem" 2024-06-15 | grep -c . || true) (with its heading)"
"$build/bench/time_pair_tool" -n "$runs" -- "$build/kiv" due --date 2024-06-15 -- remind -q "$temp/events.rem" 2024-06-15
