#!/usr/bin/env bash
# Installs what Stencilry needs on Debian and builds it into build/. Arguments go to the configure
# step, e.g. -DSTENCILRY_WERROR=ON (as .ci/run builds).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-image-formats-plugins
    libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-base-nogui libreoffice-dev
    fonts-arphic-ukai fonts-arphic-uming fonts-wqy-microhei
    fonts-noto-cjk fonts-lxgw-wenkai fonts-liberation2 fontconfig
    poppler-utils xdg-utils fp-utils xchm file
    libqt6svg6 help2man desktop-file-utils
    libcups2-dev libqpdf-dev libpoppler-qt6-dev cups-daemon cups-client printer-driver-cups-pdf
    clang libclang-rt-14-dev
    clang-format
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"

# The fontconfig aliases for the Windows font names of the templates, as the package installs
# them, so that every program here draws a template's names in the same free faces.
conf=64-stencilry-stand-ins.conf
if ! cmp -s "build/fonts/$conf" "/etc/fonts/conf.d/$conf"; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd install -m 644 "build/fonts/$conf" "/etc/fonts/conf.d/$conf"
    $sudo_cmd fc-cache -f >/dev/null
fi
cmake --build build
