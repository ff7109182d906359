#!/usr/bin/env bash
# The C and C++ sources as the project's .clang-format lays them out.
#   bash scripts/format.sh          reformats them in place
#   bash scripts/format.sh --check  lists the files that differ and fails if any does
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' ':!tests/fuzz/corpus')
if [ "${1:-}" = --check ]; then
    differ=0
    for f in "${files[@]}"; do
        "$format" "$f" | cmp -s - "$f" || { echo "not formatted: $f"; differ=1; }
    done
    [ $differ = 0 ] || echo "run: bash scripts/format.sh"
    exit $differ
fi
"$format" -i "${files[@]}"
