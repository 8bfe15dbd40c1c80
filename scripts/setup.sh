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
    fonts-noto-cjk fonts-lxgw-wenkai fonts-liberation2 fontconfig libfontconfig-dev
    poppler-utils xdg-utils fp-utils xchm file
    libqt6svg6 help2man desktop-file-utils
    libcups2-dev libqpdf-dev libpoppler-qt6-dev cups-daemon cups-client printer-driver-cups-pdf
    libopencv-core-dev libopencv-imgproc-dev
    libzint-dev zxing-cpp-tools zlib1g-dev
    clang libclang-rt-14-dev
    clang-format
    lintian dpkg-dev libchm-bin appstream groff-base binutils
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

# The fontconfig aliases for the Windows font names of the templates, installed as the package
# installs them (the file in /etc/fonts/conf.avail, a relative link to it in /etc/fonts/conf.d),
# so that every program here draws a template's names in the same free faces, and installing the
# package later finds the same file and link there. Each is written under a temporary name and
# renamed into place, so the aliases never go missing for a program that starts meanwhile.
conf=64-stencilry-stand-ins.conf
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
changed=0
if ! cmp -s "build/fonts/$conf" "/etc/fonts/conf.avail/$conf"; then
    $sudo_cmd install -D -m 644 "build/fonts/$conf" "/etc/fonts/conf.avail/.$conf.new"
    $sudo_cmd mv -f "/etc/fonts/conf.avail/.$conf.new" "/etc/fonts/conf.avail/$conf"
    changed=1
fi
if [ "$(readlink "/etc/fonts/conf.d/$conf" 2>/dev/null)" != "../conf.avail/$conf" ]; then
    $sudo_cmd ln -sfn "../conf.avail/$conf" "/etc/fonts/conf.d/.$conf.new"
    $sudo_cmd mv -Tf "/etc/fonts/conf.d/.$conf.new" "/etc/fonts/conf.d/$conf"
    changed=1
fi
if [ $changed -eq 1 ]; then
    $sudo_cmd fc-cache -f >/dev/null
fi
cmake --build build
