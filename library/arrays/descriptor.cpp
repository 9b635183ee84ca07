// Decoding and building array descriptors; element offsets from their bounds and strides.
#include "arrays/descriptor.h"

#include <algorithm>

#include "core/client_numbers.h"

namespace qv {

namespace {

// Bytes beyond a short image read as zeros.
uint32_t read_u32(std::span<const uint8_t> b, size_t at) {
    // `from` is clamped to the span's end, so an offset past the end reads an empty subspan, and
    // fewer than 4 remaining bytes supply only the low bytes.
    const size_t from = std::min(at, b.size());
    return uint32_t(little_endian_value(b.subspan(from, std::min<size_t>(4, b.size() - from))));
}

uint8_t read_u8(std::span<const uint8_t> b, size_t at) { return at < b.size() ? b[at] : 0; }

void write_u32(std::array<uint8_t, kDescriptorSize>& b, size_t at, uint32_t v) {
    put_little_endian(std::span<uint8_t>(b).subspan(at, 4), v);
}

}  // namespace

int32_t ArrayDescriptor::lbound(int k) const {
    if (!dimensioned) return 0;
    if (k < 1 || k > kMaxDimensions) return 0;
    return lower[size_t(k - 1)];
}

int32_t ArrayDescriptor::ubound(int k) const {
    if (!dimensioned) return -1;
    if (k < 1 || k > kMaxDimensions) return 0;
    return upper[size_t(k - 1)];
}

std::optional<uint64_t> ArrayDescriptor::element_offset(std::span<const int32_t> subscripts) const {
    const std::optional<uint64_t> index = element_index(subscripts);
    if (!index) return std::nullopt;
    return *index * element_size;
}

// For bounds 1 TO 3 and 0 TO 1, strides 1 and 3 and 6 elements, the subscripts (2, 1) give 1*1 +
// 1*3 = 4, which is the fifth element in memory.
std::optional<uint64_t> ArrayDescriptor::element_index(std::span<const int32_t> subscripts) const {
    if (!dimensioned || subscripts.empty() || subscripts.size() > size_t(kMaxDimensions)) return std::nullopt;
    // The index is kept below the element count at every step, so no sum can overflow and the
    // element always lies inside the array's data even when a stride word is damaged.
    uint64_t index = 0;
    for (size_t k = 0; k < subscripts.size(); ++k) {
        int32_t s = subscripts[k];
        if (s < lower[k] || s > upper[k]) return std::nullopt;
        uint64_t steps = uint64_t(int64_t(s) - int64_t(lower[k]));
        // A subscript at its lower bound adds nothing, so its stride word is not used.
        if (steps == 0) continue;
        index += steps * stride[k];
        if (index >= element_count) return std::nullopt;
    }
    // This catches an index of 0 when the element count is 0, a case the loop never checks when
    // every step is zero.
    if (index >= element_count) return std::nullopt;
    return index;
}

std::optional<ClientKind> descriptor_kind(uint8_t type_code) {
    for (const ClientKindInfo& k : kClientKinds)
        if (k.descriptor_code == type_code) return k.kind;
    return std::nullopt;
}

ArrayDescriptor decode_descriptor(std::span<const uint8_t> bytes) {
    ArrayDescriptor d;
    d.data_address = read_u32(bytes, 0);
    d.flags = read_u8(bytes, 4);
    // The layout read here: address at 0, flags at 4, type code at 6, dimension count at 7,
    // element count at 8, data size at 12, element size at 20, then 12 bytes per dimension from
    // 24; bytes 5 and 16..19 are not read.
    d.dimensioned = (d.flags & 0x04) != 0;
    d.type_code = read_u8(bytes, 6);
    d.dimension_count = read_u8(bytes, 7);
    d.element_count = read_u32(bytes, 8);
    d.data_size = read_u32(bytes, 12);
    d.element_size = read_u32(bytes, 20);
    for (size_t k = 0; k < size_t(kMaxDimensions); ++k) {
        d.lower[k] = int32_t(read_u32(bytes, 24 + 12 * k));
        d.upper[k] = int32_t(read_u32(bytes, 28 + 12 * k));
        // The stride of dimension k+1 is the word after dimension k's bounds.
        d.stride[k] = k == 0 ? 1 : read_u32(bytes, 32 + 12 * (k - 1));
    }
    return d;
}

int dimension_probe(const ArrayDescriptor& d, ProbeRule rule) {
    for (int k = 1; k <= 4; ++k) {
        // With 1 TO 5, 1 TO 3 and dimension 3 all zero, k = 3 ends the array and the probe gives
        // 2; an array that is not dimensioned has bounds 0 and -1, which meet neither rule, so it
        // gives 0.
        bool end = rule == ProbeRule::numeric ? (d.ubound(k) == 0 && d.lbound(k) == 0) : d.ubound(k) == 0;
        if (end) return k - 1;
    }
    // When no end is found within four dimensions, the result is 0.
    return 0;
}

std::array<uint8_t, kDescriptorSize> build_descriptor(uint32_t data_address, uint8_t type_code,
                                                      uint32_t element_size,
                                                      std::span<const std::pair<int32_t, int32_t>> bounds) {
    std::array<uint8_t, kDescriptorSize> b{};
    size_t dims = bounds.size() < size_t(kMaxDimensions) ? bounds.size() : size_t(kMaxDimensions);
    // With no bounds the image stays all zeros, flags included, so it decodes as not dimensioned.
    if (dims == 0) return b;
    write_u32(b, 0, data_address);
    b[4] = 0x04;
    b[5] = 1;
    b[6] = type_code;
    b[7] = uint8_t(dims);
    write_u32(b, 20, element_size);
    uint32_t count = 1;
    for (size_t k = 0; k < dims; ++k) {
        auto [lo, hi] = bounds[k];
        // Each dimension after the first gets the running element count of the dimensions before
        // it as its stride word; bounds 1 TO 3 then 0 TO 1 store 3 as the second stride and 6 as
        // the count.
        if (k > 0) write_u32(b, 32 + 12 * (k - 1), count);
        write_u32(b, 24 + 12 * k, uint32_t(lo));
        write_u32(b, 28 + 12 * k, uint32_t(hi));
        // An upper bound below the lower one counts 0 elements, which makes the whole array empty.
        uint32_t n = hi >= lo ? uint32_t(int64_t(hi) - int64_t(lo) + 1) : 0;
        count *= n;
    }
    write_u32(b, 8, count);
    write_u32(b, 12, count * element_size);
    return b;
}

}  // namespace qv
