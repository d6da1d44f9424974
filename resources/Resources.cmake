# Embedded resources: the splash logo, the resource description and the user guide are turned
# into C arrays in the build tree at build time (the XPM icons are #included by the sources).
set(ZORV_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZORV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${ZORV_GENERATED_DIR})

# name -> file; each becomes zorv_res_<name>[] and zorv_res_<name>_size.
set(ZORV_EMBEDDED
  logo ${ZORV_RESOURCE_DIR}/zorvshapelogo.jpg
  xrc ${ZORV_RESOURCE_DIR}/zorvshape.xrc
  guide ${CMAKE_SOURCE_DIR}/docs/guide.html)

set(ZORV_RESOURCE_SOURCES)
list(LENGTH ZORV_EMBEDDED _zorv_count)
math(EXPR _zorv_last "${_zorv_count} - 1")
foreach(_i RANGE 0 ${_zorv_last} 2)
  math(EXPR _j "${_i} + 1")
  list(GET ZORV_EMBEDDED ${_i} _name)
  list(GET ZORV_EMBEDDED ${_j} _file)
  set(_out ${ZORV_GENERATED_DIR}/zorv_res_${_name}.cpp)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_file} -DOUTPUT=${_out} -DNAME=zorv_res_${_name}
            -P ${ZORV_RESOURCE_DIR}/embed.cmake
    DEPENDS ${_file} ${ZORV_RESOURCE_DIR}/embed.cmake
    COMMENT "Embedding ${_file}" VERBATIM)
  list(APPEND ZORV_RESOURCE_SOURCES ${_out})
endforeach()

add_custom_target(zorv_resources DEPENDS ${ZORV_RESOURCE_SOURCES})
set(ZORV_RESOURCE_TARGET zorv_resources)
