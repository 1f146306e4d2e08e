# The game installed like any desktop game (cmake --install BUILD --prefix P), and its Debian
# package (cpack -G DEB in the tree):
#   P/games/hxgame, or P/bin/hxgame for a prefix other than /usr and /usr/local (below)
#   P/lib/hxgame/libhx_shared.so            only for a tree with HX_SHARED_ENGINE
#   P/share/games/<game>/                   the built content folder, as the game reads it
#   P/share/applications/<id>.desktop       the menu entry
#   P/share/icons/hicolor/<n>x<n>/apps/<id>.png for n = 48, 128, 256
#   P/share/metainfo/<id>.metainfo.xml      the software centres' description
# The program finds the content from its own folder (../share/games/<game>), so the prefix can
# move; the tools, tests and benchmarks are not installed. A tree without the content
# (HX_CONTENT=OFF) installs the program alone, to play a content folder given to it.

# The sample game's names as a desktop application. The component id is the reverse domain name
# of its studio and stays fixed, since menus and software centres remember it; the package and the
# content folder are named after the product its game.xml names, as the user folder is.
set(HX_GAME_ID studio.tinmoth.LanternHollow)
set(HX_WEB_URL "https://tinmoth.studio/lantern-hollow" CACHE STRING
  "The game's web page; the README's pictures are published under it as they lie in the repository")
set(hx_game_xml ${PROJECT_SOURCE_DIR}/content/sample/game.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${hx_game_xml})
file(READ ${hx_game_xml} hx_identity)
foreach(attribute product company full_version)
  if(NOT hx_identity MATCHES "[ \t\r\n]${attribute}=\"([^\"]+)\"")
    message(FATAL_ERROR "${hx_game_xml}: no ${attribute}")
  endif()
  set(hx_game_${attribute} "${CMAKE_MATCH_1}")
endforeach()
string(TOLOWER "${hx_game_product}" HX_GAME_NAME)
string(REGEX REPLACE "[^a-z0-9]+" "-" HX_GAME_NAME "${HX_GAME_NAME}")
string(REGEX REPLACE "^-+|-+$" "" HX_GAME_NAME "${HX_GAME_NAME}")
set(HX_INSTALLED_CONTENT share/games/${HX_GAME_NAME})
set(HX_INSTALLED_LIBRARIES lib/hxgame)

# Called once the whole tree is read.
function(hx_install_rules)
  # Debian keeps games in games/ beside bin/, and its PATH holds /usr/games and /usr/local/games;
  # any other prefix (~/.local, /opt/...) has only its bin/ on the PATH. The prefix is known only
  # when the install runs (cmake --install --prefix), so the choice is made then.
  install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/*$")
      set(HX_PROGRAM_DIR games)
    else()
      set(HX_PROGRAM_DIR bin)
    endif()
  ]])
  install(TARGETS hxgame RUNTIME DESTINATION "\${HX_PROGRAM_DIR}")
  if(HX_SHARED_ENGINE)
    set_target_properties(hxgame PROPERTIES INSTALL_RPATH "$ORIGIN/../${HX_INSTALLED_LIBRARIES}")
    install(TARGETS hx_shared LIBRARY DESTINATION ${HX_INSTALLED_LIBRARIES})
  endif()
  if(HX_CONTENT)
    set(built ${PROJECT_BINARY_DIR}/content)
    install(DIRECTORY ${built}/sample/ DESTINATION ${HX_INSTALLED_CONTENT})
    foreach(size 48 128 256)
      install(FILES ${built}/desktop/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
        RENAME ${HX_GAME_ID}.png)
    endforeach()
    install(FILES ${built}/desktop/${HX_GAME_ID}.metainfo.xml DESTINATION share/metainfo)
    # The menu entry names the installed program by its full path, so it starts from a prefix whose
    # folder is not on the session's PATH (or not yet: ~/.local/bin joins it at the next login).
    install(CODE "set(HX_DESKTOP_ENTRY \"${built}/desktop/${HX_GAME_ID}.desktop.in\")")
    install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/HxInstallDesktopEntry.cmake)
  endif()
  hx_package()
endfunction()

# The Debian package: the same layout under /usr. Its dependencies are what dpkg-shlibdeps finds
# the program linking (the runtime packages of the -dev packages in debian-packages.txt), and the
# libraries that list names as they are, Mesa's drivers, which the GL and EGL libraries load by
# name rather than link.
function(hx_package)
  set(packages ${PROJECT_SOURCE_DIR}/debian-packages.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packages})
  file(STRINGS ${packages} lines)
  set(loaded "")
  foreach(line ${lines})
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line MATCHES "^lib" AND NOT line MATCHES "-dev$")
      list(APPEND loaded ${line})
    endif()
  endforeach()
  list(JOIN loaded ", " loaded)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME ${HX_GAME_NAME})
  set(CPACK_PACKAGE_VERSION ${hx_game_full_version})
  set(CPACK_PACKAGE_VENDOR "${hx_game_company}")
  set(CPACK_PACKAGE_CONTACT "${hx_game_company}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${hx_game_product}: a point-and-click adventure game")
  set(CPACK_PACKAGE_DESCRIPTION "Hidden-object scenes and puzzles in three levels, played with the mouse, in English and German.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HX_WEB_URL}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${loaded}")
  include(CPack)
endfunction()
