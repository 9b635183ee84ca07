# Writes QUORVALE.DLL's module-definition file from the export table (library/core/export_table.h).
# Each row of the table is one line starting with P(, H( or D( followed by the export's name and
# its argument bytes; the .def lists them in table order as NAME@bytes, the stdcall symbols that
# --kill-at exports undecorated. The file is rewritten only when its text changes, and the
# build configures again when the table changes.
function(qv_write_export_def out)
  set(table ${CMAKE_SOURCE_DIR}/library/core/export_table.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  # Rows end in the macro's line continuation, which a CMake list would read as an escaped
  # separator: each row is taken up to it.
  file(READ ${table} table_text)
  string(REGEX MATCHALL "\n *[PHD]\\([^\n\\]*" rows "${table_text}")
  set(text "LIBRARY QUORVALE.DLL\nEXPORTS\n")
  set(count 0)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^\n *[PHD]\\(([A-Z][A-Z0-9_]*), *([0-9]+),")
      message(FATAL_ERROR "export table: a row without name and argument bytes:\n  ${row}")
    endif()
    string(APPEND text "    ${CMAKE_MATCH_1}@${CMAKE_MATCH_2}\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "export table: no rows in ${table}")
  endif()
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()
endfunction()
