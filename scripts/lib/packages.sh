# Installs the Debian packages the build needs, when any is missing.
# Sourced by scripts/play and scripts/test.

VELA_PACKAGES=(
    cmake ninja-build g++ pkg-config
    zlib1g-dev libpng-dev libjpeg62-turbo-dev libvorbisidec-dev libvorbis-dev
    libsdl2-dev libfreetype-dev fonts-dejavu-core libpixman-1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # The message boxes: SDL's own X11 box needs the X server's core fonts, which an X
    # server may not have; it then shows the box through zenity, which draws its own.
    zenity
)

vela_install_packages() {
    local missing=()
    local package
    for package in "${VELA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
