# Sourced by the benchmark scripts. ensure_peer PROGRAM PACKAGE installs the
# Debian package PACKAGE with apt-get when PROGRAM is missing, saying so first.
ensure_peer() {
    if command -v "$1" >/dev/null 2>&1; then
        return 0
    fi
    echo "$1 is missing: installing it with apt-get"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y "$2"
    else
        sudo apt-get install -y "$2"
    fi
}
