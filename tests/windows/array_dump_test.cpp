// The array dumps through the real DLL, on arrays the kit builds in the client language's
// layout: the Window Message text of one numeric export of each element width and of DEBUGAS,
// the stop at the Attention window after a range error, arrays that are not what the export
// expects, and the label and range-list VARIANT released on every path.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

// Turns the string cache of OLEAUT32 off, so that a freed string reaches the allocator.
extern "C" __declspec(dllimport) void SetOaNoCache(void);

namespace {

using namespace qvkit;
using qvs::str_form;

std::string entry(long sub, const std::string& value) { return "[" + std::to_string(sub) + "]:" + value + "   "; }

// The end of the Window Message text: the last batch and the blank line after it.
std::string tail(size_t n) {
    std::string t = qvh::window_message_text();
    return t.size() <= n ? t : t.substr(t.size() - n);
}

// What the call added to the Window Message (the window keeps all of it in these tests).
template <class Call>
std::string batch_of(Call call) {
    const size_t before = qvh::window_message_text().size();
    call();
    const std::string text = qvh::window_message_text();
    return text.size() > before ? text.substr(before) : std::string();
}

using qvs::CountingUnknown;
using qvs::unknown;

// Sees every block the task allocator frees; with the string cache off, freeing a dynamic
// string frees its block, which begins at the length word before the text.
class FreeSpy final : public IMallocSpy {
public:
    std::set<const void*> freed;
    bool freed_string(pb_str h) const { return freed.count(h - 4) || freed.count(h); }

    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMallocSpy)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG __stdcall AddRef() override { return 2; }
    ULONG __stdcall Release() override { return 1; }
    SIZE_T __stdcall PreAlloc(SIZE_T n) override { return n; }
    void* __stdcall PostAlloc(void* p) override { return p; }
    void* __stdcall PreFree(void* p, BOOL) override {
        freed.insert(p);
        return p;
    }
    void __stdcall PostFree(BOOL) override {}
    SIZE_T __stdcall PreRealloc(void* p, SIZE_T n, void** out, BOOL) override {
        *out = p;
        return n;
    }
    void* __stdcall PostRealloc(void* p, BOOL) override { return p; }
    void* __stdcall PreGetSize(void* p, BOOL) override { return p; }
    SIZE_T __stdcall PostGetSize(SIZE_T n, BOOL) override { return n; }
    void* __stdcall PreDidAlloc(void* p, BOOL) override { return p; }
    int __stdcall PostDidAlloc(void*, BOOL, int r) override { return r; }
    void __stdcall PreHeapMinimize() override {}
    void __stdcall PostHeapMinimize() override {}
};

class ArrayDumps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FLOWACCESSN(); }
    // The header's counters for the next call of a new label.
    static std::string first_call() { return "[ 1 /" + str_form(GETMASTERCOUNTER() + 1) + " ] : "; }
};

// ---- one export of each element width -----------------------------------------------------

TEST_F(ArrayDumps, OneByteElements) {
    ByteArray a({{-1, 2}});
    for (uint32_t i = 0; i < a.count(); ++i) a.set_ordinal(i, uint8_t(12 + i));
    DynStr opt("");
    const std::string counters = first_call();
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAB(opt.ref(), DynStr("Bytes").release(), a.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(text, "Bytes: " + counters + "(-1 TO 2 ) / (-1 TO 2 )\r\n" + entry(-1, "12") + entry(0, "13") +
                        entry(1, "14") + entry(2, "15") + "\r\n\r\n");
    const std::string reduced = batch_of([&] {
        EXPECT_EQ(DEBUGAB(opt.ref(), DynStr("Bytes").release(), a.desc(), Variant::ansi("1:1").release()), 2);
    });
    EXPECT_EQ(reduced.substr(reduced.find(" ] : ")), " ] : ( 1 TO 1 ) / (-1 TO 2 )\r\n" + entry(1, "14") + "\r\n\r\n");
}

TEST_F(ArrayDumps, TwoByteElementsInRows) {
    IntegerArray a({{4, 7}, {4, 8}});
    for (uint32_t i = 0; i < a.count(); ++i) a.set_ordinal(i, int16_t(-int(i)));
    DynStr opt("");
    const std::string counters = first_call();
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAI(opt.ref(), DynStr("Rows").release(), a.desc(), Variant::ansi(" 6 : 7 , 6:8 ").release()), 1);
    });
    EXPECT_EQ(text, "Rows: " + counters + "( 6 TO 7 , 6 TO 8 ) / ( 4 TO 7 , 4 TO 8 )\r\n" +  //
                        "([6],6)   " + entry(6, "-10") + entry(7, "-11") + "\r\n" +          //
                        "([6],7)   " + entry(6, "-14") + entry(7, "-15") + "\r\n" +          //
                        "([6],8)   " + entry(6, "-18") + entry(7, "-19") + "\r\n\r\n");
}

