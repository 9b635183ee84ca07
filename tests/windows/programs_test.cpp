// The two programs as their users run them: the example suite Test_Quorvale.exe with nobody at
// the screen ("Unattended,1") and with a person answering every window, and the date-time
// demonstration Calverin.exe with a person. Each runs as its own process, in a fresh directory
// with the declaration file it reads, and its windows are found by caption and worked as a
// person would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "client_steps.h"
#include "person.h"
#include "quorvale_client.h"

namespace {

using qvf::read_file;
using qvf::write_file;
using qvf::lines_of;

constexpr DWORD kProgramMs = 240000;  // a whole run, windows answered

using qvf::bin_dir;
using qvf::fresh_dir;
using qvf::source_file;

// A program of the build, started in a working directory of the test.
class Program : public qvh::Process {
public:
    Program(const std::string& exe, const std::string& dir) : Process(bin_dir() + "\\" + exe, dir) {}
    long run_with_person(const std::function<bool(HWND, const std::string&)>& before, DWORD timeout_ms = kProgramMs) {
        return Process::run_with_person(before, timeout_ms);
    }
};

// Each expected line appears, in this order (other lines may stand between them).
void expect_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                     const std::string& what) {
    size_t at = 0;
    for (const std::string& e : expected) {
        size_t i = at;
        while (i < lines.size() && lines[i] != e) ++i;
        if (i == lines.size()) {
            ADD_FAILURE() << what << ": no line \"" << e << "\" after line " << at;
            return;
        }
        at = i + 1;
    }
}


// ---- the example suite -------------------------------------------------------------------

// Lines of Quorvale_Log.Txt without addresses or random text, in their order: the insert
// examples' Pre and result lines, the comparisons (label 2 held four times, label 7's
// operator refused), the closing line.
const std::vector<std::string> kFirstLog = {
        "Insert-Byte :[Byte.Pre ] : [ 1 / 3 ] :  10",
        "Byte?= : [ 1 / 4 ] :  10:          :Byte?=: 1:",
        "Insert-Word:[Word.Pre ] : [ 1 / 5 ] :  60000",
        "Word??= : [ 1 / 6 ] :  60000:          :Word??=: 1:",
        "Insert-DWord:[DWord.Pre ] : [ 1 / 7 ] :  4290111222",
        "DWord???=: [ 1 / 8 ] :  4290111222:          :DWord???=: 1:",
        "Insert-LONG:[Long.Pre ] : [ 1 / 9 ] : -2147111333",
        "Long&=: [ 1 / 10 ] : -2147111333:          :Long&=: 1:",
        "Insert-Quad:[Quad.Pre ] : [ 1 / 11 ] :  23456789",
        "Quad&&=: [ 1 / 12 ] :  23456789:          :Quad&&=: 1:",
        "Insert-Int:[Integer.Pre ] : [ 1 / 13 ] : -32000",
        "Integer%=: [ 1 / 14 ] : -32000:          :Integer%=: 1:",
        "Insert-SingPrec:[Single_Prec.Pre ] : [ 1 / 15 ] :  1234.12",
        "SingPrec!=: [ 1 / 16 ] :  1234.1199951171875:          :SingPrec!=: 1:",
        "Insert-DoublePrec:[Double_Prec.Pre ] : [ 1 / 17 ] :  1512451234523.45",
        "DoublePrec#=: [ 1 / 18 ] :  1512451234523.44995:          :DoublePrec#=: 1:",
        "Insert-ExtPrec:[ExtPrec.Pre ] : [ 1 / 19 ] :  329871235678.123",
        "ExtPrec##=: [ 1 / 20 ] :  329871235678.123413:          :ExtPrec##=: 1:",
        "Insert-Currency:[Currency.Pre ] : [ 1 / 21 ] : -912329959869385",
        "Currency@=: [ 1 / 22 ] : -912329959869384.75:          :Currency@=: 1:",
        "Insert-ExtCurrency:[Ext_Currency.Pre ] : [ 1 / 23 ] : -9.32999992370605E+15",
        "ExtCur@@=: [ 1 / 24 ] : -9329999923706054:          :ExtCur@@=: 1:",
        "Insert-String:[String.Pre ] : [ 1 / 25 ] : Insert test string",
        "String$=: [ 1 / 26 ] : Insert test string:          :String$=: 1:",
        "Label 1=Comp mVar5>Var6:[Compare] : [ 1 / 30 ] : 10 >  20 ",
        "Result: Label 1=Comp mVar5>Var6: [ 1 / 31 ] : Outcome: Comp mVar5>Var6= : 1:",
        "Label 2=Comp mVar5<Var6:[Compare] : [ 1 / 32 ] : 10 <  20 ",
        "Result: Label 2=Comp mVar5<Var6: [ 1 / 33 ] : Outcome: Comp mVar5<Var6= :-1:",
        "Label 2=Comp mVar5<Var6:[Compare] : [ 2 / 34 ] : 10 <  20 ",
        "Result: Label 2=Comp mVar5<Var6: [ 2 / 35 ] : Outcome: Comp mVar5<Var6= :-2:",
        "Label 2=Comp mVar5<Var6:[Compare] : [ 3 / 36 ] : 10 <  20 ",
        "Result: Label 2=Comp mVar5<Var6: [ 3 / 37 ] : Outcome: Comp mVar5<Var6= :-3:",
        "Label 2=Comp mVar5<Var6:[Compare] : [ 4 / 38 ] : 10 <  20 ",
        "Result: Label 2=Comp mVar5<Var6: [ 4 / 39 ] : Outcome: Comp mVar5<Var6= :-4:",
        "Label 3=Row with only label:[Message] : [ 1 / 40 ] : ",
        "Label 6=Compare mVar1$ < mVar2$:[Compare] : [ 1 / 46 ] :A87654321 < BBBBBBBBBB",
        "Label 7=Compare mVar1$ <-/ mVar2$ with error:[error] : [ 1 / 48 ] : A87654321  compare=<-/",
        "Result: Label 7=Compare mVar1$ <-/ mVar2$ with error: [ 1 / 49 ] : Outcome: Compare (not wait, error): mVar1$ <-/ mVar2$=   : 0:",
        "End_TestQuorvale:[Message] : [ 1 / 269 ] : End of Test",
};

