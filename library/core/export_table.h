// The one table of QUORVALE.DLL's exports: the .def, the kit's prototypes and each debug call's labels and titles.
//
// One row per line, in export order (the build reads the name and the argument bytes of each
// row to write quorvale.def, so a row must not be split over lines). Every row starts with
//   name, argument bytes (what the stdcall export removes from the stack: the @N of the .def),
//   the C return type and the C parameter list of the client kit
// and the three row kinds are:
//   P  an export of its own (no debug call)
//   H  a system helper: programs that carry their own copies leave it out of the kit
//   D  a debug export (DebugCall), which adds its status code (flow_bits.h status::, an argument
//      error stores it plus status::kError), the label it registers a blank-label call under,
//      the form of that label error's line (LabelError), the attention-text head the label
//      follows, the attention title of the label error, and the attention title of a stop.
//
// The kit's parameter types: pb_str* the caller's string handle by reference, pb_str a handle
// passed by value (the library frees it), PbArrayDescriptor* the address of an array
// descriptor, VARIANT a 16-byte VARIANT by value (the library clears it). TRADHEX's range and
// brackets may be 0 (left out). The insertion exports take the variable by reference and the
// label by value; the currencies are 64-bit integers holding the value times 10000 (DEBUGIC) or
// 100 (DEBUGIX). DEBUGT takes the variable's address by value and its size by reference and
// rewrites the key without blanks. The array dumps take the array by its descriptor, the label
// by value and the range list as a VARIANT (empty for the whole array, or a string such as
// "1:4,5:7").
#pragma once

