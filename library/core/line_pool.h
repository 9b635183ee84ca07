// The line pool: the list and the line buffers a finished debug call gives back, for the next
// call to reuse instead of allocating its own (a long dump's are let go).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class LinePool {
public:
    static constexpr size_t kSpareBuffers = 8, kSpareBufferMax = 4096, kSpareListMax = 64;

    LinePool() { spare_buffers_.reserve(kSpareBuffers); }
    // An empty list for a call's lines.
    std::vector<std::string> take_list() { return std::exchange(spare_lines_, {}); }
    // An empty line buffer, most often one a finished call left.
    std::string take_buffer() {
        if (spare_buffers_.empty()) return {};
        std::string s = std::move(spare_buffers_.back());
        spare_buffers_.pop_back();
        return s;
    }
    // A finished call's list with the strings of its lines.
    void give_back(std::vector<std::string>&& lines) {
        for (auto& l : lines)
            if (spare_buffers_.size() < kSpareBuffers && l.capacity() > std::string().capacity() &&
                l.capacity() <= kSpareBufferMax) {
                l.clear();
                spare_buffers_.push_back(std::move(l));
            }
        lines.clear();
        if (lines.capacity() <= kSpareListMax && lines.capacity() > spare_lines_.capacity())
            spare_lines_ = std::move(lines);
    }

private:
    std::vector<std::string> spare_lines_;
    std::vector<std::string> spare_buffers_;
};

}  // namespace qv
