// Files the Windows tests read and write whole (logs, key files, declaration files).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../native/pb_declarations.h"

namespace qvf {

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a text, ended by CR LF or LF alone (the last one may have no end).
using qvdecl::lines_of;

}  // namespace qvf
