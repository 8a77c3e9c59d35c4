#!/usr/bin/env bash
# Builds the Debian package in build/ (cpack -G DEB) and checks what it holds:
# its name, section and dependencies on the SDL2 libraries, every file a
# desktop expects, a valid desktop entry and metainfo, manual pages that
# render, what lintian says, and an unpacked copy that runs for a new user
# with an empty home.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zandrilo zandrilo-tool
(cd build && cpack -G DEB >/dev/null)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb=build/zandrilo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "package: $deb was not made" >&2; exit 1; }

fail() {
  echo "package: $*" >&2
  exit 1
}

[ "$(dpkg-deb -f "$deb" Package)" = zandrilo ] || fail "the package is not called zandrilo"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends does not name $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/games/zandrilo ./usr/games/zandrilo-tool
  ./usr/share/applications/zandrilo.desktop
  ./usr/share/metainfo/org.zandrilo.Zandrilo.metainfo.xml
  ./usr/share/man/man6/zandrilo.6.gz ./usr/share/man/man1/zandrilo-tool.1.gz
  ./usr/share/doc/zandrilo/copyright ./usr/share/doc/zandrilo/changelog.gz
  ./usr/share/games/zandrilo/assets/sprites/menu/logo.png
  ./usr/share/games/zandrilo/samples/first_steps.json
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/zandrilo.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "the package holds no $f"
done
# Licence notices belong in the copyright file, not among the data.
! grep -E '^\./usr/share/games/.*/LICEN[CS]E' <<<"$contents" || fail "a licence file lies among the data"

# Lintian, as the archive would run it: an error, a warning or a binary
# without Debian's hardening fails. It says when it runs as root, which CI
# does; that line is not about the package.
lint=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1) || fail "lintian:"$'\n'"$lint"
lint=$(grep -v '^running with root privileges' <<<"$lint" || true)
! grep 'hardening' <<<"$lint" || fail "lintian finds binaries without hardening"
[ -z "$lint" ] || echo "$lint"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/root"
usr=$unpacked/root/usr
desktop-file-validate "$usr/share/applications/zandrilo.desktop" || fail "the desktop entry is not valid"
# The metainfo, and that its desktop entry and icon are there beside it.
appstreamcli validate-tree --no-net "$unpacked/root" >/dev/null || fail "the metainfo is not valid"
for page in man6/zandrilo.6.gz man1/zandrilo-tool.1.gz; do
  warnings=$(man --warnings -l "$usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
done

# The packaged program, as a user who has never run it: the samples arrive in
# the user's own folder and nothing is written beside the program.
mkdir "$unpacked/home"
run_as_user() {
  env -i HOME="$unpacked/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@"
}
[ "$(run_as_user "$usr/games/zandrilo" --version)" = "zandrilo $version" ] || fail "zandrilo --version"
before=$(find "$unpacked/root" -printf '%p %s %T@\n' | sort)
echo "1 quit" >"$unpacked/quit.txt"
run_as_user "$usr/games/zandrilo-tool" drive "$unpacked/quit.txt" || fail "the packaged tool does not run"
levels=$(ls "$unpacked/home/.local/share/zandrilo/levels" | wc -l)
[ "$levels" -eq 5 ] || fail "a new user got $levels sample levels, not 5"
[ "$(find "$unpacked/root" -printf '%p %s %T@\n' | sort)" = "$before" ] || fail "something was written beside the program"

echo "package: $deb ($(du -k "$deb" | cut -f1) KiB) Depends: $depends"