// Lines of PBMAIN_Log.Txt in their order, addresses of the memory dumps masked: the dump of
// the 249-byte string, every array example's extended and reduced headers, the ASCIIZ dumps,
// the direct output around the client's own lines, the closings.
const std::vector<std::string> kSecondLog = {
        "mDynStr$: [ 1 / 55 ] : [Adrs: ########h]",
        "HEX:31 32 33 34 35 36 37 38 39 2D 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 ",
        "dec:                    232                     240                     248    ",
        "HEX:6C 6D 6E 6F 70 71 72 73 74 75 77 78 79 7A 2D 31 32 33 34 35 36 37 38 39 2D ",
        "End_DebugM:[Message] : [ 1 / 57 ] : End examples DebugM",
        "Test-DebugAB -1xDimens- extended: [ 1 / 61 ] : (-1 TO 2 ) / (-1 TO 2 )",
        "Test-DebugAB -1xDimens- reduced: [ 1 / 62 ] : ( 1 TO 1 ) / (-1 TO 2 )",
        "Test-DebugAB -2xDimens- extended: [ 1 / 65 ] : ( 4 TO 7 , 4 TO 8 ) / ( 4 TO 7 , 4 TO 8 )",
        "Test-DebugAB -2xDimens- reduced: [ 1 / 66 ] : ( 6 TO 7 , 6 TO 8 ) / ( 4 TO 7 , 4 TO 8 )",
        "Test-DebugAB -3xDimens- extended: [ 1 / 69 ] : (-1 TO 1 , 5 TO 7 , 3 TO 5 ) / (-1 TO 1 , 5 TO 7 , 3 TO 5 )",
        "Test-DebugAB -3xDimens- reduced: [ 1 / 70 ] : (-1 TO-1 , 5 TO 6 , 3 TO 3 ) / (-1 TO 1 , 5 TO 7 , 3 TO 5 )",
        "Test-DebugAI -1xDimens- extended: [ 1 / 76 ] : (-1 TO 17 ) / (-1 TO 17 )",
        "Test-DebugAI -1xDimens- reduced: [ 1 / 77 ] : ( 11 TO 14 ) / (-1 TO 17 )",
        "Test-DebugAI -2xDimens- extended: [ 1 / 80 ] : (-1 TO 3 ,-3 TO 2 ) / (-1 TO 3 ,-3 TO 2 )",
        "Test-DebugAI -2xDimens- reduced: [ 1 / 81 ] : ( 2 TO 2 ,-3 TO-2 ) / (-1 TO 3 ,-3 TO 2 )",
        "Test-DebugAI -3xDimens- extended: [ 1 / 84 ] : ( 1 TO 3 , 4 TO 7 , 21 TO 24 ) / ( 1 TO 3 , 4 TO 7 , 21 TO 24 )",
        "Test-DebugAI -3xDimens- reduced: [ 1 / 85 ] : ( 2 TO 3 , 5 TO 6 , 22 TO 23 ) / ( 1 TO 3 , 4 TO 7 , 21 TO 24 )",
        "Test-DebugAW -1xDimens- extended: [ 1 / 92 ] : ( 0 TO 9 ) / ( 0 TO 9 )",
        "Test-DebugAW -1xDimens- reduced: [ 1 / 93 ] : ( 3 TO 4 ) / ( 0 TO 9 )",
        "Test-DebugAW -2xDimens- extended: [ 1 / 96 ] : ( 1 TO 6 , 5 TO 8 ) / ( 1 TO 6 , 5 TO 8 )",
        "Test-DebugAW -2xDimens- reduced: [ 1 / 97 ] : ( 3 TO 4 , 5 TO 5 ) / ( 1 TO 6 , 5 TO 8 )",
        "Test-DebugAW -3xDimens- extended: [ 1 / 100 ] : ( 4 TO 6 , 9 TO 10 , 1 TO 3 ) / ( 4 TO 6 , 9 TO 10 , 1 TO 3 )",
        "Test-DebugAW -3xDimens- reduced: [ 1 / 101 ] : ( 5 TO 5 , 9 TO 9 , 1 TO 1 ) / ( 4 TO 6 , 9 TO 10 , 1 TO 3 )",
        "Test-DebugAD -1xDimens- extended: [ 1 / 107 ] : ( 0 TO 9 ) / ( 0 TO 9 )",
        "Test-DebugAD -1xDimens- reduced: [ 1 / 108 ] : ( 3 TO 4 ) / ( 0 TO 9 )",
        "Test-DebugAD -2xDimens- extended: [ 1 / 111 ] : ( 6 TO 9 , 5 TO 8 ) / ( 6 TO 9 , 5 TO 8 )",
        "Test-DebugAD -2xDimens- reduced: [ 1 / 112 ] : ( 6 TO 7 , 6 TO 8 ) / ( 6 TO 9 , 5 TO 8 )",
        "Test-DebugAD -3xDimens- extended: [ 1 / 115 ] : ( 11 TO 13 , 24 TO 26 , 1 TO 3 ) / ( 11 TO 13 , 24 TO 26 , 1 TO 3 )",
        "Test-DebugAD -3xDimens- reduced: [ 1 / 116 ] : ( 11 TO 11 , 24 TO 25 , 2 TO 2 ) / ( 11 TO 13 , 24 TO 26 , 1 TO 3 )",
        "Test-DebugAL -1xDimens- extended: [ 1 / 122 ] : (-1 TO 8 ) / (-1 TO 8 )",
        "Test-DebugAL -1xDimens- reduced: [ 1 / 123 ] : ( 6 TO 7 ) / (-1 TO 8 )",
        "Test-DebugAL -2xDimens- extended: [ 1 / 126 ] : (-1 TO 4 ,-3 TO 2 ) / (-1 TO 4 ,-3 TO 2 )",
        "Test-DebugAL -2xDimens- reduced: [ 1 / 127 ] : ( 2 TO 4 ,-3 TO-2 ) / (-1 TO 4 ,-3 TO 2 )",
        "Test-DebugAL -3xDimens- extended: [ 1 / 130 ] : (-1 TO 3 , 4 TO 6 , 21 TO 23 ) / (-1 TO 3 , 4 TO 6 , 21 TO 23 )",
        "Test-DebugAL -3xDimens- reduced: [ 1 / 131 ] : ( 2 TO 3 , 5 TO 6 , 22 TO 23 ) / (-1 TO 3 , 4 TO 6 , 21 TO 23 )",
        "Test-DebugAQ -1xDimens- extended: [ 1 / 137 ] : (-1 TO 21 ) / (-1 TO 21 )",
        "Test-DebugAQ -1xDimens- reduced: [ 1 / 138 ] : ( 11 TO 20 ) / (-1 TO 21 )",
        "Test-DebugAQ -2xDimens- extended: [ 1 / 141 ] : (-1 TO 5 ,-3 TO 2 ) / (-1 TO 5 ,-3 TO 2 )",
        "Test-DebugAQ -2xDimens- reduced: [ 1 / 142 ] : ( 2 TO 5 ,-3 TO-1 ) / (-1 TO 5 ,-3 TO 2 )",
        "Test-DebugAQ -3xDimens- extended: [ 1 / 145 ] : (-1 TO 4 , 4 TO 6 , 23 TO 24 ) / (-1 TO 4 , 4 TO 6 , 23 TO 24 )",
        "Test-DebugAQ -3xDimens- reduced: [ 1 / 146 ] : ( 4 TO 4 , 5 TO 6 , 23 TO 23 ) / (-1 TO 4 , 4 TO 6 , 23 TO 24 )",
        "Test-DebugAN -1xDimens- extended: [ 1 / 152 ] : (-1 TO 9 ) / (-1 TO 12 )",
        "Test-DebugAN -1xDimens- reduced: [ 1 / 153 ] : ( 7 TO 8 ) / (-1 TO 12 )",
        "Test-DebugAN -2xDimens- extended: [ 1 / 156 ] : (-1 TO 6 ,-3 TO 1 ) / (-1 TO 6 ,-3 TO 1 )",
        "Test-DebugAN -2xDimens- reduced: [ 1 / 157 ] : ( 2 TO 4 ,-3 TO-1 ) / (-1 TO 6 ,-3 TO 1 )",
        "Test-DebugAN -3xDimens- extended: [ 1 / 160 ] : (-1 TO 3 , 4 TO 5 , 19 TO 20 ) / (-1 TO 3 , 4 TO 5 , 19 TO 20 )",
        "Test-DebugAN -3xDimens- reduced: [ 1 / 161 ] : ( 2 TO 3 , 4 TO 4 , 19 TO 19 ) / (-1 TO 3 , 4 TO 5 , 19 TO 20 )",
        "Test-DebugAU -1xDimens- extended: [ 1 / 167 ] : (-1 TO 11 ) / (-1 TO 11 )",
        "Test-DebugAU -1xDimens- reduced: [ 1 / 168 ] : ( 0 TO 2 ) / (-1 TO 11 )",
        "Test-DebugAU -2xDimens- extended: [ 1 / 171 ] : (-1 TO 3 ,-3 TO 1 ) / (-1 TO 3 ,-3 TO 1 )",
        "Test-DebugAU -2xDimens- reduced: [ 1 / 172 ] : ( 0 TO 1 ,-3 TO 0 ) / (-1 TO 3 ,-3 TO 1 )",
        "Test-DebugAU -3xDimens- extended: [ 1 / 175 ] : (-1 TO 2 , 5 TO 6 , 8 TO 11 ) / (-1 TO 2 , 5 TO 6 , 8 TO 11 )",
        "Test-DebugAU -3xDimens- reduced: [ 1 / 176 ] : ( 1 TO 2 , 5 TO 5 , 9 TO 11 ) / (-1 TO 2 , 5 TO 6 , 8 TO 11 )",
        "Test-DebugAE -1xDimens- extended: [ 1 / 182 ] : (-3 TO 2 ) / (-3 TO 2 )",
        "Test-DebugAE -1xDimens- reduced: [ 1 / 183 ] : ( 1 TO 2 ) / (-3 TO 2 )",
        "Test-DebugAE -2xDimens- extended: [ 1 / 186 ] : (-4 TO 1 ,-1 TO 2 ) / (-4 TO 1 ,-1 TO 2 )",
        "Test-DebugAE -2xDimens- reduced: [ 1 / 187 ] : (-1 TO 1 , 0 TO 2 ) / (-4 TO 1 ,-1 TO 2 )",
        "Test-DebugAE -3xDimens- extended: [ 1 / 190 ] : ( 0 TO 3 , 5 TO 6 , 2 TO 4 ) / ( 0 TO 3 , 5 TO 6 , 2 TO 4 )",
        "Test-DebugAE -3xDimens- reduced: [ 1 / 191 ] : ( 1 TO 2 , 6 TO 6 , 2 TO 2 ) / ( 0 TO 3 , 5 TO 6 , 2 TO 4 )",
        "Test-DebugAC -1xDimens- extended: [ 1 / 197 ] : ( 7 TO 12 ) / ( 7 TO 12 )",
        "Test-DebugAC -1xDimens- reduced: [ 1 / 198 ] : ( 11 TO 12 ) / ( 7 TO 12 )",
        "Test-DebugAC -2xDimens- extended: [ 1 / 201 ] : ( 10 TO 13 ,-1 TO 1 ) / ( 10 TO 13 ,-1 TO 1 )",
        "Test-DebugAC -2xDimens- reduced: [ 1 / 202 ] : ( 11 TO 11 , 0 TO 0 ) / ( 10 TO 13 ,-1 TO 1 )",
        "Test-DebugAC -3xDimens- extended: [ 1 / 205 ] : ( 0 TO 3 , 8 TO 9 , 1 TO 5 ) / ( 0 TO 3 , 8 TO 9 , 1 TO 5 )",
        "Test-DebugAC -3xDimens- reduced: [ 1 / 206 ] : ( 2 TO 2 , 8 TO 8 , 2 TO 3 ) / ( 0 TO 3 , 8 TO 9 , 1 TO 5 )",
        "Test-DebugAX -1xDimens- extended: [ 1 / 212 ] : ( 6 TO 19 ) / ( 6 TO 19 )",
        "Test-DebugAX -1xDimens- reduced: [ 1 / 213 ] : ( 10 TO 12 ) / ( 6 TO 19 )",
        "Test-DebugAX -2xDimens- extended: [ 1 / 216 ] : (-1 TO 3 ,-1 TO 1 ) / (-1 TO 3 ,-1 TO 1 )",
        "Test-DebugAX -2xDimens- reduced: [ 1 / 217 ] : ( 0 TO 0 ,-1 TO-1 ) / (-1 TO 3 ,-1 TO 1 )",
        "Test-DebugAX -3xDimens- extended: [ 1 / 220 ] : (-1 TO 0 , 9 TO 10 , 2 TO 4 ) / (-1 TO 0 , 9 TO 10 , 2 TO 4 )",
        "Test-DebugAX -3xDimens- reduced: [ 1 / 221 ] : ( 0 TO 0 , 9 TO 9 , 2 TO 2 ) / (-1 TO 0 , 9 TO 10 , 2 TO 4 )",
        "Test-DebugAS -1xDimens- extended : [ 1 / 227 ] : ( 12 TO 29 ) / ( 12 TO 29 )",
        "Test-DebugAS -1xDimens- reduced : [ 1 / 228 ] : ( 22 TO 24 ) / ( 12 TO 29 )",
        "Test-DebugAS -2xDimens- extended : [ 1 / 231 ] : ( 8 TO 13 , 0 TO 3 ) / ( 8 TO 13 , 0 TO 3 )",
        "Test-DebugAS -2xDimens- reduced : [ 1 / 232 ] : ( 9 TO 11 , 1 TO 2 ) / ( 8 TO 13 , 0 TO 3 )",
        "Test-DebugAS -3xDimens- extended : [ 1 / 235 ] : ( 1 TO 4 , 5 TO 7 , 23 TO 25 ) / ( 1 TO 4 , 5 TO 7 , 23 TO 25 )",
        "Test-DebugAS -3xDimens- reduced : [ 1 / 236 ] : ( 3 TO 4 , 5 TO 6 , 24 TO 25 ) / ( 1 TO 4 , 5 TO 7 , 23 TO 25 )",
        "ArrayStringZ$(-2): [ 1 / 242 ] : [Adrs: ########h]",
        "HEX:3F 3F 3F 3F 3F 3F 3F 3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ",
        "ArrayStringZ$(-1): [ 1 / 243 ] : [Adrs: ########h]",
        "ArrayStringZ$( 0): [ 1 / 244 ] : [Adrs: ########h]",
        "ArrayStringZ$( 1): [ 1 / 245 ] : [Adrs: ########h]",
        "ArrayStringZ$( 2): [ 1 / 246 ] : [Adrs: ########h]",
        "ArrayStringZ$( 3): [ 1 / 247 ] : [Adrs: ########h]",
        "ArrayStringZ$( 4): [ 1 / 248 ] : [Adrs: ########h]",
        "HEX:45 45 45 45 45 45 45 45 45 45 45 45 45 45 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ",
        "End_Array_String_ASCIIZ:[Message] : [ 1 / 250 ] : End examples Array string ASCIIZ",
        "StartPutFileLog: [ 1 / 257 ] : Now load file PBMAIN_Log.Txt with array on window:",
        "StopPutFileLog: [ 1 / 259 ] : ------------------------------------------------------------:",
        "End_Direct window/file:[Message] : [ 1 / 260 ] : End examples of Function PutWinMsg and PutFileLoad",
        "Type Cy_Test: [ 1 / 265 ] : [Adrs: ########h] : Leng[Type:01A0h =416d   TypeElems:01A0h= 416d]",
        "+Start Cy_Test : [########]  [Length SubType: 001A0 h = 416 d ]",
        "+End Cy_Test : ",
        "End_Cy_Test:[Message] : [ 1 / 266 ] : End examples Type Cy_Test ",
        "End_DebugT:[Message] : [ 1 / 267 ] : End examples Test DebugT",
};

