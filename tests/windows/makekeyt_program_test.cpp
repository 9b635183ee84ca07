// MakeKeyT.exe run as a script or a person runs it: on the two declaration files of the
// programs, without a TYPE, with a TYPE or a file that does not exist and with a faulty
// declaration, each in a fresh directory whose Quorvale.Cfg says "Unattended,1".
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console_program.h"
#include "files.h"

namespace {

using qvf::lines_of;
using qvf::read_file;
using qvf::write_file;

const char* const kUnattended = "' nobody at the screen\r\nUnattended,1\r\n";

using qvf::source_file;

// A fresh working directory with the declaration file, if any, and an unattended configuration.
std::string fresh_dir(const std::string& name, const std::string& declarations_path = {}) {
    return qvf::fresh_dir(name, declarations_path, kUnattended);
}

qvc::ConsoleRun make_key_t(const std::string& dir, const std::vector<std::string>& args) {
    return qvc::run_console(qvc::bin_dir() + "\\MakeKeyT.exe", args, dir);
}

size_t count_lines(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// Bytes a key describes, by the sizes of the key language's element codes: the sum DEBUGT
// checks against SIZEOF.
long key_bytes(const std::string& key) {
    static const std::map<std::string, long> sizes = {
        {"?", 1}, {"??", 2}, {"???", 4}, {"%", 2}, {"&", 4}, {"&&", 8},
        {"!", 4}, {"#", 8},  {"##", 10}, {"@", 8}, {"@@", 8}};
    long sum = 0;
    std::string field;
    auto add = [&](std::string f) {
        f = f.substr(0, f.find('>'));
        f.erase(std::remove_if(f.begin(), f.end(), [](char c) { return c == '[' || c == ' ' || c == '*' || c == '-'; }),
                f.end());
        const size_t code = f.find_first_of("?%&!#@$");
        f = f.substr(code == std::string::npos ? f.size() : code);
        if (!f.empty() && f[0] == '$') sum += std::stol(f.substr(1));
        else if (sizes.count(f)) sum += sizes.at(f);
        else sum = -1000000;  // not a code: the sum cannot match
    };
    for (char c : key) {
        if (c == ',') {
            add(field);
            field.clear();
        } else {
            field += c;
        }
    }
    add(field);
    return sum;
}

// The key the lines of a key file assign (NAME$ = "..." then NAME$ = NAME$ + "...").
std::string key_of_file_lines(const std::vector<std::string>& lines, const std::string& name) {
    std::string key;
    for (const std::string& line : lines) {
        const size_t open = line.find('"');
        if (line.rfind(name + "$ = ", 0) != 0 || open == std::string::npos) continue;
        key += line.substr(open + 1, line.size() - open - 2);
    }
    return key;
}

TEST(MakeKeyTProgram, MakesTheTestProgramsKeyOfCyTest) {
    const std::string dir = fresh_dir("cy_test", source_file("examples\\TestKeyT.Txt"));
    const qvc::ConsoleRun run = make_key_t(dir, {"TestKeyT.Txt", "cy_test"});
    ASSERT_EQ(run.exit_code, 0) << run.err << run.failure;
    const std::vector<std::string> out = lines_of(run.out);
    ASSERT_EQ(out.size(), 1u) << run.out;
    const std::string key = out[0];
    // The key as MAKEKEYT rebuilds an unchanged table: the name as declared, integers binary.
    EXPECT_EQ(key.rfind("[Cy_Test*&>Ca,[Cy_TypA*?>Aa,-??>Pad1,-?>Pad2,*&>Ab,$5>Ac.1,", 0), 0u) << key;
    EXPECT_EQ(key.substr(key.size() - 8), ",*&&>Cr]") << key;
    EXPECT_EQ(key_bytes(key), 416) << key;  // SIZEOF(Cy_Test), as the declaration file says
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
    // The key file assigns the same key to Cy_Test$.
    const std::vector<std::string> mkt = lines_of(read_file(dir + "\\TestKeyT.Txt.MKT"));
    ASSERT_FALSE(mkt.empty());
    EXPECT_EQ(mkt[0].rfind("Cy_Test$ = \"[Cy_Test*&>Ca,", 0), 0u) << mkt[0];
    EXPECT_EQ(key_of_file_lines(mkt, "Cy_Test"), key);
    // The key table was shown (and closed unedited by the unattended run).
    const std::vector<std::string> log = lines_of(read_file(dir + "\\Quorvale_Log.Txt"));
    EXPECT_EQ(count_lines(log, "Unattended:[List] Make Key T                    Esc=End : 115 rows => Esc"), 1u)
        << read_file(dir + "\\Quorvale_Log.Txt");
    EXPECT_EQ(run.err, "");
}

TEST(MakeKeyTProgram, MakesTheDateTimeDemonstrationsKey) {
    const std::string dir = fresh_dir("time", source_file("timedemo\\TimeKeyT.Txt"));
    const qvc::ConsoleRun run = make_key_t(dir, {"TimeKeyT.Txt", "NMDATETIMECHANGE1"});
    ASSERT_EQ(run.exit_code, 0) << run.err << run.failure;
    // NMHDR (12 bytes, DWORD aligned), a DWORD, SYSTEMTIME (eight WORDs): no padding anywhere.
    EXPECT_EQ(run.out,
              "[NMDATETIMECHANGE1[NMHDR*???>hwndFrom,*???>idFrom,*&>code],*???>dwFlags,"
              "[SYSTEMTIME*??>wYear,*??>wMonth,*??>wDayOfWeek,*??>wDay,*??>wHour,*??>wMinute,"
              "*??>wSecond,*??>wMilliseconds]]\r\n");
    EXPECT_EQ(key_bytes(run.out.substr(0, run.out.size() - 2)), 32);
    const std::vector<std::string> log = lines_of(read_file(dir + "\\Quorvale_Log.Txt"));
    EXPECT_EQ(count_lines(log, "Unattended:[List] Make Key T                    Esc=End : 15 rows => Esc"), 1u);
    EXPECT_EQ(key_of_file_lines(lines_of(read_file(dir + "\\TimeKeyT.Txt.MKT")), "NMDATETIMECHANGE1"),
              run.out.substr(0, run.out.size() - 2));
}

TEST(MakeKeyTProgram, WithoutATypeWritesAndPrintsEveryKey) {
    const std::string dir = fresh_dir("all", source_file("timedemo\\TimeKeyT.Txt"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"TimeKeyT.Txt"},
                                                 std::vector<std::string>{"TimeKeyT.Txt", "  "}}) {
        DeleteFileA((dir + "\\TimeKeyT.Txt.MKT").c_str());
        const qvc::ConsoleRun run = make_key_t(dir, args);
        ASSERT_EQ(run.exit_code, 0) << run.err << run.failure;
        EXPECT_EQ(run.out, read_file(dir + "\\TimeKeyT.Txt.MKT"));
        const std::vector<std::string> lines = lines_of(run.out);
        const std::string rule(75, '=');
        EXPECT_EQ(count_lines(lines, rule), 3u) << run.out;
        ASSERT_GE(lines.size(), 2u);
        // The generated keys: "<" before every element written as a blank.
        EXPECT_EQ(lines[0], "NMHDR$ = \"[NMHDR *???>hwndFrom, *???>idFrom, *&>code]\"");
        EXPECT_EQ(lines[1], rule);
        EXPECT_EQ(key_of_file_lines(lines, "SYSTEMTIME"),
                  "[SYSTEMTIME *??>wYear, *??>wMonth, *??>wDayOfWeek, *??>wDay, *??>wHour, *??>wMinute, "
                  "*??>wSecond, *??>wMilliseconds]");
        EXPECT_EQ(lines.back(), rule);
        // No key table is shown for all TYPEs.
        EXPECT_EQ(read_file(dir + "\\Quorvale_Log.Txt").find("Unattended:[List]"), std::string::npos);
    }
}

// Dropping a file onto the program starts it with the file's full path and no TYPE, in some
// other working directory: the key file goes beside the declaration file.
TEST(MakeKeyTProgram, ADroppedFileGetsItsKeyFileBesideIt) {
    const std::string dir = fresh_dir("dropped", source_file("timedemo\\TimeKeyT.Txt"));
    const std::string elsewhere = fresh_dir("dropped_elsewhere");
    char full[MAX_PATH] = {};
    GetFullPathNameA((dir + "\\TimeKeyT.Txt").c_str(), MAX_PATH, full, nullptr);
    const qvc::ConsoleRun run = make_key_t(elsewhere, {full});
    ASSERT_EQ(run.exit_code, 0) << run.err << run.failure;
    EXPECT_EQ(run.out, read_file(std::string(full) + ".MKT"));
    EXPECT_EQ(GetFileAttributesA((elsewhere + "\\TimeKeyT.Txt.MKT").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(MakeKeyTProgram, AMissingTypeIsTheMakersReportAndNoKeyFile) {
    const std::string dir = fresh_dir("no_type", source_file("examples\\TestKeyT.Txt"));
    const qvc::ConsoleRun run = make_key_t(dir, {"TestKeyT.Txt", "Cy_Nothing"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "MakeKeyT: Error: do not exist Type: CY_NOTHING in file TestKeyT.Txt\r\n");
    EXPECT_EQ(GetFileAttributesA((dir + "\\TestKeyT.Txt.MKT").c_str()), INVALID_FILE_ATTRIBUTES);
    // The maker's value list stands in the Window Message; the box that holds it up for a
    // person was answered by the library.
    const std::vector<std::string> log = lines_of(read_file(dir + "\\Quorvale_Log.Txt"));
    EXPECT_EQ(count_lines(log, "Unattended:[Message box] MakeKeyT : No key was made: the Window Message shows "
                               "why.<0D><0A>TestKeyT.Txt => OK"),
              1u)
        << read_file(dir + "\\Quorvale_Log.Txt");
}

TEST(MakeKeyTProgram, AMissingFileIsTheMakersMessageBox) {
    const std::string dir = fresh_dir("no_file");
    const qvc::ConsoleRun run = make_key_t(dir, {"Nowhere.Txt", "X"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "MakeKeyT: Not exist file:; Nowhere.Txt\r\n");
    const std::vector<std::string> log = lines_of(read_file(dir + "\\Quorvale_Log.Txt"));
    EXPECT_EQ(log, (std::vector<std::string>{"Master Counter:  0 ",
                                             "Unattended:[Message box] MakeKeyT : Not exist file:<0D><0A>Nowhere.Txt => OK"}))
        << read_file(dir + "\\Quorvale_Log.Txt");
    EXPECT_EQ(GetFileAttributesA((dir + "\\Nowhere.Txt.MKT").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(MakeKeyTProgram, AFaultyDeclarationIsTheMakersReport) {
    const std::string dir = fresh_dir("faulty");
    write_file(dir + "\\Bad.Txt", "TYPE A DWORD\r\n  x AS LONG\r\n  y AS Later\r\nEND TYPE\r\n");
    const qvc::ConsoleRun run = make_key_t(dir, {"Bad.Txt", "A"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "MakeKeyT: Error in the file: Bad.Txt; Error type:; Reference to Type XXX not definite: ; y AS Later\r\n");
    EXPECT_EQ(GetFileAttributesA((dir + "\\Bad.Txt.MKT").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(read_file(dir + "\\Quorvale_Log.Txt").find("Unattended:[Message box] MakeKeyT : No key was made"),
              std::string::npos);
}

TEST(MakeKeyTProgram, AKeyFileThatCannotBeWrittenIsSaidButTheKeyIsPrinted) {
    const std::string dir = fresh_dir("blocked", source_file("timedemo\\TimeKeyT.Txt"));
    std::filesystem::create_directories(dir + "\\TimeKeyT.Txt.MKT");  // in the key file's way
    const qvc::ConsoleRun run = make_key_t(dir, {"TimeKeyT.Txt", "NMHDR"});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "[NMHDR*???>hwndFrom,*???>idFrom,*&>code]\r\n");
    EXPECT_EQ(run.err, "MakeKeyT: cannot write the key file TimeKeyT.Txt.MKT\r\n");
}

TEST(MakeKeyTProgram, WrongArgumentsShowHowToCallIt) {
    const std::string dir = fresh_dir("usage");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b", "c"},
                                                 std::vector<std::string>{""}}) {
        const qvc::ConsoleRun run = make_key_t(dir, args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: MakeKeyT.exe FILE [TYPE]\r\n", 0), 0u) << run.err;
    }
}

}  // namespace
