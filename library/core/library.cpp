// Library state, start-up, registration and the row builder.
#include "core/library.h"

#include "core/flow_bits.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/text_forms.h"

namespace qv {

const std::array<const char*, 13> kFlowHeaders = {
    "^Progression", "^Sequence", "Label", "Fnct(Funct)", "<^Counter", "<Compare",
    "Debug[EY/EN:FY/FN:SY/SN:WY/WN]", "+-(S,W,F)", "Error", "<Put Msg", "<Put Att/Ins", "<WatchDog", "<Put File"};

// ---- flow table -------------------------------------------------------------------------

FlowTable::FlowTable() : slots_(size_t(1) << 4) {
    labels_.push_back({});
    records_.push_back({});
}

uint64_t FlowTable::hash(std::string_view key) {
    // Eight bytes at a time: labels are short, and this runs on every debug call.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = kMul ^ key.size();
    const char* p = key.data();
    size_t n = key.size();
    auto mix = [&](uint64_t w) {
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    };
    for (; n > 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    // The last 1 to 8 bytes in one word, read whole (overlapping bytes mixed already when the
    // key is long enough; the length, mixed in first, keeps keys of other lengths apart).
    uint64_t w = 0;
    if (key.size() >= 8) {
        std::memcpy(&w, key.data() + key.size() - 8, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        w = (uint64_t(a) << 32) | b;
    } else if (n > 0) {
        w = uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n / 2])) << 8 | uint8_t(p[n - 1]);
    }
    mix(w);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

void FlowTable::prefetch(uint64_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(&slots_[size_t(hash) & row_mask_]);
#else
    (void)hash;
#endif
}

void FlowTable::prefetch_row(int32_t i) const {
#if defined(__GNUC__)
    __builtin_prefetch(&records_[size_t(i)]);
    __builtin_prefetch(&labels_[size_t(i)]);
#else
    (void)i;
#endif
}

void FlowTable::prefetch_label_text(int32_t i) const {
#if defined(__GNUC__)
    __builtin_prefetch(labels_[size_t(i)].data());
#else
    (void)i;
#endif
}

namespace {
// Byte-for-byte equality, with short labels (most of them) compared in a few loads.
bool same_label(const std::string& label, std::string_view key) {
    const size_t n = key.size();
    if (label.size() != n) return false;
    const char* a = label.data();
    const char* b = key.data();
    auto load8 = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    auto load4 = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    };
    if (n >= 8 && n <= 16) return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
    if (n >= 4 && n < 8) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    return std::memcmp(a, b, n) == 0;
}
}  // namespace

int32_t FlowTable::find(std::string_view key, uint64_t hash) const {
    const uint32_t tag = tag_of(hash);
    for (size_t i = size_t(hash) & row_mask_;; i = (i + 1) & row_mask_) {
        const uint32_t slot = slots_[i];
        if (slot == 0) return 0;
        const uint32_t row = slot & row_mask_;
        if ((slot & ~row_mask_) == tag && same_label(labels_[row], key)) return int32_t(row);
    }
}

void FlowTable::file(uint64_t hash, int32_t row) {
    size_t i = size_t(hash) & row_mask_;
    while (slots_[i] != 0) i = (i + 1) & row_mask_;
    slots_[i] = tag_of(hash) | uint32_t(row);
}

void FlowTable::grow_index() {
    // Rows must fit beside a tag: more than 2^30 labels cannot be held in memory anyway.
    if (bits_ >= 31) throw std::length_error("flow table full");
    ++bits_;
    row_mask_ = (uint32_t(1) << bits_) - 1;
    slots_.assign(size_t(1) << bits_, 0);
    for (size_t row = 1; row < labels_.size(); ++row) file(hash(labels_[row]), int32_t(row));
}

int32_t FlowTable::append(std::string_view key, uint64_t hash) {
    labels_.push_back(std::string(key));
    records_.push_back({});
    int32_t row = count();
    // At most four fifths full: a probe still rarely leaves the cache line of its first slot.
    if (size_t(row) * 5 > slots_.size() * 4) grow_index();
    file(hash, row);
    if (row == capacity_) capacity_ += 10;
    return row;
}

// ---- state and configuration ------------------------------------------------------------

Library::Library(Ui& ui) : ui_(ui) {
    s_.file_stack.assign(2, std::string());
    s_.started_names.assign(2, std::string());
    s_.started_flags.assign(2, 0);
}

