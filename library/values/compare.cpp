// DEBUGC: the choice of case, the three comparison forms and the argument errors.
#include "values/compare.h"

#include <algorithm>

#include "core/debug_call.h"
#include "core/text_forms.h"
#include "values/operator_parser.h"

namespace qv {

namespace {

// Body of the argument-count error message, used by both "needs both" cases and by the cases for a
// missing or non-string Compare. `q` is the quoted pair of blanks shown as the first argument.
std::string usage_text(const std::string& label) {
    const std::string q = "\"  \"";
    return "Label: " + label + "\r\nMust be:\r\nDebugC  " + q + " ,   Label   ,  ParamX (numeric)   ,  Compare\r\n" +
           "DebugC  " + q + " ,   Label   ,  ParamX   ,   Compare   ,   ParamY";
}

// Body of the error message for an operator that operator_usable rejects. `b14` and `b10` are
// blank runs that pad the two columns of operators.
std::string operator_list(const std::string& label) {
    const std::string b14(14, ' '), b10(10, ' ');
    return "Label: " + label + "\r\nMust be:\r\n" +                                              //
           "Compare (    < =    )" + b14 + "or" + b10 + "Compare (    <     )" + b14 + "or\r\n" +  //
           "Compare (    < >    )" + b14 + "or" + b10 + "Compare (    =     )" + b14 + "or\r\n" +  //
           "Compare (    = >    )" + b14 + "or" + b10 + "Compare (    >     )" + b14 + "\r\n";
}

std::string kinds_list(const std::string& label) {
    return "Label: " + label + "\r\nMust be:\r\nParamX    And     ParaY   numeric       or\r\n" +
           "ParamX    And     ParaY   string";
}

// The operator as the outcome line shows it, by code.
const char* shown_operator(int code) {
    // Indexed only after operator_usable accepts the code; any other code shows nothing instead of
    // reading outside the table.
    static const char* const kShown[] = {"", ">", "<", "><", "=", ">=", "<="};
    return operator_usable(code) ? kShown[code] : "";
}

// `c` is the sign from a comparison: -1, 0 or 1. For example, kOpLessEqual with c = -1 holds,
// while kOpGreater with c = 0 does not. An unknown code never holds.
bool holds(int code, int c) {
    switch (code) {
        case kOpGreater: return c > 0;
        case kOpLess: return c < 0;
        case kOpNotEqual: return c != 0;
        case kOpEqual: return c == 0;
        case kOpGreaterEqual: return c >= 0;
        case kOpLessEqual: return c <= 0;
        default: return false;
    }
}

// Byte-wise as unsigned codes; a prefix comes first.
int compare_bytes(const std::string& a, const std::string& b) {
    // The bytes are compared as uint8_t, so bytes of 0x80 and above sort after ASCII. If one text
    // is a prefix of the other, length decides: "ab" against "abc" matches over n = 2 bytes, then
    // returns -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = uint8_t(a[i]), cb = uint8_t(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The row's operator field is blanked first and then receives at most its own size of characters.
// A longer operator is cut off, and a shorter one is padded with blanks.
void store_operator(FlowRecord& r, const std::string& op) {
    r.op.fill(' ');
    std::copy_n(op.begin(), std::min(op.size(), r.op.size()), r.op.begin());
}

}  // namespace

// A string passed by reference counts as kOther, so it takes the numeric or different-kinds paths
// rather than the string form.
ArgKind arg_kind(const VariantValue& v) {
    if (v.omitted()) return ArgKind::kAbsent;
    if (v.type == kVariantString && !v.by_ref) return ArgKind::kString;
    return ArgKind::kOther;
}

// The first test that matches decides, so the order matters. A string x with no Compare gives
// kStringNeedsBoth71 whatever y is. String x and Compare with y absent is caught before
// kCountForm. A non-string x (or absent x) with a string Compare and no y gives kCountForm.
CompareCase compare_case(ArgKind x, ArgKind c, ArgKind y) {
    using K = ArgKind;
    if (c == K::kAbsent && x == K::kAbsent && y == K::kAbsent) return CompareCase::kParamXMissing;
    if (c == K::kAbsent && x == K::kString) return CompareCase::kStringNeedsBoth71;
    if (c == K::kString && x == K::kString && y == K::kAbsent) return CompareCase::kStringNeedsBoth70;
    if (c == K::kString && y == K::kAbsent) return CompareCase::kCountForm;
    if (c == K::kString && x == K::kString && y == K::kString) return CompareCase::kStringForm;
    if (c == K::kString && x != K::kString && y != K::kString) return CompareCase::kNumericForm;
    if (c == K::kString) return CompareCase::kDifferentKinds;
    if (c == K::kAbsent) return CompareCase::kNumericWithoutCompare;
    return CompareCase::kCompareNotString;
}

int32_t debugc(Library& lib, std::string& options, const std::string& label, const VariantValue& x,
               const VariantValue& compare, const VariantValue& y) {
    DebugCall call(lib, options, label, export_entry(ExportId::DEBUGC));
    // An empty label ends the call here, before any argument is read.
    if (call.label_empty()) return call.fail_label();

    // The operator text is taken before the case is chosen, so the error cases can store it in the
    // row.
    std::string op = compare.empty() ? std::string() : variant_text(compare);
    const CompareCase form = compare_case(arg_kind(x), arg_kind(compare), arg_kind(y));
    // Argument errors return either the call's normal status plus kError or the fixed
    // kCompareOperator status; which one depends on the case.
    const int32_t kError = call.normal_status() + status::kError, kOperator = status::kCompareOperator;
    // Builds the prefix of the error line: label, tag, counters joined by `sep`, then " ] : ".
    // Only kDifferentKinds passes "/" in place of " /".
    auto head = [&](const char* tag, const char* sep = " /") {
        return label + tag + call.counters(sep) + " ] : ";
    };
    switch (form) {
        case CompareCase::kParamXMissing:
            return call.fail(head(":[Label] : [error] : [") + "Must be present ParamX\r\n", "Label: " + label,
                             "DebugC(ParamX) Attention error", kError);
        case CompareCase::kStringNeedsBoth71:
        case CompareCase::kStringNeedsBoth70:
            return call.fail(head(": [error] : [") + "Must be present compare and ParamY with ParaX=String\r\n",
                             usage_text(label), "DebugC Attention error",
                             form == CompareCase::kStringNeedsBoth71 ? kOperator : kError);
        case CompareCase::kDifferentKinds:
            store_operator(call.row(), op);
            return call.fail(head(":[error] : [", "/") + "ParamX different type of ParamY\r\n", kinds_list(label),
                             "DebugC Attention error", kError);
        case CompareCase::kNumericWithoutCompare:
            store_operator(call.row(), "");
            return call.fail(head(":[error] : [") + str_form(variant_number(x)) + "\r\n", usage_text(label),
                             "DebugC Attention error", kOperator);
        case CompareCase::kCompareNotString:
            store_operator(call.row(), op);
            return call.fail(head(":[error] : [") + "compare is numeric=" + op + "\r\n", usage_text(label),
                             "DebugC(Compare) Attention error", kError);
        default:
            break;
    }

    FlowRecord& r = call.row();
    // With the override option, the row's stored operator field replaces the argument, trailing
    // blanks included.
    if (r.row_options & rowopt::kOperatorOverride) op.assign(r.op.data(), r.op.size());
    const int code = operator_parse(op);
    // A rejected operator is still stored in the row so the row shows what was given. The status
    // is kOperator.
    if (!operator_usable(code)) {
        store_operator(call.row(), op);
        return call.fail(head(":[error] : [") + variant_text(x) + "  compare=" + op + "\r\n", operator_list(label),
                         "DebugC(Compare) Attention error", kOperator);
    }
    store_operator(call.row(), op);

    std::string x_text, y_text;
    int c = 0;
    // Only kStringForm compares text. Every other case that reaches this point compares integers.
    if (form == CompareCase::kStringForm) {
        x_text = variant_text(x);
        y_text = variant_text(y);
        c = compare_bytes(x_text, y_text);
    } else {
        // In the count form, x is compared with the call count and y_text stays empty. For
        // example, x = 4 with count 4 and "=" gives c = 0, so the comparison holds.
        const int64_t a = round_to_i32(variant_number(x));
        const int64_t b = form == CompareCase::kCountForm ? call.count() : round_to_i32(variant_number(y));
        c = a < b ? -1 : (a > b ? 1 : 0);
        x_text = str_form(a);
        if (form == CompareCase::kNumericForm) y_text = str_form(b) + " ";
    }
    call.set_normal_status();
    int32_t result = call.count();
    // When the comparison holds, the row is marked to show and stop, and the count is negated:
    // count 5 returns -5.
    if (holds(code, c)) {
        call.row().attention |= att::kShowAndStop;
        result = -result;
    }
    // The outcome line uses the label registered for the row, not the label argument.
    const std::string& registered = lib.flow().label(call.row_index());
    call.add(registered + ":[Compare] : [" + call.counters() + " ] :" + x_text + " " + shown_operator(code) + " " +
             y_text + "\r\n");
    return call.finish(result);
}

}  // namespace qv
