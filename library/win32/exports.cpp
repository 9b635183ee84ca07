// The exported functions: each one takes the client's values apart, forwards to the library and
// hands the results back in the client's representations. No exception crosses this boundary.
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

#include "core/library.h"
#include "core/flow_table_exports.h"
#include "core/message.h"
#include "core/switch_exports.h"
#include "core/text_forms.h"
#include "core/window_exports.h"
#include "win32/export_support.h"
#include "win32/system_helpers.h"

using qv::win32::barrier;
using qv::win32::ByValueString;
using qv::win32::ByValueVariant;
using qv::win32::ClientStringArray;
using qv::win32::DynString;
using qv::win32::lib;
using qv::win32::read_string_ref;
using qv::win32::rewrite_string_ref;
using qv::win32::with_options;

// ---- Debug call and direct output ----

QV_EXPORT int32_t __stdcall DEBUGL(DynString* options, DynString* label, DynString* message) {
    // The options are read and written back under the lock; if the body throws, the write-back is
    // skipped and the client gets 0.
    return barrier<int32_t>(0, [&] {
        return with_options(options, [&](std::string& opts) {
            return qv::debugl(lib(), opts, read_string_ref(label), read_string_ref(message));
        });
    });
}

QV_EXPORT int32_t __stdcall PUTWINMSG(const void* lines, const int32_t* count) {
    // Reading the client's lines happens inside the barrier, so a failure while reading them also
    // answers 0.
    return barrier<int32_t>(0, [&] { return qv::putwinmsg(lib(), qv::win32::read_lines(lines, count)); });
}

QV_EXPORT int32_t __stdcall PUTFILELOG(const void* lines, const int32_t* count) {
    return barrier<int32_t>(0, [&] { return qv::putfilelog(lib(), qv::win32::read_lines(lines, count)); });
}

QV_EXPORT int32_t __stdcall SEEMESSAGEBOX(DynString* text, DynString* title) {
    return barrier<int32_t>(0, [&] {
        // The core gives no result here, so a shown box and a failed call both answer 0.
        qv::see_message_box(lib(), read_string_ref(text), read_string_ref(title));
        return 0;
    });
}

QV_EXPORT int32_t __stdcall WINDOMESSAGE(DynString* text) {
    return barrier<int32_t>(0, [&] { return qv::window_message(lib(), read_string_ref(text)); });
}

QV_EXPORT DynString __stdcall TRADHEX(DynString* text, DynString range, DynString brackets) {
    // The by-value arguments are built before the barrier and outlive the lambda, which captures
    // them by reference.
    ByValueString range_arg(range);
    ByValueString brackets_arg(brackets);
    // On failure the client receives a null string.
    return barrier<DynString>(nullptr, [&] {
        return qv::win32::alloc_string(qv::tradhex(read_string_ref(text), range_arg.text(), brackets_arg.text()));
    });
}

// ---- Switches, counters and the log-file stack ----

