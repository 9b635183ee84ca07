// The Window Message text: batches appended at the tail within its limits, the head dropped in
// constant time, and what changed since the window last showed it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class WinMsgText {
public:
    static constexpr size_t kMaxChars = 120000;
    static constexpr size_t kMaxLineEnds = 990;
    // After a cut to kMaxChars, the text starts after its first line end when that begins
    // within this many characters.
    static constexpr size_t kLineStartReach = 11999;

    // The text; a NUL follows it in memory, so that it can be handed to C interfaces as is.
    std::string_view view() const { return {buf_.data() + head_, buf_.size() - head_}; }
    size_t size() const { return buf_.size() - head_; }
    bool empty() const { return size() == 0; }
    size_t line_ends() const { return ends_; }

    // One batch: every line, then the batch's closing line end; then whole lines go from the
    // head while there are more than kMaxLineEnds line ends.
    void append_batch(const std::vector<std::string>& lines) {
        for (const auto& line : lines) append_limited(line);
        // The closing line end obeys the same limit, so the text never exceeds it.
        append_limited("\r\n");
        while (ends_ > kMaxLineEnds) {
            const size_t p = view().find("\r\n");
            if (p == std::string_view::npos) break;
            drop_head(p + 2);
        }
    }

    void clear() {
        buf_.clear();
        head_ = ends_ = shown_ = kept_ = 0;
        lost_ = false;
    }

    // The change since mark_shown(): characters dropped from the head of the text shown then,
    // and characters appended after what is left of it. When more was dropped than the shown
    // text held, the change cannot be told that way (shown_lost) and the whole text counts.
    bool shown_lost() const { return lost_; }
    size_t dropped_since_shown() const { return shown_ - kept_; }
    size_t appended_since_shown() const { return size() - kept_; }
    void mark_shown() {
        shown_ = kept_ = size();
        lost_ = false;
    }

private:
    static size_t count_line_ends(std::string_view s) {
        size_t n = 0;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '\r' && s[i + 1] == '\n') ++n, ++i;
        return n;
    }

    void append(std::string_view s) {
        if (s.empty()) return;
        // A CR at the end of the text and an LF at the head of s make one more pair.
        if (size() > 0 && buf_.back() == '\r' && s.front() == '\n') ++ends_;
        ends_ += count_line_ends(s);
        buf_.append(s);
    }

    void append_limited(std::string_view s) {
        append(s);
        if (size() <= kMaxChars) return;
        drop_head(size() - kMaxChars);
        // Start at a line boundary when one is near the head.
        const size_t p = view().substr(0, kLineStartReach + 1).find("\r\n");
        if (p != std::string_view::npos && p + 1 <= kLineStartReach) drop_head(p + 2);
    }

    void drop_head(size_t k) {
        k = std::min(k, size());
        if (k == 0) return;
        // A pair that straddles the cut is counted here; its LF stays, but is no pair any more.
        ends_ -= count_line_ends(view().substr(0, std::min(k + 1, size())));
        head_ += k;
        if (k <= kept_) kept_ -= k;
        else kept_ = 0, lost_ = true;
        // The dropped head goes once it is longer than the text: each character is moved at
        // most once on average.
        if (head_ > size()) {
            buf_.erase(0, head_);
            head_ = 0;
        }
    }

    std::string buf_;    // dropped head [0, head_), then the text
    size_t head_ = 0;
    size_t ends_ = 0;    // CR LF pairs in the text
    size_t shown_ = 0;   // length of the text when it was last shown
    size_t kept_ = 0;    // characters of that text still at the head
    bool lost_ = false;  // more was dropped than that text held
};

}  // namespace qv
