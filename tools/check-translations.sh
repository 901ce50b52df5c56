#!/usr/bin/env bash
# Fails when a source text of the program has no finished translation in the German or the
# Chinese catalog, or when a catalog holds entries for texts the program no longer has.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
# The program's source directories (view/ appears with the first page of its own).
SOURCES=()
for d in base settings app device Model measure measurerun widgets view; do [ -d "$d" ] && SOURCES+=("$d"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in German_master Chinese; do
    cp "resources/translations/$ts.ts" "$work/$ts.ts"
    "$LUPDATE" -silent -locations none "${SOURCES[@]}" -ts "$work/$ts.ts"
    missing=$(grep -c 'type="unfinished"' "$work/$ts.ts" || true)
    stale=$(grep -c 'type="vanished"\|type="obsolete"' "$work/$ts.ts" || true)
    if [ "$missing" != "0" ] || [ "$stale" != "0" ]; then
        echo "$ts.ts: $missing source texts without a translation, $stale stale entries"
        # Name each offending entry: context and source text.
        awk '/<name>/ { gsub(/.*<name>|<\/name>.*/, ""); ctx = $0 }
             /<source>/ { src = $0; gsub(/.*<source>|<\/source>.*/, "", src) }
             /type="(unfinished|vanished|obsolete)"/ { print "  " ctx ": " src }' "$work/$ts.ts"
        status=1
    fi
done
[ $status -eq 0 ] && echo "catalogs complete"
exit $status
