// Client kit for QUORVALE.DLL: the exports as a 32-bit Windows program imports them, plus
// helpers that build the PowerBASIC values they take (pb_values.h).
//
// Link the program with QUORVALE's import library (libQUORVALE.dll.a) and keep QUORVALE.DLL
// beside the program. Every export uses the standard calling convention and is imported by
// its undecorated upper-case name.
//
// Argument kinds:
//   pb_str*      address of the caller's dynamic-string handle (by reference; the caller owns
//                the string, the library may replace it)
//   pb_str       a handle passed by value: the library frees it (give it DynStr::release())
//   PbArrayDescriptor*  address of the caller's array descriptor
//   VARIANT      a 16-byte VARIANT pushed by value: the library clears it (Variant::release())
// String results (pb_str) belong to the caller: adopt them with DynStr::adopt().
#pragma once

#include "pb_values.h"

extern "C" {

// Debug call and direct output.
__declspec(dllimport) int32_t __stdcall DEBUGL(pb_str* options, pb_str* label, pb_str* message);
__declspec(dllimport) int32_t __stdcall PUTWINMSG(PbArrayDescriptor* lines, int32_t* count);
__declspec(dllimport) int32_t __stdcall PUTFILELOG(PbArrayDescriptor* lines, int32_t* count);
__declspec(dllimport) int32_t __stdcall SEEMESSAGEBOX(pb_str* text, pb_str* title);
__declspec(dllimport) int32_t __stdcall WINDOMESSAGE(pb_str* text);
// range and brackets may be 0 (left out).
__declspec(dllimport) pb_str __stdcall TRADHEX(pb_str* text, pb_str range, pb_str brackets);

// Switches, counters, log-file stack, flow access.
__declspec(dllimport) int32_t __stdcall DEBUGDN();
__declspec(dllimport) int32_t __stdcall DEBUGEN();
__declspec(dllimport) int32_t __stdcall DEBUGEY();
__declspec(dllimport) int32_t __stdcall DEBUGFN();
__declspec(dllimport) int32_t __stdcall DEBUGFY();
__declspec(dllimport) int32_t __stdcall DEBUGSN();
__declspec(dllimport) int32_t __stdcall DEBUGSY();
__declspec(dllimport) int32_t __stdcall DEBUGWN();
__declspec(dllimport) int32_t __stdcall DEBUGWY();
__declspec(dllimport) pb_str __stdcall DEBUGFT();
__declspec(dllimport) int32_t __stdcall DEBUGDY(VARIANT value);
__declspec(dllimport) pb_str __stdcall DEBUGFB(pb_str name);
__declspec(dllimport) int32_t __stdcall FLOWACCESSN();
__declspec(dllimport) int32_t __stdcall FLOWACCESSY();
__declspec(dllimport) int32_t __stdcall GETMASTERCOUNTER();
__declspec(dllimport) int32_t __stdcall GETMASTERDOG();
__declspec(dllimport) int32_t __stdcall GETTOTFLOW();

// Flow table.
__declspec(dllimport) int32_t __stdcall GETTABFLOW(PbArrayDescriptor* table, int32_t* mode);
__declspec(dllimport) int32_t __stdcall SETTABFLOW(PbArrayDescriptor* table);
__declspec(dllimport) int32_t __stdcall PULLUPTABFLOW();

// Windows.
__declspec(dllimport) int32_t __stdcall WINDOATTENTION(pb_str* text, pb_str* title);
__declspec(dllimport) int32_t __stdcall WINDOFLOWACCESS();

// System helpers: results in the x87 register (EXTENDED). A program that carries its own
// copies of the two (and exports them) defines QV_OWN_SYSTEM_HELPERS before including this.
#ifndef QV_OWN_SYSTEM_HELPERS
__declspec(dllimport) long double __stdcall GETSYSFILEVER(pb_str file_name);
__declspec(dllimport) long double __stdcall INITCOMCTL32(int32_t flags);
#endif

// Virtual list.
__declspec(dllimport) int32_t __stdcall DEBUGVIRTLISTCTRL(pb_str* caption, PbArrayDescriptor* data,
                                                          PbArrayDescriptor* coln_head,
                                                          PbArrayDescriptor* coln_help,
                                                          pb_str* coln_sort_in_out, pb_str* coln_change);
__declspec(dllimport) void __stdcall DEBUGVIRTLISTSORT(int32_t column);
__declspec(dllimport) int32_t __stdcall WINDOVIRTLISTCTRL(pb_str* caption, PbArrayDescriptor* coln_head,
                                                          int32_t* last_col);

// Value inspection. Left-out optional values are Variant::empty().
__declspec(dllimport) int32_t __stdcall DEBUGC(pb_str* options, pb_str* label, VARIANT param_x, VARIANT compare,
                                               VARIANT param_y);
__declspec(dllimport) int32_t __stdcall DEBUGM(pb_str* options, pb_str* label, uint32_t address, int32_t* length);
__declspec(dllimport) int32_t __stdcall DEBUGV(pb_str* options, pb_str* label, VARIANT v1, VARIANT v2, VARIANT v3,
                                               VARIANT v4, VARIANT v5, VARIANT v6);
// Variable insertion: the variable by reference (its address), the label by value. The
// currencies are 64-bit integers holding the value times 10000 (DEBUGIC) or 100 (DEBUGIX).
__declspec(dllimport) int32_t __stdcall DEBUGIB(pb_str* options, pb_str label, uint8_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIC(pb_str* options, pb_str label, int64_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGID(pb_str* options, pb_str label, uint32_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIE(pb_str* options, pb_str label, PbExtended* variable);
__declspec(dllimport) int32_t __stdcall DEBUGII(pb_str* options, pb_str label, int16_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIL(pb_str* options, pb_str label, int32_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIN(pb_str* options, pb_str label, float* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIQ(pb_str* options, pb_str label, int64_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIS(pb_str* options, pb_str label, pb_str* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIU(pb_str* options, pb_str label, double* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIW(pb_str* options, pb_str label, uint16_t* variable);
__declspec(dllimport) int32_t __stdcall DEBUGIX(pb_str* options, pb_str label, int64_t* variable);
__declspec(dllimport) int32_t __stdcall WINDOINSERT(pb_str* text, pb_str* title);
// Structured-type dump: the variable's address by value, its size by reference; the key is
// rewritten without blanks.
__declspec(dllimport) int32_t __stdcall DEBUGT(pb_str* options, pb_str* label, uint32_t address, int32_t* size,
                                               pb_str* type_elem);

// Array dumps: the array by its descriptor, the label by value, the range list as a VARIANT
// by value (Variant::empty() for the whole array, or a string such as "1:4,5:7"). Arrays of
// DEBUGAB ... DEBUGAX as built by ByteArray ... CurrencyXArray, DEBUGAS by StringArray.
__declspec(dllimport) int32_t __stdcall DEBUGAB(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAI(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAW(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAD(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAL(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAQ(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAN(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAU(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAE(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAC(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAX(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);
__declspec(dllimport) int32_t __stdcall DEBUGAS(pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list);

}  // extern "C"
