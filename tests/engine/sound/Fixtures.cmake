# Ogg Vorbis fixtures made by a real encoder at build time, so no binary sound is checked in.
# hx_sound_fixtures(<target> <folder>) creates the files in <folder> and a target that makes them.
find_program(HX_FFMPEG ffmpeg REQUIRED)

function(hx_sound_fixture out channels rate seconds expression)
  set(extra ${ARGN})
  add_custom_command(OUTPUT ${out}
    COMMAND ${HX_FFMPEG} -hide_banner -loglevel error -y -f lavfi
            -i "aevalsrc=${expression}:s=${rate}:d=${seconds}" -ac ${channels}
            -c:a libvorbis -q:a 6 -fflags +bitexact -map_metadata -1 ${extra} ${out}
    VERBATIM)
endfunction()

function(hx_sound_fixtures target dir)
  file(MAKE_DIRECTORY ${dir})
  # A 441 Hz tone at 22050 Hz has a period of 50 samples: one second holds exactly 441 of them,
  # so the file loops without a seam.
  hx_sound_fixture(${dir}/mono.ogg 1 22050 1 "0.5*sin(2*PI*441*t)")
  hx_sound_fixture(${dir}/stereo.ogg 2 22050 1.5 "0.5*sin(2*PI*441*t)|0.25*sin(2*PI*441*t)")
  hx_sound_fixture(${dir}/three.ogg 3 22050 0.3 "0.1*sin(2*PI*441*t)|0.1*sin(2*PI*441*t)|0.1*sin(2*PI*441*t)")
  hx_sound_fixture(${dir}/second.ogg 1 22050 0.5 "0.3*sin(2*PI*882*t)" -serial_offset 7000)
  # A rising sweep at 44.1 kHz spans many pages and repeats no stretch, so a seek that lands even
  # one sample off compares unequal; short pages put many restart points in it.
  hx_sound_fixture(${dir}/sweep44.ogg 2 44100 2.5 "0.4*sin(2*PI*(100+300*t)*t)|0.3*sin(2*PI*(900-250*t)*t)"
                   -page_duration 40000)
  add_custom_command(OUTPUT ${dir}/chained.ogg
    COMMAND sh -c "cat stereo.ogg second.ogg > chained.ogg"
    DEPENDS ${dir}/stereo.ogg ${dir}/second.ogg
    WORKING_DIRECTORY ${dir}
    VERBATIM)
  add_custom_target(${target} DEPENDS ${dir}/mono.ogg ${dir}/stereo.ogg ${dir}/three.ogg ${dir}/sweep44.ogg ${dir}/chained.ogg)
endfunction()
