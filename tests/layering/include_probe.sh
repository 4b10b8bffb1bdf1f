#!/usr/bin/env bash
# Compiles a one-line file in the include context of one library: the header it may use
# must compile, the header of a folder it does not depend on must not be found.
#
#     include_probe.sh COMPILER ALLOWED_HEADER REFUSED_HEADER -I... -I...
set -u
compiler=$1 allowed=$2 refused=$3
shift 3
probe() {
  local header=$1
  shift
  printf '#include "%s"\n' "$header" | "$compiler" -std=c++20 -fsyntax-only -x c++ "$@" - 2>&1
}
if ! output=$(probe "$allowed" "$@"); then
  echo "the allowed header $allowed does not compile here, so the probe proves nothing:"
  echo "$output"
  exit 1
fi
if output=$(probe "$refused" "$@"); then
  echo "$refused compiled, but this library must not reach its folder"
  exit 1
fi
# g++ and clang++ word it differently.
if ! grep -qF -e "$refused: No such file or directory" -e "'$refused' file not found" <<<"$output"; then
  echo "$refused failed for another reason than being out of reach:"
  echo "$output"
  exit 1
fi
echo "$refused is out of reach, $allowed is not"
