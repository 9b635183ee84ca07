// Reading the configuration text into a Config.
#include "core/config.h"

#include <cstring>

#include "core/text_forms.h"

namespace qv {

Config parse_config(std::string_view text) {
    Config c;
    struct NumKey {
        const char* name;
        int32_t* target;
    };
    // Keys are tested in this order on every line.
    const NumKey before_dog[] = {
        {"XLEFTUPWINMSG", &c.winmsg_left},       {"YLEFTUPWINMSG", &c.winmsg_top},
        {"WIDTHWINMSG", &c.winmsg_width},        {"HIGHWINMSG", &c.winmsg_height},
        {"FOREGROUNDWINMSG", nullptr},           {"BACKGROUNDWINMSG", nullptr},
        {"XLEFTUPWINATT", &c.att_left},          {"YLEFTUPWINATT", &c.att_top},
        {"XLEFTUPWINVIRTLIST", &c.vl_left},      {"YLEFTUPWINVIRTLIST", &c.vl_top},
        {"WIDTHWINVIRTLIST", &c.vl_width},       {"HIGTHWINVIRTLIST", &c.vl_height},
    };
    // The file is read as at most L lines, L being its length in bytes; every line end
    // (CR LF, LF or a lone CR) ends a line.
    size_t max_lines = text.size();
    size_t pos = 0, lines = 0;
    while (pos < text.size() && lines < max_lines) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') pos += 2;
            else pos += 1;
        }
        ++lines;

        auto quote = line.find('\'');
        if (quote != std::string::npos) line.erase(quote);
        line = upper(line);
        auto comma = line.find(',');
        std::string value = comma == std::string::npos ? line : line.substr(comma + 1);
        auto has = [&](const char* key) { return line.find(key) != std::string::npos; };
        auto number = [&] { return round_to_i32(number_of(value)); };

        for (const auto& k : before_dog) {
            if (!has(k.name)) continue;
            if (k.target) *k.target = number();
            else if (std::strcmp(k.name, "FOREGROUNDWINMSG") == 0) c.winmsg_fore = uint32_t(number());
            else c.winmsg_back = uint32_t(number());
        }
        if (has("WATCHDOG")) {
            int32_t v = number();
            if (v > 0) c.dog_limit = v;
            else c.dog_disabled = true;
        }
        if (has("FIRSTFILE")) c.first_file = value;
        if (has("FONTNAME")) c.font_name = value;
        if (has("FONTSIZE")) c.font_size = number();
        if (has("UNATTENDED")) c.unattended = number();
        if (has("DEBUGOUTPUT")) c.debug_output = number();
        if (has("LOGTIME")) c.log_time = number();
        if (has("LOGMAXKB")) {
            // Outside its range the value changes nothing.
            const int32_t kb = number();
            if (kb >= 1 && kb <= kLogMaxKBLimit) c.log_max_kb = kb;
        }
    }
    return c;
}

}  // namespace qv
