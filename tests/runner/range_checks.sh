#!/usr/bin/env bash
# vatro-sim refuses every number it cannot represent, with a message naming the line, and
# neither crashes nor trips a sanitizer on the way. Each case is a scenario (lines joined
# by ";") and the message vatro-sim must print for its last line.
#
#     range_checks.sh [EMULATOR] VATRO-SIM
set -u
sim=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cases=(
  "screen 46341 46341|46341 is out of range, 1 to 8192: screen W H"
  "screen 0 768|0 is out of range, 1 to 8192: screen W H"
  "screen 99999999999999999999 768|screen W H"
  "monitor -2000000 0 800 600|-2000000 is out of range, -1000000 to 1000000: monitor LEFT TOP W H | monitor none"
  "monitor 0 0 9000 600|9000 is out of range, 1 to 8192: monitor LEFT TOP W H | monitor none"
  "work-area 0 -2000000 800 600|-2000000 is out of range, -1000000 to 1000000: work-area LEFT TOP W H | work-area screen"
  "work-area 0 0 800 0|0 is out of range, 1 to 8192: work-area LEFT TOP W H | work-area screen"
  "time 99999-06-15 12:00:00.000|time YYYY-MM-DD HH:MM:SS.mmm"
  "time 2147483648-06-15 12:00:00.000|time YYYY-MM-DD HH:MM:SS.mmm"
  "time 0-06-15 12:00:00.000|time YYYY-MM-DD HH:MM:SS.mmm"
  "drive C: free=1048577T total=2000M|drive L: free=N total=N (each 0 to 1048576T)"
  "drive C: free=1536M total=9223372036854775807K|drive L: free=N total=N (each 0 to 1048576T)"
  "drive-delay C: 49h|drive-delay L: DURATION | never (a duration of at most 48h)"
  "start;wait 100000h|wait DURATION (250ms, 1s, 2m, 1h; at most 48h)"
  "start;wait 9223372036854775807ms|wait DURATION (250ms, 1s, 2m, 1h; at most 48h)"
  "start;wait 30h;wait 1081m|the scenario's waits would pass 48h together, the most a scenario may simulate"
  "start;click Lomake 5000000 1|5000000 is out of range, -1000000 to 1000000: click FORM X Y"
  "file;[Lomake];Tst=101;end;start;rclick Lomake.Vapaatila;menu Siirto;drag Lomake 200 10 -999000 0;drag Lomake 200 10 -999000 0|the drag would take Lomake beyond -1000000 to 1000000: drag FORM X Y DX DY"
  "start;drag Lomake 10 10 2147483647 0|2147483647 is out of range, -1000000 to 1000000: drag FORM X Y DX DY"
  "start;drag Lomake 10 10 0 -9223372036854775809|drag FORM X Y DX DY"
  "start;move varoitus 3000000000 0|3000000000 is out of range, -1000000 to 1000000: move FORM LEFT TOP"
  "start;expect-pixel Lomake 9223372036854775807 0 clSilver|9223372036854775807 is out of range, -1000000 to 1000000: expect-pixel FORM|screen X Y COLOR..."
)
failed=0
for entry in "${cases[@]}"; do
  script=${entry%%|*} wanted=${entry#*|}
  tr ';' '\n' <<<"$script" > "$dir/case.sim"
  lines=$(wc -l < "$dir/case.sim")
  output=$("${sim[@]}" "$dir/case.sim" 2>&1)
  status=$?
  output=${output//$'\r'/}  # a Windows build's console ends its lines with CR LF
  expected="$dir/case.sim:$lines: $wanted (scenario stopped here)"
  if [ "$status" -ne 1 ] || ! grep -qxF -- "$expected" <<<"$output" ||
     grep -qE "runtime error|Sanitizer" <<<"$output"; then
    echo "case: $script"
    echo "  expected status 1 and: $expected"
    echo "  got status $status and:"
    sed 's/^/    /' <<<"$output"
    failed=1
  fi
done
exit $failed
