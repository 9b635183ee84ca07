# Windows tests: every tests/windows/*_test.cpp is its own program, because the library's
# state is process-wide and each test file needs a fresh process. ctest runs them through
# the cross-compiling emulator (wine-run.sh), each in a working directory of its own, since
# the library reads Quorvale.Cfg from and writes its log file to the current directory.

set(QV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built with the cross toolchain")
# Without them the Windows tests cannot be built; a build that quietly left them out would
# let a test run report success having tested nothing, so this stops the configure instead.
if(NOT EXISTS ${QV_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${QV_GTEST_SOURCE_DIR}: install the package "
                      "libgtest-dev (scripts/setup.sh does) or set QV_GTEST_SOURCE_DIR")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # Windows threads, not winpthread
add_subdirectory(${QV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Source paths as the Windows programs see them under Wine (drive Z: is the Unix root).
string(REPLACE "/" "\\\\" QV_SOURCE_DIR_WIN "Z:${CMAKE_SOURCE_DIR}")
string(REPLACE "/" "\\\\" QV_DEF_FILE_WIN "Z:${QV_DEF_FILE}")

set(QV_WIN_TEST_TIMEOUT 300 CACHE STRING "Seconds before ctest stops one Windows test program")

file(GLOB QV_WINDOWS_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*_test.cpp)
foreach(test_source ${QV_WINDOWS_TESTS})
  get_filename_component(test_name ${test_source} NAME_WE)
  add_executable(${test_name} ${test_source})
  target_include_directories(${test_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/windows)
  target_link_libraries(${test_name} PRIVATE qv_kit GTest::gtest_main comctl32 version)
  if(TARGET qv_makekeyt AND test_name MATCHES "^makekeyt")
    target_link_libraries(${test_name} PRIVATE qv_makekeyt)
  endif()
  # The log file's port is tested on its own, with a stand-in for the system's WriteFile.
  if(test_name STREQUAL "logfile_port_test")
    target_sources(${test_name} PRIVATE ${CMAKE_SOURCE_DIR}/library/win32/log_file_win32.cpp)
    target_link_libraries(${test_name} PRIVATE qv_win32_common)
  endif()
  # The owned handles are a header of the library's Windows shell, tested on their own.
  if(test_name STREQUAL "handles_test")
    target_link_libraries(${test_name} PRIVATE qv_win32_common gdi32)
  endif()
  # Keys are full of "??>", which C++20 reads as plain text; the preprocessor still warns.
  target_compile_options(${test_name} PRIVATE -Wall -Wextra -Wno-trigraphs)
  target_compile_definitions(${test_name} PRIVATE "QV_SOURCE_DIR=\"${QV_SOURCE_DIR_WIN}\""
    "QV_DEF_FILE=\"${QV_DEF_FILE_WIN}\""
    QV_VERSION_MAJOR=${QV_VERSION_MAJOR} QV_VERSION_MINOR=${QV_VERSION_MINOR} "QV_VERSION=\"${QV_VERSION}\"")
  set(run_dir ${CMAKE_BINARY_DIR}/testrun/${test_name})
  file(MAKE_DIRECTORY ${run_dir})
  add_test(NAME ${test_name} COMMAND ${test_name} WORKING_DIRECTORY ${run_dir})
  set_tests_properties(${test_name} PROPERTIES TIMEOUT ${QV_WIN_TEST_TIMEOUT} LABELS windows
    RUN_SERIAL TRUE)  # one desktop: its focus and mouse are shared
endforeach()