// Addresses change from run to run (heap, stack, where the program is loaded): masked.
std::string masked(std::string line) {
    static const std::regex bracketed("\\[[0-9A-F]{8}\\]"), adrs("\\[Adrs: [0-9A-F]{8}h(= [0-9,]+d)?");
    line = std::regex_replace(line, bracketed, "[########]");
    return std::regex_replace(line, adrs, "[Adrs: ########h");
}

std::vector<std::string> masked_lines(const std::string& text) {
    std::vector<std::string> out = lines_of(text);
    for (auto& l : out) l = masked(l);
    return out;
}

std::vector<std::string> without_review_lines(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& l) { return l.rfind("Unattended:", 0) == 0; });
    return lines;
}

// Every member of the structured-type dump with the value it shows: the number after "h = "
// for numbers, the characters of the ASC row for fixed strings. Names come as the key gives
// them ("Ac.1", "Cf.2.1").
std::vector<std::pair<std::string, std::string>> dumped_members(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> out;
    static const std::regex element("^\\++[0-9A-F]{2}:\\[[0-9A-F]{8}\\] ([^:]+): (.*)$");
    bool in_dump = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Type Cy_Test: ", 0) == 0) in_dump = true;
        if (!in_dump) continue;
        if (lines[i] == "+End Cy_Test : ") break;
        std::smatch m;
        if (!std::regex_match(lines[i], m, element)) continue;
        const std::string name = m[1], rest = m[2];
        if (rest.rfind("    Length:", 0) == 0) {
            // Memory rows follow: the ASC row holds one character every three columns.
            std::string chars;
            for (size_t j = i + 1; j < lines.size() && j <= i + 4; ++j)
                if (lines[j].rfind("ASC:", 0) == 0)
                    for (size_t c = 5; c < lines[j].size(); c += 3) chars += lines[j][c];
            out.emplace_back(name, chars);
        } else {
            const size_t h = rest.find(" h = ");
            std::string value = h == std::string::npos ? rest : rest.substr(h + 5);
            value = value.substr(0, value.find(" d"));
            out.emplace_back(name, value);
        }
    }
    return out;
}

