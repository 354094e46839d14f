# IODD generator, its zip writer, the button's run and the IODD images.
target_sources(kelvan_core PRIVATE
  UIOLinkSlaveIODD.h UIOLinkSlaveIODD.cpp
  ../platform/zip/ZipWriter.h ../platform/zip/ZipWriter.cpp
)

# The three images travel with the program: they lie in the IODD folder
# beside the executable, in the build tree as in an installation.
set(KELVAN_IODD_IMAGES Talvex-pic.png Talvex-icon.png Talvex-logo.png)
set(_kelvan_iodd_sources)
set(_kelvan_iodd_outputs)
foreach(_img ${KELVAN_IODD_IMAGES})
  list(APPEND _kelvan_iodd_sources ${PROJECT_SOURCE_DIR}/resources/iodd/${_img})
  list(APPEND _kelvan_iodd_outputs ${KELVAN_RUNTIME_DIR}/IODD/${_img})
endforeach()
add_custom_command(
  OUTPUT ${_kelvan_iodd_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVAN_RUNTIME_DIR}/IODD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_kelvan_iodd_sources} ${KELVAN_RUNTIME_DIR}/IODD/
  DEPENDS ${_kelvan_iodd_sources}
  COMMENT "Copying the IODD images beside the executable"
  VERBATIM)
add_custom_target(kelvan_iodd_images ALL DEPENDS ${_kelvan_iodd_outputs})
add_dependencies(kelvan_core kelvan_iodd_images)
install(FILES ${_kelvan_iodd_sources} DESTINATION IODD)

# The run behind the main window's button (folder picker, questions).
if(NOT KELVAN_CORE_ONLY)
  target_sources(kelvan_ui PRIVATE IoddRun.cpp)
endif()
