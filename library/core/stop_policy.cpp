// The rules of the post-call and insert decisions, and the watchdog step they share.
#include "core/stop_policy.h"

#include "core/decision.h"
#include "core/flow_bits.h"

namespace qv {

bool attention_stop(uint32_t a) {
    // User setting, argument error, option, the export's request, then the wait switch.
    static constexpr BitRule kRules[] = {{att::kUserStopOn, true, true}, {att::kUserStopOff, false, false},
                                         {att::kErrorStop, false, true}, {att::kOptWaitOn, true, true},
                                         {att::kOptWaitOff, false, false}, {att::kAsksStop, false, true},
                                         {att::kWaitSwitch, false, true}};
    return first_rule(a, kRules, false);
}

bool insert_wanted(uint32_t a) {
    // User setting, then the option, then the insert switch.
    static constexpr BitRule kRules[] = {{att::kUserStopOn, true, true}, {att::kUserStopOff, false, false},
                                         {att::kOptInsertOn, true, true}, {att::kOptInsertOff, false, false},
                                         {att::kInsertSwitch, false, true}};
    return first_rule(a, kRules, false);
}

void watchdog_step(FlowTable& flow, int32_t row, MasterDog master, bool window_opened,
                   const std::function<void(const std::string& tag)>& open_flow_table) {
    if (window_opened) {
        master.countdown = master.limit;
    } else {
        count_down(master.countdown);
        count_down(flow.record(row).dog_countdown);
    }
    // The row is read again: the window may have changed its settings.
    FlowRecord& r = flow.record(row);
    if (r.dog_countdown == 0 && (r.attention & att::kDogArmed)) {
        open_flow_table("Specific WatchDog");
        flow.record(row).dog_countdown = flow.record(row).dog_limit;
    }
    if (master.countdown == 0) {
        if (!master.disabled) open_flow_table("Master WatchDog");
        master.countdown = master.limit;
    }
}

}  // namespace qv
