#!/usr/bin/env bash
# Runs one scenario case: a program (Kiv, or a test program) on the script backend, in a
# fresh temporary working directory, and compares what it did with what the case expects.
#
#   run_scenario.sh CASE_DIR BUILD_DIR
#
# A case folder holds:
#   script.kiv      the steps (docs/automation.md)
#   expected.txt    the transcript expected, byte for byte
#   env             optional: KEY=VALUE lines for the run (KIV_CLOCK="1993-09-14 08:00", ...)
#   files/          optional: copied into the working directory before the run; a kiv.ini
#                   there is the private profile, a desktop.ini there the desktop profile
#   expect-files/   optional: each file here must equal the working directory's afterwards
#   program         optional: the program to run, relative to BUILD_DIR (default: kiv)
#   args            optional: the program's arguments, on one line
#   exit-code       optional: the exit code expected (default: 0)
#
# The run always gets KIV_UI=script, KIV_SCRIPT, KIV_TRANSCRIPT, KIV_INI (kiv.ini in the
# working directory), KIV_DATA_DIR (the working directory is its data folder) and, when
# files/desktop.ini exists, KIV_DESKTOP; XDG_CONFIG_HOME and
# HOME point into the temporary directory, so no run touches the user's own profile.
# Any difference fails the case with a diff.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 CASE_DIR BUILD_DIR" >&2
  exit 2
fi
case_dir="$(cd "$1" && pwd)" || exit 2
build_dir="$(cd "$2" && pwd)" || exit 2
case_name="$(basename "$case_dir")"

temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-scenario-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
run="$temp/run"
mkdir -p "$run" "$temp/config" "$temp/home"
if [ -d "$case_dir/files" ]; then
  cp -R "$case_dir/files/." "$run/"
fi

program="kiv"
if [ -f "$case_dir/program" ]; then
  program="$(head -n 1 "$case_dir/program")"
fi
args=()
if [ -f "$case_dir/args" ]; then
  read -r -a args < "$case_dir/args" || true
fi
expected_code=0
if [ -f "$case_dir/exit-code" ]; then
  expected_code="$(tr -d ' \n' < "$case_dir/exit-code")"
fi

environment=(
  "KIV_UI=script"
  "KIV_SCRIPT=$case_dir/script.kiv"
  "KIV_TRANSCRIPT=$temp/transcript.txt"
  "KIV_INI=$run/kiv.ini"
  "KIV_DATA_DIR=$run"
  "XDG_CONFIG_HOME=$temp/config"
  "HOME=$temp/home"
)
if [ -f "$run/desktop.ini" ]; then
  environment+=("KIV_DESKTOP=$run/desktop.ini")
fi
if [ -f "$case_dir/env" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line%$'\r'}"
    case "$line" in ''|'#'*) continue ;; esac
    value="${line#*=}"
    # A value may stand in double quotes.
    if [ "${value:0:1}" = '"' ] && [ "${value: -1}" = '"' ]; then
      value="${value:1:${#value}-2}"
    fi
    environment+=("${line%%=*}=$value")
  done < "$case_dir/env"
fi

(cd "$run" && env "${environment[@]}" "$build_dir/$program" "${args[@]}" </dev/null)
code=$?

failed=0
if [ "$code" != "$expected_code" ]; then
  echo "$case_name: exit code $code, expected $expected_code"
  failed=1
fi
if ! diff -u --label expected.txt --label transcript "$case_dir/expected.txt" "$temp/transcript.txt"; then
  echo "$case_name: the transcript differs from expected.txt"
  failed=1
fi
if [ -d "$case_dir/expect-files" ]; then
  while IFS= read -r -d '' file; do
    relative="${file#$case_dir/expect-files/}"
    if [ ! -f "$run/$relative" ]; then
      echo "$case_name: the run left no $relative"
      failed=1
    elif ! cmp -s "$file" "$run/$relative"; then
      echo "$case_name: $relative differs:"
      diff -u --label "expected $relative" --label "$relative" "$file" "$run/$relative" || true
      failed=1
    fi
  done < <(find "$case_dir/expect-files" -type f -print0)
fi
exit $failed
