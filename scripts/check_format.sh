#!/bin/bash
# Fails when a C++ source of the repository differs from what .clang-format
# asks for; lists the differences. Run `clang-format -i FILE` to fix one.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check_format: the sources above differ from .clang-format (clang-format -i fixes them)" >&2
  exit 1
fi
echo "check_format: ${#sources[@]} sources follow .clang-format"
