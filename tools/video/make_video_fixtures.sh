#!/bin/sh
# Writes the video test fixtures into the folder given as $1. Every frame is one solid grey whose
# luma is 16 + 10 x its index (or 235 - 10 x the index for the alpha files), so a test can read
# which frame it sees from any pixel, whatever the encoder's small losses.
set -e
out="$1"
mkdir -p "$out"
ff="ffmpeg -v error -y"
ramp="format=yuv420p,geq=lum='16+10*N':cb=128:cr=128"
fall="format=yuv420p,geq=lum='235-10*N':cb=128:cr=128"
vp8="-c:v libvpx -g 5 -keyint_min 5 -auto-alt-ref 0 -crf 4 -b:v 1M -qmin 0 -qmax 10"
th="-c:v libtheora -g 5 -q:v 10"

$ff -f lavfi -i "color=black:s=64x48:r=10:d=2,$ramp" $vp8 "$out/ramp.webm"
$ff -f lavfi -i "color=black:s=64x48:r=10:d=2,$fall" $vp8 "$out/fall.webm"
$ff -f lavfi -i "color=black:s=32x24:r=10:d=1,$ramp" $vp8 "$out/small.webm"
# An alpha file at half the frame rate: its frames change every 200 ms.
$ff -f lavfi -i "color=black:s=64x48:r=5:d=2,$fall" $vp8 "$out/fall_5fps.webm"
$ff -f lavfi -i "color=black:s=64x48:r=10:d=2,$ramp" $vp8 -live 1 "$out/nodur.webm"
# 1500 frames a second in millisecond ticks: every third frame shares its tick with the next.
$ff -f lavfi -i "color=black:s=64x48:r=1500:d=0.008,$ramp" $vp8 -fps_mode passthrough "$out/sametime.webm"

$ff -f lavfi -i "color=black:s=64x48:r=10:d=2,$ramp" $th "$out/ramp.ogv"
$ff -f lavfi -i "color=black:s=64x48:r=10:d=2,$fall" $th "$out/fall.ogv"
$ff -f lavfi -i "color=black:s=32x24:r=10:d=1,$ramp" $th "$out/small.ogv"
# A picture region inside a larger coded frame, and an audio stream ahead of the video.
$ff -f lavfi -i "sine=d=2" -f lavfi -i "color=black:s=40x30:r=10:d=2,$ramp" -map 0:a -map 1:v \
    -c:a libvorbis $th "$out/region_audio_first.ogv"
touch "$out/stamp"
