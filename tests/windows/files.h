// Files the Windows tests read and write whole (logs, key files, declaration files).
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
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

// The directory of the running test program, where the build puts every program.
inline std::string bin_dir() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir = self;
    return dir.substr(0, dir.find_last_of('\\'));
}

// A file of the source tree, by its path relative to the tree's top.
inline std::string source_file(const char* relative) { return std::string(QV_SOURCE_DIR) + "\\" + relative; }

// A fresh working directory `name` under the test's own, holding a copy of the declaration
// file when one is given and, when given, the text of its Quorvale.Cfg.
inline std::string fresh_dir(const std::string& name, const std::string& declarations = {},
                             const std::string& config = {}) {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
    std::filesystem::create_directories(name, ignored);
    if (!declarations.empty()) {
        const std::string file = declarations.substr(declarations.find_last_of('\\') + 1);
        CopyFileA(declarations.c_str(), (name + "\\" + file).c_str(), FALSE);
    }
    if (!config.empty()) write_file(name + "\\Quorvale.Cfg", config);
    return name;
}

}  // namespace qvf
