#!/usr/bin/env bash
# Extracts every source text of the program into the three catalogs (keeping what is
# translated already). Run after adding or changing user-visible texts, then translate
# the new entries in German_master.ts and Chinese.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
# The program's source directories (view/ appears with the first page of its own).
SOURCES=()
for d in base settings app device Model measure measurerun widgets view; do [ -d "$d" ] && SOURCES+=("$d"); done
for ts in English_master German_master Chinese; do
    "$LUPDATE" -silent -no-obsolete -locations none "${SOURCES[@]}" \
        -ts "resources/translations/$ts.ts"
done
