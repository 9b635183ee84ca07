// The window gate: the one way from the core to the windows that wait for a person. It
// remembers the virtual list that is open and, in an unattended run (configuration key
// Unattended, 1), answers at once every window that would wait, leaving a review line instead.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "core/ui.h"

namespace qv {

class WindowGate final : public Ui {
public:
    // `review` takes a review line (with its CR LF) to the Window Message and the log file.
    using Review = std::function<void(const std::string& line)>;
    // The gate reads `config` at every request: it must outlive the gate.
    WindowGate(Ui& ui, const Config& config, Review review)
        : ui_(ui), config_(config), review_(std::move(review)) {}

    int32_t show_window_message(const WindowMessageUpdate& u) override { return ui_.show_window_message(u); }
    bool window_message_now(bool urgent) override { return ui_.window_message_now(urgent); }
    void message_box(const std::string& text, const std::string& caption) override;
    int32_t attention(const std::string& text, const std::string& title, const WindowLook& look,
                      int32_t& handle) override;
    int32_t insert(const std::string& text, const std::string& title, const WindowLook& look, std::string& value,
                   int32_t& handle) override;
    int32_t open_flow_access(const WindowLook& l) override { return ui_.open_flow_access(l); }
    void destroy_flow_access(int32_t h) override { ui_.destroy_flow_access(h); }
    std::string input_box(const std::string& t, const std::string& p, const std::string& d) override {
        return ui_.input_box(t, p, d);
    }
    void focus_first_window() override { ui_.focus_first_window(); }
    long double init_common_controls(int32_t f) override { return ui_.init_common_controls(f); }
    int32_t virtual_list(VirtualList& model, const std::string& caption, const std::vector<std::string>& headers,
                         const WindowLook& look) override;

    // The virtual list that is open, if any: what DEBUGVIRTLISTSORT sorts.
    VirtualList* active_list() const { return active_list_; }

private:
    bool unattended() const { return config_.unattended == 1; }
    // The review line of a window answered at once.
    void review_line(std::string_view window, const std::string& title, const std::string& text,
                     std::string_view answer);
    Ui& ui_;
    const Config& config_;
    Review review_;
    bool reviewing_ = false;
    VirtualList* active_list_ = nullptr;
};

}  // namespace qv
