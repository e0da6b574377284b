#!/usr/bin/env bash
# Fetches the JUCE 8 source tree from Debian's next release with a private
# apt configuration, so no system apt file, list or cache changes.
# The archive address and keyring are read from this system's own Debian sources.
# The pinned revision comes first; once the archive has replaced it, the newest 8.0.x it has.
set -euo pipefail

readonly JUCE_SUITE=trixie
readonly JUCE_VERSION=8.0.6+ds-2
readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly THIRD_PARTY="$ROOT/third_party"
readonly JUCE_TREE="$THIRD_PARTY/juce"
readonly APT_DIR="$THIRD_PARTY/.apt"

# The tree records the version it holds and the pinned one it was fetched for.
if [[ -f "$JUCE_TREE/CMakeLists.txt" ]] \
   && grep -qxF "$JUCE_VERSION" "$JUCE_TREE/.kelvaro-pinned" "$JUCE_TREE/.kelvaro-version" 2>/dev/null; then
  exit 0
fi

# Prints "URI KEYRING" of the first main Debian archive entry (not security).
debian_archive() {
  local file
  for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list /etc/apt/sources.list; do
    [[ -f "$file" ]] || continue
    case "$file" in
      *.sources)
        awk '
          function flush() {
            if (types ~ /(^| )deb( |$)/ && uris != "" && suites !~ /-security/ && suites != "" && found == 0) {
              split(uris, u, " "); print u[1], keyring; found = 1
            }
            types = ""; uris = ""; suites = ""; keyring = ""
          }
          /^[[:space:]]*$/ { flush(); next }
          /^[[:space:]]*#/ { next }
          /^Types:/     { sub(/^Types:[[:space:]]*/, "");     types = $0 }
          /^URIs:/      { sub(/^URIs:[[:space:]]*/, "");      uris = $0 }
          /^Suites:/    { sub(/^Suites:[[:space:]]*/, "");    suites = $0 }
          /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); keyring = $0 }
          END { flush() }' "$file"
        ;;
      *)
        awk '$1 == "deb" {
               keyring = ""; i = 2
               if ($2 ~ /^\[/) {
                 for (; i <= NF; i++) {
                   if ($i ~ /signed-by=/) { k = $i; sub(/.*signed-by=/, "", k); sub(/\]$/, "", k); keyring = k }
                   if ($i ~ /\]$/) { i++; break }
                 }
               }
               if ($(i + 1) !~ /-security/ && $i ~ /debian/) { print $i, keyring; exit }
             }' "$file"
        ;;
    esac
  done | head -n 1
}

read -r archive_uri archive_keyring < <(debian_archive) || true
if [[ -z "${archive_uri:-}" ]]; then
  echo "fetch-juce: no Debian archive found in this system's apt sources." >&2
  echo "Pass your own JUCE 8 tree instead: JUCE_DIR=/path/to/JUCE" >&2
  exit 1
fi
[[ -n "${archive_keyring:-}" ]] || archive_keyring=/usr/share/keyrings/debian-archive-keyring.gpg

rm -rf "$APT_DIR"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$APT_DIR/parts" "$APT_DIR/download"
echo "deb-src [signed-by=$archive_keyring] $archive_uri $JUCE_SUITE main" > "$APT_DIR/sources.list"

apt_private=(
  -o "Dir::Etc::SourceList=$APT_DIR/sources.list"
  -o "Dir::Etc::SourceParts=$APT_DIR/parts"
  -o "Dir::State::Lists=$APT_DIR/lists"
  -o "Dir::Cache=$APT_DIR/cache"
)

echo "fetch-juce: reading the $JUCE_SUITE source index"
apt-get "${apt_private[@]}" -qq update

apt-cache "${apt_private[@]}" showsrc juce > "$APT_DIR/juce-sources" 2>/dev/null || true
version="$("$ROOT/scripts/pick-juce-version.sh" "$JUCE_VERSION" "$JUCE_SUITE" "$APT_DIR/juce-sources")"

echo "fetch-juce: downloading juce $version source"
# apt downloads as its unprivileged user when it can write there.
if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
  chown _apt "$APT_DIR/download"
fi
(cd "$APT_DIR/download" && apt-get "${apt_private[@]}" -qq source --download-only "juce=$version")

rm -rf "$JUCE_TREE"
# apt has already checked the files against the signed archive index; the uploader's
# own signature needs keys this system does not carry, so its warning is only shown on failure.
if ! unpack_log=$(dpkg-source -x "$APT_DIR/download"/juce_*.dsc "$JUCE_TREE" 2>&1); then
  echo "$unpack_log" >&2
  exit 1
fi
echo "$version" > "$JUCE_TREE/.kelvaro-version"
echo "$JUCE_VERSION" > "$JUCE_TREE/.kelvaro-pinned"
rm -rf "$APT_DIR"
echo "fetch-juce: JUCE $version ready in $JUCE_TREE"
