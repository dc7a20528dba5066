#!/usr/bin/env bash
# Kiv's command line as a whole process: --help and --version print and exit 0, a wrong
# option exits 2 without starting anything, the data-folder rule, --autostart on and off,
# and a headless run that never loads the desktop toolkit.
#
#   command_line_run.sh KIV
#
# Everything happens in a temporary HOME, XDG_CONFIG_HOME and XDG_DATA_HOME.
set -uo pipefail
kiv="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-command-line-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
export HOME="$temp/home" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/data"
export KIV_INI="$temp/kiv.ini" KIV_CLOCK="1993-09-14 08:00"
mkdir -p "$HOME" "$temp/work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run NAME ARGS...: runs kiv in $temp/work, keeping the exit code, stdout and stderr; the
# VAR=VALUE words of $run_env are added to its environment.
run_env=""
run() {
  local name="$1"; shift
  # shellcheck disable=SC2086
  (cd "$temp/work" && env $run_env "$kiv" "$@" >"$temp/$name.out" 2>"$temp/$name.err" </dev/null)
  echo $? >"$temp/$name.code"
}
expect_code() { [ "$(cat "$temp/$1.code")" = "$2" ] || fail "$1: exit code $(cat "$temp/$1.code"), expected $2"; }
expect_in() { grep -qF -- "$3" "$temp/$1.$2" || fail "$1: $2 lacks: $3"; }
expect_empty() { [ ! -s "$temp/$1.$2" ] || fail "$1: $2 is not empty: $(head -c 200 "$temp/$1.$2")"; }

# --help and --version: standard output, exit 0, nothing else.
run help --help
expect_code help 0; expect_in help out "Usage: kiv [OPTION]..."; expect_in help out "--autostart on|off"; expect_empty help err
run version --version
expect_code version 0; expect_in version out "kiv (Kiv) "; expect_empty version err

# A wrong command line: the fault and the pointer to --help on standard error, exit 2, and
# Kiv never starts (no window, no data file, no profile, on any backend).
for wrong in "--bogus" "--autostart maybe" "--data-dir=" "-x N"; do
  # shellcheck disable=SC2086
  KIV_UI=qt QT_QPA_PLATFORM=offscreen run wrong $wrong
  expect_code wrong 2; expect_empty wrong out; expect_in wrong err "Try 'kiv --help' for more information."
  [ -z "$(ls -A "$temp/work")" ] && [ ! -e "$KIV_INI" ] || fail "wrong ($wrong): Kiv started and made files"
done
run bogus --bogus
expect_in bogus err "kiv: unrecognized option '--bogus'"

# The data-folder rule. The script answers the first start's question and quits.
script="$temp/first.kiv"
printf '%s\n' 'message "Date Kiv" "Data File NOT Located. Create It ?" icon question buttons okcancel' \
  'answer ok' 'message "Date Kiv" "No Events Were Located For\r\nSeptember 14, 1993" icon information buttons ok' \
  'answer ok' 'message "Date Kiv" "No Tickler Events Located" icon information buttons ok' 'answer ok' \
  'close' >"$script"
first_start() { KIV_UI=script KIV_SCRIPT="$script" KIV_TRANSCRIPT="$temp/transcript" run "$@"; }
first_verb() { run "$@" add --notice "Dentist" --month 3 --day 14; }
# Each case: its name, the folder the record files must land in, then the environment words
# (before "--") and the arguments. For the window program and for a verb alike, the files
# land there and nowhere else: nothing in the working directory, nothing else in HOME.
data_folder_cases=(
  "none|$XDG_DATA_HOME/kiv||"
  "no-xdg|$HOME/.local/share/kiv|XDG_DATA_HOME=|"
  "option-alone|$XDG_DATA_HOME/kiv||--data-dir"
  "option-named|$temp/work/sub/kiv||--data-dir=sub/kiv"
  "environment|$temp/env/kiv|KIV_DATA_DIR=$temp/env/kiv|"
  "environment-relative|$temp/work/rel|KIV_DATA_DIR=rel|"
  "option-wins|$temp/opt|KIV_DATA_DIR=$temp/env/kiv|--data-dir=$temp/opt"
  "current-directory|$temp/work||--data-dir=."
)
for row in "${data_folder_cases[@]}"; do
  IFS='|' read -r name folder environment arguments <<<"$row"
  for how in first_start first_verb; do
    rm -rf "$temp/work" "$temp/data" "$temp/env" "$temp/opt" "$HOME"
    mkdir -p "$temp/work" "$HOME"
    run_env="$environment"
    # shellcheck disable=SC2086
    $how "$name" $arguments
    run_env=""
    expect_code "$name" 0
    [ -f "$folder/kiv.d8a" ] && [ -f "$folder/kiv.sav" ] || fail "$name ($how): no record files in $folder: $(cat "$temp/$name.err")"
    stray="$(cd "$temp/work" && find . -mindepth 1 -maxdepth 1 ! -name sub ! -name rel ! -name 'kiv.*' -print)"
    [ "$folder" = "$temp/work" ] || stray="$stray$(cd "$temp/work" && find . -maxdepth 1 -name 'kiv.*' -print)"
    [ -z "$stray" ] || fail "$name ($how): files in the working directory: $stray"
    in_home="$(cd "$HOME" && find . -mindepth 1 ! -path './.local' ! -path './.local/share' ! -path './.local/share/kiv*' -print)"
    [ -z "$in_home" ] || fail "$name ($how): files in HOME: $in_home"
  done
