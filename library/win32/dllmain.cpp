// Library entry point: the one library instance of the process and its windows.
#include <windows.h>

#include <stdexcept>

#include "core/library.h"
#include "win32/callback_barrier.h"
#include "win32/fpu_precision.h"
#include "win32/log_file_win32.h"
#include "win32/ui_win32.h"

namespace qv::win32 {

namespace {

// The windows need the events sink at construction and the library needs the windows, so the
// windows talk to the library through this relay. Window procedures call it, from the
// library's loops and from the client's own (the Flow Access buttons, the Window Message's
// refresh, a reader of its text), so every event takes the library lock the way an export
// does, at the library's precision, and nothing escapes into the system's dispatch code. The
// Insert window's "Flow Table" took no lock once, as its window runs in a library loop that
// holds it; but a loop inside that lets the lock go (a message box's) dispatches the button
// too, so it takes the lock like every other event. The lock is recursive: where the thread
// holds it already, taking it again costs a count.
class EventRelay final : public UiEvents {
public:
    UiEvents* target = nullptr;
    void on_attention_flow_table() override { relay(&UiEvents::on_attention_flow_table); }
    void on_insert_flow_table() override { relay(&UiEvents::on_insert_flow_table); }
    void on_flow_access_table() override { relay(&UiEvents::on_flow_access_table); }
    void on_flow_access_master_dog() override { relay(&UiEvents::on_flow_access_master_dog); }
    void on_flow_access_destroyed() override { relay(&UiEvents::on_flow_access_destroyed); }
    void on_window_message_due() override { relay(&UiEvents::on_window_message_due); }

private:
    void relay(void (UiEvents::*event)()) noexcept {
        locked_callback_barrier(0, [&] {
            if (target) (target->*event)();
            return 0;
        });
    }
};

struct Instance {
    explicit Instance(HINSTANCE module) : ui(module, relay), library(ui) {
        relay.target = &library.events();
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
