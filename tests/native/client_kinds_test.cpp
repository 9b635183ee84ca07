// The kind table against the client's own codes and widths written out here, and every reader
// of the table (descriptor, TypeElem parser, numeric dumps, insertion exports) against it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/numeric_dump.h"
#include "core/client_kinds.h"
#include "keymaker/reader.h"
#include "types/type_dump.h"
#include "types/typeelem_key.h"
#include "values/insert.h"

namespace {

using qv::ClientKind;
using qv::ClientStorage;
using St = ClientStorage;
using Bytes = std::vector<uint8_t>;

// What the client language says of each kind, in kind order (kind number = index + 1).
struct Expected {
    ClientKind kind;
    char letter;
    uint8_t descriptor_code;
    const char* typeelem_code;
    const char* typeelem_name;
    uint8_t width;
    bool is_signed;
    ClientStorage storage;
    int32_t scale;
};

const Expected kExpected[] = {
    {ClientKind::kB, 'B', 0x00, "?", "BYTE", 1, false, St::kInteger, 1},
    {ClientKind::kI, 'I', 0x08, "%", "INTEGER", 2, true, St::kInteger, 1},
    {ClientKind::kW, 'W', 0x02, "??", "WORD", 2, false, St::kInteger, 1},
    {ClientKind::kD, 'D', 0x04, "???", "DWORD", 4, false, St::kInteger, 1},
    {ClientKind::kL, 'L', 0x0A, "&", "LONG INTEGER", 4, true, St::kInteger, 1},
    {ClientKind::kQ, 'Q', 0x10, "&&", "QUAD", 8, true, St::kInteger, 1},
    {ClientKind::kN, 'N', 0x14, "!", "SINGLE PRECISION", 4, true, St::kSingle, 1},
    {ClientKind::kU, 'U', 0x16, "#", "DOUBLE PRECISION", 8, true, St::kDouble, 1},
    {ClientKind::kE, 'E', 0x18, "##", "EXTENDED PRECISION", 10, true, St::kExtended, 1},
    {ClientKind::kC, 'C', 0x1A, "@", "CURRENCY", 8, true, St::kScaled, 10000},
    {ClientKind::kX, 'X', 0x1C, "@@", "EXTENDED CURRENCY", 8, true, St::kScaled, 100},
    {ClientKind::kS, 'S', 0x2E, "", "", 4, false, St::kString, 1},
};

TEST(ClientKinds, TableHoldsTheClientsCodesAndWidths) {
    ASSERT_EQ(qv::kClientKinds.size(), std::size(kExpected));
    EXPECT_EQ(qv::kNumericKindCount, 11u);
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        const Expected& e = kExpected[i];
        const qv::ClientKindInfo& k = qv::kClientKinds[i];
        SCOPED_TRACE(std::string("kind ") + e.letter);
        EXPECT_EQ(k.kind, e.kind);
        EXPECT_EQ(&qv::client_kind(e.kind), &k);
        EXPECT_EQ(k.letter, e.letter);
        EXPECT_EQ(k.descriptor_code, e.descriptor_code);
        EXPECT_EQ(k.typeelem_code, e.typeelem_code);
        EXPECT_EQ(k.typeelem_name, e.typeelem_name);
        EXPECT_EQ(k.width, e.width);
        EXPECT_EQ(k.is_signed, e.is_signed);
        EXPECT_EQ(k.storage, e.storage);
        EXPECT_EQ(k.scale, e.scale);
        EXPECT_EQ(qv::is_numeric(e.kind), e.kind != ClientKind::kS);
    }
}

// A descriptor image of each kind's array decodes with the kind's code and width, and its code
// leads back to the kind; the codes of arrays no export reads lead to none.
TEST(ClientKinds, DescriptorsReadBackTheirKind) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string("kind ") + e.letter);
        const auto image = qv::build_descriptor(0x00401000, e.descriptor_code, e.width, {{1, 3}, {0, 1}});
        EXPECT_EQ(image[6], e.descriptor_code);
        const qv::ArrayDescriptor d = qv::decode_descriptor(image);
        EXPECT_EQ(d.type_code, e.descriptor_code);
        EXPECT_EQ(d.element_size, e.width);
        EXPECT_EQ(d.data_bytes(), 6u * e.width);
        EXPECT_EQ(qv::descriptor_kind(d.type_code), std::optional<ClientKind>(e.kind));
        EXPECT_EQ(d.holds_string_handles(), e.kind == ClientKind::kS);
    }
    for (uint8_t other : {0x22, 0x24, 0x28, 0x01, 0xFF}) EXPECT_EQ(qv::descriptor_kind(other), std::nullopt) << int(other);
    // A string array whose elements are not handles is not read as one.
    EXPECT_FALSE(qv::decode_descriptor(qv::build_descriptor(0x1000, 0x2E, 8, {{1, 2}})).holds_string_handles());
}

// The TypeElem parser takes each code as its kind with the kind's width, and the dump shows an
// unnamed member under the kind's name.
TEST(ClientKinds, TypeElemCodesParseToTheirKindAndWidth) {
    for (const Expected& e : kExpected) {
        if (e.kind == ClientKind::kS) continue;
        SCOPED_TRACE(e.typeelem_code);
        const std::string key = std::string("[") + e.typeelem_code + "]";
        const qv::KeyParse r = qv::parse_typeelem_key(key, e.width);
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_EQ(r.key.fields.size(), 1u);
        EXPECT_EQ(r.key.fields[0].kind, std::optional<ClientKind>(e.kind));
        EXPECT_EQ(r.key.fields[0].size, e.width);
        EXPECT_EQ(qv::elem_type_name(e.kind), e.typeelem_name);
        // One byte less than the width is too small a variable.
        EXPECT_FALSE(qv::parse_typeelem_key(key, e.width - 1).ok);
    }
    EXPECT_EQ(qv::elem_type_name(std::nullopt), "FIXED STRING/ASCIIZ");
}

