# Target helpers. Every folder of the tree is one library; tests, fuzz targets and benchmarks
# are executables next to it in tests/, fuzz/ and bench/.

set(HX_WARNINGS -Wall -Wextra)
if(HX_WERROR)
  list(APPEND HX_WARNINGS -Werror)
endif()

# A tree built with CMAKE_UNITY_BUILD (CI's Release check) compiles each library in batches of
# sources, several times cheaper at -O2 than one source at a time. These sources keep file-local
# names or macros that another source of their library also uses, so they compile on their own.
set(HX_UNITY_ALONE
  engine/graphics/ResourcesTable.cpp
  engine/graphics/TextureAlphaMap.cpp
  engine/gui/BaseWindow.cpp
  engine/gui/ButtonWidget.cpp
  engine/gui/EditWidget.cpp
  engine/gui/ImageBoxWidget.cpp
  engine/gui/ListWidget.cpp
  engine/gui/TabWidget.cpp
  engine/gui/TableWidget.cpp
  engine/misc/anim/ClipInstance.cpp
  engine/misc/anim/ImageObject.cpp
  engine/misc/anim/ParticleEmitter.cpp
  engine/misc/anim/ParticleLibrary.cpp
  engine/video/WebMTranslucentVideo.cpp
  game/GameApplication.cpp
  game/MainMenuWindow.cpp
  game/SceneViewStack.cpp
  game/WindowDescription.cpp
  game/hog/HogCompletionPanel.cpp
  game/interface/MapPages.cpp
  game/interface/MinigamePanel.cpp
  game/interface/NavigationArrows.cpp
  game/interface/Notepad.cpp
  game/interface/NotepadMap.cpp
  game/interface/PersonDialog.cpp
  game/interface/SayBoxPanel.cpp
  game/interface/SidePanel.cpp
  game/interface/TakePopup.cpp
  game/interface/Tutorial.cpp
  tools/bake/ClipsBakeModule.cpp
  tools/bake/ParticlesBakeModule.cpp
  tools/bake/QuestBakeModule.cpp
  tools/content/InterfaceOverlapCheck.cpp
)

