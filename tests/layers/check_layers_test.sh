#!/usr/bin/env bash
# scripts/check-layers on a copy of src/: the tree as it is passes, and each planted include
# that breaks a layer, or a folder no rule covers, fails it and is named.
#
#   check_layers_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$(cd "$1" && pwd)"
temp="$(mktemp -d "${TMPDIR:-/tmp}/kiv-layers-XXXXXX")"
trap 'rm -rf "$temp"' EXIT

check() { "$source_dir/scripts/check-layers" --root "$temp/tree" >"$temp/out" 2>&1; }
fresh() {
  rm -rf "$temp/tree"
  mkdir -p "$temp/tree"
  cp -R "$source_dir/src" "$temp/tree/src"
}

failed=0
fresh
if ! check; then
  echo "the tree as it is fails:"; cat "$temp/out"; failed=1
fi

# file to plant in ; line planted ; rule expected to name it
cases=(
  'src/timelog/planted.cpp;#include "app/commands.h";subsystems'
  'src/events/planted.h;#include "app/main_window.h";subsystems'
  'src/platform/planted.cpp;#include "ical/ical_module.h";platform'
  'src/platform/ui/planted.h;#include "platform/automation/step_rules.h";platform-ui'
  'src/store/planted.cpp;#include "timelog/job_menu.h";store'
  'src/app/planted.cpp;#include "platform/qt/qt_ui.h";backends'
  'src/ical/planted.cpp;#include "events/event_list.h";ical'
  'src/newfolder/planted.cpp;int planted;unruled'
)
for c in "${cases[@]}"; do
  IFS=';' read -r file line rule <<<"$c"
  fresh
  mkdir -p "$temp/tree/$(dirname "$file")"
  echo "$line" >>"$temp/tree/$file"
  if check; then
    echo "$file with '$line' passes; expected the rule $rule to fail it"; failed=1
  elif ! grep -q "^$rule: $file" "$temp/out" && ! grep -q "^$rule: $(dirname "$file") " "$temp/out"; then
    echo "$file with '$line' fails, but not by the rule $rule:"; cat "$temp/out"; failed=1
  fi
done

# A subsystem may include the program's state.
fresh
echo '#include "app/program.h"' >>"$temp/tree/src/ticklers/planted.cpp"
if ! check; then
  echo "a subsystem including app/program.h fails:"; cat "$temp/out"; failed=1
fi
exit $failed
