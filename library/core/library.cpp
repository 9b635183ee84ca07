// The library: start-up, configuration, registration, the out-of-memory report and the
// windows' calls back into it.
#include "core/library.h"

#include "core/flow_bits.h"
#include "core/flow_table_exports.h"
#include "core/window_exports.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/text_forms.h"

namespace qv {

// ---- state and configuration ------------------------------------------------------------

Library::Library(Ui& ui) : ui_(ui) {}

// Sets initialised_ first, so startup_check never runs this again. It then puts every part back to
// its loaded state and reads the whole file in 64 KiB pieces. A file that cannot be opened, or an
// empty one, leaves the defaults in place.
void Library::first_call_init(const std::string& config_path) {
    initialised_ = 1;
    config_ = Config{};
    switches_ = Switches{};
    counters_ = Counters{};
    flow_ = FlowTable{};
    log_files_ = LogFiles{};
    windows_.reset();

    std::FILE* f = std::fopen(config_path.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    if (!text.empty()) apply_config_text(text);
}

void Library::apply_config_text(const std::string& text) {
    config_ = parse_config(text);
    const Config& c = config_;
    // A configured dog limit sets both the limit and the live countdown, so the countdown restarts
    // from the full value.
    if (c.dog_limit) {
        counters_.dog_limit = *c.dog_limit;
        counters_.dog_countdown = *c.dog_limit;
    }
    if (c.dog_disabled) counters_.dog_disabled = 1;
    // name_first replaces the file on top of the log stack and also the first started name.
    if (c.first_file) log_files_.name_first(*c.first_file);
}

void Library::report_out_of_memory(std::string_view export_name, int32_t master) {
    // The memory of the failed work is free again; a report that cannot be made either must not
    // take the client down.
    try {
        std::string text = "Not enough memory to finish " + std::string(export_name);
        // The label is named only when a call registered inside the failed export. Registering
        // moved the master counter away from the value saved before the body ran, and latest_row
        // then points at a real row.
        if (counters_.master_counter != master && counters_.latest_row > 0)
            text += " for the label " + flow_.label(counters_.latest_row);
        text += ": the call returns 0 and its output may be incomplete.";
        see_message_box(*this, text, "Error_Memory");
    } catch (...) {
    }
}

// ---- registration -----------------------------------------------------------------------

int32_t Library::register_call(std::string& options, std::string_view label) {
    std::string converted;
    const std::string_view key = flow_key(label, converted);
    const uint64_t hash = FlowTable::hash(key);
    flow_.prefetch(hash);

    // The options do not depend on the row: read them while the index entry is on its way.
    upper_without_blanks(options);
    // Which of "+S", "-S", "+W", ... occur, as bits of the letter per sign.
    enum : unsigned { kLetterS = 1, kLetterW = 2, kLetterI = 4, kLetterF = 8 };
    auto letter_bit = [](char c) -> unsigned {
        switch (c) {
            case 'S': return kLetterS;
            case 'W': return kLetterW;
            case 'I': return kLetterI;
            case 'F': return kLetterF;
            default: return 0;
        }
    };
    unsigned plus = 0, minus = 0;
    // The loop stops one short so options[i + 1] stays in range. For example, "+S-W" gives plus =
    // kLetterS and minus = kLetterW. An unknown letter or a trailing sign adds nothing.
    for (size_t i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == '+') plus |= letter_bit(options[i + 1]);
        else if (options[i] == '-') minus |= letter_bit(options[i + 1]);
    }

    // Row 0 stands for "not found", so an empty table skips the lookup and goes straight to
    // append.
    int32_t row = flow_.count() == 0 ? 0 : flow_.find(key, hash);
    if (row) {
        count_up(flow_.record(row).count);
    } else {
        row = flow_.append(key, hash);
        flow_.record(row).count = 1;
    }
    counters_.latest_row = row;

    FlowRecord& r = flow_.record(row);
    // With '+', the on bit is set. With '-', the off bit is set and any on bit that is not also an
    // off bit is cleared. With neither, only the on bit is cleared, so an off bit left by an
    // earlier "-S" registration of this label stays.
    auto override_bits = [&](uint32_t& word, unsigned letter, uint32_t on, uint32_t off) {
        if (plus & letter) {
            word |= on;
        } else if (minus & letter) {
            word |= off;
            word &= ~(on & ~off);
        } else {
            word &= ~on;
        }
    };
    override_bits(r.attention, kLetterS, att::kOptWindowOn, att::kOptWindowOff);
    override_bits(r.attention, kLetterW, att::kOptWaitOn, att::kOptWaitOff);
    override_bits(r.attention, kLetterI, att::kOptInsertOn, att::kOptInsertOff);
    override_bits(r.state, kLetterF, st::kOptFileOn, st::kOptFileOff);

    // Each registration copies the current global switches into the row, so the row reflects the
    // switches as they were at its latest call.
    auto follow = [](uint32_t& word, uint32_t bit, int32_t sw) {
        if (sw) word |= bit;
        else word &= ~bit;
    };
    follow(r.attention, att::kWindowSwitch, switches_.window);
    follow(r.state, st::kFileSwitch, switches_.file);
    follow(r.attention, att::kWaitSwitch, switches_.wait);
    follow(r.attention, att::kInsertSwitch, switches_.insert);

    // The master counter goes up once per registration. The row's sequence keeps that value, and
    // report_out_of_memory compares against it.
    count_up(counters_.master_counter);
    r.sequence = counters_.master_counter;
    return row;
}

// ---- the windows' calls back ------------------------------------------------------------

void Library::Events::on_attention_flow_table() {
    // The guard is set while flow_table_window runs, so a click that arrives during that call
    // returns at once instead of opening the table a second time.
    if (attention_guard_) return;
    attention_guard_ = true;
    flow_table_window(lib_, "Attention");
    attention_guard_ = false;
}

void Library::Events::on_insert_flow_table() {
    if (insert_guard_) return;
    insert_guard_ = true;
    flow_table_window(lib_, "VariableInsert");
    insert_guard_ = false;
}

// This only records the request in the window state; nothing is shown from here.
void Library::Events::on_flow_access_table() { lib_.windows_.flow_table_request = 1; }

void Library::Events::on_flow_access_master_dog() { ask_master_dog(lib_); }

// Zeroing the handle marks the Flow Access window as gone for the rest of the library.
void Library::Events::on_flow_access_destroyed() { lib_.windows_.flow_access_handle = 0; }

void Library::Events::on_window_message_due() { lib_.windows_.message.update(true); }

}  // namespace qv
