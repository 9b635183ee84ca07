// The switch, counter, watchdog and log-file exports, and direct output.
#include "core/switch_exports.h"

#include "core/flow_bits.h"
#include "core/library.h"
#include "core/text_forms.h"

namespace qv {

namespace {

// Direct output counts as a call and leaves row 0 holding this batch's switches afterwards;
// `output` then picks window and file from those bits alone. The Window Message handle is returned
// even when nothing was appended.
int32_t direct_output(Library& lib, const std::vector<std::string>& lines, uint32_t attention, uint32_t state) {
    lib.startup_check();
    Counters& c = lib.counters();
    count_up(c.master_counter);
    // Direct output has no label: it works on row 0, whose switches are those of this batch.
    c.latest_row = 0;
    FlowRecord& r0 = lib.flow().record(0);
    r0.attention = attention;
    r0.state = state;
    lib.output(0, lines);
    return lib.windows().message.handle();
}

// A switch export counts as a call: the master counter goes up and the master watchdog's countdown
// goes down, but no Flow Table window opens here when it reaches 0.
void count_switch_export(Library& lib) {
    count_up(lib.counters().master_counter);
    count_down(lib.counters().dog_countdown);
}

// The switch is chosen through a pointer to a `Switches` member; the result is the master counter
// after this call has been counted.
int32_t set_switch(Library& lib, int32_t Switches::*sw, int32_t value) {
    lib.startup_check();
    lib.switches().*sw = value;
    count_switch_export(lib);
    return lib.counters().master_counter;
}

}  // namespace

int32_t putwinmsg(Library& lib, const std::vector<std::string>& lines) {
    // With the window switch off the attention word is 0, so no window rule matches; state 0 also
    // keeps the log file out.
    return direct_output(lib, lines, lib.switches().window ? att::kWindowSwitch : 0, 0);
}

int32_t putfilelog(Library& lib, const std::vector<std::string>& lines) {
    // Attention 0 keeps the Window Message out; the handle from `direct_output` is dropped.
    direct_output(lib, lines, 0, lib.switches().file ? st::kFileSwitch : 0);
    return 0;
}

int32_t debugsy(Library& lib) { return set_switch(lib, &Switches::window, 1); }
int32_t debugsn(Library& lib) { return set_switch(lib, &Switches::window, 0); }
int32_t debugwy(Library& lib) { return set_switch(lib, &Switches::wait, 1); }
int32_t debugwn(Library& lib) { return set_switch(lib, &Switches::wait, 0); }
int32_t debugfy(Library& lib) { return set_switch(lib, &Switches::file, 1); }
int32_t debugfn(Library& lib) { return set_switch(lib, &Switches::file, 0); }
// The comma operator discards the master counter, so these two return 0.
int32_t debugey(Library& lib) { return set_switch(lib, &Switches::insert, 1), 0; }
int32_t debugen(Library& lib) { return set_switch(lib, &Switches::insert, 0), 0; }

// Not counted as a call. A disabled master watchdog still counts down and reloads, but it opens no
// window.
int32_t debugdn(Library& lib) {
    lib.startup_check();
    lib.counters().dog_disabled = 1;
    return lib.counters().dog_countdown;
}

int32_t debugdy(Library& lib, const VariantValue& value) {
    lib.startup_check();
    Counters& c = lib.counters();
    int32_t result = 0;
    // Without a value the countdown restarts from the current limit and 0 is returned. With one,
    // the number is rounded half to even. For example, limit 50 and value 20.5 give limit 20,
    // countdown 20 and a return of 50.
    if (value.empty()) {
        c.dog_countdown = c.dog_limit;
    } else {
        result = c.dog_limit;
        c.dog_limit = round_to_i32(variant_number(value));
        c.dog_countdown = c.dog_limit;
    }
    c.dog_disabled = 0;
    return result;
}

std::string debugfb(Library& lib, const std::string& name) {
    lib.startup_check();
    count_switch_export(lib);
    return lib.log_files().push(name);
}

std::string debugft(Library& lib) {
    lib.startup_check();
    count_switch_export(lib);
    return lib.log_files().pop();
}

int32_t flowaccessy(Library& lib) {
    lib.startup_check();
    OpenWindows& w = lib.windows();
    // Only Off changes; a Wanted or Open state stays as it is.
    if (w.flow_access_state == kFlowAccessOff) w.flow_access_state = kFlowAccessWanted;
    return w.flow_access_state == kFlowAccessOpen ? w.flow_access_handle : 0;
}

int32_t flowaccessn(Library& lib) {
    lib.startup_check();
    OpenWindows& w = lib.windows();
    // An open window is destroyed and its handle returned. Otherwise only Wanted turns Off, and
    // Open with handle 0 stays Open.
    if (w.flow_access_handle != 0) {
        const int32_t old = w.flow_access_handle;
        w.gate.destroy_flow_access(old);
        w.flow_access_handle = 0;
        w.flow_access_state = kFlowAccessOff;
        return old;
    }
    if (w.flow_access_state == kFlowAccessWanted) w.flow_access_state = kFlowAccessOff;
    return 0;
}

// These getters neither run the startup check nor count as a call.
int32_t getmastercounter(Library& lib) { return lib.counters().master_counter; }
int32_t getmasterdog(Library& lib) { return lib.counters().dog_countdown; }
int32_t gettotflow(Library& lib) { return lib.flow().count(); }

}  // namespace qv
