// The flow table: one row per label (its record and label), the index that finds a label's
// row, the text rows the flow-table exports and window show, and the apply step that takes
// edited text rows back into the records.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arrays/string_array.h"

namespace qv {

struct FlowRecord {
    int32_t sequence = 0;
    int32_t count = 0;
    int32_t dog_countdown = 0;
    int32_t dog_limit = 0;
    uint32_t state = 0;
    int32_t status = 0;
    uint32_t attention = 0;
    std::array<char, 8> op{};  // zero bytes until first written
    uint32_t row_options = 0;
};

// Rows that never move once made, so that a reference to one stays valid while a window's
// loop lets the client register new labels; reached by index with a shift and a mask.
template <class T>
class StableRows {
public:
    size_t size() const { return size_; }
    T& operator[](size_t i) { return chunks_[i >> kChunkBits][i & kChunkMask]; }
    const T& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & kChunkMask]; }
    T& push_back(T value) {
        if ((size_ & kChunkMask) == 0) chunks_.push_back(std::make_unique<T[]>(size_t(1) << kChunkBits));
        T& slot = (*this)[size_];
        slot = std::move(value);
        ++size_;
        return slot;
    }

private:
    static constexpr size_t kChunkBits = 9;
    static constexpr size_t kChunkMask = (size_t(1) << kChunkBits) - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
};

// Labels and flow records with rows 0..count; row 0 belongs to the direct output calls.
// Lookup is by an index beside the ordered rows; registration order and first-match
// semantics are kept because labels are unique.
class FlowTable {
public:
    FlowTable();
    int32_t count() const { return int32_t(labels_.size()) - 1; }
    int32_t capacity() const { return capacity_; }
    const std::string& label(int32_t i) const { return labels_[size_t(i)]; }
    FlowRecord& record(int32_t i) { return records_[size_t(i)]; }
    const FlowRecord& record(int32_t i) const { return records_[size_t(i)]; }
    // The hash the index files a label under.
    static uint64_t hash(std::string_view key);
    // Ask for the index entry of that hash early: a large table is mostly out of the cache.
    void prefetch(uint64_t hash) const;
    // Ask for a row's record and label early, before reading rows out of order; then, once
    // the label is near, for its text.
    void prefetch_row(int32_t i) const;
    void prefetch_label_text(int32_t i) const;
    // Row of the label (case-sensitive), 0 when none.
    int32_t find(std::string_view key) const { return find(key, hash(key)); }
    int32_t find(std::string_view key, uint64_t hash) const;
    // Append a new row and return its index.
    int32_t append(std::string_view key) { return append(key, hash(key)); }
    int32_t append(std::string_view key, uint64_t hash);

private:
    // Open addressing with linear probing over 2^bits_ slots of 32 bits: the row (0: free) in
    // the low bits_ bits (rows are always fewer than slots) and as much of the label's hash as
    // fits above them, so that a probe compares a label only when those agree. 100,000 labels
    // take 512 KB, which mostly stays in the cache from one call to the next.
    uint32_t tag_of(uint64_t hash) const { return uint32_t(hash >> 32) & ~row_mask_; }
    void file(uint64_t hash, int32_t row);
    void grow_index();
    StableRows<std::string> labels_;
    StableRows<FlowRecord> records_;
    std::vector<uint32_t> slots_;
    unsigned bits_ = 4;
    uint32_t row_mask_ = 15;
    int32_t capacity_ = 10;
};

// The flow-table key of a label: the label itself, or its TRADHEX form (kept in `converted`)
// when it holds control characters.
std::string_view flow_key(std::string_view label, std::string& converted);

// The columns of a text row of the flow table.
enum FlowColumn : int32_t {
    kColRow = 0,        // "^Progression": the row's index
    kColSequence = 1,   // master counter at the latest call
    kColLabel = 2,
    kColStatus = 3,     // the export of the latest call
    kColCount = 4,
    kColCompare = 5,    // the operator of a comparison
    kColSwitches = 6,   // the switches at the latest call
    kColOptions = 7,    // the option overrides
    kColError = 8,
    kColPutMsg = 9,     // user setting: Window Message
    kColPutStop = 10,   // user setting: Attention / Insert window
    kColWatchDog = 11,  // the specific watchdog's countdown
    kColPutFile = 12,   // user setting: log file
};
constexpr int32_t kFlowColumns = 13;
constexpr int32_t kLastFlowColumn = kColPutFile;

// Column headers of the text rows.
extern const std::array<const char*, kFlowColumns> kFlowHeaders;

// The columns of a text row that the apply step takes back into the flow record, and the bit
// of a column in a row's mask.
inline constexpr std::array<int32_t, 6> kTakenColumns = {kColCount, kColCompare, kColPutMsg,
                                                         kColPutStop, kColWatchDog, kColPutFile};
constexpr uint16_t column_bit(int32_t column) { return uint16_t(1u << column); }

// The name of a status code as column 3 shows it ("L", "AB(err)", "C(cmp.)"); empty for none.
std::string status_name(int32_t code);

// Column 1 of a row: the sequence number right-aligned in kSequenceWidth columns.
constexpr int kSequenceWidth = 9;
std::string sequence_text(const FlowRecord& r);

// Row i of the flow table into row `at` of the text table, columns first_column..12.
void build_flow_row(const FlowTable& flow, int32_t i, StringArray& table, int32_t at, int32_t first_column);
// Every row of the flow table into the same row of the text table, columns 0..12.
void build_flow_rows(const FlowTable& flow, StringArray& table);

// The apply step: rows 1..last_row of the text table back into the flow records, each row
// only in the columns whose bits (column_bit) its entry of `taken` holds; every other value of
// the record stays as the live table has it.
void apply_flow_rows(FlowTable& flow, StringArray& table, int32_t last_row, const std::vector<uint16_t>& taken);

}  // namespace qv
