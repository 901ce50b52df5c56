#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what it holds and needs.
#   tools/check-package.sh <build dir> <version>
# Fails on a missing or stray file, a wrong name, owner or mode, or a missing dependency.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

arch=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/ruvo_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(cd "$work" && ls ./*.deb 2>/dev/null)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ruvo ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# The libraries the programs link, and the platform plugins the window loads at run time.
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libhidapi-hidraw0 libudev1 \
    libstdc++6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] ||
        fail "Depends lacks $dep: $depends"
done
# Build-only libraries stay out.
for dep in libqt6svg6 libqt6test6 qt6-base-dev; do
    [[ $depends != *"$dep"* ]] || fail "Depends names the build-only $dep"
done

# Every file (not directory) with its mode and owner.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3 >"$work/files"
expected=(
    ./usr/bin/ruvo ./usr/bin/ruvoctl ./usr/bin/ruvo-dspsim
    ./usr/lib/udev/rules.d/70-ruvo-dsp.rules
    ./usr/share/applications/org.ruvo.RUVO.desktop
    ./usr/share/metainfo/org.ruvo.RUVO.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/ruvo.svg
    ./usr/share/man/man1/ruvo.1.gz ./usr/share/man/man1/ruvoctl.1.gz
    ./usr/share/man/man1/ruvo-dspsim.1.gz
    ./usr/share/bash-completion/completions/ruvoctl
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/ruvo.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
awk '{ print $3 }' "$work/files" | sort >"$work/actual"
if ! diff -u "$work/expected" "$work/actual" >&2; then
    fail "file list differs (- expected, + in the package)"
fi
while read -r mode owner path; do
    [ "$owner" = root/root ] || fail "$path owned by $owner"
    case $path in
    ./usr/bin/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done <"$work/files"

# The programs are stripped, and the icons are the sizes their directories name.
dpkg-deb -x "$deb" "$work/root"
for prog in ruvo ruvoctl ruvo-dspsim; do
    if command -v readelf >/dev/null; then
        ! readelf -S "$work/root/usr/bin/$prog" | grep -q '\.debug_info' ||
            fail "$prog carries debug information"
    fi
done
for size in 16 22 24 32 48 64 128 256 512; do
    png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/ruvo.png"
    # Width and height: the big-endian words at bytes 16 and 20 of the PNG header.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dims"
done
# The version went into the man pages and the metainfo.
zcat "$work/root/usr/share/man/man1/ruvoctl.1.gz" | grep -q "RUVO $version" ||
    fail "ruvoctl.1 does not name version $version"
grep -q "version=\"$version\"" "$work/root/usr/share/metainfo/org.ruvo.RUVO.metainfo.xml" ||
    fail "the metainfo does not name release $version"
echo "ruvo_${version}_${arch}.deb: $(wc -l <"$work/actual") files, depends on: $depends"
