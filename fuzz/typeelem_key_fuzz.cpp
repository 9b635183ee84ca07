// Fuzz target for the TypeElem key parser: any bytes and any declared size must give either
// a consistent parsed key or one non-empty message.
//
// Short keys are also parsed by a word-for-word reference that cuts the field strings as the
// key language describes it (quadratic, hence the length limit), and both results must agree.
//
// Input: 4 bytes declared size (little-endian), 1 mode byte, then the key. In mode "raw"
// (even mode byte) the key bytes are used as they are; otherwise each byte is mapped onto the
// key alphabet, so that most inputs get past the bracket checks into the deeper ones.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/text_forms.h"
#include "types/typeelem_key.h"

namespace {

// Mapped bytes index this string modulo its length; sizeof minus one leaves out the terminating
// NUL. With 22 characters, byte 22 maps back to index 0, '['. Brackets and commas appear twice, so
// they are drawn more often.
constexpr char kAlphabet[] = "[[]]??%&!#@$,,*->a1.0E";

void require(bool condition) {
    if (!condition) std::abort();
}

// Keys longer than this are checked only against the invariants at the end, because the reference
// copies and searches field strings over and over.
constexpr size_t kReferenceLimit = 2048;

qv::KeyParse reference_fail(std::string m) {
    qv::KeyParse r;
    r.message = std::move(m);
    return r;
}

// The checks run in the same order as the parser's, because require_same compares the message text
// and the first failing check decides it.
qv::KeyParse reference_parse(const std::string& k, int32_t declared) {
    const std::string seq = "Not acceptable sequence of Bracket";
    if (k.empty()) return reference_fail("TypeElem is NULL");
    size_t o = 0, c = 0;
    for (char ch : k) o += ch == '[', c += ch == ']';
    if (o != c) return reference_fail("Total Bracket '[' not ugual to Bracket ']'");
    if (c == 0) return reference_fail("Not exist Bracket '[' ");
    if (k.front() != '[' || k.back() != ']') return reference_fail("Not exist First Bracket '[' or Last Bracket ']'");
    // The pairs are searched in this order over the whole key. For "[,]" the ",]" test matches
    // first, so its message is the one expected.
    const char* pairs[][2] = {{"[]", "Not acceptable Bracket '[]'"}, {"][", "Not acceptable Bracket ']['"},
                              {",]", "Not acceptable Bracket ',]'"}, {"[,", "Not acceptable Bracket '[,'"},
                              {",,", "Not acceptable ',,'"}};
    for (auto& pr : pairs)
        if (k.find(pr[0]) != std::string::npos) return reference_fail(pr[1]);
    // One pass that tracks nesting depth. The 16th open bracket fails at once, and a ']' with
    // nothing open fails as a sequence error.
    int depth = 0;
    for (char ch : k) {
        if (ch == '[' && ++depth > 15) return reference_fail("Too many Bracket; max=15");
        if (ch == ']' && --depth < 0) return reference_fail(seq);
    }
    if (depth != 0) return reference_fail(seq);

    // Every comma starts a new field, even one inside brackets, so bracket characters stay in the
    // field texts until the next loop removes them.
    std::vector<std::string> fields(1);
    for (char ch : k) {
        if (ch == ',') fields.emplace_back();
        else fields.back() += ch;
    }
    qv::ParsedKey out;
    std::vector<size_t> stack;
    for (size_t j = 0; j < fields.size(); ++j) {
        std::string& f = fields[j];
        // An opening bracket starts a subtype. Its name runs up to the next '[' or code character.
        // For field "[T[U?", T and then U are opened with first = 1, and "?" is left.
        while (true) {
            const size_t p = f.find('[');
            if (p != std::string::npos) {
                const size_t e = f.find_first_of("[?%&!#@$*-", p + 1);
                const std::string name = f.substr(p + 1, (e == std::string::npos ? f.size() : e) - p - 1);
                qv::KeySubType st;
                st.name = name.substr(0, 40);
                st.first = int32_t(j + 1);
                stack.push_back(out.subtypes.size());
                out.subtypes.push_back(st);
                f.erase(0, std::min(f.size(), name.size() + 1));
                continue;
            }
            // Each ']' closes the innermost open subtype in the current field. Its depth is the
            // stack height before the pop, so an outermost subtype gets depth 1.
            const size_t q = f.find(']');
            if (q == std::string::npos) break;
            if (stack.empty()) return reference_fail(seq);
            out.subtypes[stack.back()].last = int32_t(j + 1);
            out.subtypes[stack.back()].depth = int32_t(stack.size());
            stack.pop_back();
            f.erase(q, 1);
        }
    }
    if (!stack.empty()) return reference_fail(seq);

    // codes, sizes and kinds are parallel tables: index i of each describes the same element code.
    const char* codes[] = {"?", "??", "???", "%", "&", "&&", "!", "#", "##", "@", "@@"};
    const int64_t sizes[] = {1, 2, 4, 2, 4, 8, 4, 8, 10, 8, 8};
    using K = qv::ClientKind;
    const K kinds[] = {K::kB, K::kW, K::kD, K::kI, K::kL, K::kQ, K::kN, K::kU, K::kE, K::kC, K::kX};
    for (size_t j = 0; j < fields.size(); ++j) {
        std::string f = fields[j];
        qv::KeyField kf;
        // Text after '>' is the field name, cut to 40 characters, and it is removed before the
        // code is matched.
        const size_t gt = f.find('>');
        if (gt != std::string::npos) {
            kf.name = f.substr(gt + 1, 40);
            f.erase(gt);
        }
        kf.binary = f.find('*') != std::string::npos;
        kf.hidden = f.find('-') != std::string::npos;
        // As many characters are dropped from the front as there are '*' and '-' marks, with at
        // most one of each.
        f.erase(0, std::min(f.size(), size_t(kf.binary) + size_t(kf.hidden)));
        bool known = false;
        for (int i = 0; i < 11; ++i)
            if (f == codes[i]) known = true, kf.kind = kinds[i], kf.size = sizes[i];
        // A field that is not a fixed code must be '$' and a length. The negated test also rejects
        // a NaN from number_of. Lengths of 2^32 or more are held at 4294967296.
        if (!known) {
            if (f.empty() || f[0] != '$')
                return reference_fail("Not manageable characters in TypeElem =" + qv::str_form((long double)(j + 1)));
            const long double n = qv::round_even(qv::number_of(f.substr(1)));
            if (!(n >= 1)) return reference_fail("Inexact length of string in field =" + qv::str_form((long double)(j + 1)));
            kf.size = n >= 4294967296.0L ? int64_t(4294967296) : int64_t(n);
        }
        out.sum += kf.size;
        out.fields.push_back(kf);
    }
    // The message for a total above the declared size is taken from the real parser, on "[?]" with
    // a declared size of 0, so it is not written out twice.
    if (out.sum > declared) return reference_fail(qv::parse_typeelem_key("[?]", 0).message);
    // The length of a subtype is the sum of the sizes of fields first to last. Both bounds are
    // 1-based field numbers.
    for (auto& st : out.subtypes)
        for (int32_t j = st.first; j <= st.last; ++j) st.length += out.fields[size_t(j - 1)].size;
    qv::KeyParse r;
    r.ok = true;
    r.key = out;
    return r;
}

// Failures must match in their message. Successes must match in every field and every subtype,
// position by position.
void require_same(const qv::KeyParse& a, const qv::KeyParse& b) {
    require(a.ok == b.ok);
    require(a.message == b.message);
    if (!a.ok) return;
    require(a.key.sum == b.key.sum);
    require(a.key.fields.size() == b.key.fields.size());
    for (size_t i = 0; i < a.key.fields.size(); ++i) {
        const qv::KeyField &x = a.key.fields[i], &y = b.key.fields[i];
        require(x.kind == y.kind && x.size == y.size && x.name == y.name && x.binary == y.binary &&
                x.hidden == y.hidden);
    }
    require(a.key.subtypes.size() == b.key.subtypes.size());
    for (size_t i = 0; i < a.key.subtypes.size(); ++i) {
        const qv::KeySubType &x = a.key.subtypes[i], &y = b.key.subtypes[i];
        require(x.name == y.name && x.first == y.first && x.last == y.last && x.length == y.length &&
                x.depth == y.depth);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Four bytes of declared size plus the mode byte are the least an input can hold.
    if (size < 5) return 0;
    uint32_t raw_size = 0;
    std::memcpy(&raw_size, data, 4);
    // The size is reinterpreted as signed, so negative declared sizes are fuzzed too.
    const int32_t declared = static_cast<int32_t>(raw_size);
    // Only the low bit of the mode byte chooses mapped or raw.
    const bool mapped = (data[4] & 1) != 0;
    std::string key(reinterpret_cast<const char*>(data + 5), size - 5);
    if (mapped)
        for (char& c : key) c = kAlphabet[static_cast<unsigned char>(c) % (sizeof(kAlphabet) - 1)];

    const qv::KeyParse r = qv::parse_typeelem_key(key, declared);
    if (key.size() <= kReferenceLimit) require_same(r, reference_parse(key, declared));
    if (!r.ok) {
        require(!r.message.empty());
        return 0;
    }
    const qv::ParsedKey& k = r.key;
    // A successful parse must satisfy these properties whatever the input bytes were.
    require(!k.fields.empty() && !k.subtypes.empty());
    require(k.sum <= declared);
    int64_t sum = 0;
    for (const qv::KeyField& f : k.fields) {
        require(f.size >= 1);
        require(f.name.size() <= qv::kKeyNameKept);
        sum += f.size;
    }
    require(sum == k.sum);
    const int32_t fields = static_cast<int32_t>(k.fields.size());
    for (const qv::KeySubType& st : k.subtypes) {
        // Each subtype covers at least one field, inside the key's field range, and is nested no
        // deeper than the library limit.
        require(st.first >= 1 && st.first <= st.last && st.last <= fields);
        require(st.depth >= 1 && st.depth <= qv::kMaxKeyDepth);
        require(st.length >= 1 && st.length <= k.sum);
        require(st.name.size() <= qv::kKeyNameKept);
    }
    return 0;
}
