// Calverin's own exports: its copies of the two system helpers and its key maker. The
// program calls these, not the library's.
#pragma once
#include <cstdint>

#include "pb_values.h"

extern "C" {
long double __stdcall GETSYSFILEVER(pb_str file_name);  // by value: released here
long double __stdcall INITCOMCTL32(int32_t flags);
pb_str __stdcall MAKEKEYT(pb_str* file_name, pb_str* type_name);
}
