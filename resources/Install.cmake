# Installing the editor as a desktop program: the binary, its desktop entry and its icon in the
# hicolor theme (PNG files made at build time from the embedded XPM), and the Debian package of
# the same files. The guide, the splash logo and the icons the windows use are compiled into
# the binary, so nothing else is installed.
include(GNUInstallDirs)

# The icon is drawn at 120 x 120; the theme has no directory of that size, so it is scaled to
# the theme's usual application sizes.
set(ZORV_ICON_SIZES 16 22 24 32 48 64 96 128)
set(ZORV_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

add_executable(zorv_write_icon_png ${CMAKE_CURRENT_LIST_DIR}/write_icon_png.cpp)
target_link_libraries(zorv_write_icon_png PRIVATE ${wxWidgets_LIBRARIES})
set(_zorv_icon_files)
foreach(_size ${ZORV_ICON_SIZES})
  list(APPEND _zorv_icon_files ${ZORV_ICON_DIR}/${_size}x${_size}/apps/zorvshape.png)
endforeach()
# A sanitizer build runs the tool under the leak checker, which would count the toolkit's
# process-lifetime allocations as leaks and fail the build.
string(REPLACE ";" ", " _zorv_sizes_text "${ZORV_ICON_SIZES}")
add_custom_command(OUTPUT ${_zorv_icon_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:zorv_write_icon_png> ${ZORV_ICON_DIR} ${ZORV_ICON_SIZES}
  DEPENDS zorv_write_icon_png ${CMAKE_CURRENT_LIST_DIR}/appico.xpm
  COMMENT "Writing the icon at ${_zorv_sizes_text} pixels" VERBATIM)
add_custom_target(zorv_icons ALL DEPENDS ${_zorv_icon_files})

install(TARGETS zorvshape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorvshape.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZORV_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvshape)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZORVShape")
set(CPACK_PACKAGE_CONTACT "ZORVShape developers <dev@zorvshape.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for small 3D scenes built by hand in an OpenGL view")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZORVShape builds small 3D scenes from quadric shapes, \
wire solids, stroked text and Bezier and NURBS surfaces, saves them as XML documents and exports \
the view as JPEG, PNG or BMP.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those of the shared libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installing and packaging need the editor and its icons, not every test: the make targets
# build those two first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