QV_EXPORT int32_t __stdcall DEBUGDN() {
    // With no library instance, lib() throws and the barrier turns that into 0; every switch and
    // counter export below answers this way.
    return barrier<int32_t>(0, [] { return qv::debugdn(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGEN() {
    return barrier<int32_t>(0, [] { return qv::debugen(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGEY() {
    return barrier<int32_t>(0, [] { return qv::debugey(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGFN() {
    return barrier<int32_t>(0, [] { return qv::debugfn(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGFY() {
    return barrier<int32_t>(0, [] { return qv::debugfy(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGSN() {
    return barrier<int32_t>(0, [] { return qv::debugsn(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGSY() {
    return barrier<int32_t>(0, [] { return qv::debugsy(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGWN() {
    return barrier<int32_t>(0, [] { return qv::debugwn(lib()); });
}
QV_EXPORT int32_t __stdcall DEBUGWY() {
    return barrier<int32_t>(0, [] { return qv::debugwy(lib()); });
}

// The returned string is allocated for the client; on failure the result is null.
QV_EXPORT DynString __stdcall DEBUGFT() {
    return barrier<DynString>(nullptr, [] { return qv::win32::alloc_string(qv::debugft(lib())); });
}

QV_EXPORT int32_t __stdcall DEBUGDY(VARIANT value) {
    // Built before the barrier, like the by-value strings, so the lambda can read the variant
    // through it.
    ByValueVariant value_arg(&value);
    return barrier<int32_t>(0, [&] {
        return qv::debugdy(lib(), qv::win32::read_variant(value));
    });
}

QV_EXPORT DynString __stdcall DEBUGFB(DynString name) {
    ByValueString name_arg(name);
    return barrier<DynString>(nullptr, [&] {
        return qv::win32::alloc_string(qv::debugfb(lib(), name_arg.text()));
    });
}

QV_EXPORT int32_t __stdcall FLOWACCESSN() {
    return barrier<int32_t>(0, [] { return qv::flowaccessn(lib()); });
}
QV_EXPORT int32_t __stdcall FLOWACCESSY() {
    return barrier<int32_t>(0, [] { return qv::flowaccessy(lib()); });
}
QV_EXPORT int32_t __stdcall GETMASTERCOUNTER() {
    return barrier<int32_t>(0, [] { return qv::getmastercounter(lib()); });
}
QV_EXPORT int32_t __stdcall GETMASTERDOG() {
    return barrier<int32_t>(0, [] { return qv::getmasterdog(lib()); });
}
QV_EXPORT int32_t __stdcall GETTOTFLOW() {
    return barrier<int32_t>(0, [] { return qv::gettotflow(lib()); });
}

// ---- Flow table ----

QV_EXPORT int32_t __stdcall GETTABFLOW(const void* table, int32_t* mode) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray array(table, 2);
        // The mode is in and out: m starts at 0, is read from the client, may be changed by the
        // core, and is stored back only once gettabflow has returned.
        int32_t m = 0;
        qv::win32::read_client_int(mode, m);
        const int32_t result = qv::gettabflow(lib(), array, m);
        qv::win32::write_client_int(mode, m);
        return result;
    });
}

QV_EXPORT int32_t __stdcall SETTABFLOW(const void* table) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray array(table, 2);
        return qv::settabflow(lib(), array);
    });
}

QV_EXPORT int32_t __stdcall PULLUPTABFLOW() {
    return barrier<int32_t>(0, [] { return qv::pulluptabflow(lib()); });
}

// ---- Attention and Flow Access windows ----

QV_EXPORT int32_t __stdcall WINDOATTENTION(DynString* text, DynString* title) {
    return barrier<int32_t>(0, [&] { return qv::windo_attention(lib(), read_string_ref(text), read_string_ref(title)); });
}

QV_EXPORT int32_t __stdcall WINDOFLOWACCESS() {
    return barrier<int32_t>(0, [] { return qv::windo_flow_access(lib()); });
}

// ---- System helpers: results in ST(0) ----

QV_EXPORT long double __stdcall GETSYSFILEVER(DynString file_name) {
    ByValueString name_arg(file_name);
    return barrier<long double>(0.0L, [&] { return qv::win32::get_sys_file_ver(name_arg.text()); });
}

QV_EXPORT long double __stdcall INITCOMCTL32(int32_t flags) {
    return barrier<long double>(0.0L, [&] { return qv::win32::init_comctl32(flags); });
}

// ---- Virtual list ----

QV_EXPORT int32_t __stdcall DEBUGVIRTLISTCTRL(DynString* caption, const void* data, const void* heads,
                                               const void* helps, DynString* sort_spec, DynString* change_spec) {
    return barrier<int32_t>(0, [&] {
        qv::Library& l = lib();
        ClientStringArray data_array(data, 2);
        ClientStringArray head_array(heads, 1);
        ClientStringArray help_array(helps, 1);
        const std::string sort_before = read_string_ref(sort_spec);
        const std::string change_before = read_string_ref(change_spec);
        // The texts from before the call are kept so rewrite_string_ref receives both old and new
        // text; both specs are rewritten only after the core returns, and not at all if it throws.
        std::string sort = sort_before, change = change_before;
        const int32_t result =
            qv::debug_virtlist_ctrl(l, read_string_ref(caption), data_array, head_array, help_array, sort, change);
        rewrite_string_ref(sort_spec, sort_before, sort);
        rewrite_string_ref(change_spec, change_before, change);
        return result;
    });
}

// No result, as the client declares it (a SUB).
QV_EXPORT void __stdcall DEBUGVIRTLISTSORT(int32_t column) {
    // The barrier's result is dropped, since the client expects nothing back; it still gives this
    // call the lock, the precision and the exception barrier.
    barrier<int32_t>(0, [&] { return qv::debug_virtlist_sort(lib(), column); });
}

QV_EXPORT int32_t __stdcall WINDOVIRTLISTCTRL(DynString* caption, const void* heads, const int32_t* last_col) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray head_array(heads, 1);
        // The last column starts at -1 and keeps that value unless read_client_int stores the
        // client's number into it.
        int32_t last = -1;
        qv::win32::read_client_int(last_col, last);
        return qv::windo_virtlist_ctrl(lib(), read_string_ref(caption), head_array, last);
    });
}
