// Calverin's exports: the same system helpers as QUORVALE.DLL (built from the same sources)
// and the standard key maker.
#include "calverin.h"

#include "keymaker/win32/makekeyt.h"
#include "win32/system_helpers.h"

extern "C" long double __stdcall GETSYSFILEVER(pb_str file_name) {
    // By value: the string is ours to free, whatever happens.
    qvkit::DynStr name = qvkit::DynStr::adopt(file_name);
    try {
        return qv::win32::get_sys_file_ver(name.str());
    } catch (...) {
        return 0.0L;
    }
}

extern "C" long double __stdcall INITCOMCTL32(int32_t flags) {
    try {
        return qv::win32::init_comctl32(flags);
    } catch (...) {
        return 0.0L;
    }
}

extern "C" pb_str __stdcall MAKEKEYT(pb_str* file_name, pb_str* type_name) {
    return qv::keymaker::win32::makekeyt(file_name, type_name, qv::keymaker::Variant::kStandard);
}
