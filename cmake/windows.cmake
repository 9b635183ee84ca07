# Windows build (mingw-w64 i686): QUORVALE.DLL, the client kit, the example client and the
# Windows tests. Every Windows output goes to <build>/bin so that programs find the DLL.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# The toolchain links the compiler runtime statically; this keeps a toolchain file without
# those flags from producing programs that need libgcc/libstdc++/winpthread DLLs.
string(FIND "${CMAKE_EXE_LINKER_FLAGS}" "-static" QV_HAS_STATIC)
if(QV_HAS_STATIC EQUAL -1)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -static")
endif()

if(NOT QV_DLLTOOL)
  find_program(QV_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool REQUIRED)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/export_def.cmake)
set(QV_DEF_FILE ${CMAKE_BINARY_DIR}/quorvale.def)
qv_write_export_def(${QV_DEF_FILE})
file(GLOB QV_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/library/win32/*.cpp)

# Win32 pieces that need nothing of the library's state: in-memory dialog templates and the
# system helpers. The DLL and the date-time demonstration (which carries its own copies of
# the helpers) build them from the same sources.
set(QV_WIN32_SHARED_SOURCES
  ${CMAKE_SOURCE_DIR}/library/win32/dlg_template.cpp
  ${CMAKE_SOURCE_DIR}/library/win32/system_helpers.cpp)
list(REMOVE_ITEM QV_WIN32_SOURCES ${QV_WIN32_SHARED_SOURCES})
add_library(qv_win32_common STATIC ${QV_WIN32_SHARED_SOURCES})
target_include_directories(qv_win32_common PUBLIC ${CMAKE_SOURCE_DIR}/library)
target_compile_options(qv_win32_common PRIVATE -Wall -Wextra)
target_link_libraries(qv_win32_common PUBLIC user32 version kernel32)

enable_language(RC)
configure_file(${CMAKE_SOURCE_DIR}/library/win32/quorvale.rc.in ${CMAKE_BINARY_DIR}/quorvale.rc @ONLY)

if(QV_WIN32_SOURCES AND EXISTS ${QV_DEF_FILE})
  add_library(quorvale SHARED ${QV_WIN32_SOURCES} ${QV_DEF_FILE} ${CMAKE_BINARY_DIR}/quorvale.rc)
  set_target_properties(quorvale PROPERTIES
    OUTPUT_NAME QUORVALE PREFIX "" SUFFIX ".DLL"
    IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a"
    LINK_DEPENDS ${QV_DEF_FILE})
  target_compile_options(quorvale PRIVATE -Wall -Wextra)
  # The .def names the stdcall symbols (DEBUGL@12); --kill-at exports them undecorated.
  target_link_libraries(quorvale PRIVATE qv_core qv_win32_common oleaut32 ole32 user32 gdi32 kernel32 version comctl32
    -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  # The linker's own import library would carry the undecorated names, which stdcall client
  # code (references to _imp__DEBUGL@12) cannot bind to; dlltool -k keeps the decorated symbol
  # and imports by the undecorated name.
  add_custom_command(TARGET quorvale POST_BUILD
    COMMAND ${QV_DLLTOOL} -k -d ${QV_DEF_FILE} -D QUORVALE.DLL -l $<TARGET_LINKER_FILE:quorvale>
    COMMENT "Import library for QUORVALE.DLL (decorated stdcall symbols, undecorated imports)"
    VERBATIM)
  set(QV_HAVE_DLL TRUE)
else()
  message(WARNING "library/win32 has no sources yet: QUORVALE.DLL, the "
                  "example client and the Windows tests are not configured")
  set(QV_HAVE_DLL FALSE)
endif()

# Client kit: header-only helpers for programs that call the library.
add_library(qv_kit INTERFACE)
# The kit expands the export table (core/export_table.h) into its prototypes.
target_include_directories(qv_kit INTERFACE ${CMAKE_SOURCE_DIR}/library/kit ${CMAKE_SOURCE_DIR}/library)
target_link_libraries(qv_kit INTERFACE oleaut32 ole32 user32)
if(QV_HAVE_DLL)
  target_link_libraries(qv_kit INTERFACE quorvale)

  # The small client that the main job runs.
  if(EXISTS ${CMAKE_SOURCE_DIR}/examples/first_trace.cpp)
    add_executable(first_trace ${CMAKE_SOURCE_DIR}/examples/first_trace.cpp)
    target_link_libraries(first_trace PRIVATE qv_kit)
    target_compile_options(first_trace PRIVATE -Wall -Wextra)
  endif()

  # MAKEKEYT for the client programs: the portable key maker on the library's exports. Each
  # program links it and exports MAKEKEYT with its own variant.
  file(GLOB QV_MAKEKEYT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/keymaker/win32/*.cpp)
  if(QV_MAKEKEYT_SOURCES)
    add_library(qv_makekeyt STATIC ${QV_MAKEKEYT_SOURCES})
    target_link_libraries(qv_makekeyt PUBLIC qv_keymaker qv_kit qv_win32_common)
    target_compile_options(qv_makekeyt PRIVATE -Wall -Wextra -Wno-trigraphs)
  endif()

  # The date-time demonstration: a dialog program that carries its own system helpers and key
  # maker and exports them (undecorated stdcall names, as the library does).
  if(TARGET qv_makekeyt AND EXISTS ${CMAKE_SOURCE_DIR}/timedemo/calverin.cpp)
    add_executable(Calverin WIN32 ${CMAKE_SOURCE_DIR}/timedemo/calverin.cpp
                                  ${CMAKE_SOURCE_DIR}/timedemo/calverin_exports.cpp)
    target_include_directories(Calverin PRIVATE ${CMAKE_SOURCE_DIR}/timedemo)
    target_link_libraries(Calverin PRIVATE qv_makekeyt qv_win32_common qv_kit comctl32)
    target_link_options(Calverin PRIVATE ${CMAKE_SOURCE_DIR}/timedemo/calverin.def -Wl,--kill-at)
    set_target_properties(Calverin PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/timedemo/calverin.def)
    target_compile_options(Calverin PRIVATE -Wall -Wextra)
  endif()

  # The example suite: a program without a window of its own that exports the test program's
  # key maker.
  if(TARGET qv_makekeyt AND EXISTS ${CMAKE_SOURCE_DIR}/examples/test_quorvale.cpp)
    add_executable(Test_Quorvale WIN32 ${CMAKE_SOURCE_DIR}/examples/test_quorvale.cpp)
    target_link_libraries(Test_Quorvale PRIVATE qv_makekeyt qv_kit)
    target_link_options(Test_Quorvale PRIVATE ${CMAKE_SOURCE_DIR}/examples/test_quorvale.def -Wl,--kill-at)
    set_target_properties(Test_Quorvale PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/examples/test_quorvale.def)
    target_compile_options(Test_Quorvale PRIVATE -Wall -Wextra -Wno-trigraphs)
  endif()

  include(${CMAKE_SOURCE_DIR}/cmake/makekeyt_tool.cmake)

  # The picture taker of the README's pictures (scripts/pictures.sh runs it).
  if(TARGET Test_Quorvale AND TARGET Calverin)
    add_executable(take_pictures ${CMAKE_SOURCE_DIR}/docs/pictures/take_pictures.cpp)
    target_include_directories(take_pictures PRIVATE ${CMAKE_SOURCE_DIR}/tests/windows)
    target_link_libraries(take_pictures PRIVATE user32 gdi32 comctl32)
    target_compile_options(take_pictures PRIVATE -Wall -Wextra)
  endif()

  include(${CMAKE_SOURCE_DIR}/cmake/windows_tests.cmake)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/windows_benchmarks.cmake OPTIONAL)