// clang-format off
#define QV_EXPORTS(P, H, D) \
    D(DEBUGL, 12, int32_t, (pb_str* options, pb_str* label, pb_str* message), status::kL, "DebugL_err_label", Counted, "Label: ", "DebugL(Label) Attention error", "DebugL Attention wait") \
    P(PUTWINMSG, 8, int32_t, (PbArrayDescriptor* lines, int32_t* count)) \
    P(PUTFILELOG, 8, int32_t, (PbArrayDescriptor* lines, int32_t* count)) \
    P(SEEMESSAGEBOX, 8, int32_t, (pb_str* text, pb_str* title)) \
    P(WINDOMESSAGE, 4, int32_t, (pb_str* text)) \
    P(TRADHEX, 12, pb_str, (pb_str* text, pb_str range, pb_str brackets)) \
    P(DEBUGDN, 0, int32_t, ()) \
    P(DEBUGEN, 0, int32_t, ()) \
    P(DEBUGEY, 0, int32_t, ()) \
    P(DEBUGFN, 0, int32_t, ()) \
    P(DEBUGFY, 0, int32_t, ()) \
    P(DEBUGSN, 0, int32_t, ()) \
    P(DEBUGSY, 0, int32_t, ()) \
    P(DEBUGWN, 0, int32_t, ()) \
    P(DEBUGWY, 0, int32_t, ()) \
    P(DEBUGFT, 0, pb_str, ()) \
    P(DEBUGDY, 16, int32_t, (VARIANT value)) \
    P(DEBUGFB, 4, pb_str, (pb_str name)) \
    P(FLOWACCESSN, 0, int32_t, ()) \
    P(FLOWACCESSY, 0, int32_t, ()) \
    P(GETMASTERCOUNTER, 0, int32_t, ()) \
    P(GETMASTERDOG, 0, int32_t, ()) \
    P(GETTOTFLOW, 0, int32_t, ()) \
    P(GETTABFLOW, 8, int32_t, (PbArrayDescriptor* table, int32_t* mode)) \
    P(SETTABFLOW, 4, int32_t, (PbArrayDescriptor* table)) \
    P(PULLUPTABFLOW, 0, int32_t, ()) \
    P(WINDOATTENTION, 8, int32_t, (pb_str* text, pb_str* title)) \
    P(WINDOFLOWACCESS, 0, int32_t, ()) \
    H(GETSYSFILEVER, 4, long double, (pb_str file_name)) \
    H(INITCOMCTL32, 4, long double, (int32_t flags)) \
    P(DEBUGVIRTLISTCTRL, 24, int32_t, (pb_str* caption, PbArrayDescriptor* data, PbArrayDescriptor* coln_head, PbArrayDescriptor* coln_help, pb_str* coln_sort_in_out, pb_str* coln_change)) \
    P(DEBUGVIRTLISTSORT, 4, void, (int32_t column)) \
    P(WINDOVIRTLISTCTRL, 12, int32_t, (pb_str* caption, PbArrayDescriptor* coln_head, int32_t* last_col)) \
    D(DEBUGC, 56, int32_t, (pb_str* options, pb_str* label, VARIANT param_x, VARIANT compare, VARIANT param_y), status::kC, "DebugC_err_label", CountedLine, "Label: ", "DebugC(Label) Attention error", "DebugC Attention wait") \
    D(DEBUGM, 16, int32_t, (pb_str* options, pb_str* label, uint32_t address, int32_t* length), status::kM, "DebugM_err_label", Plain, "Label:", "DebugM Attention error", "DebugM Attention wait") \
    D(DEBUGV, 104, int32_t, (pb_str* options, pb_str* label, VARIANT v1, VARIANT v2, VARIANT v3, VARIANT v4, VARIANT v5, VARIANT v6), status::kV, "DebugV_err_label", Plain, "Label:", "DebugV Attention error", "DebugV Attention wait") \
    D(DEBUGIB, 12, int32_t, (pb_str* options, pb_str label, uint8_t* variable), status::kIB, "DebugIB_err_label", Tight, "Label:", "DebugIB Attention error", "DebugIB  (Insert BYTE)") \
    D(DEBUGIC, 12, int32_t, (pb_str* options, pb_str label, int64_t* variable), status::kIC, "DebugIC_err_label", Tight, "Label:", "DebugIC Attention error", "DebugIC  (Insert CURRENCY)") \
    D(DEBUGID, 12, int32_t, (pb_str* options, pb_str label, uint32_t* variable), status::kID, "DebugID_err_label", Tight, "Label:", "DebugID Attention error", "DebugID  (Insert DWORD)") \
    D(DEBUGIE, 12, int32_t, (pb_str* options, pb_str label, PbExtended* variable), status::kIE, "DebugIE_err_label", Tight, "Label:", "DebugIE Attention error", "DebugIE  (Insert EXTENDED_PRECISION)") \
    D(DEBUGII, 12, int32_t, (pb_str* options, pb_str label, int16_t* variable), status::kII, "DebugII_err_label", Tight, "Label:", "DebugII Attention error", "DebugII  (Insert INTEGER)") \
    D(DEBUGIL, 12, int32_t, (pb_str* options, pb_str label, int32_t* variable), status::kIL, "DebugIL_err_label", Tight, "Label:", "DebugIL Attention error", "DebugIL  (Insert LONG)") \
    D(DEBUGIN, 12, int32_t, (pb_str* options, pb_str label, float* variable), status::kIN, "DebugIN_err_label", Tight, "Label:", "DebugIN Attention error", "DebugIN  (Insert SINGLE PRECISION)") \
    D(DEBUGIQ, 12, int32_t, (pb_str* options, pb_str label, int64_t* variable), status::kIQ, "DebugIQ_err_label", Tight, "Label:", "DebugIQ Attention error", "DebugIQ  (Insert QUAD)") \
    D(DEBUGIS, 12, int32_t, (pb_str* options, pb_str label, pb_str* variable), status::kIS, "DebugIS_err_label", Tight, "Label:", "DebugIS Attention error", "DebugIS  (Insert DYNAMIC STRING)") \
    D(DEBUGIU, 12, int32_t, (pb_str* options, pb_str label, double* variable), status::kIU, "DebugIU_err_label", Tight, "Label:", "DebugIU Attention error", "DebugIU  (Insert DOUBLE PRECISION)") \
    D(DEBUGIW, 12, int32_t, (pb_str* options, pb_str label, uint16_t* variable), status::kIW, "DebugIW_err_label", Tight, "Label:", "DebugIW Attention error", "DebugIW  (Insert WORD)") \
    D(DEBUGIX, 12, int32_t, (pb_str* options, pb_str label, int64_t* variable), status::kIX, "DebugIX_err_label", Tight, "Label:", "DebugIX Attention error", "DebugIX  (Insert EXTENDED_Currency)") \
    P(WINDOINSERT, 8, int32_t, (pb_str* text, pb_str* title)) \
    D(DEBUGT, 20, int32_t, (pb_str* options, pb_str* label, uint32_t address, int32_t* size, pb_str* type_elem), status::kT, "DebugT_err_label", Tight, "Label:", "DebugT Attention error", "DebugT Attention wait") \
    D(DEBUGAB, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAB, "DebugAB_err_label", Spaced, "Label:", "DebugAB Attention error", "DebugAB Attention wait") \
    D(DEBUGAI, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAI, "DebugAI_err_label", Spaced, "Label:", "DebugAI Attention error", "DebugAI Attention wait") \
    D(DEBUGAW, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAW, "DebugAW_err_label", Spaced, "Label:", "DebugAW Attention error", "DebugAW Attention wait") \
    D(DEBUGAD, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAD, "DebugAD_err_label", Spaced, "Label:", "DebugAD Attention error", "DebugAD Attention wait") \
    D(DEBUGAL, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAL, "DebugAL_err_label", Spaced, "Label:", "DebugAL Attention error", "DebugAL Attention wait") \
    D(DEBUGAQ, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAQ, "DebugAQ_err_label", Spaced, "Label:", "DebugAQ Attention error", "DebugAQ Attention wait") \
    D(DEBUGAN, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAN, "DebugAN_err_label", Spaced, "Label:", "DebugAN Attention error", "DebugAN Attention wait") \
    D(DEBUGAU, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAU, "DebugAU_err_label", Spaced, "Label:", "DebugAU Attention error", "DebugAU Attention wait") \
    D(DEBUGAE, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAE, "DebugAE_err_label", Spaced, "Label:", "DebugAE Attention error", "DebugAE Attention wait") \
    D(DEBUGAC, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAC, "DebugAR_err_label", Spaced, "Label:", "DebugAR Attention error", "DebugAR Attention wait") \
    D(DEBUGAX, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAX, "DebugAX_err_label", Spaced, "Label:", "DebugAX Attention error", "DebugAX Attention wait") \
    D(DEBUGAS, 28, int32_t, (pb_str* options, pb_str label, PbArrayDescriptor* array, VARIANT range_list), status::kAS, "DebugAS_err_label", Spaced, "Label:", "DebugAS Attention error", "DebugAS Attention wait")
// clang-format on
