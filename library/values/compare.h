// DEBUGC: a comparison of two values, or of a value with the label's call count.
#pragma once
#include <cstdint>
#include <string>

#include "core/variant.h"

namespace qv {

class Library;

// How DEBUGC sees an argument: left out, a string held by value, or anything else.
enum class ArgKind { kAbsent, kString, kOther };
ArgKind arg_kind(const VariantValue& v);

// The case DEBUGC takes for the kinds of its three arguments.
enum class CompareCase {
    kParamXMissing,        // all three absent
    kStringNeedsBoth71,    // string ParamX without Compare
    kStringNeedsBoth70,    // string ParamX and Compare without ParamY
    kCountForm,            // ParamX (or nothing) against the call count
    kStringForm,
    kNumericForm,
    kDifferentKinds,
    kNumericWithoutCompare,
    kCompareNotString,
};
CompareCase compare_case(ArgKind x, ArgKind compare, ArgKind y);

// Returns the call count when the comparison does not hold, minus the call count when it
// holds, 0 after an argument error.
int32_t debugc(Library& lib, std::string& options, const std::string& label, const VariantValue& x,
               const VariantValue& compare, const VariantValue& y);

}  // namespace qv
