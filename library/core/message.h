// DEBUGL: a labelled message line.
#pragma once
#include <cstdint>
#include <string>

namespace qv {

class Library;

// Returns the label's call count, or 0 when the label is empty.
int32_t debugl(Library& lib, std::string& options, const std::string& label, const std::string& message);

}  // namespace qv