// The values the suite gives Cy_Test's members, in the order of the dump (the Ci addresses
// from the variable's own address).
std::vector<std::pair<std::string, std::string>> cy_test_values(uint32_t base) {
    auto grouped = [](uint64_t v) {
        std::string d = std::to_string(v), out;
        for (size_t i = 0; i < d.size(); ++i) {
            if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
            out += d[i];
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> v = {{"Ca", "11,111"}};
    auto typa = [&](const std::string& aa, const std::string& ab, const std::string& prefix, const char* second = nullptr) {
        v.push_back({"Aa", aa});
        v.push_back({"Ab", ab});
        for (int m = 1; m <= 3; ++m)
            v.push_back({"Ac." + std::to_string(m), (m == 2 && second) ? second : prefix + std::to_string(m)});
    };
    typa("211", "222", "CbAc");
    v.push_back({"Ba", "31"});
    typa("33", "3,444", "BbAc");
    v.push_back({"Bc", "ABCDEFGHILMNOPQRSTUVW"});
    for (int i = 1; i <= 3; ++i) v.push_back({"Ce." + std::to_string(i), grouped(uint64_t(4000 + 111 * i))});
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i)
            v.push_back({"Cf." + std::to_string(i) + "." + std::to_string(k), std::to_string(500 + 10 * i + k)});
    typa("61", "611", "g1Ac");
    typa("62", "621", "g2Ac");
    for (int k = 0; k <= 1; ++k)
        for (int i = 0; i <= 2; ++i)
            v.push_back({"Ci." + std::to_string(i) + "." + std::to_string(k), grouped(base + 16u * uint32_t(i + 3 * k))});
    typa("71", "711", "10Ac");
    typa("72", "721", "20Ac");
    typa("73", "731", "11Ac");
    typa("74", "741", "21Ac", "21Ac1");
    for (int i = 1; i <= 3; ++i) v.push_back({"Cn." + std::to_string(i), "Cn." + std::to_string(i) + "-Abcd"});
    for (int i = 1; i <= 3; ++i) v.push_back({"Cp." + std::to_string(i), "Cp." + std::to_string(i) + "-6789012"});
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i <= 2; ++i) {
            const std::string ik = std::to_string(i) + "." + std::to_string(k);
            v.push_back({"Cq." + ik, "Cq." + ik + " "});
        }
    v.push_back({"Cr", "-833"});
    return v;
}

