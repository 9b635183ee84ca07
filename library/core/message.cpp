// DEBUGL: the simplest debug export, a labelled message that is always shown and stops.
#include "core/message.h"

#include "core/debug_call.h"

namespace qv {

int32_t debugl(Library& lib, std::string& options, const std::string& label, const std::string& message) {
    DebugCall call(lib, options, label, "DebugL_err_label", status::kL);
    if (call.label_empty()) return call.fail_label("DebugL(Label) Attention error");
    call.row().attention |= att::kShowAndStop;
    DebugCall::CounterText counters;
    call.counters(counters);
    call.add_wrapped({label, ":[Message] : [", counters.view(), " ] : ", message});
    call.set_label_attention("Label: ", "DebugL Attention wait");
    call.set_status(status::kL);
    return call.finish(call.count());
}

}  // namespace qv