done
# A folder written after a blank is refused with the form to write; nothing is made.
rm -rf "$temp/work" "$temp/data"; mkdir -p "$temp/work"
run blank --data-dir "$temp/blank" due
expect_code blank 2; expect_in blank err "write --data-dir=$temp/blank"
[ ! -e "$temp/blank" ] && [ ! -e "$temp/data" ] || fail "--data-dir DIR made a folder"
# A mistyped verb starts nothing: no window, no folder.
KIV_UI=qt QT_QPA_PLATFORM=offscreen run typo lsit
expect_code typo 2; expect_in typo err "kiv: unknown verb 'lsit'; did you mean 'list'?"
[ ! -e "$temp/data" ] || fail "a mistyped verb made the data folder"
# A data folder that cannot be made: exit 1, the folder named, Kiv does not start.
touch "$temp/blocker"
first_start blocked --data-dir="$temp/blocker/kiv"
expect_code blocked 1; expect_in blocked err "$temp/blocker/kiv"
# A folder too long to make leaves none of the folders it made on the way.
long="$temp/made/$(printf 'x%.0s' $(seq 300))/kiv"
first_start toolong --data-dir="$long"
expect_code toolong 1
[ ! -e "$temp/made" ] || fail "a --data-dir that cannot be made left $(find "$temp/made" | head -3)"

# --autostart on writes the entry with the program's absolute path, even when kiv was found
# on PATH; off removes it.
entry="$XDG_CONFIG_HOME/autostart/io.github.kiv.Kiv.desktop"
(cd "$temp/work" && PATH="$(dirname "$kiv"):$PATH" kiv --autostart on >"$temp/on.out" 2>&1)
[ $? -eq 0 ] || fail "--autostart on: $(cat "$temp/on.out")"
grep -qxF "Exec=$kiv --data-dir" "$entry" || fail "the autostart entry does not start $kiv --data-dir: $(cat "$entry")"
if command -v desktop-file-validate >/dev/null; then
  out="$(desktop-file-validate "$entry" 2>&1)"
  [ -z "$out" ] || fail "desktop-file-validate on the autostart entry: $out"
fi
run on-named --data-dir="$temp/elsewhere" --autostart on
grep -qxF "Exec=$kiv --data-dir=$temp/elsewhere" "$entry" || fail "the autostart entry drops the named data folder"
run_env="KIV_DATA_DIR=$temp/from-env"
run on-environment --autostart on
run_env=""
grep -qxF "Exec=$kiv --data-dir=$temp/from-env" "$entry" || fail "the autostart entry drops KIV_DATA_DIR's folder"
run off --autostart off
expect_code off 0; expect_in off out "Kiv no longer starts with the desktop"
[ ! -e "$entry" ] || fail "--autostart off left the entry"
run off-again --autostart off
expect_code off-again 0; expect_in off-again out "Kiv did not start with the desktop"

# Without its desktop program beside it or installed, kiv says so on a desktop run and makes
# no file; headless runs work all the same.
mkdir -p "$temp/alone" "$temp/alone-work"
cp "$kiv" "$temp/alone/kiv"
(cd "$temp/alone-work" && KIV_UI=qt "$temp/alone/kiv" >"$temp/alone.out" 2>&1 </dev/null)
code=$?
[ $code -eq 2 ] || fail "kiv without kiv-desktop: exit code $code, expected 2"
grep -qF "the desktop backend is not available" "$temp/alone.out" || fail "kiv without kiv-desktop: $(cat "$temp/alone.out")"
[ -z "$(ls -A "$temp/alone-work")" ] || fail "kiv without kiv-desktop made files"
(cd "$temp/alone-work" && KIV_UI=script KIV_SCRIPT="$script" KIV_TRANSCRIPT="$temp/alone-transcript" "$temp/alone/kiv" </dev/null >/dev/null 2>&1) ||
  fail "kiv without kiv-desktop fails headless"

# A headless run and a command-line run never map the desktop toolkit.
for args in "--version" ""; do
  # shellcheck disable=SC2086
  (cd "$temp/work" && KIV_UI=script KIV_SCRIPT="$script" LD_DEBUG=files "$kiv" $args >/dev/null 2>"$temp/ld.err" </dev/null)
  if grep -q "libQt6" "$temp/ld.err"; then fail "a run with '$args' on the script backend loads Qt"; fi
  # libsystemd is loaded only when the date is set.
  if grep -q "libsystemd" "$temp/ld.err"; then fail "a run with '$args' on the script backend loads libsystemd"; fi
done

exit $failed
