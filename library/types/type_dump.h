// DEBUGT: a structured variable shown member by member as its TypeElem key describes it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "types/typeelem_key.h"

namespace qv {

class Library;

// The value part of a numeric element: its bytes in memory order, " <> ", the bytes most
// significant first, " h = " and the value (with its bits when `binary` and the kind has
// bits). `bytes` holds exactly the element's size.
std::string element_value_text(ClientKind kind, std::span<const uint8_t> bytes, bool binary);
// The same, appended to `out`.
void append_element_value(std::string& out, ClientKind kind, std::span<const uint8_t> bytes, bool binary);

// The lines of one dump, without line ends: the header, then for every field its Start lines,
// its element line (or "Length:" line and memory rows), the wrap lines and its End lines,
// followed by the unused (empty) lines of the list; with `line_ends`, every non-empty line ends
// with CR LF. `data` holds the variable's bytes from
// its first one and covers at least key.sum bytes. `counters` is the " n / m" pair of the
// header.
std::vector<std::string> type_dump_lines(std::string_view label, std::string_view counters, uint32_t address,
                                         int32_t size, const ParsedKey& key, std::span<const uint8_t> data,
                                         int32_t line_width, bool line_ends = false);

// DEBUGT. `memory` is the client's variable as the shell sees it (up to `size` bytes at
// `address`, empty for a null address); it is read only after the key has been accepted, and
// only the key.sum bytes the dump shows are copied. `typeelem` is the caller's key, rewritten
// without blanks unless the label is empty.
int32_t debugt(Library& lib, std::string& options, const std::string& label, uint32_t address,
               std::span<const uint8_t> memory, int32_t size, std::string& typeelem);

}  // namespace qv
