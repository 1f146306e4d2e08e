# Every outside library the tree uses, found once and exposed as global imported targets,
# so each folder only names what it links.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(hx_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
endfunction()

hx_pkg(SDL2 sdl2)
hx_pkg(GL gl)
hx_pkg(EGL egl)
hx_pkg(OPENAL openal)
hx_pkg(PULSE libpulse)
hx_pkg(OGG ogg)
hx_pkg(VORBIS vorbis)
hx_pkg(THEORADEC theoradec)
hx_pkg(VPX vpx)
hx_pkg(PNG libpng)
hx_pkg(JPEG libjpeg)
hx_pkg(ZLIB zlib)
hx_pkg(LZO lzo2)
hx_pkg(FREETYPE freetype2)
# Encoders and the drawing library of the content tool.
hx_pkg(CAIRO cairo)
hx_pkg(FONTCONFIG fontconfig)
hx_pkg(VORBISENC vorbisenc)
hx_pkg(THEORAENC theoraenc)

# libwebm ships headers and a library but no pkg-config file.
find_library(HX_WEBM_LIB webm REQUIRED)
add_library(hx_ext_webm INTERFACE IMPORTED GLOBAL)
target_link_libraries(hx_ext_webm INTERFACE ${HX_WEBM_LIB})

if(HX_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HX_BENCH)
  find_package(benchmark REQUIRED)
  # Comparison libraries, linked by benchmarks only.
  hx_pkg(PUGIXML pugixml)
  hx_pkg(SPNG spng)
  find_library(HX_YUV_LIB yuv REQUIRED)
  add_library(hx_ext_yuv INTERFACE IMPORTED GLOBAL)
  target_link_libraries(hx_ext_yuv INTERFACE ${HX_YUV_LIB})
endif()
