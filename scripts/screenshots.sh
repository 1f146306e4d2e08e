#!/usr/bin/env bash
# Draws every room and interface state of the sample game from the real renderer, in English and
# in German, and makes the pictures of docs/ from them:
#   build/<tree>/screenshots/<en|de>/NN_<state>.png and rooms/NN_L<level>_<scene>.png (full frames)
#   docs/screenshots/rooms_<en|de>.png and interface_<en|de>.png (contact sheets, each frame named)
#   docs/screenshots/<state>.png (the README's few pictures, downscaled)
# It builds the release tree with the sample game as scripts/play.sh does; BUILD=<tree folder> uses
# an already configured tree instead (for instance build/test). The game runs on SDL's offscreen
# driver (Mesa); SDL_VIDEODRIVER=x11 under xvfb-run works as well.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${BUILD:-}" ]; then
  build=$(cd "$BUILD" && pwd)
else
  "$here/scripts/deps.sh"
  build="$here/build/release"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHX_TESTS=OFF -DHX_BENCH=OFF \
    -DHX_FUZZ=OFF -DHX_WERROR=OFF -DHX_CONTENT=ON
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target hx_screenshot content_sample

frames="$build/screenshots"
docs="$here/docs/screenshots"
status=0
for lang in en de; do
  rm -rf "${frames:?}/$lang"
  # The game takes its language from the locale variables; English is the content's own.
  if [ "$lang" = de ]; then locale=de_DE.UTF-8; else locale=en_US.UTF-8; fi
  LC_ALL=$locale SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" \
    "$build/tools/screenshot/hx_screenshot" "$build/content/sample" "$frames/$lang" || status=1
done

# One contact sheet of frames: each frame shrunk to a tile with its name under it, tiled in rows.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
sheet() {
  local out=$1 columns=$2
  shift 2
  local tiles
  tiles=$(mktemp -d)
  local n=0
  for frame in "$@"; do
    local label
    label=$(basename "$frame" .png)
    ffmpeg -v error -y -i "$frame" -vf "scale=256:-2,pad=iw:ih+18:0:0:color=0x202020,drawtext=fontfile=$font:text='$label':x=4:y=h-15:fontsize=12:fontcolor=white" \
      "$tiles/$(printf %03d $n).png"
    n=$((n + 1))
  done
  local rows=$(((n + columns - 1) / columns))
  ffmpeg -v error -y -framerate 1 -i "$tiles/%03d.png" \
    -vf "tile=${columns}x${rows}:padding=4:margin=4:color=0x101010" -frames:v 1 -pix_fmt rgb24 "$out"
  rm -rf "$tiles"
  echo "screenshots: wrote $out ($n frames)"
}

mkdir -p "$docs"
rm -f "$docs"/*.png
for lang in en de; do
  [ -d "$frames/$lang/rooms" ] || continue
  sheet "$docs/rooms_$lang.png" 8 "$frames/$lang"/rooms/*.png
  sheet "$docs/interface_$lang.png" 6 "$frames/$lang"/*.png
done
# The README's pictures: the English frames at half size.
for shot in 01_main_menu 11_room_workshop 13_inventory 18_map 20_hidden_object_list 22_person_dialog; do
  if [ -f "$frames/en/$shot.png" ]; then
    ffmpeg -v error -y -i "$frames/en/$shot.png" -vf "scale=640:-2" -pix_fmt rgb24 "$docs/$shot.png"
  fi
done
du -sh "$docs"
exit $status
