// The keys MAKEKEYT returns for the two programs, given to the library's TypeElem parser:
// every member of Cy_Test lies at the offset the example program fills it at, and the date-time
// notification covers its 32 bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "keymaker/maker.h"
#include "scripted_maker_port.h"
#include "types/typeelem_key.h"

namespace {

using namespace qv::keymaker;

std::string source_file(const std::string& path) {
    std::ifstream f(std::string(QV_SOURCE_DIR) + path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string without_blanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

struct Layout {
    qv::ParsedKey key;
    std::vector<int64_t> offsets;                // of every field
    std::multimap<std::string, int64_t> named;   // element name -> offset, in field order
    std::vector<int64_t> subtype_offsets;        // of every sub-type's first field
};

Layout parse(const std::string& key, int32_t size) {
    Layout l;
    const qv::KeyParse p = qv::parse_typeelem_key(without_blanks(key), size);
    EXPECT_TRUE(p.ok) << p.message;
    l.key = p.key;
    int64_t at = 0;
    for (const qv::KeyField& f : p.key.fields) {
        l.offsets.push_back(at);
        l.named.emplace(f.name, at);
        at += f.size;
    }
    for (const qv::KeySubType& s : p.key.subtypes) l.subtype_offsets.push_back(l.offsets[size_t(s.first - 1)]);
    return l;
}

int64_t offset(const Layout& l, const std::string& name) {
    const auto it = l.named.find(name);
    return it == l.named.end() ? -1 : it->second;
}

std::string key_of(const std::string& file, const std::string& path, std::string type, Variant v) {
    qv::test::ScriptedMakerPort port;
    port.files[file] = source_file(path);
    return make_key_t(port, file, type, v);
}

TEST(KeymakerTypeElem, CyTestMembersLieWhereTheExampleProgramFillsThem) {
    for (Variant v : {Variant::kStandard, Variant::kTestProgram}) {
        const Layout l = parse(key_of("TestKeyT.Txt", "/examples/TestKeyT.Txt", "CY_TEST", v), 416);
        EXPECT_EQ(l.key.sum, 416);
        EXPECT_EQ(offset(l, "Ca"), 0);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(offset(l, "Ce." + std::to_string(i)), 80 + 2 * (i - 1));
        for (int k = 1; k <= 2; ++k)
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(offset(l, "Cf." + std::to_string(i) + "." + std::to_string(k)), 88 + 4 * ((i - 1) + 3 * (k - 1)));
        for (int k = 0; k <= 1; ++k)
            for (int i = 0; i <= 2; ++i)
                EXPECT_EQ(offset(l, "Ci." + std::to_string(i) + "." + std::to_string(k)), 160 + 4 * (i + 3 * k));
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(offset(l, "Cn." + std::to_string(i)), 280 + 9 * (i - 1));
            EXPECT_EQ(offset(l, "Cp." + std::to_string(i)), 308 + 12 * (i - 1));
        }
        for (int k = 1; k <= 3; ++k)
            for (int i = 0; i <= 2; ++i)
                EXPECT_EQ(offset(l, "Cq." + std::to_string(i) + "." + std::to_string(k)), 344 + 7 * (i + 3 * (k - 1)));
        EXPECT_EQ(offset(l, "Cr"), 408);

        // Sub-types: the whole, Cb, Cc with its Bb, Cg(1 to 2), Cm(1,0) (2,0) (1,1) (2,1).
        ASSERT_EQ(l.key.subtypes.size(), 10u);
        EXPECT_EQ(l.subtype_offsets, (std::vector<int64_t>{0, 4, 28, 32, 112, 136, 184, 208, 232, 256}));
        const std::vector<std::string> names = {"Cy_Test", "Cy_TypA", "Cy_TypB", "Cy_TypA", "Cy_TypA",
                                                "Cy_TypA", "Cy_TypA", "Cy_TypA", "Cy_TypA", "Cy_TypA"};
        const std::vector<int64_t> lengths = {416, 24, 52, 24, 24, 24, 24, 24, 24, 24};
        for (size_t s = 0; s < names.size(); ++s) {
            EXPECT_EQ(l.key.subtypes[s].name, names[s]);
            EXPECT_EQ(l.key.subtypes[s].length, lengths[s]);
        }
        // Inside every record: Aa at +0, Ab at +4, Ac(1 to 3) at +8; Cc's Ba +0, Bb +4, Bc +28.
        for (size_t s : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
            const int64_t base = l.subtype_offsets[s];
            const int32_t first = l.key.subtypes[s].first;
            auto field_at = [&](int64_t off) -> std::string {
                for (int32_t j = first; j <= l.key.subtypes[s].last; ++j)
                    if (l.offsets[size_t(j - 1)] == off && !l.key.fields[size_t(j - 1)].hidden)
                        return l.key.fields[size_t(j - 1)].name;
                return "(none)";
            };
            EXPECT_EQ(field_at(base), "Aa");
            EXPECT_EQ(field_at(base + 4), "Ab");
            EXPECT_EQ(field_at(base + 8), "Ac.1");
            EXPECT_EQ(field_at(base + 13), "Ac.2");
            EXPECT_EQ(field_at(base + 18), "Ac.3");
        }
        EXPECT_EQ(offset(l, "Ba"), 28);
        EXPECT_EQ(offset(l, "Bc"), 56);
        // Pads are hidden and are the only hidden fields.
        for (const qv::KeyField& f : l.key.fields) EXPECT_EQ(f.hidden, f.name.find("Pad") != std::string::npos) << f.name;
    }
}

TEST(KeymakerTypeElem, DateTimeNotificationCovers32Bytes) {
    const Layout l = parse(key_of("TimeKeyT.Txt", "/timedemo/TimeKeyT.Txt", "NMDATETIMECHANGE1", Variant::kStandard), 32);
    EXPECT_EQ(l.key.sum, 32);
    EXPECT_EQ(offset(l, "hwndFrom"), 0);
    EXPECT_EQ(offset(l, "idFrom"), 4);
    EXPECT_EQ(offset(l, "code"), 8);
    EXPECT_EQ(offset(l, "dwFlags"), 12);
    EXPECT_EQ(offset(l, "wYear"), 16);
    EXPECT_EQ(offset(l, "wMilliseconds"), 30);
    ASSERT_EQ(l.key.subtypes.size(), 3u);
    EXPECT_EQ(l.key.subtypes[0].name, "NMDATETIMECHANGE1");
    EXPECT_EQ(l.key.subtypes[1].name, "NMHDR");
    EXPECT_EQ(l.key.subtypes[2].name, "SYSTEMTIME");
}

// Three shapes whose members once lay at wrong offsets: an array of a nested TYPE, an array
// filling the room a smaller member left, and a nested TYPE followed by a member larger than
// the room it leaves. Offsets and sizes are those the client language's compiler gives them.
TEST(KeymakerTypeElem, NestedArraysAndFilledRoomLieWhereTheCompilerPutsThem) {
    struct Case { std::string file, type, key, member; int64_t offset; int64_t size; };
    const Case cases[] = {
        {"TYPE W2\r\nv AS WORD\r\nEND TYPE\r\nTYPE X DWORD\r\nw(1 TO 2) AS W2\r\nn AS LONG\r\nEND TYPE\r\n", "X",
         "[X[W2*??>v],[W2*??>v],*&>n]", "n", 4, 8},
        {"TYPE T DWORD FILL\r\na AS BYTE\r\nb(1 TO 3) AS BYTE\r\nx AS LONG\r\nEND TYPE\r\n", "T",
         "[T*?>a,*?>b.1,*?>b.2,*?>b.3,*&>x]", "x", 4, 8},
        {"TYPE A1\r\nx AS BYTE\r\nEND TYPE\r\nTYPE T DWORD FILL\r\nh AS A1\r\nz AS LONG\r\nEND TYPE\r\n", "T",
         "[T[A1*?>x],-??>Pad1,-?>Pad2,*&>z]", "z", 4, 8},
        // The same bytes as plain members, which were right before.
        {"TYPE X DWORD\r\nw(1 TO 2) AS WORD\r\nn AS LONG\r\nEND TYPE\r\n", "X", "[X*??>w.1,*??>w.2,*&>n]", "n", 4, 8},
        {"TYPE T DWORD FILL\r\nh AS BYTE\r\nz AS LONG\r\nEND TYPE\r\n", "T", "[T*?>h,-??>Pad1,-?>Pad2,*&>z]", "z", 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        qv::test::ScriptedMakerPort port;
        port.files["Shape.Txt"] = c.file;
        std::string type = c.type;
        const std::string key = make_key_t(port, "Shape.Txt", type, Variant::kStandard);
        EXPECT_EQ(key, c.key);
        const Layout l = parse(key, int32_t(c.size));
        EXPECT_EQ(l.key.sum, c.size);
        EXPECT_EQ(offset(l, c.member), c.offset);
    }
    // Both elements of the nested array, each at its own two bytes.
    qv::test::ScriptedMakerPort port;
    port.files["Shape.Txt"] = cases[0].file;
    std::string type = "X";
    const Layout l = parse(make_key_t(port, "Shape.Txt", type, Variant::kStandard), 8);
    const auto [first, last] = l.named.equal_range("v");
    std::vector<int64_t> at;
    for (auto it = first; it != last; ++it) at.push_back(it->second);
    EXPECT_EQ(at, (std::vector<int64_t>{0, 2}));
}

}  // namespace
