#!/usr/bin/env bash
# Renders every window of Clubdesk into docs/rendered/ from the real program, on Qt's offscreen
# platform, so the README's pictures show the program as it is now; then takes docs/desk.png,
# the README's opening picture, under a private X server with the openbox window manager, whose
# frames the offscreen platform cannot show.
#   tools/render/render.sh            builds in build/
#   BUILD=some/dir tools/render/render.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build}"
out="$root/docs/rendered"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLUBDESK_WERROR=ON \
    >/dev/null
fi
cmake --build "$build" --target render_windows clubdesk
# A box nobody answers cannot hold the run up, but a fault might: bound it.
timeout 120 "$build/tools/render/render_windows" "$out"
timeout 120 "$root/tools/render/desk_shot.py" "$build/clubdesk" "$root/docs/desk.png"
