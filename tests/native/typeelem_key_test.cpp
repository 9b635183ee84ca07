// The TypeElem key parser: worked keys, sizes, and the errors of malformed keys.
#include "types/typeelem_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using qv::ClientKind;
using qv::parse_typeelem_key;

// The same key as the dump test: seven fields whose sizes sum to 30.
const std::string kExample = "[CY_TEST*%>a,*?>b,-?>Pad1,#>c,$10>s,[SUBT*&>x,!>y]]";

// Field by field: % is kI of 2 bytes, ? is kB of 1, # is kU of 8, & is kL of 4 and ! is kN of 4.
// $10 is a string of 10 bytes with no kind. * sets binary, - sets hidden, and the text after > is
// the name.
TEST(TypeElemKey, WorkedExample) {
    const qv::KeyParse r = parse_typeelem_key(kExample, 30);
    ASSERT_TRUE(r.ok) << r.message;
    struct F { std::optional<ClientKind> kind; int64_t size; const char* name; bool binary, hidden; };
    const F want[] = {
        {ClientKind::kI, 2, "a", true, false},   {ClientKind::kB, 1, "b", true, false},
        {ClientKind::kB, 1, "Pad1", false, true},   {ClientKind::kU, 8, "c", false, false},
        {std::nullopt, 10, "s", false, false},   {ClientKind::kL, 4, "x", true, false},
        {ClientKind::kN, 4, "y", false, false},
    };
    ASSERT_EQ(r.key.fields.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const qv::KeyField& f = r.key.fields[i];
        EXPECT_EQ(f.kind, want[i].kind) << "field " << i + 1;
        EXPECT_EQ(f.size, want[i].size) << "field " << i + 1;
        EXPECT_EQ(f.name, want[i].name) << "field " << i + 1;
        EXPECT_EQ(f.binary, want[i].binary) << "field " << i + 1;
        EXPECT_EQ(f.hidden, want[i].hidden) << "field " << i + 1;
    }
    // Sub-types are listed outermost first. first and last are 1-based field numbers, both
    // included, and length sums their fields, hidden ones too. CY_TEST covers fields 1 to 7 for 30
    // bytes; SUBT covers 6 and 7 for 4 + 4 = 8.
    ASSERT_EQ(r.key.subtypes.size(), 2u);
    const qv::KeySubType& s1 = r.key.subtypes[0];
    const qv::KeySubType& s2 = r.key.subtypes[1];
    EXPECT_EQ(s1.name, "CY_TEST");
    EXPECT_EQ(s1.first, 1);
    EXPECT_EQ(s1.last, 7);
    EXPECT_EQ(s1.length, 30);
    EXPECT_EQ(s1.depth, 1);
    EXPECT_EQ(s2.name, "SUBT");
    EXPECT_EQ(s2.first, 6);
    EXPECT_EQ(s2.last, 7);
    EXPECT_EQ(s2.length, 8);
    EXPECT_EQ(s2.depth, 2);
    EXPECT_EQ(r.key.sum, 30);
}

// For example, nested(2) gives [[?]].
std::string nested(int depth) { return std::string(size_t(depth), '[') + "?" + std::string(size_t(depth), ']'); }

