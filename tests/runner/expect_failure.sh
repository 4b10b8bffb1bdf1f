#!/usr/bin/env bash
# Runs a scenario that must fail and checks that vatro-sim says so: a non-zero exit, and
# every "# output:" line of the scenario among the lines it printed.
#
#     expect_failure.sh [EMULATOR] VATRO-SIM SCENARIO
set -u
scenario=${*: -1}
sim=("${@:1:$#-1}")
cd "$(dirname "$scenario")"
name=$(basename "$scenario")
output=$("${sim[@]}" "$name")
status=$?
output=${output//$'\r'/}  # a Windows build's console ends its lines with CR LF
[ "$status" -ne 0 ] || { echo "vatro-sim passed a scenario that must fail:"; echo "$output"; exit 1; }
ok=0
while IFS= read -r wanted; do
  grep -qxF -- "$wanted" <<<"$output" || { echo "missing line: $wanted"; ok=1; }
done < <(sed -n 's/^# output: //p' "$name")
[ $ok -eq 0 ] || { echo "vatro-sim printed:"; echo "$output"; }
exit $ok