struct SuiteRun {
    long exit_code = -1;
    std::string first_log, second_log, key_file;
};

SuiteRun run_suite(const std::string& dir_name, const std::string& config) {
    SuiteRun r;
    const std::string dir = fresh_dir(dir_name, source_file("examples\\TestKeyT.Txt"), config);
    Program p("Test_Quorvale.exe", dir);
    EXPECT_TRUE(p.started()) << "Test_Quorvale.exe";
    if (config.empty()) {
        r.exit_code = p.run_with_person(nullptr);
    } else {
        // Nobody at the screen: no window may wait, so nobody answers.
        r.exit_code = p.wait(kProgramMs);
    }
    r.first_log = read_file(dir + "\\Quorvale_Log.Txt");
    r.second_log = read_file(dir + "\\PBMAIN_Log.Txt");
    r.key_file = read_file(dir + "\\TestKeyT.Txt.MKT");
    return r;
}

class Suite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { unattended_ = new SuiteRun(run_suite("suite_unattended", "Unattended,1\r\n")); }
    static void TearDownTestSuite() { delete unattended_; }
    static SuiteRun* unattended_;
};
SuiteRun* Suite::unattended_ = nullptr;

TEST_F(Suite, UnattendedRunEndsAndLogsEveryExample) {
    const SuiteRun& r = *unattended_;
    EXPECT_EQ(r.exit_code, 0);
    expect_in_order(masked_lines(r.first_log), kFirstLog, "Quorvale_Log.Txt");
    expect_in_order(masked_lines(r.second_log), kSecondLog, "PBMAIN_Log.Txt");
    // Every window the suite would have shown left its review line instead.
    const auto first = lines_of(r.first_log);
    EXPECT_EQ(std::count(first.begin(), first.end(),
                         "Unattended:[Insert] DebugIL  (Insert LONG) : Label:Insert-LONG : -2147111333 => Continue"),
              1);
    EXPECT_EQ(std::count(first.begin(), first.end(),
                         "Unattended:[Attention] DebugC Attention wait : Label: Label 2=Comp mVar5<Var6 => Continue"),
              4);
    const auto second = lines_of(r.second_log);
    EXPECT_EQ(std::count(second.begin(), second.end(), "Unattended:[List] Make Key T                    Esc=End : 115 rows => Esc"), 1);
    // The client's own ten lines stand between the direct output's section lines.
    const auto start = std::find_if(second.begin(), second.end(), [](auto& l) { return l.rfind("StartPutFileLog:", 0) == 0; });
    const auto stop = std::find_if(second.begin(), second.end(), [](auto& l) { return l.rfind("StopPutFileLog:", 0) == 0; });
    EXPECT_EQ(stop - start, 11);
}

