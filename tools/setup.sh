# Set-up shared by ./play, ./test and tools/bench; sourced, not run.
#
# Installs the Debian packages of tools/packages.txt that are missing, configures one build
# directory and builds it incrementally. Everything printed here goes to stderr, so that what
# the game or the tests print on stdout stays clean.

FRYDAY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
FRYDAY_SCRIPT=${FRYDAY_SCRIPT:-$(basename "$0")}

fryday_say() {
    printf '%s: %s\n' "$FRYDAY_SCRIPT" "$*" >&2
}

fryday_fail() {
    fryday_say "$*"
    exit 1
}

fryday_is_root() {
    [ "$(id -u)" -eq 0 ]
}

fryday_has() {
    command -v "$1" >/dev/null 2>&1
}

# Package names of tools/packages.txt, without comments and blank lines.
fryday_packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$FRYDAY_ROOT/tools/packages.txt"
}

fryday_missing_packages() {
    local pkg status
    for pkg in $(fryday_packages); do
        # "install ok installed" (or "hold ok installed"); a removed package still has a
        # status ("deinstall ok config-files") and an unknown one has none.
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null) || status=
        case "$status" in
            *"ok installed"*) ;;
            *) printf '%s\n' "$pkg" ;;
        esac
    done
}

fryday_ensure_packages() {
    if ! fryday_has dpkg-query; then
        fryday_say "dpkg-query not found (not Debian?): not checking packages; tools/packages.txt lists what the build needs"
        return 0
    fi
    local missing
    mapfile -t missing < <(fryday_missing_packages)
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    fryday_say "missing Debian packages: ${missing[*]}"

    local sudo=()
    if ! fryday_is_root; then
        if ! fryday_has sudo; then
            fryday_say "not root and no sudo: run this as root, then start $FRYDAY_SCRIPT again:"
            printf '  apt-get update && apt-get install -y --no-install-recommends %s\n' "${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
        fryday_say "installing them with sudo"
    fi
    if ! "${sudo[@]}" apt-get update >&2; then
        fryday_say "apt-get update failed; trying the install with the package lists at hand"
    fi
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}" >&2; then
        fryday_fail "installing ${missing[*]} failed"
    fi
    mapfile -t missing < <(fryday_missing_packages)
    if [ "${#missing[@]}" -ne 0 ]; then
        fryday_fail "still missing after the install: ${missing[*]}"
    fi
}

# A test checks locale-independent text under de_DE; generate that locale where we may.
fryday_ensure_locale() {
    fryday_has locale || return 0
    local known
    known=$(locale -a 2>/dev/null) || known=
    if grep -qiE '^de_DE\.utf-?8$' <<<"$known"; then
        return 0
    fi
    [ -f /etc/locale.gen ] && fryday_has locale-gen || return 0
    local sudo=()
    if ! fryday_is_root; then
        fryday_has sudo || return 0
        # Never prompt for a password just for this; works when sudo needs none or has
        # just been given one for the package install.
        sudo=(sudo -n)
        sudo -n true 2>/dev/null || return 0
    fi
    fryday_say "generating the de_DE.UTF-8 locale"
    "${sudo[@]}" sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen >/dev/null 2>&1 &&
        "${sudo[@]}" locale-gen >/dev/null 2>&1 || true
}

# Parallel jobs for builds and ctest: FRYDAY_JOBS if set, else every core.
fryday_jobs() {
    local jobs=${FRYDAY_JOBS:-}
    if [ -n "$jobs" ]; then
        case "$jobs" in
            '' | *[!0-9]* | 0) fryday_fail "FRYDAY_JOBS must be a positive whole number, not '$jobs'" ;;
        esac
    else
        jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
    fi
    printf '%s\n' "$jobs"
}

fryday_setup_ccache() {
    fryday_has ccache || return 0
    # Relative paths in the cache key, so that another checkout of the tree hits the same objects.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$FRYDAY_ROOT}
    # The builds precompile the standard and glm headers; ccache caches such files only when told
    # that the header's timestamps and __DATE__-style macros do not matter.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
    # ccache keeps its objects in the home directory; without a usable one, in the build tree.
    if [ -z "${CCACHE_DIR:-}" ] && { [ -z "${HOME:-}" ] || [ ! -w "${HOME:-/nonexistent}" ]; }; then
        export CCACHE_DIR="$FRYDAY_ROOT/build/ccache"
    fi
}

# fryday_configure DIR BUILD_TYPE [CMAKE_OPTION...]
# Configures DIR when it has no cache yet or its options changed. Later changes to the CMake
# files are picked up by the build tool itself.
fryday_configure() {
    local dir=$1 type=$2
    shift 2
    local options=(-DCMAKE_BUILD_TYPE="$type" "$@")
    local stamp="$dir/fryday-configure.txt" wanted cached_home
    wanted=$(printf '%s\n' "${options[@]}")

    fryday_has cmake || fryday_fail "cmake not found"
    fryday_setup_ccache

    # A build directory copied from another checkout points at that tree's sources: start afresh.
    if [ -f "$dir/CMakeCache.txt" ]; then
        cached_home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")
        if [ -n "$cached_home" ] && [ "$cached_home" != "$FRYDAY_ROOT" ]; then
            fryday_say "$dir was configured for $cached_home; configuring it again"
            rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" "$stamp"
        fi
    fi

    if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$wanted" ]; then
        return 0
    fi
    local generator=()
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        if fryday_has ninja; then
            generator=(-G Ninja)
        else
            generator=(-G "Unix Makefiles")
        fi
    fi
    rm -f "$stamp"
    if ! cmake -S "$FRYDAY_ROOT" -B "$dir" "${generator[@]}" "${options[@]}" >&2; then
        fryday_fail "configuring $dir failed"
    fi
    printf '%s\n' "$wanted" >"$stamp"
}

# fryday_build DIR BUILD_TYPE TARGET [CMAKE_OPTION...]
# Configures DIR if needed, then builds TARGET (empty: everything) incrementally.
fryday_build() {
    local dir=$1 type=$2 target=$3
    shift 3
    fryday_configure "$dir" "$type" "$@"

    local jobs
    jobs=$(fryday_jobs) || exit 1
    local build=(--build "$dir" --parallel "$jobs")
    if [ -n "$target" ]; then
        build+=(--target "$target")
    fi
    if ! cmake "${build[@]}" >&2; then
        fryday_fail "building $dir failed"
    fi
}

fryday_has_sound_device() {
    compgen -G '/dev/snd/pcmC*' >/dev/null && return 0
    local run=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}
    [ -n "${PULSE_SERVER:-}" ] || [ -S "$run/pulse/native" ] || [ -S "$run/pipewire-0" ]
}

# Windows and audio for runs without a display or a sound device (CI, a server).
fryday_headless_env() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
        # Gives a real GL context through EGL and Mesa, with no X server.
        export SDL_VIDEODRIVER=offscreen
    fi
    if ! fryday_has_sound_device; then
        export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
        export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
    fi
}
