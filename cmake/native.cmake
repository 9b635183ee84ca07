# Native build: the portable core, its unit tests and the benchmarks.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB QV_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
# The exact digits that the text forms are held against come from GNU MPFR (libmpfr-dev, for
# the tests only); without it that one test is left out.
find_path(QV_MPFR_INCLUDE_DIR mpfr.h)
find_library(QV_MPFR_LIBRARY mpfr)
find_library(QV_GMP_LIBRARY gmp)
set(QV_EXACT_TEST ${CMAKE_SOURCE_DIR}/tests/native/text_forms_exact_test.cpp)
if(NOT (QV_MPFR_INCLUDE_DIR AND QV_MPFR_LIBRARY AND QV_GMP_LIBRARY))
  message(WARNING "GNU MPFR not found (package libmpfr-dev): text_forms_exact_test is not built")
  list(REMOVE_ITEM QV_NATIVE_TESTS ${QV_EXACT_TEST})
endif()
add_executable(qv_native_tests ${QV_NATIVE_TESTS})
if(QV_EXACT_TEST IN_LIST QV_NATIVE_TESTS)
  target_include_directories(qv_native_tests PRIVATE ${QV_MPFR_INCLUDE_DIR})
  target_link_libraries(qv_native_tests PRIVATE ${QV_MPFR_LIBRARY} ${QV_GMP_LIBRARY})
endif()
target_include_directories(qv_native_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/native)
target_link_libraries(qv_native_tests PRIVATE qv_core qv_keymaker GTest::gtest_main)
# Tests that read the example declaration files find them through the source directory.
target_compile_definitions(qv_native_tests PRIVATE "QV_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
# The export table test holds QUORVALE.INC and the module-definition file written from the
# table (as the Windows build writes it) against the table.
include(${CMAKE_SOURCE_DIR}/cmake/export_def.cmake)
qv_write_export_def(${CMAKE_BINARY_DIR}/quorvale.def)
target_compile_definitions(qv_native_tests PRIVATE "QV_DEF_FILE=\"${CMAKE_BINARY_DIR}/quorvale.def\"")
# Keys are full of "??>", which C++20 reads as plain text; the preprocessor still warns.
target_compile_options(qv_native_tests PRIVATE -Wno-trigraphs)
gtest_discover_tests(qv_native_tests DISCOVERY_TIMEOUT 60)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB QV_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/benchmarks/native/*.cpp)
  if(QV_BENCH_SOURCES)
    add_executable(qv_benchmarks ${QV_BENCH_SOURCES})
    target_link_libraries(qv_benchmarks PRIVATE qv_core qv_keymaker benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()

