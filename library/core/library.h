// The whole library state and the behaviour of its exports, independent of Windows.
// The DLL holds one instance; every test can make a fresh one.
#pragma once
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arrays/string_array.h"
#include "core/config.h"
#include "core/flow_table.h"
#include "core/line_pool.h"
#include "core/log_file.h"
#include "core/log_files.h"
#include "core/stop_policy.h"
#include "core/ui.h"
#include "core/variant.h"
#include "core/window_gate.h"
#include "core/winmsg_text.h"

namespace qv {

struct LibraryState {
    int32_t initialised = 0;
    Config config;
    int32_t window_switch = 1, file_switch = 0, wait_switch = 0, insert_switch = 1;

    int32_t winmsg_handle = 0, winmsg_created = 0;
    WinMsgText winmsg_text;
    int32_t line_width = 106;
    int32_t winmsg_line_limit = 0;

    int32_t attention_handle = 0, insert_handle = 0;
    // The insert value text: what the Insert window shows for editing and what it leaves.
    std::string insert_text;
    int32_t flow_access_handle = 0;
    int32_t flow_table_request = 0;
    int32_t flow_access_state = 1;

    int32_t vl_direction = 0;  // sort direction switch

    int32_t master_counter = 0;
    int32_t dog_limit = 50, dog_countdown = 50, dog_disabled = 0;

    LogFiles log_files;

    FlowTable flow;
    // The row of the latest call (0: direct output): the label an out-of-memory report names.
    int32_t last_row = 0;
};

class Library : public UiEvents {
public:
    explicit Library(Ui& ui);

    LibraryState& state() { return s_; }
    const Config& config() const { return s_.config; }
    const FlowTable& flow() const { return s_.flow; }
    const LogFiles& log_files() const { return s_.log_files; }
    const LibraryState& state() const { return s_; }
    // The port the log file is written through (the C library's until one is given); it must
    // outlive the library.
    void set_log_file(LogFile& f) { log_file_ = &f; }

    // What every export runs its work under: an allocation failure anywhere in it is told to
    // the user in a message box naming the export and the label, instead of being lost; the
    // export then gives its failure value and the library goes on working.
    template <class R, class Body>
    R guarded(std::string_view export_name, R failure, Body&& body) {
        const int32_t master = s_.master_counter;
        try {
            return body();
        } catch (const std::bad_alloc&) {
            report_out_of_memory(export_name, master);
            return failure;
        } catch (const std::length_error&) {
            // A container asked to grow past what the address space can hold.
            report_out_of_memory(export_name, master);
            return failure;
        }
    }

    // Start-up.
    void first_call_init(const std::string& config_path = "Quorvale.Cfg");
    void startup_check() {
        if (!s_.initialised) first_call_init();
    }
    // The configuration the text gives, in place of the one the library has.
    void apply_config_text(const std::string& text);

    // Registration.
    // Registers a call under the label and returns its row.
    int32_t register_call(std::string& options, std::string_view label);

    // The lists and line buffers debug calls reuse.
    LinePool& line_pool() { return line_pool_; }

    // Output.
    // The batch of a call working on `row`, as the row's settings want it.
    int32_t output(int32_t row, const std::vector<std::string>& lines);
    int32_t window_message(const std::string& text);  // WINDOMESSAGE
    void see_message_box(const std::string& text, const std::string& title);

    // Exports.
    int32_t putwinmsg(const std::vector<std::string>& lines);
    int32_t putfilelog(const std::vector<std::string>& lines);
    int32_t debugsy(), debugsn(), debugwy(), debugwn(), debugfy(), debugfn(), debugey(), debugen();
    int32_t debugdn();
    int32_t debugdy(const VariantValue& value);
    std::string debugfb(const std::string& name);
    std::string debugft();
    int32_t flowaccessy(), flowaccessn();
    int32_t getmastercounter() const { return s_.master_counter; }
    int32_t getmasterdog() const { return s_.dog_countdown; }
    int32_t gettotflow() const { return s_.flow.count(); }

