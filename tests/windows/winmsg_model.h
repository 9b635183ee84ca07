// What the Windows tests of the Window Message expect it to hold: the text batch by batch
// within its limits, the lines DEBUGL writes, and a turn of the message loop.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace qvw {

// The Window Message text after each batch: every line appended, the text cut to its last
// 120000 characters (and to the next line start when that is near), the batch's line end,
// then whole lines dropped while there are more than 990 line ends.
class ModelText {
public:
    void add_batch(const std::vector<std::string>& lines) {
        for (const auto& l : lines) add(l);
        add("\r\n");
        size_t ends = 0;
        for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++ends;
        for (; ends > 990; --ends) text.erase(0, text.find("\r\n") + 2);
    }
    std::string text;

private:
    void add(const std::string& s) {
        text += s;
        if (text.size() > 120000) {
            text.erase(0, text.size() - 120000);
            size_t p = text.find("\r\n");
            if (p != std::string::npos && p + 1 <= 11999) text.erase(0, p + 2);
        }
    }
};

// The lines of a DEBUGL call with that label, message, count and master counter, as DEBUGL
// builds and wraps them (106 characters: the first line 104, then 12 blanks and 92).
inline std::vector<std::string> debugl_lines(const std::string& label, const std::string& message, int32_t count,
                                             int32_t master) {
    std::string line = label + ":[Message] : [ " + std::to_string(count) + " / " + std::to_string(master) +
                       " ] : " + message;
    std::vector<std::string> lines;
    if (line.size() <= 106) {
        lines.push_back(line + "\r\n");
    } else {
        lines.push_back(line.substr(0, 104) + "\r\n");
        size_t pos = 104;
        for (; 12 + line.size() - pos > 106; pos += 92) lines.push_back(std::string(12, ' ') + line.substr(pos, 92) + "\r\n");
        lines.push_back(std::string(12, ' ') + line.substr(pos) + "\r\n");
    }
    return lines;
}

// One turn of the client's message loop: everything waiting is handled.
inline void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

}  // namespace qvw
