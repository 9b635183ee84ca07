// Fuzzing the type-key maker: random declaration texts through the reader and the generator,
// then the key table, both rebuilds and the key file of every TYPE, and the whole MAKEKEYT
// flow on an in-memory port. Any crash, hang or broken invariant is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keymaker/generator.h"
#include "keymaker/key_file.h"
#include "keymaker/key_table.h"
#include "keymaker/maker.h"
#include "keymaker/reader.h"
#include "types/typeelem_key.h"

namespace {

using namespace qv::keymaker;

void check(bool ok) {
    if (!ok) std::abort();
}

class MemoryPort : public MakerPort {
public:
    explicit MemoryPort(std::string text) : text_(std::move(text)) {}
    bool file_exists(const std::string&) override { return true; }
    FileText read_file(const std::string&) override { return {true, text_, {}, 0}; }
    bool write_file(const std::string&, const std::string& bytes) override {
        written = bytes;
        return true;
    }
    void message_box(const std::string&, const std::string&) override { ++shown; }
    void show_lines(const std::vector<std::string>& lines) override {
        check(lines.size() == line_count);
        ++shown;
    }
    void report(const std::string&, const std::vector<std::string>& values) override {
        check(values.size() == 4);
        ++reports;
    }
    void show_key_table(KeyTable& table) override {
        // A careless user: every other Hiden cell to "y", every third Binary cell emptied.
        for (size_t i = 0; i < table.rows.size(); ++i) {
            if (i % 2 == 0) table.rows[i][1] = "y";
            if (i % 3 == 0) table.rows[i][2].clear();
        }
    }
    size_t line_count = 0;
    int shown = 0, reports = 0;
    std::string written;

private:
    std::string text_;
};

std::string without(std::string s, char c) {
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

// Elements of every TYPE of the file, nested TYPEs counted with all their elements.
double element_count(const Declarations& decl) {
    std::vector<double> per_type(decl.types.size(), 0.0);
    double total = 0;
    for (size_t t = 0; t < decl.types.size(); ++t) {
        const TypeRecord& type = decl.types[t];
        for (int32_t i = 0; i < type.member_count; ++i) {
            const MemberRecord& m = decl.members[size_t(type.first_member + i)];
            double n = 1;
            if (m.shape != kSingleElement) n *= double(m.upper1) - double(m.lower1) + 1;
            if (m.shape == kTwoDim) n *= double(m.upper2) - double(m.lower2) + 1;
            if (m.code == kUdt && m.ref_type >= 0 && size_t(m.ref_type) < t) n *= per_type[size_t(m.ref_type)];
            per_type[t] += n;
        }
        total += per_type[t];
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = split_lines(text);
    const ReadResult read = read_declarations(lines);
    // Arrays of millions of elements give keys of megabytes: legal, and the generator's limit
    // on them is tested on its own, but each such input takes seconds and would slow every run
    // after it. Inputs whose TYPEs hold more than 10,000 elements in all are left out (the
    // native tests read and generate files of 100,000 members).
    if (!read.error && element_count(read.decl) > 10000) return 0;
    if (read.error) {
        check(read.error->line >= 0 && size_t(read.error->line) <= lines.size());
        check(!read.error->message.empty());
    } else {
        const Generated gen = generate_keys(read.decl, lines);
        if (!gen.error) {
            check(gen.keys.size() == read.decl.types.size());
            for (size_t i = 0; i < gen.keys.size(); ++i) {
                const std::string& g = gen.keys[i];
                check(gen.sizes[i] > 0);
                check(std::count(g.begin(), g.end(), '[') == std::count(g.begin(), g.end(), ']'));
                if (g.size() > 20000) continue;  // the table of a huge key adds no new paths
                // The key's elements, pads included, cover exactly the TYPE's size (when the dump
                // can take the key at all: not too deep, not too large).
                if (gen.sizes[i] <= INT32_MAX) {
                    const qv::KeyParse parsed = qv::parse_typeelem_key(without(g, '<'), int32_t(gen.sizes[i]));
                    check(!parsed.ok || parsed.key.sum == gen.sizes[i]);
                }
                const KeyTable table = build_key_table(g, Variant::kStandard);
                check(rebuild_key(table, g) == without(g, '<'));
                std::string spaced = g;
                std::replace(spaced.begin(), spaced.end(), '<', ' ');
                check(rebuild_key_test_variant(build_key_table(g, Variant::kTestProgram), g) == spaced);
                std::string joined;
                for (const std::string& piece : key_pieces(spaced)) joined += piece;
                check(joined == spaced);
            }
        }
    }

    // The whole call, asking for the first TYPE (or every TYPE when there is none).
    MemoryPort port(text);
    port.line_count = lines.size();
    std::string type_name = read.error || read.decl.types.empty() ? "" : read.decl.types[0].name;
    const std::string key = make_key_t(port, "fuzz.txt", type_name, size % 2 ? Variant::kTestProgram : Variant::kStandard);
    check(key.find('<') == std::string::npos);
    if (read.error) check(key.empty() && port.reports == 1);
    return 0;
}
