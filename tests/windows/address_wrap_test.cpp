// Client memory that ends before the range asked for: ranges that run past the top of the
// 4 GB address space and ranges that run into a page the client cannot read. DEBUGM shows the
// readable part, DEBUGT refuses a key that reaches beyond it, and neither takes the client down.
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

std::string hex8(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return buf;
}

// What the Window Message gained during the call.
template <class Call>
std::string shown_by(Call call) {
    const std::string before = qvh::window_message_text();
    call();
    const std::string after = qvh::window_message_text();
    return after.substr(std::min(before.size(), after.size()));
}

// Two pages: the first readable, the second not; `tail` bytes of the first lie before the
// unreadable one.
struct PageEdge {
    PageEdge() {
        base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (base) VirtualProtect(base + 4096, 4096, PAGE_NOACCESS, &old);
    }
    ~PageEdge() {
        if (base) VirtualFree(base, 0, MEM_RELEASE);
    }
    uint32_t address_before_edge(uint32_t tail) const { return uint32_t(uintptr_t(base + 4096 - tail)); }
    uint8_t* base = nullptr;
};

class AddressWrap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FLOWACCESSN(); }
};

TEST_F(AddressWrap, DebugMShowsNothingOfARangePastTheTopOfTheAddressSpace) {
    struct Case { uint32_t address; int32_t length; };
    const Case cases[] = {{0xFFFFFFFFu, 16}, {0xFFFFFF00u, 0x200}, {0xFFFFFFF0u, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.address));
        DynStr opt(""), label("Wrap");
        int32_t length = c.length;
        int32_t r = 0;
        const std::string text = shown_by([&] { r = DEBUGM(opt.ref(), label.ref(), c.address, &length); });
        EXPECT_GT(r, 0);
        // Header, the four bare prefix lines of an empty block, the empty line.
        const std::string want = " ] : [Adrs: " + hex8(c.address) + "h]\r\ndec:\r\nhex:\r\nHEX:\r\nASC:\r\n\r\n";
        ASSERT_GE(text.size(), want.size()) << text;
        EXPECT_EQ(text.substr(text.size() - want.size()), want);
    }
}

TEST_F(AddressWrap, DebugMStopsAtTheLastReadableByte) {
    PageEdge edge;
    ASSERT_TRUE(edge.base);
    std::memcpy(edge.base + 4096 - 3, "xyz", 3);
    DynStr opt(""), label("Edge");
    int32_t length = 0x200;
    const uint32_t adr = edge.address_before_edge(3);
    const std::string text = shown_by([&] { EXPECT_GT(DEBUGM(opt.ref(), label.ref(), adr, &length), 0); });
    const std::string want = " ] : [Adrs: " + hex8(adr) + "h]\r\ndec:" + std::string(9, ' ') + "\r\nhex:" +
                             std::string(9, ' ') + "\r\nHEX:78 79 7A \r\nASC: x  y  z \r\n\r\n";
    ASSERT_GE(text.size(), want.size()) << text;
    EXPECT_EQ(text.substr(text.size() - want.size()), want);
}

// A key longer than the readable memory: an error call with a message that says so and how
// many bytes could be read; a null address keeps its own message.
TEST_F(AddressWrap, DebugTRefusesAKeyLongerThanTheReadableMemory) {
    PageEdge edge;
    ASSERT_TRUE(edge.base);
    const std::string not_readable = "Memory of the variable not readable for all TypeElems; readable bytes =";
    struct Case { const char* what; uint32_t address; std::string message; };
    const Case cases[] = {
        {"past the top of the address space", 0xFFFFFFF8u, not_readable + " 0"},
        {"into a page the client cannot read", edge.address_before_edge(8), not_readable + " 8"},
        {"null", 0, "Address of the variable is NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynStr opt(""), label("Short"), key("[&,&,&,&]");
        int32_t size = 16;
        int32_t r = -1;
        const std::string text = shown_by([&] {
            r = qvs::continue_at("DebugT Attention error",
                                 [&] { return DEBUGT(opt.ref(), label.ref(), c.address, &size, key.ref()); });
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(text, "Short:[error] : DebugT_err : " + c.message + "\r\n          [&,&,&,&]\r\n");
    }
    // The same key over the 8 readable bytes it fits is shown.
    DynStr opt(""), label("Fits"), key("[&,&]");
    int32_t size = 8;
    const uint32_t adr = edge.address_before_edge(8);
    EXPECT_EQ(qvs::call_without_windows([&] { return DEBUGT(opt.ref(), label.ref(), adr, &size, key.ref()); }), 1);
}

// The array dumps read their data through the same guard: data that would run past the top of
// the address space is not there, and the dump shows the header without reading anything.
TEST_F(AddressWrap, ArrayDataPastTheTopOfTheAddressSpaceIsNotRead) {
    LongArray top({{1, 1000}});
    top.desc()->data = reinterpret_cast<void*>(uintptr_t(0xFFFFFFF0u));
    DynStr opt("");
    const std::string text = shown_by([&] {
        EXPECT_EQ(DEBUGAL(opt.ref(), DynStr("Top").release(), top.desc(), Variant::empty().release()), 1);
    });
    const size_t at = text.find(" ] : ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at), " ] : ( 1 TO 1000 ) / ( 1 TO 1000 )\r\n\r\n");
}

}  // namespace
