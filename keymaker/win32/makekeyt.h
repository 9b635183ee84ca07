// MAKEKEYT for the client programs: the key maker on the library's exports (PUTWINMSG,
// DEBUGV, DEBUGVIRTLISTCTRL imported from QUORVALE.DLL) and the platform's files and message
// boxes. Each program exports it under its own name with its variant:
//
//   extern "C" __declspec(dllexport) pb_str __stdcall MAKEKEYT(pb_str* file_name, pb_str* type_name) {
//       return qv::keymaker::win32::makekeyt(file_name, type_name, qv::keymaker::Variant::kStandard);
//   }
//
// (8 bytes of arguments: both strings by reference; the result is a new string the caller
// owns, the null handle for the empty string.)
#pragma once
#include <memory>

#include "keymaker/key_table.h"
#include "keymaker/maker.h"
#include "pb_values.h"

namespace qv::keymaker::win32 {

// Never throws: whatever goes wrong inside gives the empty string.
pb_str makekeyt(pb_str* file_name, pb_str* type_name, Variant variant) noexcept;

// The port MAKEKEYT works on, for a program that runs the maker itself and wants to see what
// it reported (MakeKeyT.exe).
std::unique_ptr<MakerPort> win32_maker_port();

}  // namespace qv::keymaker::win32
