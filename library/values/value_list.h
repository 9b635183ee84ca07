// DEBUGV: a label with up to six values on one line.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/variant.h"

namespace qv {

class Library;

// Shows the values up to the first empty one (at most six); returns the call count, or 0 when
// the label is empty.
int32_t debugv(Library& lib, std::string& options, const std::string& label, std::span<const VariantValue> values);

}  // namespace qv
