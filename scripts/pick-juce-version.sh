#!/usr/bin/env bash
# Prints the version of Debian's juce source package to fetch from an apt source index (the
# stanzas apt-cache showsrc prints): the pinned one while the index offers it, else the newest
# of its major.minor series (8.0.x), saying so on standard error. Fails where none is offered.
#   scripts/pick-juce-version.sh PINNED SUITE INDEX
set -euo pipefail

readonly PINNED="$1" SUITE="$2" INDEX="$3"
readonly UPSTREAM="${PINNED%%[+~-]*}"
readonly SERIES="${UPSTREAM%.*}"
readonly IN_SERIES="^${SERIES//./\\.}\\.[0-9]+([^0-9.]|$)"

mapfile -t offered < <(awk '/^Package:/ { package = $2 } /^Version:/ && package == "juce" { print $2 }' "$INDEX" | sort -u)

for version in "${offered[@]}"; do
  if [[ "$version" == "$PINNED" ]]; then
    echo "$PINNED"
    exit 0
  fi
done

newest=""
for version in "${offered[@]}"; do
  [[ "$version" =~ $IN_SERIES ]] || continue
  if [[ -z "$newest" ]] || dpkg --compare-versions "$version" gt "$newest"; then
    newest="$version"
  fi
done

if [[ -z "$newest" ]]; then
  echo "fetch-juce: $SUITE offers no juce $SERIES.x (it has: ${offered[*]:-none})." >&2
  echo "Pass your own JUCE $SERIES tree instead: JUCE_DIR=/path/to/JUCE" >&2
  exit 1
fi

echo "fetch-juce: $SUITE no longer offers juce $PINNED; taking $newest, the newest $SERIES.x it has." >&2
echo "$newest"
