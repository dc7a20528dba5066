#!/usr/bin/env bash
# The shell completions: bash's, sourced, completes kiv's verbs as `kiv --help` lists them,
# each verb's options, the categories `kiv add` takes and the record numbers of `kiv list`;
# the zsh and fish files are checked by their shells where those are installed.
#
#   completions_run.sh KIV COMPLETIONS_DIR
set -uo pipefail
kiv="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
completions="$(cd "$2" && pwd)"
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-completions-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
export HOME="$temp/home" XDG_CONFIG_HOME="$temp/config" XDG_DATA_HOME="$temp/data"
export KIV_DATA_DIR="$temp/folder" KIV_INI="$temp/kiv.ini" KIV_CLOCK="2027-01-01 08:00"
export PATH="$(dirname "$kiv"):$PATH"
mkdir -p "$HOME"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# shellcheck source=/dev/null
source "$completions/kiv.bash"
spec="$(complete -p kiv)"
[ "$spec" = "complete -F _kiv kiv" ] || fail "complete -p kiv: $spec"

# complete WORD...: what bash offers for the last word after the others.
complete_words() {
  COMP_WORDS=(kiv "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _kiv
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

verbs="$(kiv --help | sed -n '/^Verbs/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p' | sort)"
[ "$(printf '%s\n' "$verbs" | wc -l)" -ge 7 ] || fail "kiv --help lists too few verbs: $verbs"
[ "$(complete_words "")" = "$(printf '%s\nN\n' "$verbs" | sort)" ] || fail "verbs offered: $(complete_words "")"
[ "$(complete_words --data-dir de)" = "delete" ] || fail "a verb after --data-dir: $(complete_words --data-dir de)"
[ "$(complete_words --aut)" = "--autostart" ] || fail "options offered: $(complete_words --aut)"
[ "$(complete_words --autostart "")" = "$(printf 'off\non')" ] || fail "--autostart values"
[ "$(complete_words --dai)" = "--daily" ] || fail "options offered: $(complete_words --dai)"
[ "$(complete_words --daily "")" = "$(printf 'off\non')" ] || fail "--daily values"
# Each verb's options are those of its --help.
for verb in $verbs; do
  offered="$(complete_words "$verb" --)"
  for option in $offered; do
    kiv "$verb" --help | grep -q -- "$option" || fail "$verb: $option offered but not in its --help"
  done
  for option in $(kiv "$verb" --help | tail -n +2 | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    printf '%s\n' "$offered" | grep -qx -- "$option" || fail "$verb: $option of its --help is not offered"
  done
done
[ "$(complete_words due --da)" = "$(printf -- '--date\n--days')" ] || fail "due's options: $(complete_words due --da)"
# Every category offered is one kiv add takes.
for category in $(complete_words add --category ""); do
  kiv add --notice "c" --category "$category" >/dev/null 2>"$temp/err" || fail "add refuses --category $category: $(cat "$temp/err")"
done
[ "$(complete_words add --category bir)" = "birthday" ] || fail "category by its start"
# The record numbers of the events in use.
kiv delete 1 --yes >/dev/null
[ "$(complete_words delete "" | sort -n | tr '\n' ' ')" = "$(seq 2 19 | tr '\n' ' ')" ] ||
  fail "record numbers: $(complete_words delete "" | tr '\n' ' ')"

if command -v fish >/dev/null; then
  offered="$(fish -c "source '$completions/kiv.fish'; complete -C 'kiv '" 2>&1 | cut -f1 | sort)"
  [ "$offered" = "$(printf '%s\nN\n' "$verbs" | sort)" ] || fail "fish offers: $offered"
  offered="$(fish -c "source '$completions/kiv.fish'; complete -C 'kiv due --da'" 2>&1 | cut -f1 | sort)"
  [ "$offered" = "$(printf -- '--date\n--days')" ] || fail "fish offers for due: $offered"
fi
for shell in zsh fish; do
  file="$completions/kiv.$shell"
  [ "$shell" = zsh ] && file="$completions/_kiv"
  if command -v "$shell" >/dev/null; then
    "$shell" -n "$file" || fail "$shell finds errors in $file"
  else
    echo "$shell is not installed: $file not checked"
  fi
done
exit $failed
