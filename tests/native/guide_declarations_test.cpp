// The user's guide gives every export's DECLARE exactly as QUORVALE.INC has it, and leaves
// none out.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Collects every line of the file under QV_SOURCE_DIR whose first non-blank text is "DECLARE ",
// with the leading spaces cut off. A file that fails to open yields an empty set.
std::set<std::string> declare_lines(const std::string& relative) {
    std::ifstream f(std::string(QV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::set<std::string> out;
    std::string line;
    while (std::getline(f, line)) {
        // Dropping a trailing CR lets a CRLF file and an LF file give equal lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 8, "DECLARE ") == 0) out.insert(line.substr(start));
    }
    return out;
}

TEST(GuideDeclarations, AreThoseOfTheIncludeFile) {
    const std::set<std::string> guide = declare_lines("docs/guide.md");
    const std::set<std::string> include = declare_lines("library/kit/QUORVALE.INC");
    // Without this floor, two empty sets would pass both loops below.
    ASSERT_GE(include.size(), 60u);
    for (const std::string& d : guide) EXPECT_TRUE(include.count(d)) << "not in QUORVALE.INC: " << d;
    for (const std::string& d : include) EXPECT_TRUE(guide.count(d)) << "not in the guide: " << d;
}

}  // namespace
