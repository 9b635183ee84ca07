// The array dumps on any descriptor, any data and any range list: a descriptor built from
// bounds of the fuzzer's choice is damaged at will, and the data handed over is exactly as
// large as the fuzzer says, so that AddressSanitizer catches any read past it. Every dump
// ends, with a line batch whose lines each end with CR LF (an error line has none), and
// returns the call count or 0.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arrays/descriptor.h"
#include "arrays/numeric_dump.h"
#include "arrays/string_dump.h"
#include "core/library.h"
#include "core/switch_exports.h"
#include "fuzz_check.h"
#include "scripted_ui.h"

namespace {

struct Quiet {
    qv::test::ScriptedUi ui;
    qv::Library lib{ui};
    Quiet() {
        lib.first_call_init("");
        qv::debugdn(lib);
        qv::flowaccessn(lib);
        // Error calls always write to the log file: not into the working directory.
        qv::debugfb(lib, "/dev/null");
        ui.on_attention = [](const qv::test::ScriptedUi::Attention&) { return 0; };
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Quiet q;
    // The double keeps every window text it was shown: only this input's matter.
    q.ui.winmsg_texts.clear();
    q.ui.attentions.clear();
    FuzzedDataProvider in(bytes, size);
    const int kind = in.ConsumeIntegralInRange<int>(0, 11);  // 11: DEBUGAS

    std::vector<std::pair<int32_t, int32_t>> bounds(in.ConsumeIntegralInRange<size_t>(0, 5));
    for (auto& b : bounds) {
        b.first = in.ConsumeIntegralInRange<int32_t>(-40, 40);
        b.second = in.ConsumeBool() ? b.first + in.ConsumeIntegralInRange<int32_t>(0, 12) : in.ConsumeIntegral<int32_t>();
    }
    const uint8_t type = in.ConsumeIntegral<uint8_t>();
    const uint32_t element_size = in.ConsumeIntegralInRange<uint32_t>(0, 16);
    std::array<uint8_t, qv::kDescriptorSize> desc = qv::build_descriptor(0, type, element_size, bounds);
    // Damage: a few bytes of the image set at will.
    for (int n = in.ConsumeIntegralInRange<int>(0, 4); n > 0; --n)
        desc[in.ConsumeIntegralInRange<size_t>(0, desc.size() - 1)] = in.ConsumeIntegral<uint8_t>();
    const size_t desc_size = in.ConsumeBool() ? desc.size() : in.ConsumeIntegralInRange<size_t>(0, desc.size());

    qv::VariantValue range;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: break;
        case 1: range = qv::variant_i32(in.ConsumeIntegral<int32_t>()); break;
        default: range = qv::variant_string(in.ConsumeRandomLengthString(24)); break;
    }
    const std::string label = in.ConsumeBool() ? "L" : in.ConsumeRandomLengthString(8);
    std::vector<std::string> texts(4);
    for (auto& t : texts) t = in.ConsumeRandomLengthString(130);
    // Exactly the fuzzer's bytes, on the heap of their own size.
    const std::vector<uint8_t> data = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 2048));

    std::string options;
    const size_t before = q.lib.windows().message.text().size();
    const std::span<const uint8_t> image(desc.data(), desc_size);
    const int32_t r =
        kind == 11 ? qv::debug_array_string(q.lib, options, label, image, data, range,
                                            [&](uint32_t h) { return std::string_view(texts[h % texts.size()]); })
                   : qv::debug_array_numeric(q.lib, qv::ClientKind(kind), options, label, image, data, range);
    QV_FUZZ_CHECK(r >= 0);
    const std::string_view text = q.lib.windows().message.text().view();
    if (text.size() > before && text.size() < 100000) {
        // The batch and the window's blank line after it: every line ends with CR LF.
        QV_FUZZ_CHECK(text.compare(text.size() - 2, 2, "\r\n") == 0);
    }
    return 0;
}
