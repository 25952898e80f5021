#!/usr/bin/env bash
# The layout check: every C++ file of src, tests, tools and bench as
# .clang-format lays it out (`clang-format -i FILE` mends one).
# Usage: format_check.sh SOURCE_DIR   (exit 77 = skipped: no clang-format)
set -u
cd "${1:?usage: format_check.sh SOURCE_DIR}" || exit 1

# Files that must differ from the layout, each with its reason. None today;
# a table whose columns carry meaning takes `// clang-format off` around it
# instead, so the rest of its file stays checked.
exceptions=()

# The layout was settled with clang-format 14 (Debian 12's); another major
# version may break some lines differently.
formatter=""
for name in clang-format-14 clang-format; do
    if command -v "$name" >/dev/null; then
        formatter=$name
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "SKIP: clang-format is not installed (scripts/install-deps installs it)"
    exit 77
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT

files=()
while IFS= read -r -d '' f; do
    f=${f#./}
    for e in "${exceptions[@]}"; do
        [ "$f" = "$e" ] && continue 2
    done
    files+=("$f")
done < <(find src tests tools bench -name node_modules -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)

[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no C++ files found under $(pwd)"; exit 1; }

# One run over every file; its warnings name each file that differs.
if ! "$formatter" --dry-run -Werror "${files[@]}" >"$out" 2>&1; then
    echo "FAIL: not as .clang-format lays them out ($("$formatter" --version)):"
    head -n 40 "$out"
    # One line, the files' names apart by spaces.
    echo "mend with: clang-format -i" \
        "$(sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' "$out" | sort -u | tr '\n' ' ')"
    exit 1
fi
echo "format check passed: ${#files[@]} files"
