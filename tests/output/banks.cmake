# Bank compiler, job file and echo client: core tests (also in the core-only
# build).
kelvan_add_test(banks_core_tests
  LIBS kelvan_core kelvan_cli_lib
  SOURCES BankCompilerTest.cpp JobFileTest.cpp)

kelvan_add_test(echo_tests
  LIBS kelvan_core
  SOURCES EchoClientTest.cpp EchoChildProcess.h EchoChildProcess.cpp)

# A stand-in for the external updater: records its start and the job file.
add_executable(fake_updater fake_updater.cpp)
target_link_libraries(fake_updater PRIVATE kelvan_flags)
set_target_properties(fake_updater PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# The update window, the program runner and the whole "Update Device UDP"
# step through the real windows.
if(NOT KELVAN_CORE_ONLY)
  kelvan_add_test(boot_ui_tests
    LIBS kelvan_ui
    SOURCES BootWindowTest.cpp StartProgramTest.cpp UpdateEndToEndTest.cpp UpdaterFixture.h
            EchoChildProcess.h EchoChildProcess.cpp)
  add_dependencies(boot_ui_tests fake_updater)
  target_compile_definitions(boot_ui_tests PRIVATE KELVAN_FAKE_UPDATER="$<TARGET_FILE:fake_updater>")
endif()
