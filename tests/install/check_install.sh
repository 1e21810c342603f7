#!/usr/bin/env bash
# Installs a build with `cmake --install` into a temporary prefix and checks what lands there:
# every file in its place, the installed programs run, the desktop entry passes
# desktop-file-validate and names types our MIME package defines, the MIME package is valid XML
# that update-mime-database takes without a word and maps every file name pattern we claim,
# the icon is valid SVG, and the manual pages format without warnings and name every option
# the programs' --help lists. Usage: check_install.sh CMAKE BUILD-DIR VERSION
set -euo pipefail
cmake=$1
build=$2
version=$3

for tool in desktop-file-validate update-mime-database groff; do
  command -v "$tool" >/dev/null || { echo "missing $tool (bash scripts/deps.sh test)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

share=$prefix/share
desktop=$share/applications/ralvane.desktop
mime=$share/mime/packages/ralvane.xml
icon=$share/icons/hicolor/scalable/apps/ralvane.svg
man1=$share/man/man1
guide=$share/doc/ralvane/guide.html
for file in "$prefix/bin/ralvane" "$prefix/bin/ralvane-export"; do
  [ -x "$file" ] || fail "$file is not an installed program"
done
for file in "$desktop" "$mime" "$icon" "$man1/ralvane.1" "$man1/ralvane-export.1" "$guide"; do
  [ -s "$file" ] || fail "$file is missing or empty"
done
[ "$failures" -eq 0 ] || exit 1

# The installed programs run from their new place.
[ "$("$prefix/bin/ralvane-export" --version)" = "ralvane-export $version" ] ||
  fail "installed ralvane-export --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ralvane" --version)" = "ralvane $version" ] ||
  fail "installed ralvane --version"

# The desktop entry: valid, and naming what was installed.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validation"
if grep -E 'error:|warning:' <<<"$validation"; then
  fail "desktop-file-validate reports problems"
fi
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = Ralvane ] || fail "Name is not Ralvane"
read -r -a exec_line <<<"$(entry Exec)"
[ -x "$prefix/bin/${exec_line[0]}" ] || fail "Exec names ${exec_line[0]}, which is not installed"
grep -qx 'Exec=.* %f' "$desktop" || fail "Exec does not end with %f"
[ "$(entry Icon)" = "$(basename "$icon" .svg)" ] || fail "Icon is not the installed icon's name"
for category in Science Biology; do
  grep -q "^Categories=\(.*;\)\?$category;" "$desktop" || fail "Categories lacks $category"
done
IFS=';' read -r -a types <<<"$(entry MimeType)"
[ "${#types[@]}" -gt 0 ] || fail "no MimeType"
for type in "${types[@]}"; do
  grep -q "<mime-type type=\"$type\">" "$mime" || fail "MimeType $type is not defined in $mime"
done

# The MIME package: well-formed, accepted by update-mime-database without a warning, and every
# pattern mapped to the type we mean.
if command -v xmllint >/dev/null; then
  xmllint --noout "$mime" || fail "xmllint $mime"
fi
if ! XDG_DATA_DIRS=$share update-mime-database "$share/mime" >"$work/mime.log" 2>&1; then
  fail "update-mime-database: $(cat "$work/mime.log")"
elif [ -s "$work/mime.log" ]; then
  fail "update-mime-database warns: $(cat "$work/mime.log")"
fi
expect_glob() {
  awk -F: -v type="$1" -v pattern="$2" '$2 == type && $3 == pattern { found = 1 }
    END { exit !found }' "$share/mime/globs2" || fail "$2 is not mapped to $1"
}
for pattern in '*.gb' '*.gbk'; do
  expect_glob chemical/x-genbank "$pattern"
  expect_glob chemical/x-genbank-gzip "$pattern.gz"
done
for pattern in '*.fa' '*.fna' '*.fasta'; do
  expect_glob chemical/seq-na-fasta "$pattern"
  expect_glob chemical/seq-na-fasta-gzip "$pattern.gz"
done
for type in chemical/x-genbank-gzip chemical/seq-na-fasta-gzip; do
  grep -qx "$type application/gzip" "$share/mime/subclasses" ||
    fail "$type is not a kind of application/gzip"
done

# The icon: well-formed SVG, square.
if command -v xmllint >/dev/null; then
  xmllint --noout "$icon" || fail "xmllint $icon"
fi
grep -q 'viewBox="0 0 128 128"' "$icon" || fail "the icon is not drawn on a square"

# The manual pages: no warnings from groff, a NAME line that whatis can read, the version, and
# every option of the program's --help.
for page in ralvane ralvane-export; do
  file=$man1/$page.1
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
  if command -v lexgrog >/dev/null; then
    lexgrog "$file" | grep -q "\"$page - " || fail "$page.1 has no NAME line for whatis"
  fi
  grep -q "^\.TH .* \"Ralvane $version\"" "$file" || fail "$page.1 does not give version $version"
  text=$(sed 's/\\-/-/g' "$file")
  if [ "$page" = ralvane ]; then
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ralvane" --help)
  else
    help=$("$prefix/bin/ralvane-export" --help)
  fi
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$page.1 does not describe $option"
  done
done

# The guide: the page the Help window shows, readable as HTML.
grep -q '<title>Ralvane Help</title>' "$guide" || fail "the guide has no title"
if command -v xmllint >/dev/null; then
  xmllint --html --noout "$guide" || fail "xmllint --html $guide"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed into a temporary prefix; every check passed"
