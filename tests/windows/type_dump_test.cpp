// DEBUGT through the real DLL: a client variable dumped at its real address, the key written
// back into the client's string, and keys or arguments the library must refuse.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;

// Dialog item id passed to qvh::get_text to read the text of the Attention window.
constexpr int kAttentionText = 1544;

std::string hex8(uint32_t v) {
    char buf[16];
    // Eight uppercase hex digits, zero-padded, so 0x1A2B gives 00001A2B.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return buf;
}

std::string with_commas(uint32_t v) {
    const std::string d = std::to_string(v);
    std::string out;
    for (size_t i = 0; i < d.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three,
        // so 1234567 gets one before i=1 and one before i=4 and becomes 1,234,567, while the i>0
        // test keeps 123456 from getting a leading comma.
        if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
        out += d[i];
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // Every line ends in CRLF, the last one too, so an empty final element yields the blank line
    // that closes a batch.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// What the Window Message gained during the call.
template <class Call>
std::string shown_by(Call call) {
    const std::string before = qvh::window_message_text();
    call();
    const std::string after = qvh::window_message_text();
    // The Window Message may only grow; the part returned is what follows the earlier text, or an
    // empty string if the text got shorter.
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the earlier text is still at the head";
    return after.substr(std::min(before.size(), after.size()));
}

class TypeDump : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FLOWACCESSN(); }
};

TEST_F(TypeDump, ExampleVariableAtItsRealAddress) {
    // CY_TEST: a INTEGER, b BYTE, Pad1 BYTE, c DOUBLE, s STRING * 10, SUBT (x LONG, y SINGLE).
    uint8_t var[30] = {};
    // Offsets: a 0-1, b 2, Pad1 3, c 4-11, s 12-21, x 22-25, y 26-29, which is 30 bytes in all and
    // matches size.
    const int16_t a = 18;
    const double c = 1.5;
    const int32_t x = -2;
    const float y = 0.25f;
    std::memcpy(&var[0], &a, 2);
    var[2] = 165;
    var[3] = 0x77;
    std::memcpy(&var[4], &c, 8);
    std::memcpy(&var[12], "HelloWorld", 10);
    std::memcpy(&var[22], &x, 4);
    std::memcpy(&var[26], &y, 4);
    // DEBUGT takes the address as 32 bits; the expected lines print it both through hex8 and
    // through with_commas.
    const uint32_t adr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(var));

    DynStr opt(""), label("L1"), key(" [CY_TEST *%>a, *?>b, -?>Pad1, #>c, $10>s, [SUBT *&>x, !>y] ] ");
    int32_t size = 30;
    const int32_t before = GETMASTERCOUNTER();
    int32_t r = 0;
    const std::string text = shown_by([&] {
        r = qvs::call_without_windows([&] { return DEBUGT(opt.ref(), label.ref(), adr, &size, key.ref()); });
    });
    EXPECT_EQ(r, 1);
    // The key comes back with its spaces removed, written into the client's own string.
    EXPECT_EQ(key.str(), "[CY_TEST*%>a,*?>b,-?>Pad1,#>c,$10>s,[SUBT*&>x,!>y]]");
    EXPECT_EQ(size, 30);

    // One DEBUGT call moves the master counter on by one, so the header shows before + 1.
    const std::string master = qvs::str_form(before + 1);
    // Pad1, marked with '-', gets no line, so element 3 is skipped and the numbering runs 01, 02,
    // 04; a is stored as bytes 12 00 and read back as 0012h = 18d.
    const std::vector<std::string> want = {
        "L1: [ 1 /" + master + " ] : [Adrs: " + hex8(adr) + "h= " + with_commas(adr) +
            "d] : Leng[Type:1Eh =30d   TypeElems:1Eh= 30d]",
        "+Start CY_TEST : [" + hex8(adr) + "]  [Length SubType: 01E h = 30 d ]",
        "+01:[" + hex8(adr) + "] a: 1200 <> 0012 h = 18 d = 0000.0000.0001.0010 b",
        "+02:[" + hex8(adr + 2) + "] b: A5 <> A5 h = 165 d = 1010.0101 b",
        "+04:[" + hex8(adr + 4) + "] c: 000000000000F83F <> 3FF8000000000000 h = 1.5000000000000000 d",
        "+05:[" + hex8(adr + 12) + "] s:     Length: 10",
        "dec:" + std::string(16, ' ') + "      8 " + std::string(6, ' '),
        "hex:" + std::string(19, ' ') + "0008 " + std::string(6, ' '),
        "HEX:48 65 6C 6C 6F 57 6F 72 6C 64 ",
        "ASC: H  e  l  l  o  W  o  r  l  d ",
        "++Start SUBT : [" + hex8(adr + 22) + "]  [Length SubType: 008 h = 8 d ]",
        "++06:[" + hex8(adr + 22) + "] x: FEFFFFFF <> FFFFFFFE h = -2 d = 1111.1111.1111.1111.1111.1111.1111.1110 b",
        "++07:[" + hex8(adr + 26) + "] y: 0000803E <> 3E800000 h = 0.25000000 d",
        "++End SUBT : ",
        "+End CY_TEST : ",
        "",
    };
    EXPECT_EQ(text, joined(want));
}

