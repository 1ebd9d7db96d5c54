#!/bin/sh
# Fails when a DLL imports any of the named functions.
#
#   check_imports.sh OBJDUMP DLL FUNCTION...
set -eu

if [ $# -lt 3 ]; then
  echo "usage: $0 OBJDUMP DLL FUNCTION..." >&2
  exit 2
fi
objdump=$1
dll=$2
shift 2

# `objdump -p` lists each import as "address hint name" under its DLL's heading.
imports=$("$objdump" -p "$dll" | sed -n '/^[[:space:]]*DLL Name:/,/^$/p')
status=0
for function in "$@"; do
  if printf '%s\n' "$imports" | grep -Eq "[[:space:]]$function\$"; then
    echo "check_imports: $dll imports $function" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "check_imports: none of $* is imported"
exit $status
