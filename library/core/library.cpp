// Library state, start-up, configuration and registration.
#include "core/library.h"

#include "core/flow_bits.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/text_forms.h"

namespace qv {

// ---- state and configuration ------------------------------------------------------------

Library::Library(Ui& ui) : ui_(ui) {}

void Library::first_call_init(const std::string& config_path) {
    s_ = LibraryState{};
    s_.initialised = 1;
    winmsg_in_sync_ = false;
    winmsg_pending_ = winmsg_foreign_pending_ = false;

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
    s_.config = parse_config(text);
    const Config& c = s_.config;
    if (c.dog_limit) {
        s_.dog_limit = *c.dog_limit;
        s_.dog_countdown = *c.dog_limit;
    }
    if (c.dog_disabled) s_.dog_disabled = 1;
    if (c.first_file) s_.log_files.name_first(*c.first_file);
}

void Library::report_out_of_memory(std::string_view export_name, int32_t master) {
    // The memory of the failed work is free again; a report that cannot be made either must not
    // take the client down.
    try {
        std::string text = "Not enough memory to finish " + std::string(export_name);
        if (s_.master_counter != master && s_.last_row > 0)
            text += " for the label " + s_.flow.label(s_.last_row);
        text += ": the call returns 0 and its output may be incomplete.";
        see_message_box(text, "Error_Memory");
    } catch (...) {
    }
}

WindowLook Library::dialog_look() const {
    WindowLook look;
    look.left = s_.config.att_left;
    look.top = s_.config.att_top;
    look.font_name = s_.config.font_name;
    look.font_size = s_.config.font_size & 0xFF;
    return look;
}

// ---- registration -----------------------------------------------------------------------

std::string_view Library::registration_key(std::string_view label, std::string& converted) {
    // Labels rarely hold control characters: the label is then its own key.
    if (!has_control_chars(label)) return label;
    converted = tradhex(label);
    return converted;
}

int32_t Library::register_call(std::string& options, std::string_view label) {
    std::string converted;
    const std::string_view key = registration_key(label, converted);
    const uint64_t hash = FlowTable::hash(key);
    s_.flow.prefetch(hash);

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
    for (size_t i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == '+') plus |= letter_bit(options[i + 1]);
        else if (options[i] == '-') minus |= letter_bit(options[i + 1]);
    }

    int32_t row = s_.flow.count() == 0 ? 0 : s_.flow.find(key, hash);
    if (row) {
        count_up(s_.flow.record(row).count);
    } else {
        row = s_.flow.append(key, hash);
        s_.flow.record(row).count = 1;
    }
    s_.last_row = row;

    FlowRecord& r = s_.flow.record(row);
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

    auto follow = [](uint32_t& word, uint32_t bit, int32_t sw) {
        if (sw) word |= bit;
        else word &= ~bit;
    };
    follow(r.attention, att::kWindowSwitch, s_.window_switch);
    follow(r.state, st::kFileSwitch, s_.file_switch);
    follow(r.attention, att::kWaitSwitch, s_.wait_switch);
    follow(r.attention, att::kInsertSwitch, s_.insert_switch);

    count_up(s_.master_counter);
    r.sequence = s_.master_counter;
    return row;
}

}  // namespace qv