TEST_F(ArrayDumps, FourByteElementsInThreeDimensions) {
    DwordArray a({{-1, 1}, {5, 7}, {3, 5}});
    for (uint32_t i = 0; i < a.count(); ++i) a.set_ordinal(i, 4294967295u - i);
    DynStr opt("");
    const std::string counters = first_call();
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAD(opt.ref(), DynStr("Cube").release(), a.desc(), Variant::ansi("-1:-1,5:6,3:3").release()), 1);
    });
    EXPECT_EQ(text, "Cube: " + counters + "(-1 TO-1 , 5 TO 6 , 3 TO 3 ) / (-1 TO 1 , 5 TO 7 , 3 TO 5 )\r\n" +
                        "([-1],5,3)   " + entry(-1, "4294967295") + "\r\n" +  //
                        "([-1],6,3)   " + entry(-1, "4294967292") + "\r\n\r\n");
    // SINGLE, also four bytes: the single value itself with 15 digits.
    SingleArray s({{1, 1}});
    s.set({1}, 0.1f);
    const std::string single = batch_of([&] { DEBUGAN(opt.ref(), DynStr("Single").release(), s.desc(), Variant::empty().release()); });
    EXPECT_EQ(single.substr(single.find("\r\n") + 2), entry(1, ".100000001490116") + "\r\n\r\n");
}

TEST_F(ArrayDumps, EightByteElements) {
    DynStr opt("");
    DoubleArray d({{0, 2}});
    d.set({0}, 0.1);
    d.set({1}, -0.25);
    d.set({2}, 1e300);
    const std::string doubles =
        batch_of([&] { EXPECT_EQ(DEBUGAU(opt.ref(), DynStr("Doubles").release(), d.desc(), Variant::empty().release()), 1); });
    EXPECT_EQ(doubles.substr(doubles.find("\r\n") + 2), entry(0, ".1") + entry(1, "-.25") + entry(2, "1E+300") + "\r\n\r\n");

    QuadArray q({{1, 2}});
    q.set({1}, 1234567890123456789);
    q.set({2}, -999999999999999);
    const std::string quads = batch_of([&] { DEBUGAQ(opt.ref(), DynStr("Quads").release(), q.desc(), Variant::empty().release()); });
    EXPECT_EQ(quads.substr(quads.find("\r\n") + 2),
              entry(1, "1.23456789012346E+18") + entry(2, "-999999999999999") + "\r\n\r\n");

    CurrencyArray c({{1, 1}});
    c.set({1}, 123456);
    CurrencyXArray x({{1, 1}});
    x.set({1}, 123456);
    const std::string cur = batch_of([&] { DEBUGAC(opt.ref(), DynStr("Cur").release(), c.desc(), Variant::empty().release()); });
    EXPECT_EQ(cur.substr(cur.find("\r\n") + 2), entry(1, "12.3456") + "\r\n\r\n");
    const std::string cux = batch_of([&] { DEBUGAX(opt.ref(), DynStr("Cux").release(), x.desc(), Variant::empty().release()); });
    EXPECT_EQ(cux.substr(cux.find("\r\n") + 2), entry(1, "1234.56") + "\r\n\r\n");
}

