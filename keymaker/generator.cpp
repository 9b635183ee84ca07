// Key generation: the members of each TYPE laid out with their padding, as keys.
#include "keymaker/generator.h"

#include <cstdint>
#include <string_view>

namespace qv::keymaker {

namespace {

// Followed in the error message by CRLF and the declaration line of the TYPE that failed.
const char* const kTooLong = "Key too long for Type: ";

// The element code with the key maker's opening mark; the integers come with the binary marker.
std::string code_text(const MemberRecord& m) {
    // Kinds stored as integers get "<*", other known kinds "<", and strings "<$" with their byte
    // size. A nested TYPE gets no code here; its key is copied instead.
    if (const std::optional<ClientKind> kind = member_kind(m.code)) {
        const ClientKindInfo& k = client_kind(*kind);
        return (k.storage == ClientStorage::kInteger ? "<*" : "<") + std::string(k.typeelem_code);
    }
    if (m.code == kString) return "<$" + std::to_string(m.element_size);
    return {};
}

// The counts are computed in 64 bits, so bounds at the int32 extremes cannot overflow upper -
// lower + 1. A missing dimension counts as 1.
int64_t count1(const MemberRecord& m) { return m.shape == kSingleElement ? 1 : int64_t(m.upper1) - m.lower1 + 1; }
int64_t count2(const MemberRecord& m) { return m.shape == kTwoDim ? int64_t(m.upper2) - m.lower2 + 1 : 1; }

// Thrown from anywhere in one TYPE's generation to abandon the whole file.
struct TooLong {};

// Appends within the file's budget.
class KeyText {
public:
    // The counter is shared by reference, so kMaxKeyBytes limits all keys of a file together, not
    // each key. The test in add subtracts instead of adding, which cannot overflow while used
    // stays at or below the limit.
    explicit KeyText(size_t& used) : used_(used) {}
    void add(std::string_view s) {
        if (s.size() > kMaxKeyBytes - used_) throw TooLong{};
        used_ += s.size();
        text_.append(s);
    }
    void add(char c) { add(std::string_view(&c, 1)); }
    size_t used() const { return used_; }
    std::string take() { return std::move(text_); }

private:
    size_t& used_;
    std::string text_;
};

}  // namespace

// Bytes needed after a member of size a for alignment b. For example, a = 5 and b = 4 give 3,
// while a = 3 and b = 8 give 5. Alignments other than 1, 2, 4 and 8 give 0.
int64_t padding(int64_t a, int32_t b) {
    if (b == 1 || a == b) return 0;
    if (b == 2) return a % 2;
    if (b == 4 || b == 8) {
        if (a < b) return b - a;
        return a % b == 0 ? 0 : b - a % b;
    }
    return 0;
}

std::string pad_elements(int64_t p, const std::string& prefix) {
    static const char* const kPads[8][3] = {
        {}, {"?"}, {"??"}, {"??", "?"}, {"???"}, {"???", "?"}, {"???", "??"}, {"???", "??", "?"},
    };
    if (p < 1 || p > 7) return {};
    std::string out;
    int n = 0;
    for (const char* code : kPads[p]) {
        if (!code) break;
        out += ",<<-";
        out += code;
        out += '>';
        out += prefix;
        out += "Pad" + std::to_string(++n);
    }
    return out;
}

Generated generate_keys(const Declarations& decl, const std::vector<std::string>& lines) {
    Generated g;
    g.keys.reserve(decl.types.size());
    g.sizes.reserve(decl.types.size());
    size_t used = 0;
    for (const TypeRecord& t : decl.types) {
        try {
            KeyText key(used);
            int64_t size = 0, room = 0;
            key.add('[');
            key.add(t.name);
            const int32_t end = t.first_member + t.member_count;
            for (int32_t mi = t.first_member; mi < end; ++mi) {
                const MemberRecord& m = decl.members[size_t(mi)];
                const bool udt = m.code == kUdt;
                const int64_t c1 = count1(m), c2 = count2(m);
                // Bounded before multiplying: every element costs the key at least one byte.
                if (c1 > int64_t(kMaxKeyBytes) || c2 > int64_t(kMaxKeyBytes) || c1 * c2 > int64_t(kMaxKeyBytes))
                    throw TooLong{};
                // A nested member's ref_type must name a TYPE generated earlier in this loop,
                // since g.sizes and g.keys hold only those.
                const int64_t ref_size = udt ? g.sizes[size_t(m.ref_type)] : 0;
                // Copies of a nested key that cannot fit are refused before any is made.
                if (udt && c1 * c2 > int64_t((kMaxKeyBytes - key.used()) / g.keys[size_t(m.ref_type)].size()))
                    throw TooLong{};
                // Padding and fill room go by the whole member: every element, of a nested
                // TYPE too, lies in the TYPE's bytes.
                const int64_t total = (udt ? ref_size : m.element_size) * c1 * c2;
                // The next member's counts are not bounded yet: a total beyond any padding will do.
                auto total_of = [&](const MemberRecord& x) -> int64_t {
                    const int64_t x1 = count1(x), x2 = count2(x);
                    if (x1 > int64_t(kMaxKeyBytes) || x2 > int64_t(kMaxKeyBytes) || x1 * x2 > int64_t(kMaxKeyBytes))
                        return INT64_MAX;
                    const int64_t each = x.code == kUdt ? g.sizes[size_t(x.ref_type)] : x.element_size;
                    return each > INT64_MAX / (x1 * x2) ? INT64_MAX : each * x1 * x2;
                };

                int64_t p = 0;
                bool decide = false;
                // room is padding carried over from an earlier member. If there is none, this
                // member's own padding is computed, and it is kept as room only when the TYPE
                // fills. Otherwise this member is taken out of the room, and whatever is left
                // becomes the padding.
                if (room == 0) {
                    p = padding(total, t.alignment);
                    decide = p != 0 && t.fill;
                } else {
                    room -= total;
                    p = room;
                    decide = room != 0;
                }
                // The room left is kept only for a next member that fits into it whole.
                if (decide) {
                    if (mi == end - 1) {
                        room = 0;
                    } else if (p >= total_of(decl.members[size_t(mi) + 1])) {
                        room = p;
                        p = 0;
                    } else {
                        room = 0;
                    }
                }

                // Commas separate members. Elements inside one member are separated by the element
                // lambda.
                if (mi > t.first_member) key.add(',');
                const std::string code = udt ? std::string() : code_text(m);
                const std::string_view ref_key = udt ? std::string_view(g.keys[size_t(m.ref_type)]) : std::string_view();
                bool first = true;
                auto element = [&](const std::string& suffix) {
                    if (!first) key.add(',');
                    first = false;
                    if (udt) {
                        key.add(ref_key);
                    } else {
                        key.add(code);
                        key.add('>');
                        key.add(m.name);
                        key.add(suffix);
                    }
                };
                // Arrays run with the second index outer and the first inner. Bounds 1..2 and 0..1
                // give .1.0, .2.0, .1.1, .2.1.
                if (m.shape == kSingleElement) {
                    element({});
                } else {
                    for (int64_t k = 0; k < c2; ++k)
                        for (int64_t i = m.lower1; i <= m.upper1; ++i)
                            element(m.shape == kTwoDim ? "." + std::to_string(i) + "." + std::to_string(m.lower2 + k)
                                                       : "." + std::to_string(i));
                }
                size += total;

                // Pads after an array take the member name with each upper bound plus one as their
                // prefix, so they sort after its elements. Pads after a single element are plain
                // Pad1 and so on.
                if (p >= 1 && p <= 7) {
                    std::string prefix;
                    if (m.shape != kSingleElement) {
                        prefix = m.name + "." + std::to_string(int64_t(m.upper1) + 1);
                        if (m.shape == kTwoDim) prefix += "." + std::to_string(int64_t(m.upper2) + 1);
                    }
                    key.add(pad_elements(p, prefix));
                    size += p;
                }
            }
            key.add(']');
            g.keys.push_back(key.take());
            g.sizes.push_back(size);
        } catch (const TooLong&) {
            // t.line counts from 1. A line outside the text leaves the message without a line.
            // Every key is dropped, so the caller never gets a partial set.
            const size_t row = size_t(t.line) - 1;
            g.error = ReadError{std::string(kTooLong) + "\r\n" + (row < lines.size() ? lines[row] : std::string()), t.line};
            g.keys.clear();
            g.sizes.clear();
            return g;
        }
    }
    return g;
}

}  // namespace qv::keymaker
