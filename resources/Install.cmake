# Installing the editor as a desktop program: the binary, its desktop entry and its icon in the
# hicolor theme (PNG files made at build time from the embedded XPM), the scene document's
# MIME type and its thumbnailer, the manual pages, the copyright and changelog, the example
# scenes, and the Debian package of the same files. The guide, the splash logo and the icons
# the windows use are compiled into the binary.
#
# Every rule belongs to the component zorvshape. `make install` installs without naming it and
# so writes build/install_manifest.txt, which `make uninstall` reads; the package and the tests
# install the component, whose manifest is install_manifest_zorvshape.txt, so that they never
# overwrite the list of what `make install` put where.
include(GNUInstallDirs)
set(ZORV_COMPONENT zorvshape)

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

# Manual pages and the changelog go in compressed, as Debian wants them; -n keeps the name and
# time out of the gzip header, so the same sources give the same package.
set(ZORV_DEBIAN_VERSION ${PROJECT_VERSION}-1)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
set(_zorv_gzipped)
foreach(_source zorvshape.1 zorvshape-thumbnailer.1 debian/changelog)
  if(_source STREQUAL "debian/changelog")
    set(_in ${CMAKE_BINARY_DIR}/debian/changelog)
    set(_out ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
  else()
    set(_in ${CMAKE_CURRENT_LIST_DIR}/${_source})
    set(_out ${CMAKE_BINARY_DIR}/man/${_source}.gz)
  endif()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${_in} ${_out}
    DEPENDS ${_in} VERBATIM)
  list(APPEND _zorv_gzipped ${_out})
endforeach()
add_custom_target(zorv_docs ALL DEPENDS ${_zorv_gzipped})

install(TARGETS zorvshape zorvshape-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT ${ZORV_COMPONENT})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorvshape.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${ZORV_COMPONENT})
install(DIRECTORY ${ZORV_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT ${ZORV_COMPONENT})
# The desktop's type database picks the file up (update-mime-database; a package's trigger
# runs it), and the thumbnail factory reads the entry for that type.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorvshape-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zorvshape.xml
        COMPONENT ${ZORV_COMPONENT})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorvshape.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers COMPONENT ${ZORV_COMPONENT})
install(FILES ${CMAKE_BINARY_DIR}/man/zorvshape.1.gz ${CMAKE_BINARY_DIR}/man/zorvshape-thumbnailer.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ZORV_COMPONENT})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvshape COMPONENT ${ZORV_COMPONENT})
# What lintian is told on purpose (each line says why).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zorvshape
        COMPONENT ${ZORV_COMPONENT})
# Scenes saved by the program (tests/install checks that it still saves them so).
file(GLOB ZORV_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/examples/*.xml)
install(FILES ${ZORV_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvshape/examples
        COMPONENT ${ZORV_COMPONENT})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvshape)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZORVShape")
set(CPACK_PACKAGE_CONTACT "ZORVShape developers <dev@zorvshape.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for small 3D scenes built by hand in an OpenGL view")
# dpkg shows the extended description as it stands: lines of at most 80 characters, each
# starting with a space (CPack adds it to every line).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "ZORVShape builds small 3D scenes from quadric shapes, wire solids, the\n"
  "teapot, stroked text and Bezier and NURBS surfaces, moved and spun with the\n"
  "mouse, the keyboard or a controller window. Scenes are saved as XML\n"
  "documents; the view exports as a JPEG, PNG or BMP picture and the scene's\n"
  "geometry as Wavefront OBJ (with its MTL materials), binary STL or glTF 2.0\n"
  "(.gltf with its .bin, or .glb).\n"
  ".\n"
  "The desktop knows the scene documents by their type and shows their\n"
  "thumbnails, drawn by zorvshape-thumbnailer without a display.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The thumbnailer starts a private virtual X server where no display is given.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xvfb)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${ZORV_COMPONENT};/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those of the shared libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installing and packaging need the programs, icons and pages, not every test: the make targets
# build those first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
