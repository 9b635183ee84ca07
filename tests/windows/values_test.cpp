// DEBUGC, DEBUGM and DEBUGV through the real DLL: the lines in the Window Message, the stop at
// the Attention window, and the by-value VARIANTs cleared.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using qvs::str_form;

using qvs::CountingUnknown;
using qvs::unknown;

// The end of the Window Message text: the last batch.
std::string tail(size_t n) {
    std::string t = qvh::window_message_text();
    return t.size() <= n ? t : t.substr(t.size() - n);
}

class Values : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FLOWACCESSN(); }
};

TEST_F(Values, DebugCNumbersGoOnAndReturnTheCount) {
    DynStr opt(""), label("Compare");
    const long master = GETMASTERCOUNTER() + 1;
    const int32_t r = DEBUGC(opt.ref(), label.ref(), Variant::dbl(10).release(), Variant::ansi("  >").release(),
                             Variant::dbl(20).release());
    EXPECT_EQ(r, 1);
    const std::string line = "Compare:[Compare] : [ 1 /" + str_form(master) + " ] : 10 >  20 \r\n\r\n";
    EXPECT_EQ(tail(line.size()), line);
}

TEST_F(Values, DebugCHoldingStringsStopAtTheAttentionWindow) {
    DynStr opt(""), label("Strings");
    std::string text;
    const int32_t r = qvh::with_person(
        [&] {
            HWND att = qvh::must_find("DebugC Attention wait");
            if (!att) return;
            text = qvh::get_text(att, 1544);
            qvh::click_button(att, "Continue");
        },
        [&] {
            return DEBUGC(opt.ref(), label.ref(), Variant::ansi("A87654321").release(), Variant::ansi("<").release(),
                          Variant::ansi("BBBBBBBBBB").release());
        });
    EXPECT_EQ(r, -1);
    EXPECT_EQ(text, "Label: Strings");
    EXPECT_NE(tail(60).find(":A87654321 < BBBBBBBBBB\r\n\r\n"), std::string::npos) << tail(60);
}

TEST_F(Values, DebugCClearsItsVariants) {
    CountingUnknown object;
    object.refs = 2;  // one for each VARIANT that holds it
    DynStr opt("-W"), label("Cleared");
    // An object is "other": its number is its address, so the two are equal.
    const int32_t r = DEBUGC(opt.ref(), label.ref(), unknown(object).release(), Variant::ansi("=").release(),
                             unknown(object).release());
    EXPECT_EQ(r, -1);
    EXPECT_EQ(object.refs, 0);
}

TEST_F(Values, DebugMShowsTheClientBuffer) {
    char buffer[10];
    std::memcpy(buffer, "ABCDEFGHIJ", 10);
    DynStr opt("-W"), label("Mem");
    int32_t length = 10;
    const long master = GETMASTERCOUNTER() + 1;
    const auto address = uint32_t(uintptr_t(buffer));
    EXPECT_EQ(DEBUGM(opt.ref(), label.ref(), address, &length), 1);
    char adrs[9];
    std::snprintf(adrs, sizeof adrs, "%08X", address);
    const std::string expected = "Mem: [ 1 /" + str_form(master) + " ] : [Adrs: " + adrs + "h]\r\n" +  //
                                 "dec:" + std::string(16, ' ') + "      8 " + std::string(6, ' ') + "\r\n" +
                                 "hex:" + std::string(19, ' ') + "0008 " + std::string(6, ' ') + "\r\n" +
                                 "HEX:41 42 43 44 45 46 47 48 49 4A \r\n" +
                                 "ASC: A  B  C  D  E  F  G  H  I  J \r\n\r\n";
    EXPECT_EQ(tail(expected.size()), expected);
    // A null address shows the header and the bare prefixes instead of taking the client down.
    EXPECT_EQ(DEBUGM(opt.ref(), label.ref(), 0, &length), 2);
    const std::string bare = "[Adrs: 00000000h]\r\ndec:\r\nhex:\r\nHEX:\r\nASC:\r\n\r\n";
    EXPECT_EQ(tail(bare.size()), bare);
}

TEST_F(Values, DebugVShowsStringsAndNumbers) {
    DynStr opt("-W"), label("R");
    CountingUnknown u;
    const long master = GETMASTERCOUNTER() + 1;
    const int32_t r = DEBUGV(opt.ref(), label.ref(), Variant::ansi("Outcome= ").release(), Variant::dbl(-1).release(),
                             unknown(u).release(), Variant::empty().release(), Variant::ansi("not shown").release(),
                             Variant::empty().release());
    EXPECT_EQ(r, 1);
    // An object shows as its number, its address.
    const std::string line = "R: [ 1 /" + str_form(master) + " ] : Outcome= :-1:" + str_form(long(uintptr_t(&u))) +
                             ":\r\n\r\n";
    EXPECT_EQ(tail(line.size()), line);
    EXPECT_EQ(u.refs, 0);
}

}  // namespace
