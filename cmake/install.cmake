# Installing and packaging: the binary, the desktop entry, icons drawn by the game itself, the
# AppStream metainfo, the manual page made from --help, the licence and the news.
# The Debian package's layout: the game in games/ (so /usr/games), and lintian's notes on what
# it reads wrongly. A plain install keeps bin/.
option(LILYHOP_DEBIAN_PACKAGE "Install as the Debian package lays the files out" OFF)
if(LILYHOP_DEBIAN_PACKAGE)
  set(CMAKE_INSTALL_BINDIR games)
endif()
include(GNUInstallDirs)

# The day of this version's release: the metainfo's release entry and the manual page's date.
set(LILYHOP_RELEASE_DATE 2026-12-23)
# Where the game lives on the web, and who makes and packages it: the metainfo and the package
# carry these. Packagers set them to their own; the defaults are placeholders that validate.
set(LILYHOP_HOMEPAGE "https://lilyhop.invalid/" CACHE STRING "The game's home page")
set(LILYHOP_DEVELOPER "The Lilyhop developers" CACHE STRING "Who makes the game")
set(LILYHOP_MAINTAINER "The Lilyhop developers <developers@lilyhop.invalid>" CACHE STRING
    "The package's maintainer: a name and a mail address")
# Where the screenshots (make the lilyhop_screenshots target) are published on the web, for
# software centres (AppStream wants web addresses). Packagers set it to their own place.
set(LILYHOP_SCREENSHOT_URL "https://lilyhop.invalid/screenshots" CACHE STRING
    "Web address under which the screenshots are published")

set(gen ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${gen})

# Icons at the hicolor sizes, drawn by the game's own rasterizer.
set(LILYHOP_ICON_SIZES 16 24 32 48 64 128 256)
set(icons)
foreach(size ${LILYHOP_ICON_SIZES})
  set(icon ${gen}/icons/${size}/lilyhop.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}
    COMMAND $<TARGET_FILE:lilyhop> --write-icon ${size} ${icon}
    DEPENDS lilyhop VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# And the scalable one, the same picture as shapes.
set(icon ${gen}/icons/scalable/lilyhop.svg)
add_custom_command(OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/scalable
  COMMAND $<TARGET_FILE:lilyhop> --write-icon 256 ${icon}
  DEPENDS lilyhop VERBATIM)
list(APPEND icons ${icon})
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, from --help, compressed as Debian wants it (-n: no name or time inside, so
# the same page makes the same file).
set(manpage ${gen}/lilyhop.6)
add_custom_command(OUTPUT ${manpage}.gz
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-manpage $<TARGET_FILE:lilyhop> ${PROJECT_VERSION}
          ${LILYHOP_RELEASE_DATE} ${manpage}
  COMMAND gzip -9nf ${manpage}
  DEPENDS lilyhop ${CMAKE_SOURCE_DIR}/tools/make-manpage VERBATIM)

# The news, as the package's changelog in Debian's format.
set(changelog ${gen}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-changelog ${CMAKE_SOURCE_DIR}/NEWS.md lilyhop
          ${LILYHOP_MAINTAINER} ${gen}/changelog
  COMMAND gzip -9nf ${gen}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/tools/make-changelog VERBATIM)

configure_file(data/${LILYHOP_APP_ID}.metainfo.xml.in ${gen}/${LILYHOP_APP_ID}.metainfo.xml @ONLY)
configure_file(data/${LILYHOP_APP_ID}.desktop.in ${gen}/${LILYHOP_APP_ID}.desktop @ONLY)
configure_file(packaging/copyright ${gen}/copyright @ONLY)
add_custom_target(lilyhop_data ALL DEPENDS ${icons} ${manpage}.gz ${changelog})

# Screenshots for the metainfo, taken by the game in a window under Xvfb (where it is there).
# They are for publishing at LILYHOP_SCREENSHOT_URL; nothing on the player's machine reads them,
# so they are not installed.
find_program(LILYHOP_XVFB_RUN xvfb-run)
set(shots)
if(LILYHOP_XVFB_RUN)
  # The gem packs' time source is a closed loopback port: the build never reaches the internet.
  foreach(shot menu river)
    set(OUT ${gen}/screenshots)
    configure_file(data/screenshots/${shot}.lhs.in ${gen}/screenshots/${shot}.lhs @ONLY)
    add_custom_command(OUTPUT ${gen}/screenshots/${shot}.png
      COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LILYHOP_LOOPBACK_ONLY=1
              ${LILYHOP_XVFB_RUN} -a -s "-screen 0 1280x720x24"
              $<TARGET_FILE:lilyhop> --windowed --size 1280x720 --seed 3
              --time-url http://127.0.0.1:1/
              --data-dir ${gen}/screenshots/save --script ${gen}/screenshots/${shot}.lhs
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${gen}/screenshots/save
      DEPENDS lilyhop ${gen}/screenshots/${shot}.lhs VERBATIM)
    list(APPEND shots ${gen}/screenshots/${shot}.png)
  endforeach()
  add_custom_target(lilyhop_screenshots DEPENDS ${shots})
endif()

install(TARGETS lilyhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${gen}/${LILYHOP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gen}/${LILYHOP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${gen}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(LILYHOP_DEBIAN_PACKAGE)
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME lilyhop)
endif()

# make package: a .deb (run-time libraries found by dpkg-shlibdeps) and a .tar.gz. The Makefile
# builds it with the distribution's flags and the game in games/.
set(CPACK_PACKAGE_NAME lilyhop)
set(CPACK_PACKAGE_VENDOR "${LILYHOP_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${LILYHOP_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LILYHOP_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hop a frog from lily pad to lily pad down an endless river")
# The long description, in lines short enough for every package tool.
set(CPACK_PACKAGE_DESCRIPTION
    "A frog hops from lily pad to lily pad in three lanes of an endless river,
ahead of a camera that moves forward on its own and slowly speeds up.
Whirlpools take the frog underwater, where crocodiles hunt it until a bubble
wall brings it back up. Flies and gems picked up on the way buy new frogs,
accessories, skins and revives.

Lilyhop plays with the keyboard, the mouse, a touch screen or a gamepad, in
English or Chinese.")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME lilyhop-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
# Debian's own name for the file: lilyhop_<version>_<architecture>.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The OpenGL driver and the font are loaded at run time, so no library dependency names them.
# Any font that covers Chinese does (fontconfig finds it); these are Debian's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei | fonts-arphic-uming, libgl1")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The install test: a real install into a temporary prefix, checked by the validators.
find_program(LILYHOP_DESKTOP_VALIDATE desktop-file-validate)
find_program(LILYHOP_APPSTREAMCLI appstreamcli)
if(LILYHOP_DESKTOP_VALIDATE AND LILYHOP_APPSTREAMCLI)
  add_test(NAME install.files
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.files PROPERTIES ENVIRONMENT LILYHOP_LOOPBACK_ONLY=1)
else()
  message(WARNING "desktop-file-validate or appstreamcli missing: the install test is left out")
endif()
