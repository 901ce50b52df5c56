#!/usr/bin/env bash
# Extracts every source text of the program into the three catalogs (keeping what is
# translated already). Run after adding or changing user-visible texts, then translate
# the new entries in German_master.ts and Chinese.ts.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
for ts in English_master German_master Chinese; do
    "$LUPDATE" -silent -no-obsolete -locations none app device Model widgets view \
        -ts "resources/translations/$ts.ts"
done