// Every check with a key that fails it; where a key fails several, the earliest check wins.
TEST(TypeElemKey, EachCheckAndItsMessage) {
    const std::string kSeq = "Not acceptable sequence of Bracket";
    const std::string kSum = "Sum of ?(1byte),?" "?(2bytes),?" "?" "?(4bytes),%(2bytes),&(4bytes), ecc. more of SIZEOF of DebugT";
    struct Case { std::string key; int32_t size; std::string message; };
    // Cases run in the order of the checks, and the trailing numbers name the check each case
    // hits. A length after $ is rounded, so 0.4 gives 0 and fails. Declared sizes of 0 or below
    // fail the sum even for a one-byte key. The last two cases pass INT32_MAX: 1E30 bytes, and
    // 2147483647 + 1.
    const Case cases[] = {
        {"", 100, "TypeElem is NULL"},                                                // 1
        {"[?", 100, "Total Bracket '[' not ugual to Bracket ']'"},                    // 2
        {"[?]]]", 100, "Total Bracket '[' not ugual to Bracket ']'"},
        {"?", 100, "Not exist Bracket '[' "},                                         // 3
        {"?[%]", 100, "Not exist First Bracket '[' or Last Bracket ']'"},             // 4
        {"][?][", 100, "Not exist First Bracket '[' or Last Bracket ']'"},
        {"[?,[]]", 100, "Not acceptable Bracket '[]'"},                               // 5
        {"[?][%]", 100, "Not acceptable Bracket ']['"},                               // 6
        {"[?,]", 100, "Not acceptable Bracket ',]'"},                                 // 7
        {"[?,,]", 100, "Not acceptable Bracket ',]'"},                                //   before 9
        {"[[,?]]", 100, "Not acceptable Bracket '[,'"},                               // 8
        {"[?,,%]", 100, "Not acceptable ',,'"},                                       // 9
        {nested(16), 100, "Too many Bracket; max=15"},                                // 10
        {"[?]],[[?]", 100, kSeq},                                                     // 11: below 0
        {"[?]]," + nested(16) + ",[[?]", 100, kSeq},                                  //   stops before 10
        {"[T]", 100, kSeq},                                                           // 12: name takes "]"
        {"[?[%]]", 100, kSeq},                                                        //   "[" not at start
        {"[?]%[?]", 100, kSeq},
        {"[?,ab[C>y]]", 100, "Not manageable characters in TypeElem = 2"},  // cut "ab[C>y" keeps "]]"
        {"[?,x]", 100, "Not manageable characters in TypeElem = 2"},                  // 13
        {"[**?]", 100, "Not manageable characters in TypeElem = 1"},
        {"[?*]", 100, "Not manageable characters in TypeElem = 1"},
        {"[?,%%,$0]", 100, "Not manageable characters in TypeElem = 2"},              //   first field wins
        {"[$0]", 100, "Inexact length of string in field = 1"},                       // 14
        {"[?,$0]", 100, "Inexact length of string in field = 2"},
        {"[$]", 100, "Inexact length of string in field = 1"},
        {"[$0.4]", 100, "Inexact length of string in field = 1"},
        {"[$abc]", 100, "Inexact length of string in field = 1"},
        {"[%>x]", 1, kSum},  // 15
        {"[?]", 0, kSum},
        {"[?]", -5, kSum},
        {"[$1E30]", INT32_MAX, kSum},
        {"[$2147483647,?]", INT32_MAX, kSum},
    };
    for (const Case& c : cases) {
        const qv::KeyParse r = parse_typeelem_key(c.key, c.size);
        EXPECT_FALSE(r.ok) << c.key;
        EXPECT_EQ(r.message, c.message) << c.key;
    }
}

