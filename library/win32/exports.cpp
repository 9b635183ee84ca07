// The exported functions: each one takes the client's values apart, forwards to the library and
// hands the results back in the client's representations. No exception crosses this boundary.
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

#include "core/library.h"
#include "core/message.h"
#include "core/text_forms.h"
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
    return barrier<int32_t>(0, [&] {
        return with_options(options, [&](std::string& opts) {
            return qv::debugl(lib(), opts, read_string_ref(label), read_string_ref(message));
        });
    });
}

QV_EXPORT int32_t __stdcall PUTWINMSG(const void* lines, const int32_t* count) {
    return barrier<int32_t>(0, [&] { return lib().putwinmsg(qv::win32::read_lines(lines, count)); });
}

QV_EXPORT int32_t __stdcall PUTFILELOG(const void* lines, const int32_t* count) {
    return barrier<int32_t>(0, [&] { return lib().putfilelog(qv::win32::read_lines(lines, count)); });
}

QV_EXPORT int32_t __stdcall SEEMESSAGEBOX(DynString* text, DynString* title) {
    return barrier<int32_t>(0, [&] {
        lib().see_message_box(read_string_ref(text), read_string_ref(title));
        return 0;
    });
}

QV_EXPORT int32_t __stdcall WINDOMESSAGE(DynString* text) {
    return barrier<int32_t>(0, [&] { return lib().window_message(read_string_ref(text)); });
}

QV_EXPORT DynString __stdcall TRADHEX(DynString* text, DynString range, DynString brackets) {
    ByValueString range_arg(range);
    ByValueString brackets_arg(brackets);
    return barrier<DynString>(nullptr, [&] {
        return qv::win32::alloc_string(qv::tradhex(read_string_ref(text), range_arg.text(), brackets_arg.text()));
    });
}

// ---- Switches, counters and the log-file stack ----

QV_EXPORT int32_t __stdcall DEBUGDN() {
    return barrier<int32_t>(0, [] { return lib().debugdn(); });
}
QV_EXPORT int32_t __stdcall DEBUGEN() {
    return barrier<int32_t>(0, [] { return lib().debugen(); });
}
QV_EXPORT int32_t __stdcall DEBUGEY() {
    return barrier<int32_t>(0, [] { return lib().debugey(); });
}
QV_EXPORT int32_t __stdcall DEBUGFN() {
    return barrier<int32_t>(0, [] { return lib().debugfn(); });
}
QV_EXPORT int32_t __stdcall DEBUGFY() {
    return barrier<int32_t>(0, [] { return lib().debugfy(); });
}
QV_EXPORT int32_t __stdcall DEBUGSN() {
    return barrier<int32_t>(0, [] { return lib().debugsn(); });
}
QV_EXPORT int32_t __stdcall DEBUGSY() {
    return barrier<int32_t>(0, [] { return lib().debugsy(); });
}
QV_EXPORT int32_t __stdcall DEBUGWN() {
    return barrier<int32_t>(0, [] { return lib().debugwn(); });
}
QV_EXPORT int32_t __stdcall DEBUGWY() {
    return barrier<int32_t>(0, [] { return lib().debugwy(); });
}

QV_EXPORT DynString __stdcall DEBUGFT() {
    return barrier<DynString>(nullptr, [] { return qv::win32::alloc_string(lib().debugft()); });
}

QV_EXPORT int32_t __stdcall DEBUGDY(VARIANT value) {
    ByValueVariant value_arg(&value);
    return barrier<int32_t>(0, [&] {
        return lib().debugdy(qv::win32::read_variant(value));
    });
}

QV_EXPORT DynString __stdcall DEBUGFB(DynString name) {
    ByValueString name_arg(name);
    return barrier<DynString>(nullptr, [&] {
        return qv::win32::alloc_string(lib().debugfb(name_arg.text()));
    });
}

QV_EXPORT int32_t __stdcall FLOWACCESSN() {
    return barrier<int32_t>(0, [] { return lib().flowaccessn(); });
}
QV_EXPORT int32_t __stdcall FLOWACCESSY() {
    return barrier<int32_t>(0, [] { return lib().flowaccessy(); });
}
QV_EXPORT int32_t __stdcall GETMASTERCOUNTER() {
    return barrier<int32_t>(0, [] { return lib().getmastercounter(); });
}
QV_EXPORT int32_t __stdcall GETMASTERDOG() {
    return barrier<int32_t>(0, [] { return lib().getmasterdog(); });
}
QV_EXPORT int32_t __stdcall GETTOTFLOW() {
    return barrier<int32_t>(0, [] { return lib().gettotflow(); });
}

// ---- Flow table ----

QV_EXPORT int32_t __stdcall GETTABFLOW(const void* table, int32_t* mode) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray array(table, 2);
        int32_t m = 0;
        qv::win32::read_client_int(mode, m);
        const int32_t result = lib().gettabflow(array, m);
        qv::win32::write_client_int(mode, m);
        return result;
    });
}

QV_EXPORT int32_t __stdcall SETTABFLOW(const void* table) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray array(table, 2);
        return lib().settabflow(array);
    });
}

QV_EXPORT int32_t __stdcall PULLUPTABFLOW() {
    return barrier<int32_t>(0, [] { return lib().pulluptabflow(); });
}

// ---- Attention and Flow Access windows ----

QV_EXPORT int32_t __stdcall WINDOATTENTION(DynString* text, DynString* title) {
    return barrier<int32_t>(0, [&] { return lib().windo_attention(read_string_ref(text), read_string_ref(title)); });
}

QV_EXPORT int32_t __stdcall WINDOFLOWACCESS() {
    return barrier<int32_t>(0, [] { return lib().windo_flow_access(); });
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
        std::string sort = sort_before, change = change_before;
        const int32_t result =
            l.debug_virtlist_ctrl(read_string_ref(caption), data_array, head_array, help_array, sort, change);
        rewrite_string_ref(sort_spec, sort_before, sort);
        rewrite_string_ref(change_spec, change_before, change);
        return result;
    });
}

// No result, as the client declares it (a SUB).
QV_EXPORT void __stdcall DEBUGVIRTLISTSORT(int32_t column) {
    barrier<int32_t>(0, [&] { return lib().debug_virtlist_sort(column); });
}

QV_EXPORT int32_t __stdcall WINDOVIRTLISTCTRL(DynString* caption, const void* heads, const int32_t* last_col) {
    return barrier<int32_t>(0, [&] {
        ClientStringArray head_array(heads, 1);
        int32_t last = -1;
        qv::win32::read_client_int(last_col, last);
        return lib().windo_virtlist_ctrl(read_string_ref(caption), head_array, last);
    });
}
