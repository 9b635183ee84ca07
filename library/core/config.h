// The configuration file "Quorvale.Cfg": what its keys set, and the pure reading of its text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Forms of the log file's time stamp: "HH:MM:SS.mmm " and "YYYY-MM-DD HH:MM:SS.mmm ".
constexpr int32_t kLogTimeOnly = 1, kLogTimeWithDate = 2;
// Largest size limit of the log file, in KB.
constexpr int32_t kLogMaxKBLimit = 2000000;
// The log file of a library that no key names another.
inline constexpr const char* kFirstLogName = "Quorvale_Log.Txt";

// Every value a key can set, with the value it has without the key.
struct Config {
    int32_t winmsg_left = 20, winmsg_top = 20, winmsg_width = 530, winmsg_height = 450;
    uint32_t winmsg_fore = 255, winmsg_back = 0;
    int32_t att_left = 300, att_top = 230;
    int32_t vl_left = 75, vl_top = 160, vl_width = 590, vl_height = 230;
    std::string font_name = "MS Sans Serif";
    int32_t font_size = 8;
    // What a text sets in the library's running state, and only when it holds the key: the
    // master watchdog's limit (the countdown starts again there), that the master watchdog is
    // disabled, and the name of the log file on top of the log-file stack (kFirstLogName
    // without the key).
    std::optional<int32_t> dog_limit;
    bool dog_disabled = false;
    std::optional<std::string> first_file;
    // 1: no window waits for a person.
    int32_t unattended = 0;
    // 1: every batch also to the debugger.
    int32_t debug_output = 0;
    // A time stamp before every line of the log file: kLogTimeOnly or kLogTimeWithDate.
    int32_t log_time = 0;
    // The log file's size limit in KB, 0: none.
    int32_t log_max_kb = 0;
};

// The point size the library's windows use: the low byte of the FontSize key.
inline int32_t window_font_size(const Config& c) { return c.font_size & 0xFF; }

// The configuration that `text` (the whole file) gives: every line is read, each key that a
// line holds anywhere in it (case ignored, after a quote only a comment) takes the value after
// the line's first comma; what the text does not set keeps its default.
Config parse_config(std::string_view text);

}  // namespace qv