// Keys that parse to one field. * and - may come in either order. A name may hold -, * and >,
// since only the first > starts it. A string length is rounded (2.6 gives 3), may carry trailing
// text (10abc gives 10) or be written in &H hex (16). The declared size may exceed the sum. Names
// are cut to 40 characters.
TEST(TypeElemKey, ValidKeys) {
    struct Case { std::string key; int32_t size; std::optional<ClientKind> kind; int64_t field_size; const char* name; bool binary, hidden; };
    const Case cases[] = {
        {"[-*?]", 1, ClientKind::kB, 1, "", true, true},
        {"[*-?]", 1, ClientKind::kB, 1, "", true, true},
        {"[?>a-b*c]", 1, ClientKind::kB, 1, "a-b*c", false, false},
        {"[$2.6]", 3, std::nullopt, 3, "", false, false},
        {"[$10abc]", 10, std::nullopt, 10, "", false, false},
        {"[$&H10]", 16, std::nullopt, 16, "", false, false},
        {"[%>x]", 2, ClientKind::kI, 2, "x", false, false},
        {"[%>x]", 65535, ClientKind::kI, 2, "x", false, false},
        {"[???]", 4, ClientKind::kD, 4, "", false, false},
        {"[##>e>f]", 10, ClientKind::kE, 10, "e>f", false, false},
        {"[*@@]", 8, ClientKind::kX, 8, "", true, false},
        {"[$1>" + std::string(1000, 'n') + "]", 1, std::nullopt, 1, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", false, false},
    };
    for (const Case& c : cases) {
        const qv::KeyParse r = parse_typeelem_key(c.key, c.size);
        ASSERT_TRUE(r.ok) << c.key << ": " << r.message;
        ASSERT_EQ(r.key.fields.size(), 1u) << c.key;
        const qv::KeyField& f = r.key.fields[0];
        EXPECT_EQ(f.kind, c.kind) << c.key;
        EXPECT_EQ(f.size, c.field_size) << c.key;
        EXPECT_EQ(f.name, c.name) << c.key;
        EXPECT_EQ(f.binary, c.binary) << c.key;
        EXPECT_EQ(f.hidden, c.hidden) << c.key;
        // A lone field's size is the whole sum.
        EXPECT_EQ(r.key.sum, c.field_size) << c.key;
    }
}

// Two sub-types side by side are both at depth 1. The second covers only field 2 and its 2 bytes.
TEST(TypeElemKey, SideBySidePairsAndDeepestNesting) {
    const qv::KeyParse pair = parse_typeelem_key("[?],[%]", 3);
    ASSERT_TRUE(pair.ok) << pair.message;
    ASSERT_EQ(pair.key.subtypes.size(), 2u);
    EXPECT_EQ(pair.key.subtypes[0].first, 1);
    EXPECT_EQ(pair.key.subtypes[0].last, 1);
    EXPECT_EQ(pair.key.subtypes[0].depth, 1);
    EXPECT_EQ(pair.key.subtypes[1].first, 2);
    EXPECT_EQ(pair.key.subtypes[1].last, 2);
    EXPECT_EQ(pair.key.subtypes[1].depth, 1);
    EXPECT_EQ(pair.key.subtypes[1].length, 2);

    // Fifteen levels, the most that parses, since nested(16) fails; subtypes[0] is the outermost.
    const qv::KeyParse deep = parse_typeelem_key(nested(15), 1);
    ASSERT_TRUE(deep.ok) << deep.message;
    ASSERT_EQ(deep.key.subtypes.size(), 15u);
    EXPECT_EQ(deep.key.subtypes[14].depth, 15);
    EXPECT_EQ(deep.key.subtypes[0].depth, 1);
}

// The first sub-type's 1000-character name and the % field's name are both cut to 40. A sub-type
// name ends at a type code or at a * or - marker, so in stops at *. A > does not end it, so a>b is
// kept whole, and the - after it marks the third field hidden.
TEST(TypeElemKey, NamesAreCutTo40AndSubTypeNamesEndAtACodeOrMarker) {
    const std::string long_name(1000, 'N');
    const qv::KeyParse r = parse_typeelem_key("[" + long_name + "?,[in*%>" + long_name + ",[a>b-?]]]", 4);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.key.subtypes[0].name, std::string(40, 'N'));
    EXPECT_EQ(r.key.subtypes[1].name, "in");   // ended by the marker
    EXPECT_EQ(r.key.subtypes[2].name, "a>b");  // ">" belongs to a sub-type name
    EXPECT_EQ(r.key.fields[1].name, std::string(40, 'N'));
    EXPECT_TRUE(r.key.fields[1].binary);
    EXPECT_TRUE(r.key.fields[2].hidden);
    EXPECT_EQ(r.key.fields[2].kind, ClientKind::kB);
}

// Sibling sub-types beyond fifteen grow the table instead of failing the key.
TEST(TypeElemKey, MoreThanFifteenSubTypes) {
    std::string key = "[?";
    for (int i = 0; i < 40; ++i) key += ",[S" + std::to_string(i) + "&]";
    key += "]";
    const qv::KeyParse r = parse_typeelem_key(key, 1000);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.key.subtypes.size(), 41u);
    EXPECT_EQ(r.key.subtypes[0].length, 1 + 40 * 4);
    EXPECT_EQ(r.key.subtypes[40].name, "S39");
    EXPECT_EQ(r.key.subtypes[40].first, 41);
    EXPECT_EQ(r.key.subtypes[40].last, 41);
    EXPECT_EQ(r.key.subtypes[40].depth, 2);
    EXPECT_EQ(r.key.subtypes[40].length, 4);
}

// Declared sizes from 1 up to INT32_MAX all fit a one-byte key. A string of exactly INT32_MAX
// bytes fills INT32_MAX without failing the sum.
TEST(TypeElemKey, DeclaredSizesAroundTheSum) {
    for (int32_t size : {1, 65535, 65536, INT32_MAX}) {
        const qv::KeyParse r = parse_typeelem_key("[?]", size);
        EXPECT_TRUE(r.ok) << size;
    }
    const qv::KeyParse big = parse_typeelem_key("[$2147483647]", INT32_MAX);
    ASSERT_TRUE(big.ok) << big.message;
    EXPECT_EQ(big.key.sum, INT32_MAX);
}

// 100,000 named four-byte fields in one sub-type, named m0 to m99999. They take 100,000 × 4 =
// 400,000 bytes, equal to the declared size.
TEST(TypeElemKey, HundredThousandFields) {
    std::string key = "[BIG";
    for (int i = 0; i < 100000; ++i) key += (i ? ",&>m" : "&>m") + std::to_string(i);
    key += "]";
    const qv::KeyParse r = parse_typeelem_key(key, 400000);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.key.fields.size(), 100000u);
    EXPECT_EQ(r.key.fields[99999].name, "m99999");
    EXPECT_EQ(r.key.subtypes[0].length, 400000);
}

}  // namespace
