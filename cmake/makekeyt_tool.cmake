# MakeKeyT.exe: the key maker as a console program beside QUORVALE.DLL (standard variant),
# for PowerBASIC programmers who need a key for DEBUGT without a program of their own.
if(TARGET qv_makekeyt)
  add_executable(MakeKeyT ${CMAKE_SOURCE_DIR}/tools/makekeyt/makekeyt_main.cpp)
  target_link_libraries(MakeKeyT PRIVATE qv_makekeyt qv_kit)
  target_compile_options(MakeKeyT PRIVATE -Wall -Wextra)
endif()