# Marks the sources of the current folder that must not join a unity batch.
function(hx_unity_alone sources)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(source ${sources})
    if("${rel}/${source}" IN_LIST HX_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# hx_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# With HX_SHARED_ENGINE, a library of engine/, qe/ or game/ is compiled into the one shared
# library hx_shared (made by hx_shared_engine() once every folder is read) and <name> only carries
# its usage requirements; every executable links hx_shared.
function(hx_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  hx_unity_alone("${A_SOURCES}")
  if(HX_SHARED_ENGINE AND rel MATCHES "^(engine|qe|game)(/|$)")
    add_library(${name}_objects OBJECT ${A_SOURCES})
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name}_objects PRIVATE ${HX_WARNINGS})
    target_link_libraries(${name}_objects PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(private "")
    foreach(dep ${A_PRIVATE_DEPS})
      list(APPEND private "$<LINK_ONLY:${dep}>")
    endforeach()
    target_link_libraries(${name} INTERFACE ${A_DEPS} ${private})
    set_property(GLOBAL APPEND PROPERTY HX_SHARED_PARTS ${name})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# The shared library of HX_SHARED_ENGINE: every part's objects, linked with every part's own
# dependencies. Called once, after the whole tree is read.
function(hx_shared_engine)
  if(NOT HX_SHARED_ENGINE)
    return()
  endif()
  get_property(parts GLOBAL PROPERTY HX_SHARED_PARTS)
  add_library(hx_shared SHARED)
  foreach(part ${parts})
    target_sources(hx_shared PRIVATE $<TARGET_OBJECTS:${part}_objects>)
  endforeach()
  target_link_libraries(hx_shared PRIVATE ${parts})
endfunction()

# hx_sanitized_hot_sources(<source> ...): sources of the current folder that every frame of every
# game test runs through, compiled at -O1 in the sanitized debug tree, where unoptimised they are
# most of a test's time. The sanitizers' own advice is -O1, which keeps every check and the line
# of every report.
function(hx_sanitized_hot_sources)
  if(HX_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()

# hx_executable(<name> SOURCES ... [DEPS ...])
function(hx_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  # Last, after any static library that calls into it.
  if(HX_SHARED_ENGINE)
    target_link_libraries(${name} PRIVATE hx_shared)
  endif()
endfunction()

# hx_test(<name> SOURCES ... [DEPS ...] [ENV VAR=value ...])
# One executable, one CTest entry; it runs in its own empty temporary folder.
function(hx_test name)
  if(NOT HX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;ENV" ${ARGN})
  hx_executable(${name} SOURCES ${A_SOURCES} DEPS ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    HX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  hx_use_test_pch(${name})
  # A test program's sources are few and keep their own file-local helpers.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${workdir})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${workdir})
  # Several tests draw at once on few cores: the software rasteriser draws on the calling thread
  # rather than handing each frame to threads of its own.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LP_NUM_THREADS=0;XDG_DATA_HOME=${workdir}/xdg;XDG_RUNTIME_DIR=${workdir}/run;${A_ENV}")
endfunction()

# With HX_PCH every test reuses one precompiled header, made once by a small host target with the
# tests' own flags (GCC refuses a precompiled header built with other options).
function(hx_use_test_pch name)
  if(NOT HX_PCH)
    return()
  endif()
  if(NOT TARGET hx_test_pch)
    add_library(hx_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/Precompiled.cpp)
    target_include_directories(hx_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(hx_test_pch PRIVATE ${HX_WARNINGS})
    target_compile_definitions(hx_test_pch PRIVATE _REENTRANT
      HX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_link_libraries(hx_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(hx_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/Precompiled.h)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # A header installed again (a package upgrade) gets a new time but the same text; ccache then
      # hands back the old precompiled header, which clang would refuse by the time alone.
      target_compile_options(hx_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fpch-validate-input-files-content)
  endif()
  target_precompile_headers(${name} REUSE_FROM hx_test_pch)
  # SDL's flags define it for some tests; the C library's headers test it, so every user of the
  # header must agree. It changes nothing in today's C library.
  target_compile_definitions(${name} PRIVATE _REENTRANT)
endfunction()

# hx_fuzz(<name> SOURCES ... [DEPS ...] CORPUS <folder>)
# With HX_FUZZ (clang) the target is a libFuzzer binary; otherwise it links a small driver that
# runs every file of the seed corpus once, which CTest does on each test run.
function(hx_fuzz name)
  if(NOT HX_FUZZ AND NOT HX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(HX_FUZZ)
    hx_executable(${name} SOURCES ${A_SOURCES} DEPS ${A_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    hx_executable(${name} SOURCES ${A_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp DEPS ${A_DEPS})
  endif()
  # One line per target for scripts/fuzz.sh: name, program, seed corpus.
  set_property(GLOBAL APPEND PROPERTY HX_FUZZ_LIST "${name}\t$<TARGET_FILE:${name}>\t${A_CORPUS}")
  if(HX_TESTS)
    add_test(NAME ${name}_corpus COMMAND ${name} ${A_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES ENVIRONMENT
      "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
  endif()
endfunction()

# hx_bench(<name> SOURCES ... [DEPS ...]): built with the tree, run by scripts/bench.sh.
function(hx_bench name)
  if(NOT HX_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  hx_executable(${name} SOURCES ${A_SOURCES} DEPS ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE HX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Listed for scripts/bench.sh, which runs every one.
  set_property(GLOBAL APPEND PROPERTY HX_BENCH_LIST "$<TARGET_FILE:${name}>")
  # Recorded for the check at the end of the top-level list that every bench source is built.
  foreach(source ${A_SOURCES})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    set_property(GLOBAL APPEND PROPERTY HX_BENCH_SOURCES ${source})
  endforeach()
endfunction()
