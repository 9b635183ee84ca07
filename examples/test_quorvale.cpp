// Test_Quorvale: the example suite. A program without a window of its own that runs every
// export family of QUORVALE.DLL once on prepared data, from the insertion exports to the
// structured-type dump, and exports its own MAKEKEYT (the test program's key maker).
//
// Everything it shows goes through the library: the Window Message, the log files
// "Quorvale_Log.Txt" and "PBMAIN_Log.Txt", and the library's windows, which wait for the
// user (or, with "Unattended,1" in Quorvale.Cfg, answer by themselves).
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "keymaker/win32/makekeyt.h"
#include "quorvale_client.h"

using namespace qvkit;

// The test program's key maker: the key table indented with "+", markers reset on the
// generated key.
extern "C" pb_str __stdcall MAKEKEYT(pb_str* file_name, pb_str* type_name) {
    return qv::keymaker::win32::makekeyt(file_name, type_name, qv::keymaker::Variant::kTestProgram);
}

namespace {

// ---- the conventions every example follows ------------------------------------------------

// The options text of every call: a string variable holding "". Calls with other options
// pass a copy of their own.
DynStr g_options;

Variant text(const std::string& s) { return Variant::ansi(s); }
Variant number(long double v) { return Variant::dbl(double(v)); }

// DEBUGV with up to six values; the label is a temporary copy, released after the call.
int32_t value_list(const std::string& label, std::vector<Variant> values = {}) {
    values.resize(6);
    DynStr lab(label);
    return DEBUGV(g_options.ref(), lab.ref(), values[0].release(), values[1].release(), values[2].release(),
                  values[3].release(), values[4].release(), values[5].release());
}

void opening_heading(const std::string& label) {
    std::vector<Variant> v;
    v.push_back(text(std::string(80, '=')));
    value_list(label, std::move(v));
}

void title(const std::string& label, const std::string& title_text) {
    std::vector<Variant> v;
    v.push_back(text(std::string(10, '.')));
    v.push_back(text(title_text));
    value_list(label, std::move(v));
}

void section(const std::string& label, char fill) {
    std::vector<Variant> v;
    v.push_back(text(std::string(60, fill)));
    value_list(label, std::move(v));
}

// A result line: an outcome text and the result of the export just called.
void result_line(const std::string& label, const std::string& outcome, int32_t result) {
    std::vector<Variant> v;
    v.push_back(text(outcome));
    v.push_back(number(result));
    value_list(label, std::move(v));
}

int32_t message(const std::string& label, const std::string& msg, const std::string& options = "") {
    DynStr opt(options), lab(label), m(msg);
    return DEBUGL(options.empty() ? g_options.ref() : opt.ref(), lab.ref(), m.ref());
}

void closing(const std::string& label, const std::string& msg) { message(label, msg); }

// ---- insertion --------------------------------------------------------------------------

void insert_example() {
    uint8_t byte_var = 10;
    uint16_t word_var = 60000;
    uint32_t dword_var = 4290111222u;
    int32_t long_var = -2147111333;
    int64_t quad_var = 23456789;
    int16_t int_var = -32000;
    float single_var = 1234.12f;
    double double_var = 1512451234523.45;
    PbExtended ext_var = PbExtended::from(329871235678.1234L);
    // Single-precision constants times a power of ten, formed in extended precision.
    int64_t cur_var = pb_currency(static_cast<long double>(-9.1233f) * 1e14L);
    int64_t cux_var = pb_currencyx(static_cast<long double>(-9.33f) * 1e15L);
    DynStr string_var("Insert test string");

    opening_heading("StartTestInsert");

    struct Row {
        const char* options;
        const char* label;
        const char* result_label;
        const char* value_text;
        std::function<int32_t(pb_str*, pb_str)> call;
        std::function<Variant()> value;
    };
    const Row rows[] = {
        {"+i", "Insert-Byte ", "Byte?= ", "Byte?=", [&](pb_str* o, pb_str l) { return DEBUGIB(o, l, &byte_var); },
         [&] { return number(byte_var); }},
        {"+w", "Insert-Word", "Word??= ", "Word??=", [&](pb_str* o, pb_str l) { return DEBUGIW(o, l, &word_var); },
         [&] { return number(word_var); }},
        {"", "Insert-DWord", "DWord???=", "DWord???=", [&](pb_str* o, pb_str l) { return DEBUGID(o, l, &dword_var); },
         [&] { return number(dword_var); }},
        {"", "Insert-LONG", "Long&=", "Long&=", [&](pb_str* o, pb_str l) { return DEBUGIL(o, l, &long_var); },
         [&] { return number(long_var); }},
        {"", "Insert-Quad", "Quad&&=", "Quad&&=", [&](pb_str* o, pb_str l) { return DEBUGIQ(o, l, &quad_var); },
         [&] { return number(quad_var); }},
        {"", "Insert-Int", "Integer%=", "Integer%=", [&](pb_str* o, pb_str l) { return DEBUGII(o, l, &int_var); },
         [&] { return number(int_var); }},
        {"", "Insert-SingPrec", "SingPrec!=", "SingPrec!=",
         [&](pb_str* o, pb_str l) { return DEBUGIN(o, l, &single_var); }, [&] { return number(single_var); }},
        {"", "Insert-DoublePrec", "DoublePrec#=", "DoublePrec#=",
         [&](pb_str* o, pb_str l) { return DEBUGIU(o, l, &double_var); }, [&] { return number(double_var); }},
        {"", "Insert-ExtPrec", "ExtPrec##=", "ExtPrec##=", [&](pb_str* o, pb_str l) { return DEBUGIE(o, l, &ext_var); },
         [&] { return number(ext_var.value()); }},
        {"", "Insert-Currency", "Currency@=", "Currency@=",
         [&](pb_str* o, pb_str l) { return DEBUGIC(o, l, &cur_var); },
         [&] { return number(static_cast<long double>(cur_var) / 10000); }},
        {"", "Insert-ExtCurrency", "ExtCur@@=", "ExtCur@@=",
         [&](pb_str* o, pb_str l) { return DEBUGIX(o, l, &cux_var); },
         [&] { return number(static_cast<long double>(cux_var) / 100); }},
        {"", "Insert-String", "String$=", "String$=",
         [&](pb_str* o, pb_str l) { return DEBUGIS(o, l, string_var.ref()); }, [&] { return text(string_var.str()); }},
    };
    for (const Row& row : rows) {
        DynStr opt(row.options);
        const int32_t result = row.call(*row.options ? opt.ref() : g_options.ref(), DynStr(row.label).release());
        std::vector<Variant> v;
        v.push_back(row.value());
        v.push_back(text(std::string(10, ' ')));
        v.push_back(text(row.value_text));
        v.push_back(number(result));
        value_list(row.result_label, std::move(v));
    }
    closing("End_TestInsert", "End examples Insert");
}

// ---- comparison -------------------------------------------------------------------------

int32_t compare(const std::string& label, Variant x, const std::string& op, Variant y,
                const std::string& options = "") {
    DynStr opt(options), lab(label);
    return DEBUGC(options.empty() ? g_options.ref() : opt.ref(), lab.ref(), x.release(), text(op).release(),
                  y.release());
}

void comparison_example() {
    const double var5 = 10, var6 = 20;
    opening_heading("StartTestDebugC");
    title("DebugC", "Examples....of....DebugC");

    int32_t r = compare("Label 1=Comp mVar5>Var6", number(var5), "  >", number(var6));
    result_line("Result: Label 1=Comp mVar5>Var6", "Outcome: Comp mVar5>Var6= ", r);
    for (int n = 0; n < 4; ++n) {
        r = compare("Label 2=Comp mVar5<Var6", number(var5), "<", number(var6));
        result_line("Result: Label 2=Comp mVar5<Var6", "Outcome: Comp mVar5<Var6= ", r);
    }

    const std::string var1 = "A87654321", var2(10, 'B');
    r = message("Label 3=Row with only label", "");
    result_line("Result: Label 3=Row with only label", "Outcome: (only label) with wait= ", r);
    r = message("Label 4=Msg one wait", "Message 1 with wait");
    result_line("Result: Label 4=Msg one wait", "Outcome: Message 1 with wait= ", r);
    r = message("Label 5=Msg two w/o wait", "Message 2 w/o wait", "-w");
    result_line("Result: Label 5=Msg two w/o wait", "Outcome: Message 2 w/o wait= ", r);
    r = compare("Label 6=Compare mVar1$ < mVar2$", text(var1), "<", text(var2));
    result_line("Result: Label 6=Compare mVar1$ < mVar2$", "Outcome: Compare 1(not wait): mVar1$ < mVar2$=  ", r);
    r = compare("Label 7=Compare mVar1$ <-/ mVar2$ with error", text(var1), "<-/", text(var2), "-w");
    result_line("Result: Label 7=Compare mVar1$ <-/ mVar2$ with error",
                "Outcome: Compare (not wait, error): mVar1$ <-/ mVar2$=   ", r);
    closing("End_DebugC", "End examples DebugC");
}

// ---- memory -----------------------------------------------------------------------------

int32_t memory_dump(const std::string& label, const void* address, int32_t length) {
    DynStr lab(label);
    return DEBUGM(g_options.ref(), lab.ref(), uint32_t(reinterpret_cast<uintptr_t>(address)), &length);
}

void memory_example() {
    DEBUGFY();
    std::string dyn_str;
    for (int n = 0; n < 3; ++n) dyn_str += "123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ-123456789-abcdefghijklmnopqrstuwxyz-123456789-";
    DynStr var(dyn_str);
    opening_heading("StartMemory");
    title("DebugM", "Examples....of....DebugM");
    memory_dump("mDynStr$", var.handle(), int32_t(var.byte_len()));
    section("StopMemory", '-');
    closing("End_DebugM", "End examples DebugM");
}

// ---- arrays -----------------------------------------------------------------------------

using ArrayExport = int32_t(__stdcall*)(pb_str*, pb_str, PbArrayDescriptor*, VARIANT);
// Value of the element with subscripts i, j, k (j and k unused below their dimension count).
using ElementValue = std::function<long double(int32_t i, int32_t j, int32_t k)>;

struct Shape {
    std::vector<Bounds> bounds;
    ElementValue value;
    const char* extended;  // range lists
    const char* reduced;
};

struct ArrayExample {
    const char* n;  // names of the labels
    const char* x;  // letters of the export
    const char* t;  // element type in the title
    ArrayExport dump;
    Shape shapes[3];
};

// Every element of a numeric array, in memory order, from its subscripts.
template <class Array, class Store>
Array filled(const Shape& s, Store store) {
    Array a(s.bounds);
    const int dims = int(s.bounds.size());
    const Bounds none{0, 0};
    const Bounds& b1 = s.bounds[0];
    const Bounds& b2 = dims > 1 ? s.bounds[1] : none;
    const Bounds& b3 = dims > 2 ? s.bounds[2] : none;
    uint32_t ordinal = 0;
    for (int32_t k = b3.lower; k <= b3.upper; ++k)
        for (int32_t j = b2.lower; j <= b2.upper; ++j)
            for (int32_t i = b1.lower; i <= b1.upper; ++i) a.set_ordinal(ordinal++, store(s.value(i, j, k)));
    return a;
}

int32_t dump_array(ArrayExport dump, const std::string& options, const std::string& label, PbArray& array,
                   const char* list) {
    DynStr opt(options);
    return dump(options.empty() ? g_options.ref() : opt.ref(), DynStr(label).release(), array.desc(),
                text(list).release());
}

const char* const kDimensionNames[3] = {"OneDimens", "TwoDimens", "ThreeDimens"};

// One array example: the three arrays, each dumped with its extended and its reduced list.
template <class Array, class Store>
void array_example(const ArrayExample& e, Store store) {
    const std::string n = e.n, x = e.x;
    const bool strings = x == "AS";
    opening_heading(strings ? "StartArrayStringDynamic" : "StartArray" + n);
    title(strings ? "DebugAs" : "Debug" + x, "Examples....of....Debug" + x + "(" + e.t + ")");
    for (int d = 0; d < 3; ++d) {
        Array a = filled<Array>(e.shapes[d], store);
        const std::string opening = (x == "AX" && d == 1) ? "StartExtendCurrencyTwoeDimens"
                                                          : "Start" + n + kDimensionNames[d];
        section(opening, '+');
        const std::string label = "Test-Debug" + x + " -" + std::to_string(d + 1) + "xDimens- ";
        dump_array(e.dump, "", label + "extended", a, e.shapes[d].extended);
        const std::string reduced_options = (x == "AN" && d == 0) ? "-s" : "";
        const int32_t r = dump_array(e.dump, reduced_options, label + "reduced", a, e.shapes[d].reduced);
        section("Stop" + n + kDimensionNames[d], '-');
        if (x == "AI" && d == 2) result_line("ResultArrayInt3Dim", "Result of DebugAI 3 dimens=", r);
    }
    closing("End_Array_" + n, strings ? "End examples Array string" : "End examples Array " + n);
}

// Values stored as the element type keeps them.
template <class T>
T integer(long double v) {
    return T(int64_t(v));  // whole values; a negative BYTE wraps (-1 stores 255)
}

std::string str_form_of(int32_t i) { return (i < 0 ? "" : " ") + std::to_string(i); }

void array_examples() {
    // The factors 1000.33, 100.91 and 100.091 are single-precision constants.
    const long double f1000_33 = 1000.33f, f100_91 = 100.91f, f100_091 = 100.091f;
    const ElementValue num1 = [](int32_t i, int32_t, int32_t) { return static_cast<long double>(i); };

    array_example<ByteArray>(
        {"Byte", "AB", "byte", DEBUGAB,
         {{{{-1, 2}}, num1, "-1:2", "1:1"},
          {{{4, 7}, {4, 8}}, [](int32_t i, int32_t j, int32_t) -> long double { return 10 * i + j; }, "4:7,4:8", "6:7,6:8"},
          {{{-1, 1}, {5, 7}, {3, 5}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return i == 1 ? 0 : i + 5 * j + 10 * k; },
           "-1:1,5:7,3:5", "-1:-1,5:6,3:3"}}},
        integer<uint8_t>);
    array_example<IntegerArray>(
        {"Integer", "AI", "integer", DEBUGAI,
         {{{{-1, 17}}, num1, "-1:17", "11:14"},
          {{{-1, 3}, {-3, 2}}, [](int32_t i, int32_t j, int32_t) -> long double { return i + 100 * j; }, "-1:3,-3:2",
           "2:2,-3:-2"},
          {{{1, 3}, {4, 7}, {21, 24}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return i + 100 * j + 10 * k; }, "1:3,4:7,21:24",
           "2:3,5:6,22:23"}}},
        integer<int16_t>);
    array_example<WordArray>(
        {"Word", "AW", "word", DEBUGAW,
         {{{{0, 9}}, [](int32_t i, int32_t, int32_t) -> long double { return 100 * i; }, "0:9", "3:4"},
          {{{1, 6}, {5, 8}}, [](int32_t i, int32_t j, int32_t) -> long double { return 100 * i + 10 * j; }, "1:6,5:8",
           "3:4,5:5"},
          {{{4, 6}, {9, 10}, {1, 3}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return 100 * i + 10 * j + k; }, "4:6,9:10,1:3",
           "5:5,9:9,1:1"}}},
        integer<uint16_t>);
    array_example<DwordArray>(
        {"DWord", "AD", "DWord", DEBUGAD,
         {{{{0, 9}}, [](int32_t i, int32_t, int32_t) -> long double { return 1000000.0L * i; }, "0:9", "3:4"},
          {{{6, 9}, {5, 8}},
           [](int32_t i, int32_t j, int32_t) -> long double { return 1000000.0L * i + 100000.0L * j; }, "6:9,5:8",
           "3:7,6:8"},
          {{{11, 13}, {24, 26}, {1, 3}},
           [](int32_t i, int32_t j, int32_t k) -> long double {
               return 1000000.0L * i + 100000.0L * j + 10000.0L * k;
           },
           "11:13,24:26,1:3", "11:11,24:25,2:2"}}},
        integer<uint32_t>);
    array_example<LongArray>(
        {"Long", "AL", "long", DEBUGAL,
         {{{{-1, 8}}, [](int32_t i, int32_t, int32_t) -> long double { return 10000 * i; }, "-1:8", "6:7"},
          {{{-1, 4}, {-3, 2}}, [](int32_t i, int32_t j, int32_t) -> long double { return 10000 * i + 1000 * j; },
           "-1:4,-3:2", "2:4,-3:-2"},
          {{{-1, 3}, {4, 6}, {21, 23}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return 10000 * i + 1000 * j + 100 * k; },
           "-1:3,4:6,21:23", "2:3,5:6,22:23"}}},
        integer<int32_t>);
    array_example<QuadArray>(
        {"Quad", "AQ", "quad", DEBUGAQ,
         {{{{-1, 21}}, [](int32_t i, int32_t, int32_t) -> long double { return 10000 * i; }, "-1:21", "11:20"},
          {{{-1, 5}, {-3, 2}}, [](int32_t i, int32_t j, int32_t) -> long double { return 10000 * i + 1000 * j; },
           "-1:6,-3:2", "2:5,-3:-1"},
          {{{-1, 4}, {4, 6}, {23, 24}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return 10000 * i + 1000 * j + 100 * k; },
           "-1:4,4:6,23:24", "4:5,5:6,23:23"}}},
        integer<int64_t>);

    const ElementValue real1 = [](int32_t i, int32_t, int32_t) { return 10000.03 * i; };
    const ElementValue real2 = [](int32_t i, int32_t j, int32_t) { return 10000.055 * i + 1000.034 * j; };
    const ElementValue real3 = [=](int32_t i, int32_t j, int32_t k) {
        return 10000.34 * i + f1000_33 * j + f100_91 * k;
    };
    array_example<SingleArray>({"Single", "AN", "Single", DEBUGAN,
                                {{{{-1, 12}}, real1, "-1:9", "7:8"},
                                 {{{-1, 6}, {-3, 1}}, real2, "-1:6,-3:1", "2:4,-3:-1"},
                                 {{{-1, 3}, {4, 5}, {19, 20}}, real3, "-1:3,4:5,19:20", "2:3,4:4,19:19"}}},
                               [](long double v) { return float(v); });
    array_example<DoubleArray>({"Double", "AU", "Double", DEBUGAU,
                                {{{{-1, 11}}, real1, "-1:11", "0:2"},
                                 {{{-1, 3}, {-3, 1}}, real2, "-1:5,-3:1", "0:1,-3:0"},
                                 {{{-1, 2}, {5, 6}, {8, 11}}, real3, "-1:2,5:6,8:11", "1:2,5:5,9:12"}}},
                               [](long double v) { return double(v); });

    const ElementValue ext1 = [](int32_t i, int32_t, int32_t) { return 10000.003 * i; };
    const ElementValue ext2 = [](int32_t i, int32_t j, int32_t) { return 10000.0055 * i + 1000.0034 * j; };
    const ElementValue ext3 = [=](int32_t i, int32_t j, int32_t k) {
        return 10000.034 * i + 1000.033 * j + f100_091 * k;
    };
    array_example<ExtendedArray>({"Extend", "AE", "Extend", DEBUGAE,
                                  {{{{-3, 2}}, ext1, "-3:2", "1:2"},
                                   {{{-4, 1}, {-1, 2}}, ext2, "-4:1,-1:2", "-1:1,0:2"},
                                   {{{0, 3}, {5, 6}, {2, 4}}, ext3, "0:3,5:6,2:4", "1:2,6:6,2:2"}}},
                                 [](long double v) { return PbExtended::from(v); });
    array_example<CurrencyArray>({"Currency", "AC", "Currency", DEBUGAC,
                                  {{{{7, 12}}, ext1, "7:12", "11:12"},
                                   {{{10, 13}, {-1, 1}}, ext2, "10:13,-1:1", "11:11,0:0"},
                                   {{{0, 3}, {8, 9}, {1, 5}}, ext3, "0:3,8:9,1:5", "2:2,8:8,2:3"}}},
                                 [](long double v) { return pb_currency(v); });
    array_example<CurrencyXArray>({"ExtendCurrency", "AX", "Extend Currency", DEBUGAX,
                                   {{{{6, 19}}, ext1, "6:19", "10:12"},
                                    {{{-1, 3}, {-1, 1}}, ext2, "-1:3,-1:1", "0:0,-1:-1"},
                                    {{{-1, 0}, {9, 10}, {2, 4}}, ext3, "-1:1,9:10,2:4", "0:0,9:9,2:2"}}},
                                  [](long double v) { return pb_currencyx(v); });

    // Strings: the value function gives a code for the characters; the first dimension's
    // elements also begin with their subscript.
    // The string elements are texts; the numbers give character codes.
    array_example<StringArray>(
        {"String", "AS", "string", DEBUGAS,
         {{{{12, 29}}, [](int32_t i, int32_t, int32_t) -> long double { return i; }, "12:29", "22:24"},
          {{{8, 13}, {0, 3}}, [](int32_t i, int32_t j, int32_t) -> long double { return 1000 + i + 7 * j + 25; },
           "8:13,0:3", "9:11,1:2"},
          {{{1, 4}, {5, 7}, {23, 25}},
           [](int32_t i, int32_t j, int32_t k) -> long double { return 2000 + (7 * i + 12 * j + 9 * k) % 256; },
           "1:4,5:7,23:25", "3:4,5:6,24:25"}}},
        [](long double v) {
            // Below 1000: the first dimension's subscript i, its text and 3 copies of code
            // i + 25; 1000 + c: the one character c; 2000 + c: 3 copies of c.
            const int32_t n = int32_t(v);
            if (n >= 2000) return std::string(3, char(n - 2000));
            if (n >= 1000) return std::string(1, char(n - 1000));
            return str_form_of(n) + std::string(3, char(n + 25));
        });
}

// ---- ASCIIZ strings ----------------------------------------------------------------------

void asciiz_example() {
    // z(-2 TO 4) AS ASCIIZ * 40
    char z[7][40] = {};
    opening_heading("StartArrayStringASCIIZ");
    title("DebugM_ASCIIZ", "Examples....of....DebugM(string ASCIIZ)");
    section("StartArrayStringASCIIZ", '+');
    for (int32_t i = -2; i <= 4; ++i) {
        char* element = z[i + 2];
        std::memset(element, 0, 40);
        std::memset(element, 65 + i, size_t(10 + i));
        memory_dump("ArrayStringZ$(" + str_form_of(i) + ")", element, 40);
    }
    section("StopArrayStringASCIIZ", '-');
    closing("End_Array_String_ASCIIZ", "End examples Array string ASCIIZ");
}

// ---- direct output -----------------------------------------------------------------------

void direct_output_example() {
    opening_heading("Start_PutWinMsg/PutFileLoad");
    title("PutWinMsg/PutFileLoad", "Examples....of....PutWinMsg/PutFileLoad");
    std::mt19937 random(20261212);  // seeded: every run writes the same lines
    std::uniform_int_distribution<int> from(33, 78), to(80, 127);
    std::vector<std::string> lines;
    for (int n = 1; n <= 10; ++n) {
        std::string line;
        for (int c = from(random), last = to(random); c <= last; ++c) line += char(c);
        lines.push_back(line + "\r\n");
    }
    StringArray list = StringArray::from_lines(lines);

    section("StartPutWinMsg", '+');
    int32_t count = 10;
    if (PUTWINMSG(list.desc(), &count) == 0) {
        std::vector<Variant> v;
        v.push_back(text("Error with  Window Message"));
        value_list("ErrorPutWinMsg", std::move(v));
    }
    section("StopPutWinMsg", '-');

    const std::string log_name = take_str(DEBUGFB(nullptr));
    std::vector<Variant> v;
    v.push_back(text("Now load file " + log_name + " with array on window"));
    value_list("StartPutFileLog", std::move(v));
    count = 10;
    PUTFILELOG(list.desc(), &count);
    section("StopPutFileLog", '-');
    closing("End_Direct window/file", "End examples of Function PutWinMsg and PutFileLoad");
}

// ---- structured type ---------------------------------------------------------------------

// CyExem AS Cy_Test: 416 bytes, every member at the offset of its declaration.
struct CyTest {
    uint8_t bytes[416];
    template <class T>
    void put(size_t offset, T v) {
        std::memcpy(bytes + offset, &v, sizeof v);
    }
    // A fixed string: the text, blanks on the right.
    void put_text(size_t offset, size_t size, const std::string& s) {
        std::memset(bytes + offset, ' ', size);
        std::memcpy(bytes + offset, s.data(), s.size() < size ? s.size() : size);
    }
    // A record of Cy_TypA (24 bytes): Aa at 0, Ab at 4, Ac(1 TO 3) AS STRING * 5 at 8.
    void put_typa(size_t offset, uint8_t aa, int32_t ab, const std::string (&ac)[3]) {
        put<uint8_t>(offset, aa);
        put<int32_t>(offset + 4, ab);
        for (int m = 0; m < 3; ++m) put_text(offset + 8 + 5 * size_t(m), 5, ac[m]);
    }
};

// The description of the values, as the program lists them before the dump (the Ci addresses
// and the Cq texts are written as their source names them).
std::string value_description() {
    const std::vector<std::vector<std::string>> lines = {
        {"CyExem.Ca=11111"},
        {"CyExem.Cb.Aa=211", "CyExem.Cb.Ab=222"},
        {"CyExem.Cb.Ac(1)=CbAc1", "CyExem.Cb.Ac(2)=CbAc2", "CyExem.Cb.Ac(3)=CbAc3"},
        {"CyExem.Cc.Ba=31", "CyExem.Cc.Bb.Aa=33", "CyExem.Cc.Bb.Ab=3444"},
        {"CyExem.Cc.Bb.Ac(1)=BbAc1", "CyExem.Cc.Bb.Ac(2)=BbAc2", "CyExem.Cc.Bb.Ac(3)=BbAc3"},
        {"CyExem.Cc.Bc=ABCDEFGHILMNOPQRSTUVW"},
        {"CyExem.Ce(1)=4111", "CyExem.Ce(2)=4222", "CyExem.Ce(3)=4333"},
        {"CyExem.Cf(1,1)=511", "CyExem.Cf(2,1)=521", "CyExem.Cf(3,1)=531"},
        {"CyExem.Cf(1,2)=512", "CyExem.Cf(2,2)=522", "CyExem.Cf(3,2)=532"},
        {"CyExem.Cg(1).Aa=61", "CyExem.Cg(1).Ab=611"},
        {"CyExem.Cg(1).Ac(1)=g1Ac1", "CyExem.Cg(1).Ac(2)=g1Ac2", "CyExem.Cg(1).Ac(3)=g1Ac3"},
        {"CyExem.Cg(2).Aa=62", "CyExem.Cg(2).Ab=621"},
        {"CyExem.Cg(2).Ac(1)=g2Ac1", "CyExem.Cg(2).Ac(2)=g2Ac2", "CyExem.Cg(2).Ac(3)=g2Ac3"},
        {"CyExem.Ci(0,0)=VarPtr(CyExem)", "CyExem.Ci(1,0)=VarPtr(CyExem)+16", "CyExem.Ci(2,0)=VarPtr(CyExem)+16*2"},
        {"CyExem.Ci(0,1)=VarPtr(CyExem)+16*3", "CyExem.Ci(1,1)=VarPtr(CyExem)+16*4", "CyExem.Ci(2,1)=VarPtr(CyExem)+16*5"},
        {"CyExem.Cm(1,0).Aa=71", "CyExem.Cm(1,0).Ab=711"},
        {"CyExem.Cm(1,0).Ac(1)=10Ac1", "CyExem.Cm(1,0).Ac(2)=10Ac2", "CyExem.Cm(1,0).Ac(3)=10Ac3"},
        {"CyExem.Cm(2,0).Aa=72", "CyExem.Cm(2,0).Ab=721"},
        {"CyExem.Cm(2,0).Ac(1)=20Ac1", "CyExem.Cm(2,0).Ac(2)=20Ac2", "CyExem.Cm(2,0).Ac(3)=20Ac3"},
        {"CyExem.Cm(1,1).Aa=73", "CyExem.Cm(1,1).Ab=731"},
        {"CyExem.Cm(1,1).Ac(1)=11Ac1", "CyExem.Cm(1,1).Ac(2)=11Ac2", "CyExem.Cm(1,1).Ac(3)=11Ac3"},
        {"CyExem.Cm(2,1).Aa=74", "CyExem.Cm(2,1).Ab=741"},
        {"CyExem.Cm(2,1).Ac(1)=21Ac1", "CyExem.Cm(2,1).Ac(2)=21Ac1", "CyExem.Cm(2,1).Ac(3)=21Ac3"},
        {"CyExem.Cn(1)=Cn.1-Abcd", "CyExem.Cn(2)=Cn.2-Abcd", "CyExem.Cn(3)=Cn.3-Abcd"},
        {"CyExem.Cp(1)=Cp.1-6789012", "CyExem.Cp(2)=Cp.2-6789012", "CyExem.Cp(3)=Cp.3-6789012"},
        {"CyExem.Cq(0,1)=Cp.0.1", "CyExem.Cq(1,1)=Cp.1.1", "CyExem.Cq(2,1)=Cp.2.1"},
        {"CyExem.Cq(0,2)=Cp.0.2", "CyExem.Cq(1,2)=Cp.1.2", "CyExem.Cq(2,2)=Cp.2.2"},
        {"CyExem.Cq(0,3)=Cp.0.3", "CyExem.Cq(1,3)=Cp.1.3", "CyExem.Cq(2,3)=Cp.2.3", "CyExem.Cr=-833"},
    };
    std::string out = "Value set on:\r\n";
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t i = 0; i < lines[l].size(); ++i) {
            std::string item = lines[l][i];
            if (i + 1 < lines[l].size()) {
                item.resize(item.size() < 36 ? 36 : item.size(), ' ');
                item += ":\t";
            }
            out += item;
        }
        if (l + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

void structured_type_example() {
    opening_heading("StartTestDebugT");
    title("DebugT", "Examples....of....DebugT  with Type Cy_Test");

    static CyTest cy_exem;
    std::memset(&cy_exem, 0, sizeof cy_exem);
    const uint32_t base = uint32_t(reinterpret_cast<uintptr_t>(&cy_exem));
    cy_exem.put<int32_t>(0, 11111);
    cy_exem.put_typa(4, 211, 222, {"CbAc1", "CbAc2", "CbAc3"});
    cy_exem.put<uint8_t>(28, 31);
    cy_exem.put_typa(32, 33, 3444, {"BbAc1", "BbAc2", "BbAc3"});
    cy_exem.put_text(56, 21, "ABCDEFGHILMNOPQRSTUVW");
    const int16_t ce[3] = {4111, 4222, 4333};
    for (int i = 0; i < 3; ++i) cy_exem.put<int16_t>(80 + 2 * size_t(i), ce[i]);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i) cy_exem.put<int32_t>(88 + 4 * size_t((i - 1) + 3 * (k - 1)), 500 + 10 * i + k);
    cy_exem.put_typa(112, 61, 611, {"g1Ac1", "g1Ac2", "g1Ac3"});
    cy_exem.put_typa(136, 62, 621, {"g2Ac1", "g2Ac2", "g2Ac3"});
    for (int k = 0; k <= 1; ++k)
        for (int i = 0; i <= 2; ++i) cy_exem.put<uint32_t>(160 + 4 * size_t(i + 3 * k), base + 16 * uint32_t(i + 3 * k));
    // Cm(1 TO 2, 0 TO 1): (1,0), (2,0), (1,1), (2,1) in memory.
    int m = 0;
    for (int k = 0; k <= 1; ++k)
        for (int i = 1; i <= 2; ++i, ++m) {
            const std::string ik = std::to_string(i) + std::to_string(k);
            std::string ac[3] = {ik + "Ac1", ik + "Ac2", ik + "Ac3"};
            if (i == 2 && k == 1) ac[1] = "21Ac1";
            cy_exem.put_typa(184 + 24 * size_t(m), uint8_t(71 + m), 711 + 10 * m, ac);
        }
    for (int i = 1; i <= 3; ++i) cy_exem.put_text(280 + 9 * size_t(i - 1), 9, "Cn." + std::to_string(i) + "-Abcd");
    for (int i = 1; i <= 3; ++i) cy_exem.put_text(308 + 12 * size_t(i - 1), 12, "Cp." + std::to_string(i) + "-6789012");
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i <= 2; ++i)
            cy_exem.put_text(344 + 7 * size_t(i + 3 * (k - 1)), 7, "Cq." + std::to_string(i) + "." + std::to_string(k));
    cy_exem.put<int64_t>(408, -833);

    std::vector<Variant> v;
    v.push_back(text(value_description()));
    value_list("List value insert", std::move(v));
    value_list("End List set on value");

    DynStr file("TestKeyT.Txt"), type("CY_TEST");
    DynStr key = DynStr::adopt(MAKEKEYT(file.ref(), type.ref()));
    DynStr label("Type Cy_Test");
    int32_t size = int32_t(sizeof cy_exem);
    DEBUGT(g_options.ref(), label.ref(), base, &size, key.ref());

    closing("End_Cy_Test", "End examples Type Cy_Test ");
    closing("End_DebugT", "End examples Test DebugT");
}

// ---- the main sequence -------------------------------------------------------------------

void PBMAIN() {
    FLOWACCESSY();
    DEBUGFY();
    insert_example();
    comparison_example();
    // The second log file is named after this routine.
    DEBUGFB(DynStr(std::string(__func__) + "_Log.Txt").release());
    memory_example();
    array_examples();
    asciiz_example();
    direct_output_example();
    structured_type_example();
    take_str(DEBUGFT());
    closing("End_TestQuorvale", "End of Test");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        PBMAIN();
    } catch (...) {
        return 1;
    }
    return 0;
}
