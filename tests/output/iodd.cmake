# IODD generator, zip writer and the iodd command (core: also in the
# sanitizer build), and the button's run through the dialogs (windows).
set(KELVAN_IODD_TEST_DEFS
  KELVAN_IODD_SCHEMA_DIR="${CMAKE_SOURCE_DIR}/../shared/iodd1.1-schema"
  KELVAN_IODD_IMAGES_DIR="${CMAKE_SOURCE_DIR}/resources/iodd")

kelvan_add_test(output_iodd_tests
  LIBS kelvan_core kelvan_cli_lib
  SOURCES IoddTestSupport.h IoddTestSupport.cpp IoddGeneratorTest.cpp IoddSchemaTest.cpp IoddCliTest.cpp
          ZipWriterTest.cpp)
target_compile_definitions(output_iodd_tests PRIVATE ${KELVAN_IODD_TEST_DEFS})

if(NOT KELVAN_CORE_ONLY)
  kelvan_add_test(output_iodd_ui_tests
    LIBS kelvan_ui
    SOURCES IoddTestSupport.h IoddTestSupport.cpp IoddRunTest.cpp)
  target_compile_definitions(output_iodd_ui_tests PRIVATE ${KELVAN_IODD_TEST_DEFS})
endif()
