#!/usr/bin/env bash
# Installs what is missing, builds the 32- and 64-bit release (no tests), writes
# dist/quilpen32-VERSION-win32.zip, -win64.zip and dist/SHA256SUMS, then builds it all again from a
# copy of the tracked sources in another folder and fails if any byte differs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh

# Every binary's PE time stamp and every archive entry's time: the last commit's, unless given.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
umask 022
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release: warning: tracked files differ from the last commit; this release is not that commit's" >&2
fi

architectures=(i686 x86_64)

# build SOURCE_TREE: configures afresh, builds and packs both architectures inside SOURCE_TREE.
build() {
    local tree=$1 arch
    for arch in "${architectures[@]}"; do
        rm -rf "$tree/build/release-$arch"
        (cd "$tree" && cmake --preset "release-mingw-$arch" >/dev/null && cmake --build --preset "release-mingw-$arch" >/dev/null)
        (cd "$tree/build/release-$arch" && cpack -B package >/dev/null)
    done
}

# shipped TREE: every file the release consists of, relative to TREE.
shipped() {
    local arch
    for arch in "${architectures[@]}"; do
        printf '%s\n' "build/release-$arch/bin/quilpen32.dll" "build/release-$arch/bin/tivorn_host.exe"
        (cd "$1" && ls "build/release-$arch"/package/*.zip)
    done
}

started=$(date +%s)
echo "release: building in $root/build/release-* (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
build "$root"

rm -rf dist
mkdir dist
mapfile -t files < <(shipped "$root")
for file in "${files[@]}"; do
    [[ $file == *.zip ]] && cp "$file" dist/
done
(cd dist && sha256sum -- *.zip >SHA256SUMS)

# The second build: another folder (another path length) and a later time, from the tracked files only.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quilpen32-rebuild.XXXXXX")
copy=$scratch/second-copy-of-the-sources
mkdir "$copy"
git ls-files -z | xargs -0 cp --parents -t "$copy"
echo "release: building again in $copy"
build "$copy"

differ=0
for file in "${files[@]}"; do
    if ! cmp -s "$root/$file" "$copy/$file"; then
        echo "release: NOT REPRODUCIBLE: $file differs between $root and $copy" >&2
        differ=1
    fi
done
if [ "$differ" -ne 0 ]; then
    echo "release: FAILED; the second build is kept in $scratch for comparison" >&2
    exit 1
fi
rm -rf "$scratch"

echo "release: both builds byte-identical (${#files[@]} files) in $(($(date +%s) - started)) s"
(cd dist && ls -l -- *.zip SHA256SUMS && cat SHA256SUMS)