TEST_F(Suite, StructuredTypeDumpShowsEveryMemberOfTheTable) {
    const auto lines = lines_of(unattended_->second_log);
    const auto header = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Type Cy_Test: ", 0) == 0; });
    ASSERT_NE(header, lines.end());
    const size_t adrs = header->find("[Adrs: ");
    ASSERT_NE(adrs, std::string::npos);
    const uint32_t base = uint32_t(std::stoul(header->substr(adrs + 7, 8), nullptr, 16));
    EXPECT_EQ(dumped_members(lines), cy_test_values(base));
}

TEST_F(Suite, KeyFileHoldsTheKeyOfCyTest) {
    const auto lines = lines_of(unattended_->key_file);
    ASSERT_FALSE(lines.empty());
    // The test program's key: the generated key with its markers reset, "<" as blanks.
    EXPECT_EQ(lines.front().rfind("Cy_Test$ = \"[Cy_Test *&>Ca,[Cy_TypA *?>Aa,  -??>Pad1,", 0), 0u) << lines.front();
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("Cy_Test$ = Cy_Test$ + \"", 0), 0u) << lines[i];
}

// A person who answers every window (Continue at every stop and in every Insert window without
// editing, Esc in the key table) gets the same logs, only without the review lines.
TEST_F(Suite, WithAPersonTheLogsAreTheUnattendedOnesWithoutTheirReviewLines) {
    const SuiteRun attended = run_suite("suite_attended", "");
    EXPECT_EQ(attended.exit_code, 0);
    EXPECT_EQ(masked_lines(attended.first_log), without_review_lines(masked_lines(unattended_->first_log)));
    EXPECT_EQ(masked_lines(attended.second_log), without_review_lines(masked_lines(unattended_->second_log)));
    EXPECT_EQ(attended.key_file, unattended_->key_file);
}

}  // namespace

