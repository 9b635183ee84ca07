// The flow table: rows and index, the text rows, the status names and the apply step.
#include "core/flow_table.h"

#include <cstring>
#include <iterator>
#include <stdexcept>

#include "core/flow_bits.h"
#include "core/text_forms.h"
#include "values/operator_parser.h"

namespace qv {

const std::array<const char*, kFlowColumns> kFlowHeaders = {
    "^Progression", "^Sequence", "Label", "Fnct(Funct)", "<^Counter", "<Compare",
    "Debug[EY/EN:FY/FN:SY/SN:WY/WN]", "+-(S,W,F)", "Error", "<Put Msg", "<Put Att/Ins", "<WatchDog", "<Put File"};

// ---- flow table -------------------------------------------------------------------------

FlowTable::FlowTable() : slots_(size_t(1) << 4) {
    // Row 0 is a placeholder label and record, so real rows start at 1 and find can return 0 for
    // "not found". Because row 0 is never filed, a slot value of 0 can mean an empty slot.
    labels_.push_back({});
    records_.push_back({});
}

// The length is mixed in first, then whole 8-byte words, then one word for the last 1 to 8 bytes.
// A final fold spreads every input bit into both the low bits, which pick the slot, and the high
// bits.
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
    // The test is n > 8 rather than >= 8, so a non-empty key always leaves 1 to 8 bytes for the
    // tail. For a 20-byte key, bytes 0-7 and 8-15 go through the loop and the tail reads bytes
    // 12-19.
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
        // Keys of 1 to 3 bytes combine the first, middle and last byte. For "ab" these are a, b,
        // b. The empty key leaves w at 0.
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
    // This loads the first slot a find with this hash will probe, so a caller can start it ahead
    // of the lookup.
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
    // Equal lengths are checked first, so the overlapping loads below never read past either
    // string. For 8 to 16 bytes, two 8-byte loads cover every byte. For 4 to 7 bytes, two 4-byte
    // loads do. Other lengths use memcmp.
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

// This is linear probing from the slot chosen by the hash's low bits. Each slot holds a tag in the
// bits above row_mask_ and a row in the bits below, so most mismatches are rejected without a
// string compare. The loop ends because the index is never full and an empty slot stops it with 0.
int32_t FlowTable::find(std::string_view key, uint64_t hash) const {
    const uint32_t tag = tag_of(hash);
    for (size_t i = size_t(hash) & row_mask_;; i = (i + 1) & row_mask_) {
        const uint32_t slot = slots_[i];
        if (slot == 0) return 0;
        const uint32_t row = slot & row_mask_;
        if ((slot & ~row_mask_) == tag && same_label(labels_[row], key)) return int32_t(row);
    }
}

// The caller has already found the key absent; file only takes the first empty slot from the
// hash's home position.
void FlowTable::file(uint64_t hash, int32_t row) {
    size_t i = size_t(hash) & row_mask_;
    while (slots_[i] != 0) i = (i + 1) & row_mask_;
    slots_[i] = tag_of(hash) | uint32_t(row);
}

void FlowTable::grow_index() {
    // Rows must fit beside a tag: more than 2^30 labels cannot be held in memory anyway.
    if (bits_ >= 31) throw std::length_error("flow table full");
    // The index doubles. Slot positions depend on row_mask_, so every label from row 1 up is
    // hashed again and refiled.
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

// ---- text rows --------------------------------------------------------------------------

std::string_view flow_key(std::string_view label, std::string& converted) {
    // Labels rarely hold control characters: the label is then its own key.
    if (!has_control_chars(label)) return label;
    // The returned view points into `converted`, which must outlive any use of the key.
    converted = tradhex(label);
    return converted;
}

// Codes from status::kAB to kC map to their names. The same codes plus status::kError get "(err)":
// kIB is 27, so 57 gives "IB(err)". The two ranges, 11-40 and 41-70, do not overlap. Any other
// code gives an empty string.
std::string status_name(int32_t code) {
    // In code order from status::kAB to status::kC.
    static const char* const kNames[] = {"AB", "AD", "AE", "AI", "AL", "AN", "AQ", "AC", "AS", "AU", "AW", "AX", "M", "T",
                                         "V",  "L",  "IB", "ID", "IE", "II", "IL", "IN", "IQ", "IC", "IS", "IU", "IW",
                                         "IX", "CK", "C"};
    static_assert(std::size(kNames) == status::kC - status::kAB + 1);
    if (code >= status::kAB && code <= status::kC) return kNames[code - status::kAB];
    if (code >= status::kAB + status::kError && code <= status::kC + status::kError)
        return std::string(kNames[code - status::kAB - status::kError]) + "(err)";
    if (code == status::kCompareOperator) return "C(cmp.)";
    return {};
}

void build_flow_rows(const FlowTable& flow, StringArray& table) {
    // Table row i holds flow row i, and the row-number column is included.
    for (int32_t i = 1; i <= flow.count(); ++i) build_flow_row(flow, i, table, i, kColRow);
}

std::string sequence_text(const FlowRecord& r) { return str_right(r.sequence, kSequenceWidth); }

void build_flow_row(const FlowTable& flow, int32_t i, StringArray& table, int32_t at, int32_t first_column) {
    // Both bits set shows ON, only the off bit shows OFF, and neither shows blank. An "on" setting
    // holds its "off" bit too (0x60 against 0x40), so "on" must be tested first.
    auto on_off = [](uint32_t word, uint32_t both, uint32_t off) -> std::string {
        if ((word & both) == both) return "ON";
        if (word & off) return "OFF";
        return {};
    };
    const FlowRecord& r = flow.record(i);
    const uint32_t a = r.attention, st = r.state;
    // Only a caller that starts at kColRow gets the row number. Others fill the table from the
    // sequence column on.
    if (first_column == kColRow) table.set(at, kColRow, str_right(i, 4));
    table.set(at, kColSequence, sequence_text(r));
    table.set(at, kColLabel, flow.label(i));
    table.set(at, kColStatus, status_name(r.status));
    table.set(at, kColCount, str_right(r.count, 4));
    table.set(at, kColCompare, std::string(r.op.data(), r.op.size()));
    // All the switches go in one cell, for example "EY  :FN  :SY>Yes  :WN". The ">Yes" follows the
    // window and stop switches.
    std::string sw = (a & att::kInsertSwitch) ? "EY" : "EN";
    sw += "  ";
    sw += (st & st::kFileSwitch) ? ":FY" : ":FN";
    sw += "  ";
    sw += (a & att::kWindowSwitch) ? ":SY" : ":SN";
    sw += (a & att::kAlwaysWindow) ? ">Yes  " : "            ";
    sw += (a & att::kWaitSwitch) ? ":WY" : ":WN";
    if (a & att::kAsksStop) sw += ">Yes";
    table.set(at, kColSwitches, sw);
    // An option's "on" value holds its "off" bit too.
    std::string ov;
    if ((a & att::kOptWindowOn) == att::kOptWindowOn) ov += "+S ";
    else if (a & att::kOptWindowOff) ov += "-S ";
    if ((a & att::kOptWaitOn) == att::kOptWaitOn) ov += "+W ";
    else if (a & att::kOptWaitOff) ov += "-W ";
    if ((a & att::kOptInsertOn) == att::kOptInsertOn) ov += "+I ";
    else if (a & att::kOptInsertOff) ov += "-I";
    if ((st & st::kOptFileOn) == st::kOptFileOn) ov += "+F";
    else if (st & st::kOptFileOff) ov += "-F";
    table.set(at, kColOptions, ov);
    table.set(at, kColError, (a & att::kError) ? "Yes" : "");
    table.set(at, kColPutMsg, on_off(a, att::kUserWindowOn, att::kUserWindowOff));
    table.set(at, kColPutStop, on_off(a, att::kUserStopOn, att::kUserStopOff));
    // An armed watchdog shows its remaining countdown.
    table.set(at, kColWatchDog, (a & att::kDogArmed) ? str_form(r.dog_countdown) : "Disabled");
    table.set(at, kColPutFile, on_off(st, st::kUserFileOn, st::kUserFileOff));
}

// ---- the apply step -----------------------------------------------------------------------

namespace {

// Column 9, 10 and 12 texts: "ON", "OFF" or blank set the user bits `on` (both) / `off`.
void apply_on_off(uint32_t& word, const std::string& text, uint32_t both, uint32_t off) {
    // Matching is on upper-cased text, and "ON" is looked for before "OFF". ON sets both bits. OFF
    // clears the bits only "on" has and sets the off bit: with 0x60/0x40 it clears 0x20 and sets
    // 0x40. Blank text clears both. Any other text leaves the word as it was.
    const std::string u = upper(text);
    if (u.find("ON") != std::string::npos) {
        word |= both;
    } else if (u.find("OFF") != std::string::npos) {
        word &= ~(both & ~off);
        word |= off;
    } else if (remove_blanks(text).empty()) {
        word &= ~both;
    }
}

}  // namespace

void apply_flow_rows(FlowTable& flow, StringArray& table, int32_t last_row, const std::vector<uint16_t>& taken) {
    // taken[i] holds the column bits changed in row i. Rows beyond taken, beyond last_row or
    // beyond the flow count, and rows with no bits, are left alone. Only flagged columns are read
    // back.
    for (int32_t i = 1; i <= last_row && i <= flow.count(); ++i) {
        const uint16_t mask = size_t(i) < taken.size() ? taken[size_t(i)] : 0;
        if (mask == 0) continue;
        FlowRecord& r = flow.record(i);
        if (mask & column_bit(kColCount)) r.count = round_to_i32(number_of(table.get(i, kColCount)));
        // Only an operator that the user or the client gave sets or clears the override: a row
        // nobody touched keeps following its own Compare argument.
        if ((mask & column_bit(kColCompare)) && (r.status == status::kC || r.status == status::kCompareOperator)) {
            // Only rows whose latest status is DEBUGC or its operator error reach this point. The
            // parsed text is written back to the cell. An operator code from 1 to 6 is copied into
            // the fixed-width op, space-padded and cut to its size. "B" drops the override. Any
            // other text leaves the record unchanged.
            std::string op = table.get(i, kColCompare);
            int code = operator_parse(op);
            table.set(i, kColCompare, op);
            if (code >= 1 && code <= 6) {
                r.op.fill(' ');
                for (size_t k = 0; k < op.size() && k < r.op.size(); ++k) r.op[k] = op[k];
                r.row_options |= rowopt::kOperatorOverride;
            } else if (upper(remove_blanks(op)) == "B") {
                r.row_options &= ~rowopt::kOperatorOverride;
                r.op.fill(' ');
                r.op[0] = 'B';
            }
        }
        if (mask & column_bit(kColPutMsg)) apply_on_off(r.attention, table.get(i, kColPutMsg), att::kUserWindowOn, att::kUserWindowOff);
        if (mask & column_bit(kColPutStop)) apply_on_off(r.attention, table.get(i, kColPutStop), att::kUserStopOn, att::kUserStopOff);
        if (mask & column_bit(kColWatchDog)) {
            const std::string dog = remove_blanks(table.get(i, kColWatchDog));
            // A cell starting with D, such as "Disabled", disarms the watchdog and sets the
            // countdown to -1. A number above 0 sets both the limit and the countdown and arms it.
            // Blank text, or a number of 0 or below, changes nothing.
            if (!dog.empty() && upper(dog.substr(0, 1)) == "D") {
                r.attention &= ~att::kDogArmed;
                r.dog_countdown = -1;
            } else if (!dog.empty()) {
                long double n = number_of(table.get(i, kColWatchDog));
                if (n > 0) {
                    r.dog_limit = round_to_i32(n);
                    r.dog_countdown = r.dog_limit;
                    r.attention |= att::kDogArmed;
                }
            }
        }
        if (mask & column_bit(kColPutFile)) apply_on_off(r.state, table.get(i, kColPutFile), st::kUserFileOn, st::kUserFileOff);
    }
}

}  // namespace qv
