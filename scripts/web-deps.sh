#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc from Debian's own source packages: SDL2,
# freetype, SDL2_ttf, SDL2_mixer (no codecs: every sound is synthesized), Box2D and SQLite.
# Emscripten's ports download their sources, which this machine cannot; Debian's sources come
# through a private apt configuration, so the machine's own apt set-up is left as it is.
# Sources unpack into $WEB_DEPS/src/<package>-<version>/ and install into $WEB_DEPS/prefix with a
# stamp per package and version, so a rebuild with the same versions does nothing. Prints the
# prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${WEB_DEPS:-$root/build-web/deps}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
mkdir -p "$deps"

# The suite the machine runs, as deb-src lines in our own sources file.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
cat >"$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian $suite main
deb-src http://deb.debian.org/debian-security $suite-security main
deb-src http://deb.debian.org/debian $suite-updates main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
if [[ ! -s $apt_dir/updated ]] || [[ -n $(find "$apt_dir/updated" -mmin +1440) ]]; then
  apt-get "${apt_opts[@]}" update -qq >&2
  date >"$apt_dir/updated"
fi

version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Unpacks the source package $1 into $deps/src/$1-$version and echoes that folder.
fetch() {
  local pkg=$1 version
  version=$(version_of "$pkg")
  [[ -n $version ]] || { echo "web-deps: no source package $pkg" >&2; exit 1; }
  local dir=$deps/src/$pkg-$version
  if [[ ! -f $dir/.unpacked ]]; then
    rm -rf "$dir" "$deps/src/get-$pkg"
    mkdir -p "$deps/src/get-$pkg"
    (cd "$deps/src/get-$pkg" && apt-get "${apt_opts[@]}" source -qq "$pkg=$version" >&2)
    local unpacked
    unpacked=$(find "$deps/src/get-$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir"
    rm -rf "$deps/src/get-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

prefix=$deps/prefix
# emcc puts its own old SDL 1 headers on the include path unless told not to.
no_sdl1=-sUSE_SDL=0
mkdir -p "$prefix"
stamp() { echo "$prefix/.built-$1"; }

cmake_dep() {
  local name=$1 src=$2; shift 2
  [[ -f $(stamp "$name") ]] && return
  echo "web-deps: building $name" >&2
  local b=$deps/obj/$name
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$no_sdl1" -DCMAKE_CXX_FLAGS="$no_sdl1" "$@" >"$deps/obj-$name.log" 2>&1 || { tail -30 "$deps/obj-$name.log" >&2; exit 1; }
  cmake --build "$b" -j"$jobs" >>"$deps/obj-$name.log" 2>&1 &&
    cmake --install "$b" >>"$deps/obj-$name.log" 2>&1 ||
    { tail -30 "$deps/obj-$name.log" >&2; exit 1; }
  rm -rf "$b"
  touch "$(stamp "$name")"
}

sdl=$(fetch libsdl2)
cmake_dep "$(basename "$sdl")" "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

ft=$(fetch freetype)
cmake_dep "$(basename "$ft")" "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

ttf=$(fetch libsdl2-ttf)
cmake_dep "$(basename "$ttf")" "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF

mixer=$(fetch libsdl2-mixer)
cmake_dep "$(basename "$mixer")" "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF

box2d=$(fetch box2d)
cmake_dep "$(basename "$box2d")" "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite's sources make their single-file amalgamation with the host's tools first. No WAL: it
# needs shared memory, and the browser's file system has none; the rollback journal serves.
sqlite=$(fetch sqlite3)
sqlite_stamp=$(stamp "$(basename "$sqlite")")
if [[ ! -f $sqlite_stamp ]]; then
  echo "web-deps: building $(basename "$sqlite")" >&2
  b=$deps/obj/sqlite3
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$sqlite/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c \
    >/dev/null) >&2
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
  rm -rf "$b"
  touch "$sqlite_stamp"
fi

# nlohmann-json is headers only: Debian's installed copy serves as it is.
[[ -e $prefix/include/nlohmann ]] || ln -s /usr/include/nlohmann "$prefix/include/nlohmann"
mkdir -p "$prefix/share/cmake"
[[ -e $prefix/share/cmake/nlohmann_json ]] ||
  ln -s /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
echo "$prefix"
