// A fresh library with a scripted user, working in a private temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/flow_table_exports.h"
#include "core/library.h"
#include "core/message.h"
#include "core/switch_exports.h"
#include "core/window_exports.h"
#include "scripted_ui.h"

namespace qv::test {

// Each test gets its own Library bound to a ScriptedUi and runs with the working directory
// switched to a fresh temporary directory, so relative names such as Quorvale_Log.Txt and
// Quorvale.Cfg resolve there and disappear in TearDown.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the run's random seed and the test's name, so tests in one run get
        // separate directories; remove_all clears anything left there by an earlier run with the
        // same seed.
        dir_ = std::filesystem::temp_directory_path() /
               ("qv_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // Runs after the directory change, so start-up reads its configuration from the empty test
        // directory.
        lib.first_call_init();
        // Most tests are about output, not stops: answer every Attention window with Continue.
        ui.on_attention = [](const ScriptedUi::Attention&) { return 0; };
    }
    void TearDown() override {
        // The previous directory is restored before dir_ is removed.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    int32_t debugl(std::string options, const std::string& label, const std::string& message) {
        return qv::debugl(lib, options, label, message);
    }
    static std::string read_file(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    const FlowRecord& row(int32_t i) { return lib.flow().record(i); }
    std::string winmsg() const { return std::string(lib.windows().message.text().view()); }

    ScriptedUi ui;
    // Members are built in declaration order, so ui already exists when the Library is given it.
    Library lib{ui};
    std::filesystem::path dir_, old_;
};

}  // namespace qv::test