// Careless set-ups of the suite, nobody at the screen: the program reports and goes on to its
// end; it never crashes or hangs.
struct BadSetUp {
    const char* name;
    const char* declarations;  // contents of TestKeyT.Txt; nullptr: no file
    const char* config;
    std::vector<std::string> first_log, second_log;  // lines expected in order
};

TEST(SuiteBadInput, ReportsAndGoesOn) {
    const BadSetUp cases[] = {
        {"no_declarations", nullptr, "Unattended,1\r\n",
         {"End_TestQuorvale:[Message] : [ 1 / 269 ] : End of Test"},
         {"Unattended:[Message box] MakeKeyT : Not exist file:<0D><0A>TestKeyT.Txt => OK",
          "Type Cy_Test:[error] : DebugT_err : TypeElem is NULL", "End_DebugT:[Message] : [ 1 / 267 ] : End examples Test DebugT"}},
        {"faulty_declarations", "TYPE Cy_Test DWORD\r\n  Ca AS LONG\r\n%MAX = 10\r\nEND TYPE\r\n", "Unattended,1\r\n",
         {"End_TestQuorvale:[Message] : [ 1 / 271 ] : End of Test"},
         {"MakeKeyT_err_in_file: [ 1 / 266 ] : Error in the file:     :TestKeyT.Txt", ":Error type:",
          ":Constant not permit: ", "%MAX = 10:", "Type Cy_Test:[error] : DebugT_err : TypeElem is NULL"}},
        // The first log file lies in a directory that does not exist: every batch for it is
        // reported, the second log file is written whole.
        {"unwritable_log", "", "Unattended,1\r\nFirstFile,no_such_directory\\first.txt\r\n",
         {},
         {"StartMemory: [ 1 / 53 ] : ================================================================================:",
          "End_DebugT:[Message] : [ 1 / 267 ] : End examples Test DebugT"}},
    };
    for (const BadSetUp& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_dir(c.name, c.declarations && !*c.declarations ? source_file("examples\\TestKeyT.Txt") : "",
                                          c.config);
        if (c.declarations && *c.declarations) write_file(dir + "\\TestKeyT.Txt", c.declarations);
        Program p("Test_Quorvale.exe", dir);
        ASSERT_TRUE(p.started());
        EXPECT_EQ(p.wait(kProgramMs), 0);
        if (!c.first_log.empty()) expect_in_order(lines_of(read_file(dir + "\\Quorvale_Log.Txt")), c.first_log, "Quorvale_Log.Txt");
        expect_in_order(lines_of(read_file(dir + "\\PBMAIN_Log.Txt")), c.second_log, "PBMAIN_Log.Txt");
    }
}

// ---- the date-time demonstration ---------------------------------------------------------

std::string window_message_of(DWORD pid) {
    const auto w = qvh::top_windows_of(pid, qvh::kWindowMessageCaption);
    return w.empty() ? std::string() : qvh::get_text(w.front(), qvh::kWindowMessageEdit);
}

