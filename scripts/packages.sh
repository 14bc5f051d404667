# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs.
QUORVEL_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libbenchmark-dev fonts-dejavu-core xdg-utils)
# What the tests need beyond that: a display server for the window checks,
# a second reader of dBASE files, LibreOffice to read the exported documents,
# clang for the fuzz targets, and what makes and checks the Debian package.
QUORVEL_TEST_PACKAGES=(xvfb xauth python3 python3-dbfread clang libclang-rt-dev
    libreoffice-calc libreoffice-writer dpkg-dev desktop-file-utils appstream file)
