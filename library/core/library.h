// The library: the owner of the state's parts, and the wiring between them.
#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "core/flow_table.h"
#include "core/line_pool.h"
#include "core/log_file.h"
#include "core/log_files.h"
#include "core/open_windows.h"
#include "core/stop_policy.h"
#include "core/switches.h"
#include "core/ui.h"

namespace qv {

// The exports' bodies are free functions in their family's files (switch_exports,
// flow_table_exports, window_exports, and the debug exports' own files), which reach the parts
// through the accessors below. The DLL holds one instance; every test can make a fresh one.
class Library {
public:
    explicit Library(Ui& ui);

    // The parts, each also for reading alone. The configuration only changes through
    // first_call_init and apply_config_text.
    const Config& config() const { return config_; }
    FlowTable& flow() { return flow_; }
    Switches& switches() { return switches_; }
    Counters& counters() { return counters_; }
    const Counters& counters() const { return counters_; }
    LogFiles& log_files() { return log_files_; }
    const LogFiles& log_files() const { return log_files_; }
    OpenWindows& windows() { return windows_; }
    const OpenWindows& windows() const { return windows_; }
    // The lists and line buffers debug calls reuse.
    LinePool& line_pool() { return line_pool_; }
    // What the windows call back into (the buttons of the Attention, Insert and Flow Access
    // windows, the Window Message's turn to be drawn).
    UiEvents& events() { return events_; }
    // The port the log file is written through (the C library's until one is given); it must
    // outlive the library.
    void set_log_file(LogFile& f) { log_file_ = &f; }

    // What every export runs its work under: an allocation failure anywhere in it is told to
    // the user in a message box naming the export and the label, instead of being lost; the
    // export then gives its failure value and the library goes on working.
    template <class R, class Body>
    R guarded(std::string_view export_name, R failure, Body&& body) {
        const int32_t master = counters_.master_counter;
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

    // Start-up: every part as at loading, then the configuration file when there is one.
    void first_call_init(const std::string& config_path = "Quorvale.Cfg");
    void startup_check() {
        if (!initialised_) first_call_init();
    }
    // The configuration the text gives, in place of the one the library has.
    void apply_config_text(const std::string& text);

    // Registers a call under the label and returns its row.
    int32_t register_call(std::string& options, std::string_view label);
    // The batch of a call working on `row`, as the row's settings want it: Window Message,
    // debugger, log file. The Window Message's handle when the batch went there, else 0.
    int32_t output(int32_t row, const std::vector<std::string>& lines);

private:
    // The windows' calls back into the library.
    class Events final : public UiEvents {
    public:
        explicit Events(Library& lib) : lib_(lib) {}
        void on_attention_flow_table() override;
        void on_insert_flow_table() override;
        void on_flow_access_table() override;
        void on_flow_access_master_dog() override;
        void on_flow_access_destroyed() override;
        void on_window_message_due() override;

    private:
        Library& lib_;
        // A second click on "Flow Table" while its table is shown does nothing.
        bool attention_guard_ = false;
        bool insert_guard_ = false;
    };

    // `master` is the master counter before the call: the call's label is known once it
    // registered.
    void report_out_of_memory(std::string_view export_name, int32_t master);
    // A review line of the window gate: to the Window Message and the log file whatever the
    // switches say, without counting as a call.
    void review(const std::string& line);

    Ui& ui_;
    int32_t initialised_ = 0;
    Config config_;
    Switches switches_;
    Counters counters_;
    FlowTable flow_;
    LogFiles log_files_;
    StdioLogFile stdio_log_file_;
    LogFile* log_file_ = &stdio_log_file_;
    LinePool line_pool_;
    // Every window request of the core passes its gate on its way to the real port.
    OpenWindows windows_{ui_, config_, [this](const std::string& line) { review(line); }};
    Events events_{*this};
};

}  // namespace qv
