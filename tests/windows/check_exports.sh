#!/bin/sh
# Compares the names a DLL exports with a list, both sorted; prints the difference.
#
#   check_exports.sh OBJDUMP DLL EXPECTED_LIST
set -eu

if [ $# -ne 3 ]; then
  echo "usage: $0 OBJDUMP DLL EXPECTED_LIST" >&2
  exit 2
fi
objdump=$1
dll=$2
expected=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The name table of `objdump -p` lists one "[ordinal] name" line per export.
"$objdump" -p "$dll" |
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' |
  LC_ALL=C sort >"$work/actual"
grep -v '^[[:space:]]*$' "$expected" | LC_ALL=C sort >"$work/expected"

if ! diff -u "$work/expected" "$work/actual"; then
  echo "check_exports: $dll does not export exactly the names in $expected" >&2
  exit 1
fi
echo "check_exports: $(wc -l <"$work/actual") names as expected"
