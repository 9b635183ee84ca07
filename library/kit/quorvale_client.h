// Client kit for QUORVALE.DLL: the exports as a 32-bit Windows program imports them, plus
// helpers that build the PowerBASIC values they take (pb_values.h).
//
// Link the program with QUORVALE's import library (libQUORVALE.dll.a) and keep QUORVALE.DLL
// beside the program. Every export uses the standard calling convention and is imported by
// its undecorated upper-case name.
//
// The prototypes come from the library's export table (core/export_table.h, which says what
// each argument is). Argument kinds:
//   pb_str*      address of the caller's dynamic-string handle (by reference; the caller owns
//                the string, the library may replace it)
//   pb_str       a handle passed by value: the library frees it (give it DynStr::release())
//   PbArrayDescriptor*  address of the caller's array descriptor
//   VARIANT      a 16-byte VARIANT pushed by value: the library clears it (Variant::release());
//                a left-out optional value is Variant::empty()
// String results (pb_str) belong to the caller: adopt them with DynStr::adopt(). The system
// helpers GETSYSFILEVER and INITCOMCTL32 return their result in the x87 register (EXTENDED); a
// program that carries its own copies of the two (and exports them) defines
// QV_OWN_SYSTEM_HELPERS before including this.
#pragma once

#include "../core/export_table.h"
#include "pb_values.h"

extern "C" {

#define QV_KIT_IMPORT(name, bytes, ret, params, ...) __declspec(dllimport) ret __stdcall name params;
#ifdef QV_OWN_SYSTEM_HELPERS
#define QV_KIT_HELPER(...)
#else
#define QV_KIT_HELPER QV_KIT_IMPORT
#endif
QV_EXPORTS(QV_KIT_IMPORT, QV_KIT_HELPER, QV_KIT_IMPORT)
#undef QV_KIT_HELPER
#undef QV_KIT_IMPORT

}  // extern "C"
