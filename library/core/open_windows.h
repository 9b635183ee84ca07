// The library's windows: Window Message, gate, handles of open windows, Flow Access requests.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "core/window_gate.h"
#include "core/window_message.h"

namespace qv {

// What the Flow Access window is doing.
enum FlowAccessState : int32_t {
    kFlowAccessOff = 0,     // FLOWACCESSN: not wanted
    kFlowAccessWanted = 1,  // opens at the next decision
    kFlowAccessOpen = 2,    // opened (its handle is 0 again once the window is gone)
};

struct OpenWindows {
    // `config` must outlive the windows.
    OpenWindows(Ui& ui, const Config& config, WindowGate::Review review)
        : message(ui, config), gate(ui, config, std::move(review)) {}

    // Back to the start: no window open, nothing requested, an empty Window Message.
    void reset() {
        message.reset();
        attention_handle = insert_handle = flow_access_handle = 0;
        flow_table_request = 0;
        flow_access_state = kFlowAccessWanted;
        vl_direction = 0;
        insert_value.clear();
    }

    WindowMessage message;
    WindowGate gate;
    int32_t attention_handle = 0, insert_handle = 0;
    int32_t flow_access_handle = 0;
    // The Flow Access window's "Table Flow": the Flow Table window opens at the next decision.
    int32_t flow_table_request = 0;
    int32_t flow_access_state = kFlowAccessWanted;
    int32_t vl_direction = 0;  // the virtual lists' sort direction switch
    // The text WINDOINSERT shows for editing: what the latest insert call or WINDOINSERT left.
    std::string insert_value;
};

}  // namespace qv
