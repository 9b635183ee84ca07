// The debug-call protocol shared by every debug export.
#include "core/debug_call.h"

#include "core/text_forms.h"

namespace qv {

DebugCall::DebugCall(Library& lib, std::string& options, const std::string& label, std::string_view error_label,
                     int32_t status)
    : lib_(lib), status_(status) {
    lib_.startup_check();
    label_empty_ = remove_blanks(label).empty();
    label_ = label_empty_ ? std::string(error_label) : label;
    lib_.register_call(options, label_);
    row_ = lib_.state().current;
}

FlowRecord& DebugCall::row() { return lib_.state().flow.record(row_); }

int32_t DebugCall::count() { return row().count; }

std::string DebugCall::counters(std::string_view separator) {
    return str_form(row().count) + std::string(separator) + str_form(lib_.state().master_counter);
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
    if (w <= 14 || text.size() <= w) {
        piece({}, text);
        return lines;
    }
    piece({}, text.substr(0, w - 2));
    size_t pos = w - 2;
    while (indent.size() + (text.size() - pos) > w) {
        piece(indent, text.substr(pos, w - 14));
        pos += w - 14;
    }
    piece(indent, text.substr(pos));
    return lines;
}

void DebugCall::add_wrapped(std::string_view text) {
    for (auto& l : wrap_message(text, lib_.state().line_width)) lines_.push_back(std::move(l));
}

void DebugCall::set_status(int32_t code) { row().status = code; }

void DebugCall::mark_error() {
    row().attention |= att::kArgumentError;
    row().state |= st::kError;
}

int32_t DebugCall::fail(std::string line, std::string att_text, std::string att_title, int32_t status) {
    mark_error();
    lines_.clear();
    lines_.push_back(std::move(line));
    set_attention(std::move(att_text), std::move(att_title));
    set_status(status ? status : status_ + status::kError);
    return finish(0);
}

int32_t DebugCall::fail_label(std::string_view title, std::string_view line_end) {
    std::string line = label_ + ":[error] : [" + counters() + " ] :" +
                       " : Must be: Label different of  ( NULL   or   only Space )" + std::string(line_end);
    return fail(std::move(line), "Label: " + label_, std::string(title));
}

void DebugCall::send() {
    // A window opened since the registration may have let the client trace meanwhile: the
    // output follows our row's settings.
    lib_.state().current = row_;
    lib_.output(lines_);
}

int32_t DebugCall::decide() {
    // A window of the output step may have let the client trace meanwhile: decide on our row.
    lib_.state().current = row_;
    return lib_.post_call(att_text_, att_title_);
}

int32_t DebugCall::decide_insert() {
    lib_.state().current = row_;
    return lib_.insert_decision(att_text_, att_title_);
}

int32_t DebugCall::finish(int32_t result) {
    send();
    decide();
    return result;
}

}  // namespace qv
