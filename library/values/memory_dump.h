// DEBUGM and the memory row builder: bytes as running offsets, hexadecimal and characters.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

class Library;

// Appends the four lines ("dec:", "hex:", "HEX:", "ASC:") of every group of 32 bytes, without
// line ends; no bytes give the four bare prefixes. Running numbers count from the first byte.
void append_memory_rows(std::vector<std::string>& lines, std::span<const uint8_t> bytes);

// `address` is the client's address, shown in the header; `bytes` are the bytes found there.
int32_t debugm(Library& lib, std::string& options, const std::string& label, uint32_t address,
               std::span<const uint8_t> bytes);

}  // namespace qv
