// File output: after DEBUGFY the log file is started with its header line, later batches
// append, and a log-file name that cannot be created is reported in a message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using qvf::read_file;

using qvkit::DynStr;

TEST(LogFile, StartsWithTheHeaderAndAppends) {
    // Removing the file first means DEBUGFY starts it anew, so the header is its first line.
    DeleteFileA("Quorvale_Log.Txt");
    FLOWACCESSN();
    EXPECT_EQ(DEBUGFY(), 1);
    DynStr opt("-W"), label("File"), msg("first");
    EXPECT_EQ(DEBUGL(opt.ref(), label.ref(), msg.ref()), 1);
    // The first batch reads [ 1 / 2 ], and the header carries the same master counter, 2.
    EXPECT_EQ(read_file("Quorvale_Log.Txt"), "Master Counter:  2 \r\nFile:[Message] : [ 1 / 2 ] : first\r\n");
    DynStr msg2("second");
    DEBUGL(opt.ref(), label.ref(), msg2.ref());
    // The second batch is appended under the unchanged header, with counters advancing to [ 2 / 3
    // ].
    EXPECT_EQ(read_file("Quorvale_Log.Txt"),
              "Master Counter:  2 \r\nFile:[Message] : [ 1 / 2 ] : first\r\nFile:[Message] : [ 2 / 3 ] : second\r\n");
}

TEST(LogFile, UnwritableNameShowsTheErrorBoxAndTheCallGoesOn) {
    DynStr name("no_such_dir\\log.txt");
    // release hands the name to DEBUGFB, which returns the name now in use; adopt takes ownership
    // of that returned string.
    DynStr top = DynStr::adopt(DEBUGFB(name.release()));
    EXPECT_EQ(top.str(), "no_such_dir\\log.txt");
    DynStr opt("-W"), label("File"), msg("lost");
    std::string box_text;
    int32_t r = qvh::with_person(
        [&] {
            HWND box = qvh::must_find("Error_Write_file");
            if (!box) return;
            HWND text = nullptr;
            // The last non-empty Static child is taken as the box's message text.
            for (HWND c : qvh::children(box))
                if (qvh::class_name(c) == "Static" && !qvh::window_text(c).empty()) text = c;
            box_text = text ? qvh::window_text(text) : "";
            qvh::click_button(box, IDOK);
        },
        [&] { return DEBUGL(opt.ref(), label.ref(), msg.ref()); });
    // The failed write does not stop the call; DEBUGL still returns its count.
    EXPECT_EQ(r, 3);
    EXPECT_EQ(box_text.rfind("Error on write file:no_such_dir\\log.txt\r\nType error:", 0), 0u) << box_text;
    // DEBUGFT gives back the default log-file name.
    DynStr back = DynStr::adopt(DEBUGFT());
    EXPECT_EQ(back.str(), "Quorvale_Log.Txt");
}

}  // namespace
