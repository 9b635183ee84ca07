// The window exports and the windows a call's post-call or insert decision opens.
// WINDOATTENTION, WINDOFLOWACCESS, WINDOINSERT, WINDOMESSAGE, SEEMESSAGEBOX and the virtual
// lists.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "arrays/string_array.h"
#include "core/stop_policy.h"
#include "core/ui.h"

namespace qv {

class Library;

// SEEMESSAGEBOX: a message box with OK ("PowerBASIC" when the title is empty).
void see_message_box(Library& lib, const std::string& text, const std::string& title);
// WINDOMESSAGE: the text in the Window Message in place of the library's; its handle.
int32_t window_message(Library& lib, const std::string& text);
// WINDOATTENTION: the Attention window; the handle it had after it closed (0 after "Continue"),
// 0 when it could not be opened.
int32_t windo_attention(Library& lib, const std::string& text, const std::string& title);
// WINDOFLOWACCESS: the Flow Access window, unless it is open; 0.
int32_t windo_flow_access(Library& lib);

// The Insert window: what it was left with.
struct InsertAnswer {
    int32_t handle = 0;  // the handle the window had; 0: it could not be created
    std::string value;   // the text as the window left it ("Continue": as edited)
};
// The Insert window over `value`.
InsertAnswer windo_insert(Library& lib, const std::string& text, const std::string& title, std::string value);
// WINDOINSERT: the Insert window over the text the latest insert call or WINDOINSERT left,
// which then holds what the window left; the handle it had, 0 when it could not be created.
int32_t windo_insert(Library& lib, const std::string& text, const std::string& title);

// DEBUGVIRTLISTCTRL, DEBUGVIRTLISTSORT and WINDOVIRTLISTCTRL.
int32_t debug_virtlist_ctrl(Library& lib, const std::string& caption, StringArray& data, const StringArray& heads,
                            const StringArray& helps, std::string& sort_spec, std::string& change_spec);
int32_t debug_virtlist_sort(Library& lib, int32_t column);
int32_t windo_virtlist_ctrl(Library& lib, const std::string& caption, const StringArray& heads, int32_t last_col);

// Where and in which font the Attention, Insert and Flow Access windows open.
WindowLook dialog_look(const Library& lib);

// The post-call decision of a call on `row`: the Attention window where the row wants a stop.
// WINDOATTENTION's result, 0 without a window.
int32_t post_call(Library& lib, int32_t row, const StopText& stop);
// The insert twin of the post-call decision: the Insert window over `value` where the
// post-call decision would stop. The text the window left, none when no window was shown.
std::optional<std::string> insert_decision(Library& lib, int32_t row, const StopText& stop, std::string value);

// The Flow Access window's "Master Watch Dog": asks for the master watchdog's new limit.
void ask_master_dog(Library& lib);

}  // namespace qv
