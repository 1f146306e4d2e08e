# Install step: the menu entry with the full path of the program just installed (HX_PROGRAM_DIR
# under the prefix), written where the install puts files (DESTDIR too, as a package build sets it).
# HX_DESKTOP_ENTRY is the entry the build made, with @PROGRAM@ for that path.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE prefix)
string(REGEX REPLACE "/+$" "" prefix "${prefix}")
set(program "${prefix}/${HX_PROGRAM_DIR}/hxgame")
# A path with a character the entry's Exec reserves is quoted, its \ " ` $ escaped; the value's
# own escaping then doubles every backslash, and % is written %%.
if(NOT program MATCHES "^[A-Za-z0-9/._+,=:@-]+$")
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" program "${program}")
  set(program "\"${program}\"")
  string(REPLACE "\\" "\\\\" program "${program}")
endif()
string(REPLACE "%" "%%" program "${program}")
file(READ "${HX_DESKTOP_ENTRY}" entry)
string(REPLACE "@PROGRAM@" "${program}" entry "${entry}")
get_filename_component(name "${HX_DESKTOP_ENTRY}" NAME_WLE)
set(target "${prefix}/share/applications/${name}")
message(STATUS "Installing: $ENV{DESTDIR}${target}")
file(WRITE "$ENV{DESTDIR}${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
