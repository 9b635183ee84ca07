// A user interface that shows nothing and answers at once, for benchmarks of the core.
#pragma once
#include <string>
#include <vector>

#include "arrays/virtual_list.h"
#include "core/library.h"
#include "core/switch_exports.h"
#include "core/ui.h"

namespace qv::bench {

class SilentUi : public Ui {
public:
    int32_t show_window_message(const WindowMessageUpdate&) override { return 1; }
    void message_box(const std::string&, const std::string&) override {}
    int32_t attention(const std::string&, const std::string&, const WindowLook&, int32_t& h) override {
        return h = 0;
    }
    int32_t insert(const std::string&, const std::string&, const WindowLook&, std::string&, int32_t& h) override {
        h = 0;
        return 1;
    }
    int32_t open_flow_access(const WindowLook&) override { return 1; }
    void destroy_flow_access(int32_t) override {}
    std::string input_box(const std::string&, const std::string&, const std::string&) override { return {}; }
    void focus_first_window() override {}
    long double init_common_controls(int32_t) override { return 6.0L; }
    int32_t virtual_list(VirtualList&, const std::string&, const std::vector<std::string>&,
                         const WindowLook&) override {
        return 1;
    }
};

// A library that shows nothing and stops nowhere: no Flow Access window, no master watchdog.
struct QuietLibrary {
    SilentUi ui;
    Library lib{ui};
    QuietLibrary() {
        lib.first_call_init("");
        qv::debugdn(lib);
        qv::flowaccessn(lib);
    }
};

}  // namespace qv::bench
