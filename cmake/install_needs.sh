#!/usr/bin/env bash
# Installs the Debian packages the build needs and the machine lacks, so that
# the README's two commands work on a fresh Debian or Ubuntu machine.
# CMake runs it at configure time, before anything else; it can be run by
# hand as well:
#
#   bash cmake/install_needs.sh [--tests] [--print]
#
# --tests adds what building and running the tests needs; --print only names
# the packages and changes nothing. When everything is there it only checks
# (one dpkg-query). Otherwise it installs through apt-get, as root or through
# sudo, and runs apt-get update only when a package is not found in the
# package lists. With neither root nor sudo it names the packages and the
# command to run, and exits with 1. On a system without dpkg it says that it
# cannot check and exits with 0: the build then finds what is missing itself.
set -euo pipefail

tests=0 print=0
for argument in "$@"; do
  case $argument in
    --tests) tests=1 ;;
    --print) print=1 ;;
    *) echo "install_needs: unknown option $argument" >&2; exit 2 ;;
  esac
done

# What the tool's own build needs.
packages=(g++ make pkg-config libncurses-dev libfreetype-dev)
# What its tests need: GoogleTest, a real terminal (tmux), fontconfig, the
# DejaVu fonts and fonttools (with brotli, for WOFF2) that the test fonts are
# made from, the bitmap fonts of fonts-wine, setpriv (util-linux) to run a
# suite without root's rights, and ansible-core to drive the command line.
tests_packages=(libgtest-dev libgmock-dev tmux fontconfig fonts-dejavu-core python3-fonttools
                python3-brotli fonts-wine util-linux ansible-core)
((tests)) && packages+=("${tests_packages[@]}")

if ((print)); then
  echo "${packages[*]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null; then
  echo "install_needs: no dpkg here, so the packages cannot be checked: ${packages[*]}" >&2
  exit 0
fi

# dpkg-query prints one line a package it knows; a package it does not know
# (never installed) it names on standard error only.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  grep -qx "$package installed" <<<"$installed" || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install_needs: these Debian packages are missing: ${missing[*]}" >&2
  echo "install_needs: install them as root and run the command again:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install_needs: installing ${missing[*]}" >&2
# A fresh machine holds no package lists: read them only when one of the
# packages is not in them.
for package in "${missing[@]}"; do
  if ! apt-cache show --no-all-versions "$package" >/dev/null 2>&1; then
    echo "install_needs: $package is not in the package lists; apt-get update" >&2
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
    break
  fi
done
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=600 install -y -q "${missing[@]}" >&2
