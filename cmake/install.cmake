# Installing and packaging: the binary, the desktop entry, icons drawn by the game itself, the
# AppStream metainfo with screenshots the game renders, and the manual page made from --help.
include(GNUInstallDirs)

set(LILYHOP_APP_ID org.lilyhop.Lilyhop)
# Where the screenshots installed in share/lilyhop/screenshots are published on the web, for
# software centres (AppStream wants web addresses). Packagers set it to their own place.
set(LILYHOP_SCREENSHOT_URL "https://lilyhop.invalid/screenshots" CACHE STRING
    "Web address under which the installed screenshots are published")

set(gen ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${gen})

# Icons at the hicolor sizes, drawn by the game's own rasterizer.
set(LILYHOP_ICON_SIZES 48 128 256)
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

# The manual page, from --help.
set(manpage ${gen}/lilyhop.6)
add_custom_command(OUTPUT ${manpage}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-manpage $<TARGET_FILE:lilyhop> ${PROJECT_VERSION} ${manpage}
  DEPENDS lilyhop ${CMAKE_SOURCE_DIR}/tools/make-manpage VERBATIM)

configure_file(data/${LILYHOP_APP_ID}.metainfo.xml.in ${gen}/${LILYHOP_APP_ID}.metainfo.xml @ONLY)
add_custom_target(lilyhop_data ALL DEPENDS ${icons} ${manpage})

# Screenshots for the metainfo, taken by the game in a window under Xvfb (where it is there).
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
  install(FILES ${shots} DESTINATION ${CMAKE_INSTALL_DATADIR}/lilyhop/screenshots OPTIONAL)
endif()

install(TARGETS lilyhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${LILYHOP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gen}/${LILYHOP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# make package: a .deb (run-time libraries found by dpkg-shlibdeps) and a .tar.gz.
set(CPACK_PACKAGE_NAME lilyhop)
set(CPACK_PACKAGE_VENDOR "Lilyhop")
set(CPACK_PACKAGE_CONTACT "Lilyhop developers <lilyhop@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hop a frog from lily pad to lily pad down an endless river")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME lilyhop-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font and the OpenGL driver are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1")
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