TEST(Calverin, APickedDateShowsAndClosingTracesTheNotificationRecord) {
    const std::string dir = fresh_dir("calverin", source_file("timedemo\\TimeKeyT.Txt"), "");
    Program p("Calverin.exe", dir);
    ASSERT_TRUE(p.started());
    HWND dlg = qvh::find_window_of(p.pid(), "DateTime picker demo");
    ASSERT_TRUE(dlg) << "no dialog";
    EXPECT_EQ(qvh::get_text(dlg, 3134), "Select a date and/or time.");

    // A date picked as a person does: a click on a field of the date, then the key that
    // moves it up by one.
    HWND date = GetDlgItem(dlg, 3174);
    ASSERT_TRUE(date);
    qvh::step_picker_up(date);
    // The label is set while we read it: read until it shows the selection.
    // The locale's own 24-hour form: the hour may have one digit ("0:03:04" after midnight).
    static const std::regex selected("Selected date: [^\r]+\rSelected time: ([01]?[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]");
    std::string label;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < qvh::kWaitMs; Sleep(40)) {
        label = qvh::get_text(dlg, 3134);
        if (std::regex_match(label, selected)) break;
    }
    EXPECT_TRUE(std::regex_match(label, selected)) << label;

    // Esc closes the dialog and runs the trace; the person answers its windows and reads the
    // Window Message at the last stop.
    qvs::press_key(date, VK_ESCAPE);
    std::string seen;
    const long code = p.run_with_person([&](HWND, const std::string& caption) {
        if (caption == "DebugL Attention wait") seen = window_message_of(p.pid());
        return false;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(dlg));
    const auto lines = masked_lines(seen);
    ASSERT_FALSE(lines.empty()) << "no stop of DEBUGL \"170\"";
    expect_in_order(lines,
                    {
                        "mTestArray: [ 1 / 1 ] : ( 1 TO 20 ) / ( 1 TO 20 )",
                        "[1]:0   [2]:0   [3]:0   [4]:0   [5]:0   [6]:0   [7]:0   [8]:0   [9]:0   [10]:0   [11]:0   [12]:0 ",
                        "        [13]:0   [14]:0   [15]:0   [16]:0   [17]:0   [18]:0   [19]:0   [20]:0   ",
                        "NMDATETIMECHANGE1: [ 1 / 2 ] : [Adrs: ########h] : Leng[Type:20h =32d   TypeElems:20h= 32d]",
                        "+Start NMDATETIMECHANGE1 : [########]  [Length SubType: 020 h = 32 d ]",
                        "++Start NMHDR : [########]  [Length SubType: 00C h = 12 d ]",
                        "++01:[########] hwndFrom: 00000000 <> 00000000 h = 0 d = 0000.0000.0000.0000.0000.0000.0000.0000 b",
                        "++02:[########] idFrom: 00000000 <> 00000000 h = 0 d = 0000.0000.0000.0000.0000.0000.0000.0000 b",
                        "++03:[########] code: 00000000 <> 00000000 h = 0 d = 0000.0000.0000.0000.0000.0000.0000.0000 b",
                        "++End NMHDR : ",
                        "+04:[########] dwFlags: 00000000 <> 00000000 h = 0 d = 0000.0000.0000.0000.0000.0000.0000.0000 b",
                        "++Start SYSTEMTIME : [########]  [Length SubType: 010 h = 16 d ]",
                        "++05:[########] wYear: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++06:[########] wMonth: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++07:[########] wDayOfWeek: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++08:[########] wDay: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++09:[########] wHour: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++0A:[########] wMinute: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++0B:[########] wSecond: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++0C:[########] wMilliseconds: 0000 <> 0000 h = 0 d = 0000.0000.0000.0000 b",
                        "++End SYSTEMTIME : ",
                        "+End NMDATETIMECHANGE1 : ",
                        "170:[Message] : [ 1 / 3 ] : End DebugT",
                    },
                    "Window Message");
}

// Wine's per-program DLL overrides: while it lives, the program cannot load the DLL.
class DllDisabled {
public:
    DllDisabled(const std::string& program, const char* dll) : key_("Software\\Wine\\AppDefaults\\" + program) {
        HKEY k = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                            nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(k, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
            RegCloseKey(k);
        }
    }
    ~DllDisabled() {
        RegDeleteKeyA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
    }

private:
    std::string key_;
};

// Common controls that cannot be loaded report version 0: the program says so in its message
// box and ends without a dialog.
TEST(Calverin, WithoutCommonControlsShowsItsMessageBoxAndEnds) {
    const std::string dir = fresh_dir("calverin_no_comctl", source_file("timedemo\\TimeKeyT.Txt"), "");
    DllDisabled no_common_controls("Calverin.exe", "comctl32");
    Program p("Calverin.exe", dir);
    ASSERT_TRUE(p.started());
    HWND box = qvh::find_window_of(p.pid(), "SysMonthCal32 Error");
    ASSERT_TRUE(box) << "no message box";
    std::string text;
    for (HWND c : qvh::children(box))
        if (qvh::class_name(c) == "Static" && qvh::window_text(c).size() > text.size()) text = qvh::window_text(c);
    EXPECT_EQ(text.rfind("Sorry, this program needs a later version of COMCTL32.DLL.\r\nPlease install MSIE version 3", 0), 0u)
        << text;
    EXPECT_TRUE(qvh::top_windows_of(p.pid(), "DateTime picker demo").empty());
    qvh::click(qvh::child_by_text(box, "OK", "Button"));
    EXPECT_EQ(p.wait(qvh::kWaitMs), 0);
}

// A declaration file without the TYPE: the key maker reports it, DEBUGT says the key is empty,
// and the trace goes on to its last message.
TEST(Calverin, AMissingTypeIsReportedAndTheTraceGoesOn) {
    const std::string dir = fresh_dir("calverin_no_type", "", "");
    write_file(dir + "\\TimeKeyT.Txt", "TYPE OTHER\r\n  a AS LONG\r\nEND TYPE\r\n");
    Program p("Calverin.exe", dir);
    ASSERT_TRUE(p.started());
    HWND dlg = qvh::find_window_of(p.pid(), "DateTime picker demo");
    ASSERT_TRUE(dlg) << "no dialog";
    qvh::click(qvh::child_by_text(dlg, "&Close", "Button"));
    std::string seen;
    const long code = p.run_with_person([&](HWND, const std::string& caption) {
        if (caption == "DebugL Attention wait") seen = window_message_of(p.pid());
        return false;
    });
    EXPECT_EQ(code, 0);
    expect_in_order(lines_of(seen),
                    {"MakeKeyT_err_no_type: [ 1 / 1 ] : Error: do not exist Type: :NMDATETIMECHANGE1: in file :TimeKeyT.Txt:",
                     "NMDATETIMECHANGE1:[error] : DebugT_err : TypeElem is NULL",
                     "170:[Message] : [ 1 / 4 ] : End DebugT"},
                    "Window Message");
}
