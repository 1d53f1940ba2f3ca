#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
# Runs apt-get as root, or through sudo otherwise. Safe to run again.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    libexpat1-dev libcairo2-dev libx11-dev libxtst-dev libfontconfig-dev fonts-liberation2
    fonts-dejavu-extra libpng-dev
    libstb-dev libsndfile1-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb x11-utils
    clang libclang-rt-14-dev
    valgrind
    lv2-dev liblilv-dev lilv-utils sordi jalv jackd2 libjack-jackd2-dev
    sox optipng pngquant python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo to install them" >&2
    exit 1
fi
# Passed through env, since sudo drops the caller's environment: jackd2 asks about real-time
# priority, and must take the default answer without a prompt.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}" </dev/null
