# Installation and the Debian package: the program, kesmori-render, the generated application
# folder (read-only under share/kesmori; the program copies it into the user's data folder),
# the desktop entry, the icon drawn at build time and the AppStream metadata.
include(GNUInstallDirs)

if(TARGET kesmori_ui)
  target_compile_definitions(kesmori_ui PUBLIC KESMORI_VERSION="${PROJECT_VERSION}")
endif()

if(TARGET kesmori)
  # The icon, drawn by the program's artwork code in every hicolor size.
  add_executable(kesmori-icon tools/icon/main.cpp)
  target_link_libraries(kesmori-icon PRIVATE kesmori_ui)
  set(KM_ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)
  add_custom_command(OUTPUT ${KM_ICON_FOLDER}/256x256/apps/kesmori.png
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:kesmori-icon> ${KM_ICON_FOLDER}
    DEPENDS kesmori-icon
    COMMENT "Drawing the program icon"
    VERBATIM)
  add_custom_target(kesmori-icons ALL DEPENDS ${KM_ICON_FOLDER}/256x256/apps/kesmori.png)

  string(TIMESTAMP KM_RELEASE_DATE "%Y-%m-%d" UTC)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/kesmori.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/kesmori.metainfo.xml @ONLY)

  install(TARGETS kesmori RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/kesmori.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/kesmori.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${KM_ICON_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

if(TARGET kesmori-render)
  install(TARGETS kesmori-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET kesmori-app-folder)
  # Read-only for everyone: the program works in the user's copy. The empty folders (temp,
  # user) are delivered too, so the copy has them.
  install(DIRECTORY ${KM_APP_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kesmori
          FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
          DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
          REGEX "/temp/[^/]+$" EXCLUDE)
  # The delivery's name: a user's copy made from another delivery takes the new library in.
  install(CODE "
    string(TIMESTAMP km_when \"%Y-%m-%dT%H:%M:%SZ\" UTC)
    set(km_stamp \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/kesmori/library.stamp\")
    file(WRITE \"\${km_stamp}\" \"kesmori ${PROJECT_VERSION} \${km_when}\\n\")
    file(CHMOD \"\${km_stamp}\" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)")
endif()

# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kesmori)
set(CPACK_PACKAGE_VENDOR "Kesmori")
set(CPACK_PACKAGE_CONTACT "Kesmori <kesmori@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kesmori 模拟画像系统：刑侦模拟画像编辑软件")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The captions need a Chinese font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installs into a temporary prefix and starts the installed program with an empty data folder.
if(KESMORI_TESTS AND TARGET kesmori AND TARGET kesmori-app-folder)
  add_test(NAME install_and_first_start
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_and_first_start PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       TIMEOUT 300)
endif()

if(KESMORI_TESTS AND TARGET kesmori-library AND TARGET kesmori-render)
  add_test(NAME helper_command_lines
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/command_lines_test.sh
                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
endif()
