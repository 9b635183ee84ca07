// Library entry point: the one library instance of the process and its windows.
#include <windows.h>

#include <stdexcept>

#include "core/library.h"
#include "win32/fpu_precision.h"
#include "win32/library_lock.h"
#include "win32/log_file_win32.h"
#include "win32/ui_win32.h"

namespace qv::win32 {

namespace {

// The windows need the events sink at construction and the library needs the windows, so the
// windows talk to the library through this relay. Window procedures call it, so nothing may
// escape from it into the system's dispatch code.
class EventRelay final : public UiEvents {
public:
    UiEvents* target = nullptr;
    void on_attention_flow_table() override {
        try {
            ExtendedPrecision precision;
            LibraryLock lock;  // the buttons may be pressed from the client's own loop
            if (target) target->on_attention_flow_table();
        } catch (...) {
        }
    }
    void on_insert_flow_table() override {
        try {
            if (target) target->on_insert_flow_table();
        } catch (...) {
        }
    }
    void on_flow_access_table() override {
        try {
            ExtendedPrecision precision;
            LibraryLock lock;  // the buttons may be pressed from the client's own loop
            if (target) target->on_flow_access_table();
        } catch (...) {
        }
    }
    void on_flow_access_master_dog() override {
        try {
            ExtendedPrecision precision;
            LibraryLock lock;  // the buttons may be pressed from the client's own loop
            if (target) target->on_flow_access_master_dog();
        } catch (...) {
        }
    }
    void on_flow_access_destroyed() override {
        try {
            ExtendedPrecision precision;
            LibraryLock lock;  // the buttons may be pressed from the client's own loop
            if (target) target->on_flow_access_destroyed();
        } catch (...) {
        }
    }
    void on_window_message_due() override {
        try {
            LibraryLock lock;  // from the window's own loop, or a reader of its text
            if (target) target->on_window_message_due();
        } catch (...) {
        }
    }
};

struct Instance {
    explicit Instance(HINSTANCE module) : ui(module, relay), library(ui) {
        relay.target = &library;
        library.set_log_file(log_file);
    }
    EventRelay relay;
    Win32Ui ui;
    Win32LogFile log_file;
    Library library;
};

// Created on process attach and never destroyed: the state lives until the process ends, and
// nothing is torn down while the process is unloading.
Instance* g_instance = nullptr;

}  // namespace

Library* lib_or_null() noexcept {
    return g_instance ? &g_instance->library : nullptr;
}

Library& lib() {
    if (!g_instance) throw std::runtime_error("library not initialised");
    return g_instance->library;
}

}  // namespace qv::win32

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH || qv::win32::g_instance) return TRUE;
    qv::win32::ExtendedPrecision precision;  // the configuration's numbers are read here
    try {
        auto* instance = new qv::win32::Instance(module);
        qv::win32::g_instance = instance;
        instance->library.first_call_init();
    } catch (...) {
        // Loading still succeeds; without an instance the exports answer with their failure
        // values instead of taking the client down.
    }
    return TRUE;
}
