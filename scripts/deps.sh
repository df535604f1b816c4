#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments, only
# those that are missing.
set -euo pipefail
need=(g++ cmake make pkg-config googletest libgtest-dev libgmock-dev libutf8proc-dev libvterm-dev libacl1-dev libattr1-dev tmux clang libclang-rt-dev desktop-file-utils)
# Printing: cairo and pango for pages, libcups and a print system to test against, poppler's
# pdftotext to read pages back, fonts for every script, locales for the measurement unit.
need+=(libcairo2-dev libpango1.0-dev libcups2-dev cups-daemon cups-client poppler-utils fonts-dejavu-core fonts-wqy-microhei fonts-symbola locales)
# The package test (dpkg-shlibdeps), the manual page read by man -l, git commit through the editor.
need+=(dpkg-dev man-db git)
need+=("$@")
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
