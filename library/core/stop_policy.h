// The stop policy: whether a call stops at the Attention window (post-call decision) or opens
// the Insert window (insert decision), and the counters with the watchdogs that open the Flow
// Table window when a countdown runs out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/flow_table.h"

namespace qv {

// The text and title of the window that may stop a call (Attention or Insert window). The
// text may come in two pieces, joined only when the window opens: most calls never stop.
struct StopText {
    std::string_view head, tail, title;
    std::string text() const {
        std::string t;
        t.reserve(head.size() + tail.size());
        return t.append(head).append(tail);
    }
};

// Whether a row's attention word stops the call at the Attention window.
bool attention_stop(uint32_t attention);
// Whether a row's attention word opens the Insert window.
bool insert_wanted(uint32_t attention);

// The master watchdog: its limit, its countdown, and whether it is disabled.
struct MasterDog {
    int32_t& limit;
    int32_t& countdown;
    const int32_t& disabled;
};

// What both decisions do last: after a window the master countdown is reloaded, without one
// both the master's and the row's countdown go down. Then the row's own watchdog (when armed)
// and the master watchdog (unless disabled) open the Flow Table window through
// `open_flow_table` with their tag when their countdown is at 0, and start again from their
// limit. The row is read again after the first window: that window may change its settings.
void watchdog_step(FlowTable& flow, int32_t row, MasterDog master, bool window_opened,
                   const std::function<void(const std::string& tag)>& open_flow_table);

// The counters of the library: the master counter, the row of the latest call and the master
// watchdog.
struct Counters {
    int32_t master_counter = 0;
    // The row of the latest call (0: direct output): the label an out-of-memory report names.
    int32_t latest_row = 0;
    int32_t dog_limit = 50, dog_countdown = 50, dog_disabled = 0;

    // The watchdog step of a call on `row`, with this master watchdog.
    void watchdog_step(FlowTable& flow, int32_t row, bool window_opened,
                       const std::function<void(const std::string& tag)>& open_flow_table) {
        qv::watchdog_step(flow, row, MasterDog{dog_limit, dog_countdown, dog_disabled}, window_opened,
                          open_flow_table);
    }
};

}  // namespace qv
