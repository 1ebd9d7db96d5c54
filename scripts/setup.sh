#!/usr/bin/env bash
# Prepares a Debian 12 machine for building and testing Pointcraft: installs the
# packages, then builds static libcurl (Schannel) and minizip for mingw-w64 once,
# from Debian's own source packages, into a cache outside the clone.
#
#   scripts/setup.sh [--no-deps]
#
# --no-deps       install packages only, skip the mingw dependency build
# PX_MINGW_DEPS   install prefix of the mingw dependencies
#                 (default: $HOME/.cache/pointcraft/mingw-deps)
#
# Run as root. Safe to rerun: installed packages and a finished build are skipped.
set -euo pipefail

# Bump when the build recipe changes so existing caches are rebuilt.
RECIPE=1

PACKAGES=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev pkg-config
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb x11-apps xauth fonts-wine fonts-liberation fonts-wqy-microhei
  libz-mingw-w64-dev nlohmann-json3-dev libcurl4-openssl-dev libminizip-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  dpkg-dev netpbm ca-certificates file unzip
  xserver-xephyr xcompmgr
  nsis
)

build_deps=1
case "${1:-}" in
  "") ;;
  --no-deps) build_deps=0 ;;
  *) echo "usage: $0 [--no-deps]" >&2; exit 2 ;;
esac

PREFIX="${PX_MINGW_DEPS:-$HOME/.cache/pointcraft/mingw-deps}"
STAMP="$PREFIX/.complete"
LOGS="$PREFIX/.logs"
WORK="$PREFIX/.work"
TOOLCHAIN="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/mingw-w64-x86_64.cmake"
MINGW_SYSROOT=/usr/x86_64-w64-mingw32

say() { echo "setup: $*"; }

# run LOGNAME COMMAND... : appends output to $LOGS/LOGNAME.log; shows its tail on failure.
run() {
  local log="$LOGS/$1.log"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: failed: $*" >&2
    echo "setup: last lines of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

need_root() {
  if [[ $EUID -ne 0 ]]; then
    echo "setup: $1 needs root" >&2
    exit 1
  fi
}

# Packages that are not installed yet.
missing=()
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null \
  | awk '$1 == "ii" { print $2 }' || true)"
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

deps_done=0
if [[ $build_deps -eq 1 ]] && grep -qsx "recipe=$RECIPE" "$STAMP"; then
  deps_done=1
fi

# The prefix is wiped and refilled below: only ever use a folder this script made.
if [[ -d $PREFIX && ! -d $LOGS && -n "$(ls -A "$PREFIX")" ]]; then
  echo "setup: $PREFIX is not empty and was not made by this script" >&2
  exit 1
fi
mkdir -p "$LOGS"

# Source entries for apt-get source, derived from the machine's own apt sources.
if [[ $build_deps -eq 1 && $deps_done -eq 0 ]]; then
  need_root "adding deb-src entries"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]] &&
     ! grep -q '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/pointcraft-src.sources
  fi
  if [[ -f /etc/apt/sources.list ]] && grep -q '^\s*deb\s' /etc/apt/sources.list &&
     ! grep -q '^\s*deb-src\s' /etc/apt/sources.list; then
    sed -n 's/^\s*deb\(\s\)/deb-src\1/p' /etc/apt/sources.list \
      >/etc/apt/sources.list.d/pointcraft-src.list
  fi
fi

# One apt-get update, only when there is something to fetch.
if [[ ${#missing[@]} -gt 0 || ($build_deps -eq 1 && $deps_done -eq 0) ]]; then
  need_root "apt-get"
  say "updating package lists"
  : >"$LOGS/apt.log"
  run apt env DEBIAN_FRONTEND=noninteractive apt-get update
fi

if [[ ${#missing[@]} -gt 0 ]]; then
  say "installing ${missing[*]}"
  run apt env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
else
  say "packages present"
fi

if [[ $build_deps -eq 0 ]]; then
  exit 0
fi
if [[ $deps_done -eq 1 ]]; then
  say "mingw deps up to date in $PREFIX"
  exit 0
fi

# Start from a clean prefix so an interrupted build leaves nothing behind.
say "building mingw deps into $PREFIX (logs in $LOGS)"
start=$SECONDS
rm -rf "$STAMP" "$WORK" "${PREFIX:?}/include" "${PREFIX:?}/lib" "${PREFIX:?}/bin" "${PREFIX:?}/share"
: >"$LOGS/source.log"
: >"$LOGS/curl.log"
: >"$LOGS/minizip.log"
mkdir -p "$WORK/src"
chown _apt "$WORK/src"

say "fetching Debian sources of curl and minizip"
(cd "$WORK/src" && run source apt-get source --download-only curl minizip)
curl_dsc=("$WORK"/src/curl_*.dsc)
minizip_dsc=("$WORK"/src/minizip_*.dsc)
run source dpkg-source -x "${curl_dsc[0]}" "$WORK/curl"
run source dpkg-source -x "${minizip_dsc[0]}" "$WORK/minizip"
curl_version="$(sed -n 's/^Version: //p' "${curl_dsc[0]}")"
minizip_version="$(sed -n 's/^Version: //p' "${minizip_dsc[0]}")"

say "building curl $curl_version"
export PX_MINGW_DEPS="$PREFIX"
run curl cmake -S "$WORK/curl" -B "$WORK/build/curl" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF \
  -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
  -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON \
  -DCURL_ZLIB=ON -DZLIB_INCLUDE_DIR="$MINGW_SYSROOT/include" \
  -DZLIB_LIBRARY="$MINGW_SYSROOT/lib/libz.a" \
  -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF \
  -DCURL_USE_LIBSSH=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DUSE_NGHTTP2=OFF \
  -DCURL_USE_GSSAPI=OFF -DENABLE_ARES=OFF
run curl cmake --build "$WORK/build/curl" -j "$(nproc)"
run curl cmake --install "$WORK/build/curl"

say "building minizip $minizip_version"
mkdir -p "$WORK/build/minizip" "$PREFIX/lib" "$PREFIX/include/minizip"
objects=()
for name in ioapi unzip zip mztools iowin32; do
  run minizip x86_64-w64-mingw32-gcc-posix -O2 -c "$WORK/minizip/$name.c" \
    -o "$WORK/build/minizip/$name.o"
  objects+=("$WORK/build/minizip/$name.o")
done
run minizip x86_64-w64-mingw32-ar rcs "$PREFIX/lib/libminizip.a" "${objects[@]}"
for name in ioapi unzip zip mztools iowin32 crypt; do
  cp "$WORK/minizip/$name.h" "$PREFIX/include/minizip/"
done

rm -rf "$WORK"
printf 'recipe=%s\ncurl=%s\nminizip=%s\n' "$RECIPE" "$curl_version" "$minizip_version" >"$STAMP"
say "mingw deps done in $((SECONDS - start)) s"
