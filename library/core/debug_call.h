// The protocol every debug export follows: start-up check, label check with its error call,
// registration, the export's own lines and status, output, the post-call decision, result.
// An export's own file holds only its lines and decisions; the steps live here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export_entry.h"
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"

namespace qv {

class DebugCall {
public:
    // Runs the start-up check and registers the call with the caller's options text (which
    // is rewritten): under `label`, or under the export's error label when the label is empty
    // after blank removal. The attention of a stop is the export's head followed by the label,
    // under its wait title. The label must outlive the call.
    DebugCall(Library& lib, std::string& options, const std::string& label, const ExportEntry& entry);
    ~DebugCall();
    DebugCall(const DebugCall&) = delete;
    DebugCall& operator=(const DebugCall&) = delete;

    // The label was empty or blank: the call is registered under the error label.
    bool label_empty() const { return label_empty_; }
    // The label the call was registered under, as given (before TRADHEX).
    std::string_view label() const { return label_; }
    Library& lib() { return lib_; }
    FlowRecord& row() { return lib_.flow().record(row_); }
    int32_t row_index() const { return row_; }
    int32_t count() { return row().count; }
    // Call count and master counter in STR form, joined by `separator`: " 3 / 17".
    std::string counters(std::string_view separator = " /");
    void append_counters(std::string& out, std::string_view separator = " /");
    // The same with " /" written into `buf`, which the view then shows.
    struct CounterText {
        char buf[2 * kStrIntMax + 2];
        size_t size = 0;
        std::string_view view() const { return {buf, size}; }
    };
    void counters(CounterText& out);

    // Message lines, sent as they are (each carries its own CR LF where it has one).
    void add(std::string line) { lines_.push_back(std::move(line)); }
    // The line the pieces make together, wrapped at the line width: continuation lines are
    // indented by 12 blanks and every piece ends with CR LF.
    void add_wrapped(std::initializer_list<std::string_view> pieces);
    std::vector<std::string>& lines() { return lines_; }

    void set_attention(std::string text, std::string title) {
        att_text_ = std::move(text);
        att_title_ = std::move(title);
        att_lazy_ = false;
    }
    // The attention text `head` followed by the call's label, and `title`; both must outlive
    // the call (literals). Nothing is built unless a window shows them.
    void set_label_attention(std::string_view head, std::string_view title) {
        att_ = {head, label_, title};
        att_lazy_ = true;
    }
    void set_status(int32_t code) { row().status = code; }
    // The export's normal status code (an argument error stores it plus status::kError).
    int32_t normal_status() const { return entry_.status; }
    void set_normal_status() { set_status(entry_.status); }
    // Sets the argument-error bits of the row (attention 0x800010, state 0x10).
    void mark_error();

    // An argument error: error bits, the one error line, the attention texts, the status
    // (normal + 30 unless given), then output and the post-call decision. Returns 0.
    int32_t fail(std::string line, std::string att_text, std::string att_title, int32_t status = 0);
    // The label error: the export's error line under its error label, with the attention text
    // of the error label and the export's error title.
    int32_t fail_label();
    // The attention of a stop with the export's error title instead of its wait title.
    void set_error_attention() { set_label_attention(entry_.head, entry_.error_title); }

    // Output routine, then the post-call decision; returns `result`.
    int32_t finish(int32_t result);
    // The two halves, for exports with a decision of their own.
    void send();
    int32_t decide();
    // The insert decision instead of the post-call decision (the insertion exports): the
    // Insert window over `value`; the text it left, none when no window was shown.
    std::optional<std::string> decide_insert(std::string value);
    std::string attention_text() const { return stop_text().text(); }
    std::string attention_title() const { return std::string(stop_text().title); }

private:
    StopText stop_text() const;
    Library& lib_;
    const ExportEntry& entry_;
    std::string_view label_;
    int32_t row_ = 0;
    bool label_empty_ = false;
    std::vector<std::string> lines_;
    std::string att_text_, att_title_;
    StopText att_;  // set_label_attention's pieces, when att_lazy_
    bool att_lazy_ = false;
};

// The line wrap every debug message uses (width from the library state).
std::vector<std::string> wrap_message(std::string_view text, int32_t line_width);

}  // namespace qv
