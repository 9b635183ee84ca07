// DEBUGL: the simplest debug export, a labelled message that is always shown and stops.
#include "core/message.h"

#include "core/debug_call.h"

namespace qv {

int32_t debugl(Library& lib, std::string& options, const std::string& label, const std::string& message) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGL));
    if (call.label_empty()) return call.fail_label();
    call.row().attention |= att::kShowAndStop;
    DebugCall::CounterText counters;
    call.counters(counters);
    call.add_wrapped({label, ":[Message] : [", counters.view(), " ] : ", message});
    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
