// The insertion exports: the kind table, the value texts, the write-back rules and the one
// routine that traces the "Pre" line, runs the insert decision and writes the edit back.
#include "values/insert.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>

#include "core/client_numbers.h"
#include "core/debug_call.h"
#include "core/text_forms.h"

namespace qv {

namespace {

using S = InsertStore;

constexpr std::array<InsertKindInfo, 12> kKinds = {{
    {InsertKind::kB, 'B', 1, false, 7, S::kInteger, 1, "DebugIB  (Insert BYTE)", ":[Byte.Pre ] : [",
     ":[Byte.Post] : [", status::kIB, "DebugIB_err_label", "DebugIB Attention error"},
    {InsertKind::kC, 'C', 8, true, 15, S::kScaled, 10000, "DebugIC  (Insert CURRENCY)", ":[Currency.Pre ] : [",
     ":[Currency.Post] : [", status::kIC, "DebugIC_err_label", "DebugIC Attention error"},
    {InsertKind::kD, 'D', 4, false, 15, S::kInteger, 1, "DebugID  (Insert DWORD)", ":[DWord.Pre ] : [",
     ":[DWord.Post] : [", status::kID, "DebugID_err_label", "DebugID Attention error"},
    {InsertKind::kE, 'E', 10, true, 15, S::kExtended, 1, "DebugIE  (Insert EXTENDED_PRECISION)",
     ":[ExtPrec.Pre ] : [", ":[ExtPrec.Post] : [", status::kIE, "DebugIE_err_label", "DebugIE Attention error"},
    {InsertKind::kI, 'I', 2, true, 7, S::kInteger, 1, "DebugII  (Insert INTEGER)", ":[Integer.Pre ] : [",
     ":[Integer.Post] : [", status::kII, "DebugII_err_label", "DebugII Attention error"},
    {InsertKind::kL, 'L', 4, true, 15, S::kInteger, 1, "DebugIL  (Insert LONG)", ":[Long.Pre ] : [",
     ":[Long.Post] : [", status::kIL, "DebugIL_err_label", "DebugIL Attention error"},
    {InsertKind::kN, 'N', 4, true, 7, S::kSingle, 1, "DebugIN  (Insert SINGLE PRECISION)",
     ":[Single_Prec.Pre ] : [", ":[Single_Prec.Post] : [", status::kIN, "DebugIN_err_label",
     "DebugIN Attention error"},
    {InsertKind::kQ, 'Q', 8, true, 15, S::kInteger, 1, "DebugIQ  (Insert QUAD)", ":[Quad.Pre ] : [",
     ":[Quad.Post] : [", status::kIQ, "DebugIQ_err_label", "DebugIQ Attention error"},
    {InsertKind::kS, 'S', 0, false, 0, S::kString, 1, "DebugIS  (Insert DYNAMIC STRING)", ":[String.Pre ] : [",
     ":[String.Post] : [", status::kIS, "DebugIS_err_label", "DebugIS Attention error"},
    {InsertKind::kU, 'U', 8, true, 15, S::kDouble, 1, "DebugIU  (Insert DOUBLE PRECISION)",
     ":[Double_Prec.Pre ] : [", ":[Double_Prec.Post] : [", status::kIU, "DebugIU_err_label",
     "DebugIU Attention error"},
    {InsertKind::kW, 'W', 2, false, 7, S::kInteger, 1, "DebugIW  (Insert WORD)", ":[Word.Pre ] : [",
     ":[Word.Post] : [", status::kIW, "DebugIW_err_label", "DebugIW Attention error"},
    {InsertKind::kX, 'X', 8, true, 15, S::kScaled, 100, "DebugIX  (Insert EXTENDED_Currency)",
     ":[Ext_Currency.Pre ] : [", ":[Ext_Currency.Post] : [", status::kIX, "DebugIX_err_label",
     "DebugIX Attention error"},
}};

// ---- edited numbers into the variable's range ---------------------------------------------

// Rounded to an integer (ties to even), reduced modulo 2^64: what "wrap to the width" keeps.
uint64_t wrap_integer(long double v) {
    constexpr long double kTwo63 = 9223372036854775808.0L;
    constexpr long double kTwo64 = 18446744073709551616.0L;
    long double r = round_even(v);
    if (!std::isfinite(r)) return 0;
    if (r >= kTwo64 || r <= -kTwo64) r = std::fmod(r, kTwo64);  // exact: |r| < 2^64 after it
    if (r >= -kTwo63 && r < kTwo63) return std::bit_cast<uint64_t>(static_cast<int64_t>(r));
    if (r >= kTwo63) return static_cast<uint64_t>(r);
    return static_cast<uint64_t>(r + kTwo64);  // in (0, 2^63): exact
}

long double clamp_to(long double v, long double max) {
    if (v > max) return max;
    if (v < -max) return -max;
    return v;
}

// ---- the one routine --------------------------------------------------------------------

template <class Read, class Write>
int32_t run_insert(Library& lib, const InsertKindInfo& k, std::string& options, const std::string& label,
                   Read&& read, Write&& write) {
    DebugCall call(lib, options, label, k.error_label, k.status);
    if (call.label_empty())
        return call.fail(std::string(k.error_label) + ":[error]: Must be different of  ( NULL   or   only Space )",
                         std::string("Label:") + k.error_label, k.error_title);

    call.set_attention("Label:" + label, k.title);
    const std::string unedited = read();
    call.add(label + k.pre + call.counters() + " ] : " + unedited + "\r\n");
    call.send();
    call.set_status(k.status);

    const std::optional<std::string> answer = call.decide_insert(unedited);
    if (!answer) return 0;
    const std::string& edited = *answer;
    if (edited == unedited) return call.count();

    call.lines().clear();
    call.add(label + k.post + call.counters() + " ] : " + edited + "\r\n");
    call.send();
    // Whether or not the line reached the Window Message: the user confirmed the edit.
    write(edited);
    return -call.count();
}

}  // namespace

const InsertKindInfo& insert_kind(InsertKind kind) { return kKinds[size_t(kind)]; }

std::string insert_value_text(InsertKind kind, std::span<const uint8_t> b) {
    const InsertKindInfo& k = insert_kind(kind);
    if (k.store == S::kString || b.size() != k.width) return {};
    long double v = 0;
    switch (k.store) {
        case S::kInteger:
            v = k.is_signed ? static_cast<long double>(signed_little_endian_value(b))
                            : static_cast<long double>(little_endian_value(b));
            break;
        case S::kScaled:
            v = static_cast<long double>(signed_little_endian_value(b)) / k.scale;
            break;
        case S::kSingle:
            v = std::bit_cast<float>(uint32_t(little_endian_value(b)));
            break;
        case S::kDouble:
            v = std::bit_cast<double>(little_endian_value(b));
            break;
        case S::kExtended:
            v = extended_value(b);
            break;
        case S::kString:
            break;
    }
    return str_form(v, k.digits);
}

void insert_store(InsertKind kind, std::string_view text, std::span<uint8_t> b) {
    const InsertKindInfo& k = insert_kind(kind);
    if (k.store == S::kString || b.size() != k.width) return;
    const long double n = number_of(text);
    switch (k.store) {
        case S::kInteger:
        case S::kScaled:
            put_little_endian(b, wrap_integer(k.store == S::kScaled ? n * k.scale : n));
            break;
        case S::kSingle:
            put_little_endian(b, std::bit_cast<uint32_t>(static_cast<float>(clamp_to(n, FLT_MAX))));
            break;
        case S::kDouble:
            put_little_endian(b, std::bit_cast<uint64_t>(static_cast<double>(clamp_to(n, DBL_MAX))));
            break;
        case S::kExtended:
            put_extended(b, n);
            break;
        case S::kString:
            break;
    }
}

int32_t debug_insert(Library& lib, InsertKind kind, std::string& options, const std::string& label,
                     std::span<uint8_t> variable) {
    const InsertKindInfo& k = insert_kind(kind);
    if (k.store == S::kString || variable.size() != k.width) return 0;
    return run_insert(
        lib, k, options, label, [&] { return insert_value_text(kind, variable); },
        [&](const std::string& edited) { insert_store(kind, edited, variable); });
}

int32_t debug_insert_string(Library& lib, std::string& options, const std::string& label, std::string& variable) {
    return run_insert(
        lib, insert_kind(InsertKind::kS), options, label, [&] { return variable; },
        [&](const std::string& edited) { variable = edited; });
}

}  // namespace qv
