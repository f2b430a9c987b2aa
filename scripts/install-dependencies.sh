#!/bin/sh
# Installs the Debian packages that building and testing varobel need.
# Quick and silent when everything is already there; everything it prints goes
# to standard error, so that a build-and-run command keeps standard output clean.
set -eu
packages="cmake g++ clang zlib1g-dev libjpeg62-turbo-dev libssl-dev googletest \
libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-dev qpdf poppler-utils"
if [ "${VAROBEL_WITH_PEERS:-0}" = 1 ]; then
  packages="$packages mupdf-tools hyperfine"
fi
missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing Debian packages:$missing (run as root to install them)" >&2
  exit 1
fi
echo "installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >&2
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >&2
