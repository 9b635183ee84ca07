// DEBUGV: strings as they are, every other value as a number with 18 digits.
#include "values/value_list.h"

#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

int32_t debugv(Library& lib, std::string& options, const std::string& label, std::span<const VariantValue> values) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGV));
    if (call.label_empty()) return call.fail_label();
    call.add(label + ": [" + call.counters() + " ] : ");
    size_t shown = 0;
    for (const VariantValue& v : values) {
        // The list ends at the first value left out; a reference to an empty value is a
        // value, shown as its number 0.
        if (v.omitted() || shown == 6) break;
        // Only a string held by value is text; one by reference shows as its number, 0.
        const bool text = v.type == kVariantString && !v.by_ref;
        call.add((text ? v.text : str_form(variant_number(v), 18)) + ":");
        ++shown;
    }
    call.add("\r\n");
    call.set_normal_status();
    return call.finish(call.count());
}

}  // namespace qv
