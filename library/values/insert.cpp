// The insertion exports: their texts per kind, the value texts, the write-back rules and the one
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

// In kind order (the kind table's), the dynamic string last.
constexpr std::array<InsertTexts, kClientKindCount> kTexts = {{
    {":[Byte.Pre ] : [", ":[Byte.Post] : ["},
    {":[Integer.Pre ] : [", ":[Integer.Post] : ["},
    {":[Word.Pre ] : [", ":[Word.Post] : ["},
    {":[DWord.Pre ] : [", ":[DWord.Post] : ["},
    {":[Long.Pre ] : [", ":[Long.Post] : ["},
    {":[Quad.Pre ] : [", ":[Quad.Post] : ["},
    {":[Single_Prec.Pre ] : [", ":[Single_Prec.Post] : ["},
    {":[Double_Prec.Pre ] : [", ":[Double_Prec.Post] : ["},
    {":[ExtPrec.Pre ] : [", ":[ExtPrec.Post] : ["},
    {":[Currency.Pre ] : [", ":[Currency.Post] : ["},
    {":[Ext_Currency.Pre ] : [", ":[Ext_Currency.Post] : ["},
    {":[String.Pre ] : [", ":[String.Post] : ["},
}};

// ---- edited numbers into the variable's range ---------------------------------------------

// Rounded to an integer (ties to even), reduced modulo 2^64: what "wrap to the width" keeps.
uint64_t wrap_integer(long double v) {
    // Non-finite values give 0. Values outside ±2^64 are first reduced by fmod. A negative value
    // keeps its two's-complement pattern, so -1 becomes all one bits, and 2^64 + 5 becomes 5.
    // Values in [2^63, 2^64) are cast directly.
    constexpr long double kTwo63 = 9223372036854775808.0L;
    constexpr long double kTwo64 = 18446744073709551616.0L;
    long double r = round_even(v);
    if (!std::isfinite(r)) return 0;
    if (r >= kTwo64 || r <= -kTwo64) r = std::fmod(r, kTwo64);  // exact: |r| < 2^64 after it
    if (r >= -kTwo63 && r < kTwo63) return std::bit_cast<uint64_t>(static_cast<int64_t>(r));
    if (r >= kTwo63) return static_cast<uint64_t>(r);
    return static_cast<uint64_t>(r + kTwo64);  // in (0, 2^63): exact
}

// Keeps the value within ±max so the later cast to float or double stays in range: a huge entry
// becomes the largest finite value. NaN passes through, because both comparisons are false.
long double clamp_to(long double v, long double max) {
    if (v > max) return max;
    if (v < -max) return -max;
    return v;
}

// ---- the one routine --------------------------------------------------------------------

template <class Read, class Write>
int32_t run_insert(Library& lib, ClientKind kind, std::string& options, const std::string& label, Read&& read,
                   Write&& write) {
    // The steps run in a fixed order: trace the Pre line, send it, ask for the edit, then trace
    // and write the edit. The variable is written only after a changed answer.
    const InsertTexts& k = insert_texts(kind);
    DebugCall call(lib, options, label, insert_export(kind));
    if (call.label_empty()) return call.fail_label();

    const std::string unedited = read();
    call.add(label + k.pre + call.counters() + " ] : " + unedited + "\r\n");
    call.send();
    call.set_normal_status();

    // No answer returns 0. An unchanged answer returns the positive count and writes nothing.
    const std::optional<std::string> answer = call.decide_insert(unedited);
    if (!answer) return 0;
    const std::string& edited = *answer;
    if (edited == unedited) return call.count();

    // The collected lines are cleared so the Post line is sent alone, without the Pre line again.
    call.lines().clear();
    call.add(label + k.post + call.counters() + " ] : " + edited + "\r\n");
    call.send();
    // Whether or not the line reached the Window Message: the user confirmed the edit.
    write(edited);
    return -call.count();
}

}  // namespace

// Indexes kTexts by the kind's position, so the table must follow the kind order.
const InsertTexts& insert_texts(ClientKind kind) { return kTexts[size_t(kind)]; }

std::string insert_value_text(ClientKind kind, std::span<const uint8_t> b) {
    const ClientKindInfo& k = client_kind(kind);
    // A non-numeric kind, or a span whose size differs from the kind's width, gives an empty text.
    if (!is_numeric(kind) || b.size() != k.width) return {};
    return str_form(client_value(k, b), k.digits);
}

void insert_store(ClientKind kind, std::string_view text, std::span<uint8_t> b) {
    const ClientKindInfo& k = client_kind(kind);
    if (!is_numeric(kind) || b.size() != k.width) return;
    const long double n = number_of(text);
    switch (k.storage) {
        case ClientStorage::kInteger:
        case ClientStorage::kScaled:
            // Scaled kinds are multiplied by their scale before wrapping, so with scale s the text
            // "1.5" is stored as 1.5·s rounded to even.
            put_little_endian(b, wrap_integer(k.storage == ClientStorage::kScaled ? n * k.scale : n));
            break;
        case ClientStorage::kSingle:
            put_little_endian(b, std::bit_cast<uint32_t>(static_cast<float>(clamp_to(n, FLT_MAX))));
            break;
        case ClientStorage::kDouble:
            put_little_endian(b, std::bit_cast<uint64_t>(static_cast<double>(clamp_to(n, DBL_MAX))));
            break;
        case ClientStorage::kExtended:
            put_extended(b, n);
            break;
        case ClientStorage::kString:
            break;
    }
}

int32_t debug_insert(Library& lib, ClientKind kind, std::string& options, const std::string& label,
                     std::span<uint8_t> variable) {
    // A kind or width mismatch returns 0 without tracing any line.
    if (!is_numeric(kind) || variable.size() != client_kind(kind).width) return 0;
    return run_insert(
        lib, kind, options, label, [&] { return insert_value_text(kind, variable); },
        [&](const std::string& edited) { insert_store(kind, edited, variable); });
}

// The dynamic string is read and replaced as a whole; no width check applies.
int32_t debug_insert_string(Library& lib, std::string& options, const std::string& label, std::string& variable) {
    return run_insert(
        lib, ClientKind::kS, options, label, [&] { return variable; },
        [&](const std::string& edited) { variable = edited; });
}

}  // namespace qv