TEST_F(ArrayDumps, TenByteElements) {
    ExtendedArray e({{-2, -1}});
    e.set({-2}, PbExtended::from(1.0L / 3.0L));
    e.set({-1}, PbExtended::from(-1e4000L));
    DynStr opt("");
    const std::string counters = first_call();
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAE(opt.ref(), DynStr("Ext").release(), e.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(text, "Ext: " + counters + "(-2 TO-1 ) / (-2 TO-1 )\r\n" + entry(-2, ".333333333333333") +
                        entry(-1, "-1E+4000") + "\r\n\r\n");
}

// Encodings the processor does not take as numbers (an unnormal, a pseudo-infinity, a
// pseudo-NaN) read as its indefinite NaN; a pseudo-denormal as the denormal operand it takes it
// for; NaNs and infinities keep their sign.
TEST_F(ArrayDumps, TenByteElementsOfEveryEncodingClass) {
    const auto raw = [](uint16_t sign_exponent, uint64_t mantissa) {
        PbExtended e{};
        std::memcpy(e.bytes, &mantissa, 8);
        std::memcpy(e.bytes + 8, &sign_exponent, 2);
        return e;
    };
    constexpr uint64_t kInt = uint64_t(1) << 63;
    const struct {
        PbExtended value;
        const char* text;
    } cases[] = {
        {raw(0x3FFF, uint64_t(1) << 62), "-NAN"},      // unnormal "1.0"
        {raw(0x7FFF, 0), "-NAN"},                      // pseudo-infinity
        {raw(0x7FFF, 1), "-NAN"},                      // pseudo-NaN
        {raw(0x0000, kInt), "3.36210314311209E-4932"},  // pseudo-denormal
        {raw(0x8000, 1), "-3.64519953188247E-4951"},    // denormal
        {raw(0x7FFF, kInt | 1), "NAN"},                // signalling NaN
        {raw(0xFFFF, kInt | (kInt >> 1)), "-NAN"},     // quiet NaN
        {raw(0x7FFF, kInt), "INF"},
        {raw(0x3FFF, kInt), "1"},
    };
    ExtendedArray e({{1, int32_t(std::size(cases))}});
    for (int32_t i = 1; i <= int32_t(std::size(cases)); ++i) e.set({i}, cases[i - 1].value);
    DynStr opt("");
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAE(opt.ref(), DynStr("Classes").release(), e.desc(), Variant::empty().release()), 1);
    });
    // Each entry with at least the first blank after it (the dump wraps its long run of entries).
    for (int32_t i = 1; i <= int32_t(std::size(cases)); ++i)
        EXPECT_NE(text.find(entry(i, cases[i - 1].text).substr(0, entry(i, cases[i - 1].text).size() - 2)),
                  std::string::npos)
            << cases[i - 1].text << " in " << text;
}

TEST_F(ArrayDumps, StringElements) {
    StringArray a({{12, 29}});
    for (int32_t i = 12; i <= 29; ++i) a.set({i}, "Elem" + std::to_string(i));
    a.set({23}, "two\r\nlines");
    DynStr opt("");
    const std::string counters = first_call();
    const std::string text = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Test-DebugAS -1xDimens- reduced").release(), a.desc(),
                          Variant::ansi("22:24").release()),
                  1);
    });
    EXPECT_EQ(text, "Test-DebugAS -1xDimens- reduced : " + counters + "( 22 TO 24 ) / ( 12 TO 29 )\r\n" +
                        entry(22, "Elem22") + entry(23, "two<0D><0A>lines") + entry(24, "Elem24") + "\r\n\r\n");

    StringArray grid({{8, 13}, {0, 3}});
    grid.set({10, 2}, "ten-two");
    const std::string rows = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Grid").release(), grid.desc(), Variant::ansi("9:11,1:2").release()), 1);
    });
    EXPECT_EQ(rows.substr(rows.find("\r\n") + 2), "([9],1)   " + entry(9, "") + entry(10, "") + entry(11, "") + "\r\n" +
                                                      "([9],2)   " + entry(9, "") + entry(10, "ten-two") + entry(11, "") +
                                                      "\r\n\r\n");
    // A first dimension with upper bound 0 leaves only the header.
    StringArray minus({{-3, 0}});
    const std::string header = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Minus").release(), minus.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(header.substr(header.find(" ] : ")), " ] : \r\n\r\n");
}