// The key maker's type words take the widths of their kinds; a pointer is a DWORD.
TEST(ClientKinds, DeclarationWordsHaveTheirKindsWidths) {
    namespace km = qv::keymaker;
    const std::pair<const char*, int64_t> words[] = {
        {"BYTE", 1}, {"integer", 2}, {"WORD", 2}, {"DWORD", 4}, {"POINTER", 4}, {"PTR", 4},
        {"LONG", 4}, {"QUAD", 8}, {"SINGLE", 4}, {"DOUBLE", 8}, {"EXT", 10}, {"CUR", 8},
        {"CURRENCY", 8}, {"CUX", 8}, {"CURRENCYX", 8}, {"STRING", 0}, {"ASCIIZ", 0}, {"MyType", 0},
    };
    for (const auto& [word, width] : words) EXPECT_EQ(km::type_word(word).second, width) << word;
    EXPECT_EQ(km::member_kind(km::kPointer), std::optional<ClientKind>(ClientKind::kD));
    EXPECT_EQ(km::member_kind(km::kString), std::nullopt);
    EXPECT_EQ(km::member_kind(km::kUdt), std::nullopt);
}

// One value per kind, its bytes written out by hand: the array dump, the Insert window's value
// text (7 digits for BYTE, INTEGER, WORD and SINGLE, else 15) and the write-back of that text
// agree with the kind's width, sign, storage and scale.
TEST(ClientKinds, ValuesReadAndWrittenAsTheirKindSays) {
    struct Case {
        ClientKind kind;
        std::vector<uint8_t> bytes;
        std::string array_text, insert_text;
    };
    const std::vector<uint8_t> ff8(8, 0xFF);
    const Case cases[] = {
        {ClientKind::kB, {0xFF}, "255", " 255"},
        {ClientKind::kI, {0xFF, 0xFF}, "-1", "-1"},
        {ClientKind::kW, {0xFF, 0xFF}, "65535", " 65535"},
        {ClientKind::kD, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295", " 4294967295"},
        {ClientKind::kL, {0xFF, 0xFF, 0xFF, 0xFF}, "-1", "-1"},
        {ClientKind::kQ, ff8, "-1", "-1"},
        {ClientKind::kN, {0xCD, 0xCC, 0xCC, 0x3D}, ".100000001490116", " .1"},            // 0.1f
        {ClientKind::kU, {0, 0, 0, 0, 0, 0, 0x08, 0xC0}, "-3", "-3"},                     // -3.0
        {ClientKind::kE, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0}, "-3", "-3"},            // -3.0
        {ClientKind::kC, {0xD0, 0x8A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-3", "-3"},   // -30000
        {ClientKind::kX, {0xD4, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-3", "-3"},   // -300
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + qv::client_kind(c.kind).letter);
        EXPECT_EQ(qv::numeric_value_text(c.kind, c.bytes), c.array_text);
        EXPECT_EQ(qv::insert_value_text(c.kind, c.bytes), c.insert_text);
        std::vector<uint8_t> back(c.bytes.size(), 0x5A);
        qv::insert_store(c.kind, c.insert_text, back);
        EXPECT_EQ(back, c.bytes);
        // One byte short is no variable of the kind.
        const std::span<const uint8_t> short_bytes(c.bytes.data(), c.bytes.size() - 1);
        EXPECT_EQ(qv::numeric_value_text(c.kind, short_bytes), "");
        EXPECT_EQ(qv::insert_value_text(c.kind, short_bytes), "");
    }
    // The dynamic string has no numeric value.
    EXPECT_EQ(qv::numeric_value_text(ClientKind::kS, Bytes{0, 0, 0, 0}), "");
    EXPECT_EQ(qv::insert_value_text(ClientKind::kS, Bytes{0, 0, 0, 0}), "");
}

// The type dump's value part follows the kind's storage: bits for the integers up to 32 bits,
// none for QUAD, the scale's decimals for the currencies.
TEST(ClientKinds, TypeDumpValuesFollowTheKind) {
    EXPECT_EQ(qv::element_value_text(ClientKind::kW, Bytes{0xFF, 0xFF}, true),
              "FFFF <> FFFF h = 65,535 d = 1111.1111.1111.1111 b");
    EXPECT_EQ(qv::element_value_text(ClientKind::kI, Bytes{0xFF, 0xFF}, true), "FFFF <> FFFF h = -1 d = 1111.1111.1111.1111 b");
    EXPECT_EQ(qv::element_value_text(ClientKind::kQ, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true),
              "FFFFFFFFFFFFFFFF <> FFFFFFFFFFFFFFFF h = -1 d");
    EXPECT_EQ(qv::element_value_text(ClientKind::kC, Bytes{0xD0, 0x8A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false),
              "D08AFFFFFFFFFFFF <> FFFFFFFFFFFF8AD0 h = -3.0000 d");
    EXPECT_EQ(qv::element_value_text(ClientKind::kX, Bytes{0xD4, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false),
              "D4FEFFFFFFFFFFFF <> FFFFFFFFFFFFFED4 h = -3.00 d");
}

}  // namespace
