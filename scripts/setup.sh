#!/bin/bash
# Installs what the project needs from Debian's packages (Debian 12), once.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  cmake make g++ git
  googletest libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 fonts-wine
  xvfb xauth x11-utils xdotool imagemagick libnss-wrapper
  fonts-liberation fonts-dejavu-core fonts-leckerli-one locales
  sed time
  figlet
  ngircd inspircd anope python3-irc
  libssl-dev openssl
  msitools wixl lintian dpkg-dev man-db zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # The IRC servers are only started by the tests, on loopback ports of their
  # own: keep the packages from starting them as system services.
  policy=/usr/sbin/policy-rc.d
  made_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod 755 "$policy"
    made_policy=1
    trap '$sudo rm -f "$policy"' EXIT
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  if [ "$made_policy" = 1 ]; then
    $sudo rm -f "$policy"
    trap - EXIT
  fi
fi

# Anope (the tests' services) is started by the tests alone: a machine with
# systemd would otherwise run it as a service at boot.
if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ] &&
   systemctl is-enabled anope >/dev/null 2>&1; then
  $sudo systemctl disable --now anope >/dev/null 2>&1 || true
fi

# A locale whose code page is not 1252, for the byte-for-byte tests of the art.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  $sudo sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
