// Batches too large to copy: a 60 MB memory dump reaches the log file whole, and a dump the
// process has no memory for is told in a message box naming the export and the label, after
// which the library goes on working.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "quorvale_client.h"

namespace {

using qvkit::DynStr;

int32_t debugm(const char* label, const void* address, int32_t length) {
    DynStr o("-S-W"), l(label);
    return DEBUGM(o.ref(), l.ref(), uint32_t(uintptr_t(address)), &length);
}

// Lines of a file (CR LF ends), read in blocks, and the lines that begin with `prefix`.
struct LineCount {
    size_t lines = 0, with_prefix = 0;
};
LineCount count_lines(const char* name, const std::string& prefix) {
    LineCount c;
    std::FILE* f = std::fopen(name, "rb");
    if (!f) return c;
    std::vector<char> buf(1 << 20);
    std::string head;  // the start of the current line, as far as the prefix reaches
    bool at_start = true;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            const char ch = buf[i];
            if (at_start) head.clear(), at_start = false;
            if (head.size() < prefix.size()) head += ch;
            if (ch == '\n') {
                ++c.lines;
                if (head.rfind(prefix, 0) == 0) ++c.with_prefix;
                at_start = true;
            }
        }
    }
    std::fclose(f);
    return c;
}

TEST(LargeBatch, SixtyMegabyteDumpReachesTheFileWhole) {
    FLOWACCESSN();
    DEBUGDN();
    DeleteFileA("Quorvale_Log.Txt");
    DEBUGFY();
    DEBUGSN();  // window off
    constexpr int32_t kBytes = 60 * 1024 * 1024;
    std::vector<uint8_t> block(kBytes);
    for (size_t i = 0; i < block.size(); i += 4096) block[i] = uint8_t(i >> 12);
    EXPECT_EQ(debugm("Big", block.data(), kBytes), 1);
    block = {};
    // Header line, the dump's first line, four rows for every 32 bytes.
    const LineCount c = count_lines("Quorvale_Log.Txt", "ASC:");
    EXPECT_EQ(c.lines, size_t(2 + 4 * (kBytes / 32)));
    EXPECT_EQ(c.with_prefix, size_t(kBytes / 32));
    DeleteFileA("Quorvale_Log.Txt");
}

TEST(LargeBatch, NoMemoryForTheDumpIsToldAndTheLibraryGoesOn) {
    // Memory enough to read, but its dump needs several times what a 32-bit process can have.
    // (the largest block the address space still has room for, 300 MB at least).
    SIZE_T kBytes = 0;
    void* block = nullptr;
    for (SIZE_T mb = 800; !block && mb >= 300; mb -= 50) {
        kBytes = mb * 1024 * 1024;
        block = VirtualAlloc(nullptr, kBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    }
    ASSERT_TRUE(block);
    std::string box_text;
    const int32_t r = qvh::with_person(
        [&] {
            HWND box = qvh::must_find("Error_Memory");
            if (!box) return;
            for (HWND c : qvh::children(box))
                if (qvh::class_name(c) == "Static" && !qvh::window_text(c).empty()) box_text = qvh::window_text(c);
            qvh::click_button(box, IDOK);
        },
        [&] { return debugm("Huge", block, int32_t(kBytes)); });
    VirtualFree(block, 0, MEM_RELEASE);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(box_text,
              "Not enough memory to finish DEBUGM for the label Huge: the call returns 0 and its output may be "
              "incomplete.");
    // The library goes on: the same label counts on, and other calls work.
    const uint8_t small[64] = {1, 2, 3};
    EXPECT_EQ(debugm("Huge", small, sizeof small), 2);
    DynStr o("-S-W"), l("After"), m("fine");
    EXPECT_EQ(DEBUGL(o.ref(), l.ref(), m.ref()), 1);
}

}  // namespace
