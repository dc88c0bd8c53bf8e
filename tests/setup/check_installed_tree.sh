#!/bin/bash
# Checks an installed tree (from `cmake --install` or the unpacked package):
# every file sits where the layout puts its kind, the files shipped today are
# all there, every ELF file finds our libraries through its RUNPATH in the
# private folder of this tree and nothing else of ours on the way.
# check_installed_tree.sh PREFIX PRIVATE_LIBDIR HELPERDIR (the last two
# relative to PREFIX, as cmake/Layout.cmake sets them)
set -u
prefix=$1 private=$2 helpers=$3
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

[ -d "$prefix" ] || { echo "FAULT: no installed tree at $prefix"; exit 1; }
cd "$prefix" || exit 1
private_full=$(realpath -m "$prefix/$private")

# The files shipped today; a new library or program adds to the list, but the
# layout rules below already take it.
for file in bin/brevalon bin/brevalon-data \
  "$private"/libbrevcom.so "$private"/libmci.so "$private"/libkarvo.so "$private"/libOrvSndMgr.so \
  "$helpers"/regsvr "$helpers"/karvo-testcon "$helpers"/orvsnd \
  share/man/man1/brevalon.1.gz share/man/man1/brevalon-data.1.gz \
  share/doc/brevalon/copyright share/doc/brevalon/changelog.gz \
  share/brevalon/bvuninst.dlm share/brevalon/nutrients.html share/brevalon/about.html \
  share/applications/org.example.Brevalon.desktop share/metainfo/org.example.Brevalon.metainfo.xml \
  share/icons/hicolor/scalable/apps/brevalon.svg \
  share/icons/hicolor/48x48/apps/brevalon.png share/icons/hicolor/128x128/apps/brevalon.png; do
  [ -f "$file" ] || fault "missing $file"
done

# RUNPATH of FILE must be $ORIGIN/<path to the private folder>, with no RPATH.
check_runpath() {
  local file=$1 dynamic runpath
  dynamic=$(readelf -d "$file") || { fault "$file: not an ELF file"; return; }
  grep -q '(RPATH)' <<<"$dynamic" && fault "$file: has an RPATH (searched before LD_LIBRARY_PATH)"
  runpath=$(sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  case $runpath in
  '$ORIGIN' | '$ORIGIN/'*)
    [ "$(realpath -m "$(dirname "$prefix/$file")/${runpath#\$ORIGIN}")" = "$private_full" ] ||
      fault "$file: RUNPATH $runpath is not the private folder $private"
    ;;
  *) fault "$file: RUNPATH '$runpath' is not relative to \$ORIGIN" ;;
  esac
  # Every library found, ours from this tree's private folder only.
  local resolved ours found
  resolved=$(env -u LD_LIBRARY_PATH ldd "$file" 2>&1)
  grep 'not found' <<<"$resolved" | sed "s|^|$file: |" | while read -r line; do echo "FAULT: $line"; done
  grep -q 'not found' <<<"$resolved" && faults=$((faults + 1))
  for ours in libbrevcom.so libmci.so; do
    found=$(sed -n "s|^[[:space:]]*$ours => \(.*\) (0x.*|\1|p" <<<"$resolved")
    [ -z "$found" ] || [ "$(realpath -m "$found")" = "$private_full/$ours" ] ||
      fault "$file: $ours taken from $found, not from $private"
  done
}

# Every file in its place by kind.
while IFS= read -r file; do
  case $file in
  bin/brevalon*)
    check_runpath "$file"
    [ -f "share/man/man1/${file#bin/}.1.gz" ] || fault "$file has no manual page"
    ;;
  bin/*) fault "$file: a program on the PATH not named brevalon*" ;;
  "$private"/*.so) check_runpath "$file" ;;
  "$helpers"/*) check_runpath "$file" ;;
  share/man/man1/*.1.gz)
    name=${file#share/man/man1/}
    [ -f "bin/${name%.1.gz}" ] || fault "$file: a manual page of no installed program"
    gzip -t "$file" || fault "$file: not gzip"
    ;;
  share/doc/brevalon/copyright | share/doc/brevalon/changelog.gz) ;;
  share/brevalon/* | share/applications/org.example.Brevalon.desktop) ;;
  share/metainfo/org.example.Brevalon.metainfo.xml | share/icons/hicolor/*/apps/brevalon.*) ;;
  *) fault "$file: not a place of the installed layout" ;;
  esac
done < <(find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | sort)

# The changelog is Debian's, its newest entry this version.
if [ -f share/doc/brevalon/changelog.gz ]; then
  version=$(zcat share/doc/brevalon/changelog.gz | dpkg-parsechangelog -l - -S Version)
  [ "$version" = "${BREVALON_VERSION:-$version}" ] ||
    fault "changelog's newest entry is $version, the program is $BREVALON_VERSION"
fi

[ "$faults" -eq 0 ] && echo "installed tree OK: $prefix"
exit $((faults > 0))