void Library::first_call_init(const std::string& config_path) {
    s_ = LibraryState{};
    s_.initialised = 1;
    s_.file_capacity = 10;
    s_.file_stack = {std::string(), kFirstLogName};
    s_.started_names = {std::string(), kFirstLogName};
    s_.started_flags = {0, 0};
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
    if (c.first_file) {
        s_.file_stack.back() = *c.first_file;
        s_.started_names[1] = *c.first_file;
    }
}

void Library::report_out_of_memory(std::string_view export_name, int32_t master) {
    // The memory of the failed work is free again; a report that cannot be made either must not
    // take the client down.
    try {
        std::string text = "Not enough memory to finish " + std::string(export_name);
        if (s_.master_counter != master && s_.current > 0) text += " for the label " + s_.flow.label(s_.current);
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

void Library::register_call(std::string& options, std::string_view label) {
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

    s_.current = 0;
    int32_t row = s_.flow.count() == 0 ? 0 : s_.flow.find(key, hash);
    if (row) {
        s_.current = row;
        count_up(s_.flow.record(row).count);
    } else {
        row = s_.flow.append(key, hash);
        s_.current = row;
        s_.flow.record(row).count = 1;
    }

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
}

std::string Library::status_text(int32_t code) const {
    static const char* const kNames[] = {"AB", "AD", "AE", "AI", "AL", "AN", "AQ", "AC", "AS", "AU", "AW", "AX", "M", "T",
                                         "V",  "L",  "IB", "ID", "IE", "II", "IL", "IN", "IQ", "IC", "IS", "IU", "IW",
                                         "IX", "CK", "C"};
    if (code >= 11 && code <= 40) return kNames[code - 11];
    if (code >= 41 && code <= 70) return std::string(kNames[code - 41]) + "(err)";
    if (code == 71) return "C(cmp.)";
    return {};
}

void Library::build_rows(StringArray& table) const {
    for (int32_t i = 1; i <= s_.flow.count(); ++i) build_row(i, table, i, 0);
}

std::string Library::sequence_text(const FlowRecord& r) { return str_right(r.sequence, kSequenceWidth); }

void Library::build_row(int32_t i, StringArray& table, int32_t at, int32_t first_column) const {
    auto on_off = [](uint32_t word, uint32_t both, uint32_t off) -> std::string {
        if ((word & both) == both) return "ON";
        if (word & off) return "OFF";
        return {};
    };
    const FlowRecord& r = s_.flow.record(i);
    const uint32_t a = r.attention, st = r.state;
    if (first_column == 0) table.set(at, 0, str_right(i, 4));
    table.set(at, 1, sequence_text(r));
    table.set(at, 2, s_.flow.label(i));
    table.set(at, 3, status_text(r.status));
    table.set(at, 4, str_right(r.count, 4));
    table.set(at, 5, std::string(r.op.data(), r.op.size()));
    std::string sw = (a & 0x100000) ? "EY" : "EN";
    sw += "  ";
    sw += (st & 0x1) ? ":FY" : ":FN";
    sw += "  ";
    sw += (a & 0x1) ? ":SY" : ":SN";
    sw += (a & 0x2) ? ">Yes  " : "            ";
    sw += (a & 0x10000) ? ":WY" : ":WN";
    if (a & 0x20000) sw += ">Yes";
    table.set(at, 6, sw);
    std::string ov;
    if ((a & 0xC) == 0xC) ov += "+S ";
    else if (a & 0x8) ov += "-S ";
    if ((a & 0xC0000) == 0xC0000) ov += "+W ";
    else if (a & 0x80000) ov += "-W ";
    if ((a & 0x600000) == 0x600000) ov += "+I ";
    else if (a & 0x400000) ov += "-I";
    if ((st & 0xC) == 0xC) ov += "+F";
    else if (st & 0x8) ov += "-F";
    table.set(at, 7, ov);
    table.set(at, 8, (a & 0x10) ? "Yes" : "");
    table.set(at, 9, on_off(a, 0x60, 0x40));
    table.set(at, 10, on_off(a, 0x3000000, 0x2000000));
    table.set(at, 11, (a & 0x4000000) ? str_form(r.dog_countdown) : "Disabled");
    table.set(at, 12, on_off(st, 0x60, 0x40));
}

}  // namespace qv