// ---- errors stop at the Attention window --------------------------------------------------

TEST_F(ArrayDumps, RangeErrorsStopWithTheirTitles) {
    LongArray a({{1, 10}});
    DynStr opt("-W");
    struct Case {
        const char* title;
        std::function<int32_t()> call;
        const char* line;
    } cases[] = {
        {"Arr Attention error",
         [&] { return DEBUGAL(opt.ref(), DynStr("Arr").release(), a.desc(), Variant::ansi("1:4,5:7").release()); },
         "Arr:[error] : DebugAL Dimension invalid\r\n"},
        {"Cur Attention error",
         [&] { return DEBUGAC(opt.ref(), DynStr("Cur").release(), a.desc(), Variant::i32(3).release()); },
         "Cur:[error] : DebugAR Dimension invalid\r\n"},
        {"StrDebugAS Attention error",
         [&] { return DEBUGAS(opt.ref(), DynStr("Str").release(), a.desc(), Variant::ansi("1:4;5:7").release()); },
         "Str:[error] : Dimension invalid\r\n"},
        {"DebugAR Attention error",
         [&] { return DEBUGAC(opt.ref(), DynStr("   ").release(), a.desc(), Variant::empty().release()); },
         "DebugAR_err_label:[error] : Must be different of  ( NULL   or   only Space )\r\n"},
        {"DebugAS Attention error",
         [&] { return DEBUGAS(opt.ref(), nullptr, a.desc(), Variant::empty().release()); },
         "DebugAS_err_label:[error] : Must be different of  ( NULL   or   only Space )\r\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        const int32_t r = qvh::with_person(
            [&] {
                HWND att = qvh::must_find(c.title);
                if (!att) return;
                shown = qvh::get_text(att, 1544);
                qvh::click_button(att, "Continue");
                EXPECT_TRUE(qvh::wait_gone(att));
            },
            c.call);
        EXPECT_EQ(r, 0) << c.title;
        // The error line has no line end of its own: the window's blank line ends it.
        EXPECT_EQ(tail(std::string(c.line).size() + 2), "\r\n" + std::string(c.line)) << c.title;
        const std::string label = std::string(c.line).substr(0, std::string(c.line).find(':'));
        EXPECT_EQ(shown, "Label:" + label) << c.title;
    }
}

// ---- careless input ---------------------------------------------------------------------

