#!/usr/bin/env bash
# vatro-sim refuses what is no scenario with status 2 and a message naming it: a folder, a
# FIFO and a device without reading them (a FIFO would block, /dev/zero never ends), and a
# file too large or with a line too long, naming the line; nothing of the command is run.
#
#     not_a_scenario.sh [EMULATOR] VATRO-SIM
set -u
sim=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/folder.sim"
printf 'start\nexpect app.running 1\n' > "$dir/good.sim"
# 16 MB exactly in 262144 lines of comments, then one byte more on the next line.
head -c $((16 * 1024 * 1024 / 64 * 63)) /dev/zero | tr '\0' '#' | fold -w 63 > "$dir/large.sim"
printf '#\n' >> "$dir/large.sim"
# A line of 1 MB passes, one byte more does not.
{ printf 'start\n'; head -c $((1024 * 1024)) /dev/zero | tr '\0' '#'; printf '\n\n#'
  head -c $((1024 * 1024)) /dev/zero | tr '\0' '#'; printf '\n'; } > "$dir/long.sim"
cases=(
  "$dir/folder.sim|$dir/folder.sim: a folder is no scenario"
  "$dir/missing.sim|$dir/missing.sim: no such file"
  "$dir/large.sim|$dir/large.sim:262145: the scenario is larger than 16 MB, more than a scenario may hold"
  "$dir/long.sim|$dir/long.sim:4: the line is longer than 1 MB, more than a scenario line may hold"
)
# A Windows build under Wine has neither FIFOs nor Linux's devices.
if [ $# -eq 1 ]; then
  mkfifo "$dir/fifo.sim"
  cases+=("$dir/fifo.sim|$dir/fifo.sim: a FIFO is no scenario" "/dev/zero|/dev/zero: a device is no scenario")
fi
failed=0
for entry in "${cases[@]}"; do
  file=${entry%%|*} wanted=${entry#*|}
  # The good scenario beside it must not run either: no "passed" line.
  output=$(timeout 60 "${sim[@]}" "$dir/good.sim" "$file" 2>&1)
  status=$?
  output=${output//$'\r'/}  # a Windows build's console ends its lines with CR LF
  if [ "$status" -ne 2 ] || ! grep -qxF -- "$wanted" <<<"$output" || grep -q "passed" <<<"$output"; then
    echo "case: $file"
    echo "  expected status 2 and only: $wanted"
    echo "  got status $status and:"
    sed 's/^/    /' <<<"$output"
    failed=1
  fi
done
exit $failed
