// The direct output exports and the switch, watchdog, log-file and counter exports.
#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"

namespace qv {

// Counts the call on the master counter, then writes this batch's attention and state bits into
// row 0 before `output` reads them; returns the window-message handle.
int32_t Library::direct_output(const std::vector<std::string>& lines, uint32_t attention, uint32_t state) {
    startup_check();
    count_up(s_.master_counter);
    // Direct output has no label: it works on row 0, whose switches are those of this batch.
    s_.last_row = 0;
    s_.flow.record(0).attention = attention;
    s_.flow.record(0).state = state;
    output(0, lines);
    return s_.winmsg_handle;
}

int32_t Library::putwinmsg(const std::vector<std::string>& lines) {
    return direct_output(lines, s_.window_switch ? att::kWindowSwitch : 0, 0);
}

// The file switch goes in as a state bit, not an attention bit, and the result is 0 whatever the
// output does.
int32_t Library::putfilelog(const std::vector<std::string>& lines) {
    direct_output(lines, 0, s_.file_switch ? st::kFileSwitch : 0);
    return 0;
}

void Library::count_switch_export() {
    count_up(s_.master_counter);
    count_down(s_.dog_countdown);
}

// `sw` is set before the counters move, so the returned master counter already includes this call.
int32_t Library::set_switch(int32_t& sw, int32_t value) {
    startup_check();
    sw = value;
    count_switch_export();
    return s_.master_counter;
}

int32_t Library::debugsy() { return set_switch(s_.window_switch, 1); }
int32_t Library::debugsn() { return set_switch(s_.window_switch, 0); }
int32_t Library::debugwy() { return set_switch(s_.wait_switch, 1); }
int32_t Library::debugwn() { return set_switch(s_.wait_switch, 0); }
int32_t Library::debugfy() { return set_switch(s_.file_switch, 1); }
int32_t Library::debugfn() { return set_switch(s_.file_switch, 0); }
// The comma operator drops `set_switch`'s counter result: both insert-switch exports return 0.
int32_t Library::debugey() { return set_switch(s_.insert_switch, 1), 0; }
int32_t Library::debugen() { return set_switch(s_.insert_switch, 0), 0; }

// Only marks the watchdog disabled; the countdown is left as it is and returned.
int32_t Library::debugdn() {
    startup_check();
    s_.dog_disabled = 1;
    return s_.dog_countdown;
}

// With no value, the countdown restarts from the current limit and 0 is returned. Otherwise the
// old limit is returned and the rounded value becomes the new limit and countdown: limit 100 and
// value 250.4 give 100, then 250 for both. Either way the watchdog is enabled again.
int32_t Library::debugdy(const VariantValue& value) {
    startup_check();
    int32_t result = 0;
    if (value.empty()) {
        s_.dog_countdown = s_.dog_limit;
    } else {
        result = s_.dog_limit;
        s_.dog_limit = round_to_i32(variant_number(value));
        s_.dog_countdown = s_.dog_limit;
    }
    s_.dog_disabled = 0;
    return result;
}

std::string Library::debugfb(const std::string& name) {
    startup_check();
    count_switch_export();
    return s_.log_files.push(name);
}

std::string Library::debugft() {
    startup_check();
    count_switch_export();
    return s_.log_files.pop();
}

// Only state 0 moves to 1; the handle is returned only in state 2, otherwise 0.
int32_t Library::flowaccessy() {
    startup_check();
    if (s_.flow_access_state == 0) s_.flow_access_state = 1;
    return s_.flow_access_state == 2 ? s_.flow_access_handle : 0;
}

// With a handle, it is destroyed, both fields are reset and the old handle is returned; without
// one, only state 1 drops to 0.
int32_t Library::flowaccessn() {
    startup_check();
    if (s_.flow_access_handle != 0) {
        int32_t old = s_.flow_access_handle;
        ui_.destroy_flow_access(old);
        s_.flow_access_handle = 0;
        s_.flow_access_state = 0;
        return old;
    }
    if (s_.flow_access_state == 1) s_.flow_access_state = 0;
    return 0;
}

}  // namespace qv