TEST_F(TypeDump, InvalidKeyStopsAtTheErrorAttention) {
    uint8_t var[4] = {1, 2, 3, 4};
    const uint32_t adr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(var));
    DynStr opt(""), label("BadKey"), key("[ ? , x ]");
    int32_t size = 4;
    std::string attention_text;
    int32_t r = 0;
    const std::string text = shown_by([&] {
        // The first lambda acts on the Attention window, and with_person returns what the second
        // lambda's DEBUGT call returns.
        r = qvh::with_person(
            [&] {
                HWND att = qvh::must_find("DebugT Attention error");
                if (!att) return;
                attention_text = qvh::get_text(att, kAttentionText);
                qvh::click_button(att, "Continue");
                EXPECT_TRUE(qvh::wait_gone(att));
            },
            [&] { return DEBUGT(opt.ref(), label.ref(), adr, &size, key.ref()); });
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(attention_text, "Label:BadKey");
    // The key is compacted even though it is refused; the error names element 2, which is the x.
    EXPECT_EQ(key.str(), "[?,x]");
    // The error line is followed by the compacted key, indented by ten spaces.
    EXPECT_EQ(text, "BadKey:[error] : DebugT_err : Not manageable characters in TypeElem = 2\r\n"
                    "          [?,x]\r\n");
}

TEST_F(TypeDump, BlankLabelLeavesTheKeyAsItWas) {
    uint8_t var[1] = {7};
    DynStr opt(""), label("  "), key("[ ? ]");
    int32_t size = 1;
    int32_t r = qvs::continue_at("DebugT Attention error", [&] {
        return DEBUGT(opt.ref(), label.ref(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(var)), &size,
                      key.ref());
    });
    EXPECT_EQ(r, 0);
    // With a blank label the key is not written back, so its spaces stay.
    EXPECT_EQ(key.str(), "[ ? ]");
    EXPECT_NE(qvh::window_message_text().find(
                  "DebugT_err_label:[error]: Must be different of  ( NULL   or   only Space )\r\n"),
              std::string::npos);
}

// Null handles and addresses: each is an error call with its message, never a crash.
TEST_F(TypeDump, NullArguments) {
    uint8_t var[4] = {};
    const uint32_t adr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(var));
    // key: nullptr passes a null address for the key variable, "" a variable holding handle 0.
    struct Case { const char* what; uint32_t address; bool size_given; const char* key; std::string line; };
    const std::string sum = "Sum of ?(1byte),?" "?(2bytes),?" "?" "?(4bytes),%(2bytes),&(4bytes), ecc. more of SIZEOF of DebugT";
    const Case cases[] = {
        {"null key handle", adr, true, "", "Nulls:[error] : DebugT_err : TypeElem is NULL\r\n          \r\n"},
        {"null key address", adr, true, nullptr, "Nulls:[error] : DebugT_err : TypeElem is NULL\r\n          \r\n"},
        {"null address", 0, true, "[&]", "Nulls:[error] : DebugT_err : Address of the variable is NULL\r\n          [&]\r\n"},
        {"null size", adr, false, "[&]", "Nulls:[error] : DebugT_err : " + sum + "\r\n          [&]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynStr opt(""), label("Nulls"), key(c.key ? c.key : "");
        int32_t size = 4;
        // r starts at -1, so the check below passes only if the call really returned 0.
        int32_t r = -1;
        const std::string text = shown_by([&] {
            r = qvs::continue_at("DebugT Attention error", [&] {
                // A false size_given passes a null size pointer, and a null c.key passes a null
                // address for the key variable.
                return DEBUGT(opt.ref(), label.ref(), c.address, c.size_given ? &size : nullptr,
                              c.key ? key.ref() : nullptr);
            });
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(text, c.line);
    }
}

}  // namespace
