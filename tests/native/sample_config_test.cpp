// The sample Quorvale.Cfg of the release package: it changes nothing as shipped, it names
// every key the library reads with the library's own default, and each of its keys, once
// uncommented, is one the library takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace qv::test {
namespace {

std::string source_text(const char* relative) {
    // Paths are relative to the source tree. A file that cannot be opened gives empty text, which
    // the tests that read it assert against.
    std::ifstream f(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string sample_text() { return source_text("docs/Quorvale.Cfg"); }

struct SampleKey {
    std::string name, value;
};

// The documented keys: "'   Key,Default   sentence".
std::vector<SampleKey> sample_keys() {
    std::vector<SampleKey> keys;
    std::istringstream in(sample_text());
    std::string line;
    // Matches an apostrophe, three spaces, the key's letters and a comma. The lazy value then ends
    // at the first run of two or more spaces before the sentence, so a value may hold single
    // spaces.
    const std::regex documented(R"(^'   ([A-Za-z]+),(.*?)  +\S.*$)");
    while (std::getline(in, line)) {
        // Strips the CR of a CR LF line end, so that it is not taken into the value or the
        // sentence.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, documented)) keys.push_back({m[1], m[2]});
    }
    return keys;
}

std::string upper_ascii(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What the configuration can change, text values compared without regard to case (the
// library keeps them in upper case).
std::vector<std::string> settings(const Library& lib) {
    const Counters& s = lib.counters();
    const Config& c = lib.config();
    std::vector<std::string> v;
    // Numbers are turned into strings so that they fit one vector with the text values. Two
    // configurations then compare equal only when every setting agrees.
    for (int64_t n : {int64_t(c.winmsg_left), int64_t(c.winmsg_top), int64_t(c.winmsg_width), int64_t(c.winmsg_height),
                      int64_t(c.winmsg_fore), int64_t(c.winmsg_back), int64_t(c.att_left), int64_t(c.att_top),
                      int64_t(c.vl_left), int64_t(c.vl_top), int64_t(c.vl_width), int64_t(c.vl_height),
                      int64_t(s.dog_limit), int64_t(s.dog_countdown), int64_t(s.dog_disabled), int64_t(c.font_size),
                      int64_t(c.unattended), int64_t(c.debug_output), int64_t(c.log_time), int64_t(c.log_max_kb)})
        v.push_back(std::to_string(n));
    v.push_back(upper_ascii(lib.log_files().top()));
    v.push_back(upper_ascii(lib.log_files().first_known()));
    v.push_back(upper_ascii(c.font_name));
    return v;
}

std::vector<std::string> after(const std::string& config) {
    ScriptedUi ui;
    Library lib{ui};
    // A configuration file that does not exist leaves the defaults, so only the text passed here
    // changes anything. Each call uses its own Library, so no setting carries over between calls.
    lib.first_call_init("no such file.cfg");
    lib.apply_config_text(config);
    return settings(lib);
}

TEST(SampleConfig, EveryLineIsAComment) {
    const std::string text = sample_text();
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_TRUE(line.empty() || line[0] == '\'') << line;
    }
    // Applying the whole sample must give the same settings as applying nothing at all.
    EXPECT_EQ(after(text), after(""));
}

TEST(SampleConfig, NamesEveryKeyTheLibraryReads) {
    std::set<std::string> names;
    for (const SampleKey& k : sample_keys()) names.insert(k.name);
    const std::set<std::string> expected = {
        "XLeftUpWinMsg",      "YLeftUpWinMsg",      "WidthWinMsg",      "HighWinMsg",       "ForeGroundWinMsg",
        "BackGroundWinMsg",   "XLeftUpWinAtt",      "YLeftUpWinAtt",    "XLeftUpWinVirtList", "YLeftUpWinVirtList",
        "WidthWinVirtList",   "HigthWinVirtList",   "WatchDog",         "FirstFile",        "FontName",
        "FontSize",           "Unattended",       "DebugOutput",      "LogTime",          "LogMaxKB"};
    EXPECT_EQ(names, expected);
}

TEST(SampleConfig, TheGuideNamesEveryKey) {
    const std::string guide = source_text("docs/guide.md");
    ASSERT_FALSE(guide.empty());
    for (const SampleKey& k : sample_keys()) EXPECT_NE(guide.find("`" + k.name + "`"), std::string::npos) << k.name;
}

TEST(SampleConfig, EachKeyWithItsDefaultChangesNothingAndAnotherValueIsTaken) {
    const std::vector<std::string> defaults = after("");
    const std::vector<SampleKey> keys = sample_keys();
    ASSERT_FALSE(keys.empty());
    for (const SampleKey& k : keys) {
        EXPECT_EQ(after(k.name + "," + k.value + "\r\n"), defaults) << k.name << " is not " << k.value;
        // A value that starts with a digit is replaced by the number 7, and any other by the word
        // "Other".
        const std::string other = std::isdigit(static_cast<unsigned char>(k.value[0])) ? "7" : "Other";
        // A key whose changed value leaves every setting at its default is one the library does
        // not read.
        EXPECT_NE(after(k.name + "," + other + "\r\n"), defaults) << k.name << " is not read";
    }
}

}  // namespace
}  // namespace qv::test
