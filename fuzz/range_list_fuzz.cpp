// The range list of the array dumps: any VARIANT gives none, a list of one to three fields,
// or invalid, and every window lies inside its dimension's bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "arrays/range_list.h"
#include "fuzz_check.h"

// Cases 2 and 3 both pick type 8, so type 0, an arbitrary type and type 8 come up about one, one
// and two times in four; 0 and 8 are the only types the checks below allow to give no list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    qv::VariantValue v;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: v.type = 0; break;
        case 1: v.type = in.ConsumeIntegral<uint16_t>(); break;
        default: v.type = 8; break;
    }
    const int dimensions = in.ConsumeIntegralInRange<int>(0, 4);
    const int32_t lb = in.ConsumeIntegral<int32_t>();
    // The upper bound is either any value, so empty bounds with ub below lb are reached, or lb
    // plus 0 to 100. The sum is done in 64 bits and clamped at INT32_MAX so it cannot overflow.
    const int32_t ub = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>()
                                        : int32_t(std::min<int64_t>(int64_t(lb) + in.ConsumeIntegralInRange<int>(0, 100),
                                                                    INT32_MAX));
    v.text = in.ConsumeRemainingBytesAsString();

    qv::RangeList list = qv::parse_range_list(v);
    if (list.kind == qv::RangeList::Kind::list) {
        QV_FUZZ_CHECK(!list.fields.empty() && list.fields.size() <= size_t(qv::kMaxRangeFields));
    } else {
        QV_FUZZ_CHECK(list.fields.empty());
        // Any type other than 0 and 8 must come out invalid, never as "none".
        if (v.type != 0 && v.type != 8) QV_FUZZ_CHECK(list.kind == qv::RangeList::Kind::invalid);
    }
    const bool valid = qv::check_dimension_count(list, dimensions);
    QV_FUZZ_CHECK(valid == (list.kind != qv::RangeList::Kind::invalid));
    if (list.kind == qv::RangeList::Kind::list) QV_FUZZ_CHECK(list.fields.size() == size_t(dimensions));

    const qv::RangeField none;
    // When there is no list, one default field stands in, so resolve_window is still run for the
    // none and invalid kinds.
    for (const qv::RangeField& f : list.kind == qv::RangeList::Kind::list ? list.fields : std::vector{none}) {
        const qv::DimensionWindow w = qv::resolve_window(f, lb, ub);
        // The window is only checked when the bounds are not empty, since with lb above ub no from
        // and to can lie between them.
        if (lb <= ub) QV_FUZZ_CHECK(lb <= w.from && w.from <= w.to && w.to <= ub);
    }
    return 0;
}
