// The configuration text: any bytes leave the library in a usable state.
#include <cstdint>
#include <string>

#include "core/library.h"
#include "core/window_exports.h"
#include "fuzz_check.h"
#include "scripted_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::test::ScriptedUi ui;
    qv::Library lib(ui);
    lib.first_call_init("");  // no file: only the text below configures the library
    lib.apply_config_text(std::string(reinterpret_cast<const char*>(data), size));
    const qv::Counters& s = lib.counters();
    QV_FUZZ_CHECK(s.dog_limit > 0);
    QV_FUZZ_CHECK(s.dog_countdown == s.dog_limit);
    QV_FUZZ_CHECK(lib.log_files().depth() == 1 && lib.log_files().known_count() == 1);
    const qv::WindowLook look = qv::dialog_look(lib);
    QV_FUZZ_CHECK(look.font_size >= 0 && look.font_size <= 255);
    return 0;
}