    // Flow table exports and windows.
    int32_t gettabflow(StringArray& table, int32_t& mode);
    int32_t settabflow(StringArray& table);
    int32_t pulluptabflow();
    int32_t windo_attention(const std::string& text, const std::string& title);
    int32_t windo_flow_access();
    // WINDOINSERT: shows the insert value text for editing and leaves the result in it; the
    // window's handle, 0 when it could not be created.
    int32_t windo_insert(const std::string& text, const std::string& title);
    int32_t post_call(int32_t row, const StopText& stop);
    // The insert twin of the post-call decision: opens the Insert window where the post-call
    // decision would stop at the Attention window; WINDOINSERT's result, 0 without a window.
    int32_t insert_decision(int32_t row, const StopText& stop);

    // Virtual list (the one currently open, if any, is what DEBUGVIRTLISTSORT sorts).
    int32_t debug_virtlist_sort(int32_t column);
    int32_t windo_virtlist_ctrl(const std::string& caption, const StringArray& heads, int32_t last_col);
    int32_t debug_virtlist_ctrl(const std::string& caption, StringArray& data, const StringArray& heads,
                                const StringArray& helps, std::string& sort_spec, std::string& change_spec);
    WindowLook dialog_look() const;

    // UiEvents.
    void on_attention_flow_table() override;
    void on_insert_flow_table() override;
    void on_flow_access_table() override;
    void on_flow_access_master_dog() override;
    void on_flow_access_destroyed() override;
    void on_window_message_due() override { update_window_message(true); }

private:
    // `master` is the master counter before the call: the call's label is known once it
    // registered.
    void report_out_of_memory(std::string_view export_name, int32_t master);
    // The Flow Table window, `tag` naming in its title what opened it.
    void flow_table_window(const std::string& tag);
    // A review line of the window gate: to the Window Message and the log file whatever the
    // switches say, without counting as a call.
    void review(const std::string& line);

    // The flow-table key of a label: the label itself, or its TRADHEX form (kept in
    // `converted`) when it holds control characters.
    static std::string_view registration_key(std::string_view label, std::string& converted);
    // What both decisions do first: the Flow Access window when it is asked for, and the
    // Flow Table window that it requested.
    void open_requested_windows();
    // What both decisions do last: after a window the master countdown is reloaded, without
    // one both countdowns go down; then the specific and the master watchdog of the row.
    void watchdog_step(int32_t row, bool window_opened);
    void count_switch_export();
    int32_t direct_output(const std::vector<std::string>& lines, uint32_t attention, uint32_t state);
    int32_t set_switch(int32_t& sw, int32_t value);
    // The batch to the log file on top, when the row of the call wants it there.
    int32_t write_file(int32_t row, const std::vector<std::string>& lines);
    LibraryState s_;
    Ui& ui_;
    StdioLogFile stdio_log_file_;
    LogFile* log_file_ = &stdio_log_file_;
    // The Window Message: the text goes to the window when the shell says so (at once, or
    // later from its own thread); only the change is handed over while the control holds the
    // text of the last update.
    void update_window_message(bool urgent);
    int32_t send_winmsg(std::string_view text, bool incremental, size_t dropped, size_t appended);
    bool winmsg_pending_ = false;   // the window does not show the latest text yet
    bool winmsg_in_sync_ = false;   // the control holds the library's text of the last update
    bool winmsg_foreign_pending_ = false;
    std::string winmsg_foreign_;    // WINDOMESSAGE's text, until it is shown
    LinePool line_pool_;
    bool attention_guard_ = false;
    bool insert_guard_ = false;
    // Every window request of the core passes here on its way to the real port.
    WindowGate gate_{ui_, s_.config, [this](const std::string& line) { review(line); }};
};

}  // namespace qv
