// VARIANTs by reference through the real DLL: a range list passed by reference is no list
// ("Dimension invalid" for every array dump), and DEBUGV shows a reference to an empty value
// as 0 instead of ending its list there.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_steps.h"
#include "harness.h"
#include "quorvale_client.h"

namespace {

using namespace qvkit;
using namespace qvs;

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The kinds of reference a client may pass where a range list goes. The targets live as long
// as the object; the VARIANTs handed over point at them.
struct References {
    BSTR text = SysAllocString(L"1:2");
    VARIANT string_inside{}, empty_inside{};
    int32_t anything = 7;
    References() {
        VariantInit(&string_inside);
        string_inside.vt = VT_BSTR;
        string_inside.bstrVal = SysAllocString(L"1:2");
        VariantInit(&empty_inside);
    }
    ~References() {
        SysFreeString(text);
        VariantClear(&string_inside);
    }
    struct Kind {
        const char* what;
        VARIANT value;
    };
    std::vector<Kind> kinds() {
        VARIANT bstr_ref;
        VariantInit(&bstr_ref);
        bstr_ref.vt = VT_BYREF | VT_BSTR;
        bstr_ref.pbstrVal = &text;
        VARIANT empty_ref;
        VariantInit(&empty_ref);
        empty_ref.vt = VT_BYREF | VT_EMPTY;
        empty_ref.byref = &anything;
        return {{"VT_BYREF|VT_BSTR \"1:2\"", bstr_ref},
                {"VT_BYREF|VT_VARIANT -> VT_BSTR \"1:2\"", Variant::byref(&string_inside).release()},
                {"VT_BYREF|VT_VARIANT -> VT_EMPTY", Variant::byref(&empty_inside).release()},
                {"VT_BYREF|VT_EMPTY", empty_ref}};
    }
};

using ArrayExport = int32_t(__stdcall*)(pb_str*, pb_str, PbArrayDescriptor*, VARIANT);

TEST(ByRefVariants, RangeListByReferenceIsInvalidForEveryDump) {
    FLOWACCESSN();
    DEBUGDN();  // 48 calls: no master watchdog window among them
    // The label's attention stops switched off, so that the error calls do not wait.
    StringArray row({{1, 1}, {0, 12}});
    row.set({1, 2}, "Ref");
    row.set({1, 10}, "OFF");
    ASSERT_GT(call_without_windows([&] { return SETTABFLOW(row.desc()); }), 0);

    ByteArray b({{1, 3}});
    IntegerArray i({{1, 3}});
    WordArray w({{1, 3}});
    DwordArray d({{1, 3}});
    LongArray l({{1, 3}});
    QuadArray q({{1, 3}});
    SingleArray n({{1, 3}});
    DoubleArray u({{1, 3}});
    ExtendedArray e({{1, 3}});
    CurrencyArray c({{1, 3}});
    CurrencyXArray x({{1, 3}});
    StringArray s = StringArray::from_lines({"a", "b", "c"});
    const struct {
        const char* name;  // as the error line names the export
        ArrayExport call;
        PbArrayDescriptor* array;
    } dumps[] = {
        {"DebugAB ", DEBUGAB, b.desc()}, {"DebugAI ", DEBUGAI, i.desc()}, {"DebugAW ", DEBUGAW, w.desc()},
        {"DebugAD ", DEBUGAD, d.desc()}, {"DebugAL ", DEBUGAL, l.desc()}, {"DebugAQ ", DEBUGAQ, q.desc()},
        {"DebugAN ", DEBUGAN, n.desc()}, {"DebugAU ", DEBUGAU, u.desc()}, {"DebugAE ", DEBUGAE, e.desc()},
        {"DebugAR ", DEBUGAC, c.desc()}, {"DebugAX ", DEBUGAX, x.desc()}, {"", DEBUGAS, s.desc()},
    };
    References refs;
    for (const auto& dump : dumps) {
        for (auto& kind : refs.kinds()) {
            SCOPED_TRACE(std::string(dump.name) + kind.what);
            DynStr opt("-W");
            const int32_t r =
                call_without_windows([&] { return dump.call(opt.ref(), DynStr("Ref").release(), dump.array, kind.value); });
            EXPECT_EQ(r, 0);
            const std::string text = qvh::window_message_text();
            EXPECT_TRUE(ends_with(text, "Ref:[error] : " + std::string(dump.name) + "Dimension invalid\r\n"))
                << text.substr(text.size() > 120 ? text.size() - 120 : 0);
        }
    }
    // The reference targets are the client's and still hold their values.
    EXPECT_EQ(std::wstring(refs.text), L"1:2");
    EXPECT_EQ(refs.string_inside.vt, VT_BSTR);
}

TEST(ByRefVariants, DebugVShowsAReferenceToAnEmptyValueAsZero) {
    FLOWACCESSN();
    DEBUGDN();
    References refs;
    for (auto& kind : refs.kinds()) {
        const std::string what = kind.what;
        if (what.find("EMPTY") == std::string::npos) continue;
        SCOPED_TRACE(what);
        DynStr opt(""), label("v4");
        label.assign("v4 " + what);
        const int32_t r = call_without_windows([&] {
            return DEBUGV(opt.ref(), label.ref(), Variant::dbl(1.0).release(), kind.value, Variant::dbl(2.0).release(),
                          Variant::empty().release(), Variant::empty().release(), Variant::empty().release());
        });
        EXPECT_EQ(r, 1);
        const std::string line =
            label.str() + ": [ 1 /" + str_form(GETMASTERCOUNTER()) + " ] :  1: 0: 2:\r\n\r\n";
        const std::string text = qvh::window_message_text();
        EXPECT_TRUE(ends_with(text, line)) << text.substr(text.size() > 120 ? text.size() - 120 : 0);
    }
}

}  // namespace
