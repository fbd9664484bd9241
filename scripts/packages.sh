# The one place where the scripts install Debian packages (source it, then call):
#   install_missing PACKAGE...   installs those of the packages that are not installed
#   ensure_deb_src               adds deb-src entries for the installed suites (apt-get source)
# Both use sudo when not run as root, and update the package lists only when they change
# something.
# shellcheck shell=bash

_pomrin_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local p missing=()
  for p in "$@"; do
    [ -n "$p" ] || continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  _pomrin_sudo apt-get update -q
  _pomrin_sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  # Its messages go to standard error: build_libs.sh calls it inside $(fetch ...), whose
  # standard output is the source folder's name.
  echo "adding deb-src entries for the installed Debian suites" >&2
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' "$f" |
      _pomrin_sudo tee /etc/apt/sources.list.d/pomrin2-deb-src.sources >/dev/null
  else
    grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      _pomrin_sudo tee /etc/apt/sources.list.d/pomrin2-deb-src.list >/dev/null
  fi
  export DEBIAN_FRONTEND=noninteractive
  _pomrin_sudo apt-get update -q >&2
}
