// The debug-call protocol shared by every debug export.
#include "core/debug_call.h"

#include <cstring>

#include "core/text_forms.h"
#include "core/window_exports.h"

namespace qv {

// lines_ comes from the library's line pool and is given back in the destructor.
DebugCall::DebugCall(Library& lib, std::string& options, const std::string& label, const ExportEntry& entry)
    : lib_(lib), entry_(entry), lines_(lib.line_pool().take_list()) {
    lib_.startup_check();
    // An empty or all-blank label makes label_ view the export's error label; otherwise it views
    // the caller's string, which is why that string must outlive the call.
    label_empty_ = label.find_first_not_of(' ') == std::string::npos;
    label_ = label_empty_ ? entry.error_label : std::string_view(label);
    // register_call rewrites the options text and returns a row index. row() looks that index up
    // each time rather than holding a reference.
    row_ = lib_.register_call(options, label_);
    // The lazy attention is the default; an export replaces it through set_attention or
    // set_error_attention.
    set_label_attention(entry.head, entry.wait_title);
}

DebugCall::~DebugCall() { lib_.line_pool().give_back(std::move(lines_)); }

std::string DebugCall::counters(std::string_view separator) {
    std::string out;
    append_counters(out, separator);
    return out;
}

void DebugCall::counters(CounterText& out) {
    // buf holds two STR numbers plus the " /" pair, hence its size of 2 * kStrIntMax + 2.
    char* p = put_str(out.buf, row().count);
    *p++ = ' ';
    *p++ = '/';
    p = put_str(p, lib_.counters().master_counter);
    out.size = size_t(p - out.buf);
}

void DebugCall::append_counters(std::string& out, std::string_view separator) {
    append_str(out, row().count);
    out.append(separator);
    append_str(out, lib_.counters().master_counter);
}

std::vector<std::string> wrap_message(std::string_view text, int32_t line_width) {
    // Cut by offset: copying the rest for every piece would grow with the square of the length.
    const size_t w = size_t(line_width);
    const std::string indent(12, ' ');
    std::vector<std::string> lines;
    auto piece = [&](std::string_view head, std::string_view body) {
        std::string s;
        s.reserve(head.size() + body.size() + 2);
        s.append(head).append(body).append("\r\n");
        lines.push_back(std::move(s));
    };
    // A width of 14 or less would make w - 14 zero or wrap around, so such widths get no wrapping.
    if (w <= 14 || text.size() <= w) {
        piece({}, text);
        return lines;
    }
    piece({}, text.substr(0, w - 2));
    size_t pos = w - 2;
    // For example, w = 40 and 100 characters give a first line of 38, then indented pieces of 26
    // (pos 64, then 90), and a last piece of 10 once 12 + 10 <= 40. Indented lines are 12 + (w -
    // 14) = w - 2 long, and the last one may reach w.
    while (indent.size() + (text.size() - pos) > w) {
        piece(indent, text.substr(pos, w - 14));
        pos += w - 14;
    }
    piece(indent, text.substr(pos));
    return lines;
}

void DebugCall::add_wrapped(std::initializer_list<std::string_view> pieces) {
    size_t n = 0;
    for (std::string_view p : pieces) n += p.size();
    // One buffer for the line and its CR LF, most often one a finished call left.
    std::string text = lib_.line_pool().take_buffer();
    // Filling with CR leaves the byte after the pieces already CR; only the LF at n + 1 is written
    // afterwards.
    text.assign(n + 2, '\r');
    char* out = text.data();
    for (std::string_view p : pieces) {
        if (!p.empty()) std::memcpy(out, p.data(), p.size());
        out += p.size();
    }
    text[n + 1] = '\n';
    const int32_t w = lib_.windows().message.line_width();
    if (w <= 14 || n <= size_t(w)) {
        lines_.push_back(std::move(text));
        return;
    }
    // Only the first n characters are wrapped, because wrap_message adds its own CR LF to each
    // piece.
    for (auto& l : wrap_message(std::string_view(text).substr(0, n), w)) lines_.push_back(std::move(l));
}

void DebugCall::mark_error() {
    row().attention |= att::kArgumentError;
    row().state |= st::kError;
}

int32_t DebugCall::fail(std::string line, std::string att_text, std::string att_title, int32_t status) {
    mark_error();
    // Lines the export had already added are discarded, so only the error line is sent.
    lines_.clear();
    lines_.push_back(std::move(line));
    set_attention(std::move(att_text), std::move(att_title));
    // A status of 0 selects the export's normal status plus status::kError.
    set_status(status ? status : entry_.status + status::kError);
    return finish(0);
}

int32_t DebugCall::fail_label() {
    constexpr std::string_view kMustBe = "Must be different of  ( NULL   or   only Space )";
    std::string line(label_);
    switch (entry_.label_error) {
        case LabelError::kCounted:
        case LabelError::kCountedLine:
            line += ":[error] : [";
            append_counters(line);
            line += " ] : : Must be: Label different of  ( NULL   or   only Space )";
            // Of the label errors, only kCountedLine ends its line with CR LF.
            if (entry_.label_error == LabelError::kCountedLine) line += "\r\n";
            break;
        case LabelError::kPlain:
            line.append(":").append(kMustBe);
            break;
        case LabelError::kTight:
            line.append(":[error]: ").append(kMustBe);
            break;
        case LabelError::kSpaced:
        case LabelError::kNone:
            line.append(":[error] : ").append(kMustBe);
            break;
    }
    // label_ here is the error label whenever the given label was blank.
    std::string text(entry_.head);
    text += label_;
    return fail(std::move(line), std::move(text), std::string(entry_.error_title));
}

void DebugCall::send() {
    // Our own row: a window opened since the registration may have let the client trace meanwhile.
    lib_.output(row_, lines_);
}

int32_t DebugCall::decide() {
    return post_call(lib_, row_, stop_text());
}

std::optional<std::string> DebugCall::decide_insert(std::string value) {
    return insert_decision(lib_, row_, stop_text(), std::move(value));
}

StopText DebugCall::stop_text() const {
    // The lazy form keeps head, label and title as views, and a text is built only when a window
    // shows it.
    if (att_lazy_) return att_;
    return StopText{att_text_, {}, att_title_};
}

int32_t DebugCall::finish(int32_t result) {
    // Output always comes before the post-call decision. The decision's value is dropped, and the
    // caller's result is returned.
    send();
    decide();
    return result;
}

}  // namespace qv