TEST_F(ArrayDumps, ArraysThatAreNotWhatTheExportExpects) {
    DynStr opt("-W");
    // A BYTE array read as LONG: only the whole LONG its six bytes hold.
    ByteArray six({{1, 6}});
    for (uint32_t i = 0; i < 6; ++i) six.set_ordinal(i, uint8_t(i + 1));
    const std::string narrow = batch_of([&] {
        EXPECT_EQ(DEBUGAL(opt.ref(), DynStr("Narrow").release(), six.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(narrow.substr(narrow.find("\r\n") + 2), entry(1, std::to_string(0x04030201)) + "\r\n\r\n");

    // A LONG array given to DEBUGAS: its numbers are never taken for string addresses.
    LongArray numbers({{1, 2}});
    numbers.set({1}, 0x10);
    numbers.set({2}, int32_t(uintptr_t(&numbers)));
    const std::string as_strings = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Numbers").release(), numbers.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(as_strings.substr(as_strings.find("\r\n") + 2), entry(1, "") + entry(2, "") + "\r\n\r\n");

    // Data that cannot be read (freed pages) or a null data address: the header and nothing read.
    LongArray gone({{1, 1000}});
    void* pages = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_TRUE(pages);
    VirtualFree(pages, 0, MEM_RELEASE);
    gone.desc()->data = pages;
    const std::string unreadable = batch_of([&] {
        EXPECT_EQ(DEBUGAL(opt.ref(), DynStr("Gone").release(), gone.desc(), Variant::empty().release()), 1);
    });
    EXPECT_EQ(unreadable.substr(unreadable.find(" ] : ")), " ] : ( 1 TO 1000 ) / ( 1 TO 1000 )\r\n\r\n");

    // A string handle into memory that is gone: the empty string.
    StringArray dangling({{1, 2}});
    dangling.set({2}, "kept");
    dangling.handle({1}) = static_cast<pb_str>(pages) + 4;
    const std::string gone_text = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Dangling").release(), dangling.desc(), Variant::empty().release()), 1);
    });
    dangling.handle({1}) = nullptr;  // not the kit's to free
    EXPECT_EQ(gone_text.substr(gone_text.find("\r\n") + 2), entry(1, "") + entry(2, "kept") + "\r\n\r\n");

    // Undimensioned, more than three dimensions, 0 TO 0, a null descriptor: range errors.
    PbArrayDescriptor undimensioned{};
    LongArray four({{1, 2}, {1, 2}, {1, 2}, {1, 2}});
    LongArray zero({{0, 0}});
    for (PbArrayDescriptor* d : {&undimensioned, four.desc(), zero.desc(), static_cast<PbArrayDescriptor*>(nullptr)}) {
        const int32_t r = qvs::continue_at("Shape Attention error", [&] {
            return DEBUGAL(opt.ref(), DynStr("Shape").release(), d, Variant::empty().release());
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(tail(45), "\r\nShape:[error] : DebugAL Dimension invalid\r\n");
    }

    // String elements with a null handle and with every byte 0 to 255.
    StringArray bytes({{1, 2}});
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    bytes.set({2}, all);
    const std::string every = batch_of([&] {
        EXPECT_EQ(DEBUGAS(opt.ref(), DynStr("Every").release(), bytes.desc(), Variant::empty().release()), 1);
    });
    EXPECT_NE(every.find("[1]:   \r\n"), std::string::npos);
    EXPECT_NE(every.find("[2]:<00><01><02>"), std::string::npos);
    EXPECT_NE(every.find("<1E><1F> !\"#"), std::string::npos);
}

// ---- by-value arguments are released ------------------------------------------------------

TEST_F(ArrayDumps, LabelAndRangeListAreReleasedOnEveryPath) {
    SetOaNoCache();
    // Lives on: the spy is let go only when the blocks allocated under it are freed.
    static FreeSpy spy;
    ASSERT_EQ(CoRegisterMallocSpy(&spy), S_OK);
    LongArray a({{1, 3}});
    DynStr opt("-W");
    struct Case {
        const char* what;
        const char* label;
        const char* range;
        const char* stop;  // the Attention window the call stops at, if any
    } cases[] = {
        {"completed dump", "Freed label", "1:2", nullptr},
        {"range error", "Freed label", "1:2,1:2", "Freed label Attention error"},
        {"empty label", "     ", "1:2", "DebugAL Attention error"},
    };
    for (const Case& c : cases) {
        for (bool strings : {false, true}) {
            pb_str label = alloc_str(c.label);
            Variant range = Variant::ansi(c.range);
            const pb_str range_text = reinterpret_cast<pb_str>(range.get()->bstrVal);
            const auto call = [&] {
                return strings ? DEBUGAS(opt.ref(), label, a.desc(), range.release())
                               : DEBUGAL(opt.ref(), label, a.desc(), range.release());
            };
            std::string title = c.stop ? c.stop : "";
            if (strings && c.stop) title = std::string(c.label) == "     " ? "DebugAS Attention error"
                                                                          : std::string(c.label) + "DebugAS Attention error";
            spy.freed.clear();
            if (c.stop) qvs::continue_at(title, call);
            else call();
            EXPECT_TRUE(spy.freed_string(label)) << c.what << (strings ? " (DEBUGAS)" : "");
            EXPECT_TRUE(spy.freed_string(range_text)) << c.what << (strings ? " (DEBUGAS)" : "");
            EXPECT_FALSE(spy.freed_string(opt.handle()));  // the caller's options stay the caller's
        }
    }
    const HRESULT revoked = CoRevokeMallocSpy();
    EXPECT_TRUE(revoked == S_OK || revoked == E_ACCESSDENIED);  // the latter: revoked once those blocks go

    // A range list of another type, an object: released once, whatever the export.
    CountingUnknown object;
    object.refs = 2;
    qvs::continue_at("Object Attention error", [&] {
        return DEBUGAU(opt.ref(), DynStr("Object").release(), a.desc(), unknown(object).release());
    });
    qvs::continue_at("ObjectDebugAS Attention error", [&] {
        return DEBUGAS(opt.ref(), DynStr("Object").release(), a.desc(), unknown(object).release());
    });
    EXPECT_EQ(object.refs, 0);
}

// ---- the kit's numeric arrays as the library reads them -----------------------------------

// Every kit array carries its kind's element type code and element size as the client
// language writes them.
template <class Array>
void expect_code_and_size(const char* kind, uint8_t code, uint32_t size) {
    Array a({{1, 3}});
    EXPECT_EQ(a.desc()->type_code, code) << kind;
    EXPECT_EQ(a.desc()->dims[0].stride, size) << kind;
    EXPECT_EQ(a.desc()->data_size, 3 * size) << kind;
}

TEST(KitNumericArrays, EveryKindHasItsCodeAndElementSize) {
    expect_code_and_size<ByteArray>("BYTE", 0x00, 1);
    expect_code_and_size<IntegerArray>("INTEGER", 0x08, 2);
    expect_code_and_size<WordArray>("WORD", 0x02, 2);
    expect_code_and_size<DwordArray>("DWORD", 0x04, 4);
    expect_code_and_size<LongArray>("LONG", 0x0A, 4);
    expect_code_and_size<QuadArray>("QUAD", 0x10, 8);
    expect_code_and_size<SingleArray>("SINGLE", 0x14, 4);
    expect_code_and_size<DoubleArray>("DOUBLE", 0x16, 8);
    expect_code_and_size<ExtendedArray>("EXTENDED", 0x18, 10);
    expect_code_and_size<CurrencyArray>("CURRENCY", 0x1A, 8);
    expect_code_and_size<CurrencyXArray>("CURRENCYX", 0x1C, 8);
    expect_code_and_size<StringArray>("STRING", 0x2E, 4);
    EXPECT_EQ(pb_currency(-3), -30000);
    EXPECT_EQ(pb_currencyx(-3), -300);
}

TEST(KitNumericArrays, DescriptorOfAThreeDimensionalArray) {
    ExtendedArray e({{-2, 0}, {7, 8}, {-1, -1}});
    const auto* raw = reinterpret_cast<const uint8_t*>(e.desc());
    auto word = [&](size_t off) { int32_t v; std::memcpy(&v, raw + off, 4); return v; };
    EXPECT_EQ(raw[6], 0x18);
    EXPECT_EQ(raw[7], 3);
    EXPECT_EQ(word(8), 3 * 2 * 1);
    EXPECT_EQ(word(12), 6 * 10);
    EXPECT_EQ(word(20), 10);                     // element size
    EXPECT_EQ(word(24), -2);
    EXPECT_EQ(word(28), 0);
    EXPECT_EQ(word(32), 3);                      // stride of dimension 2
    EXPECT_EQ(word(36), 7);
    EXPECT_EQ(word(40), 8);
    EXPECT_EQ(word(44), 6);                      // stride of dimension 3
    EXPECT_EQ(word(48), -1);
    EXPECT_EQ(word(52), -1);
    EXPECT_EQ(word(60), 0);                      // no fourth dimension
    EXPECT_EQ(e.ordinal({-1, 8, -1}), 1u + 3u);
}

}  // namespace
