// Kelmora: a small decoder for the baseline JPEG pictures the windows show.
#include "core/jpegpicture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

namespace kelmora {

namespace {

// Thrown on anything the decoder does not take; decodejpeg turns it into no picture.
struct declined {};

// Far beyond any picture of the program, and already some 450 MiB of samples and pixels.
constexpr std::int64_t maxpixels = std::int64_t{64} << 20;

// Where the n-th coefficient of a block in file order sits in the 8x8 block.
constexpr std::array<std::uint8_t, 64> zigzag{0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58,
    59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Bounded reading of a marker segment's fields.
class fields {
public:
    explicit fields(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    int u8()
    {
        if (at_ >= bytes_.size())
            throw declined{};
        return bytes_[at_++];
    }
    int u16()
    {
        const int high = u8();
        return high << 8 | u8();
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The bits of one entropy-coded stretch, with the 0xff 0x00 stuffing taken out,
// read ahead a few bytes at a time. Needing more bits than there are before the
// next marker or the end of the file means the data is cut short.
class bitreader {
public:
    bitreader(std::span<const std::uint8_t> bytes, std::size_t at)
        : bytes_(bytes)
        , at_(at)
    {
    }
    // The next 16 bits without taking them; past the data they read as zeros.
    unsigned peek()
    {
        if (count_ < 16)
            fill();
        return static_cast<unsigned>(buffer_ >> 48);
    }
    void skip(int count)
    {
        if (count > count_)
            throw declined{};
        buffer_ <<= count;
        count_ -= count;
    }
    int bits(int count)
    {
        if (count == 0)
            return 0;
        const int value = static_cast<int>(peek() >> (16 - count));
        skip(count);
        return value;
    }
    // What is left of the current byte is padding; next must come restart marker `number`.
    void restart(int number)
    {
        buffer_ = 0;
        count_ = 0;
        atmarker_ = false;
        while (at_ + 1 < bytes_.size() && bytes_[at_] == 0xff && bytes_[at_ + 1] == 0xff)
            ++at_; // fill bytes
        if (at_ + 1 >= bytes_.size() || bytes_[at_] != 0xff || bytes_[at_ + 1] != 0xd0 + number)
            throw declined{};
        at_ += 2;
    }
    std::size_t position() const { return at_; }

private:
    void fill()
    {
        while (count_ <= 56 && !atmarker_) {
            const bool stuffed = at_ + 1 < bytes_.size() && bytes_[at_] == 0xff && bytes_[at_ + 1] == 0;
            atmarker_ = at_ >= bytes_.size() || (bytes_[at_] == 0xff && !stuffed);
            if (atmarker_)
                break;
            buffer_ |= std::uint64_t{bytes_[at_]} << (56 - count_);
            count_ += 8;
            at_ += stuffed ? 2 : 1;
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    std::uint64_t buffer_ = 0; // unread bits from the top
    int count_ = 0;
    bool atmarker_ = false;
};

// A Huffman table as canonical codes: the codes of one length are consecutive
// numbers, so a code is found by its length and its distance from the first.
struct huffman {
    bool defined = false;
    std::array<int, 17> maxcode{}; // the last code of each length, -1 when none
    std::array<int, 17> offset{}; // from a code of that length to its place in values
    std::array<std::uint8_t, 256> values{};
    // Codes of up to 9 bits, nearly all that occur, found at once by the next 9 bits: length << 8 | value.
    static constexpr int quickbits = 9;
    std::array<std::uint16_t, 1 << quickbits> quick{};

    void define(fields& segment)
    {
        std::array<int, 17> counts{};
        int total = 0;
        for (int length = 1; length <= 16; ++length)
            total += counts[length] = segment.u8();
        if (total > 256)
            throw declined{};
        for (int n = 0; n < total; ++n)
            values[n] = static_cast<std::uint8_t>(segment.u8());
        int code = 0;
        int first = 0;
        for (int length = 1; length <= 16; ++length) {
            offset[length] = first - code;
            code += counts[length];
            first += counts[length];
            // As libjpeg: a table that uses up every code of a length, all ones included, is bad.
            if (counts[length] > 0 && code >= 1 << length)
                throw declined{};
            maxcode[length] = counts[length] > 0 ? code - 1 : -1;
            code <<= 1;
        }
        quick.fill(0);
        for (int length = 1; length <= quickbits; ++length)
            for (int each = maxcode[length] - counts[length] + 1; each <= maxcode[length]; ++each)
                std::fill_n(&quick[each << (quickbits - length)], 1 << (quickbits - length),
                    static_cast<std::uint16_t>(length << 8 | values[each + offset[length]]));
        defined = true;
    }

    int decode(bitreader& in) const
    {
        const unsigned next = in.peek();
        if (const unsigned hit = quick[next >> (16 - quickbits)]; hit != 0) {
            in.skip(static_cast<int>(hit >> 8));
            return static_cast<int>(hit & 0xff);
        }
        for (int length = quickbits + 1; length <= 16; ++length) {
            const int code = static_cast<int>(next >> (16 - length));
            if (code <= maxcode[length]) {
                in.skip(length);
                return values[code + offset[length]];
            }
        }
        throw declined{};
    }
};

// A value of `size` bits as coded: the lower half of the range stands for negative numbers.
int extend(int value, int size)
{
    return size > 0 && value < 1 << (size - 1) ? value - (1 << size) + 1 : value;
}

std::int64_t descale(std::int64_t value, int shift)
{
    return (value + (std::int64_t{1} << (shift - 1))) >> shift;
}

constexpr int fraction = 13; // bits of the fixed-point constants
constexpr int extrabits = 2; // kept between the two passes of a block

using coefficientblock = std::array<std::int64_t, 64>; // in row order

// What the inverse DCT makes of 8 values with nothing but the first: 8 equal
// values, the same as by the whole flow graph. Most rows and columns are so.
std::int64_t flat(std::int64_t first, int shift)
{
    return descale(first * (1 << fraction), shift);
}

// One 8-point inverse DCT, in place on x[0], x[step] ... x[7 * step], by the
// Loeffler-Ligtenberg-Moschytz flow graph in 13-bit fixed point, as libjpeg's
// accurate integer method; the results are descaled by `shift` bits.
void idct8(std::int64_t* x, std::size_t step, int shift)
{
    const std::int64_t x0 = x[0], x1 = x[step], x2 = x[2 * step], x3 = x[3 * step], x4 = x[4 * step], x5 = x[5 * step],
                       x6 = x[6 * step], x7 = x[7 * step];
    if ((x1 | x2 | x3 | x4 | x5 | x6 | x7) == 0) {
        const std::int64_t value = flat(x0, shift);
        for (std::size_t n = 0; n < 8; ++n)
            x[n * step] = value;
        return;
    }
    // cos and sqrt(2) terms of the flow graph, times 2^13.
    constexpr std::int64_t c0_298 = 2446, c0_390 = 3196, c0_541 = 4433, c0_765 = 6270, c0_899 = 7373, c1_175 = 9633,
                           c1_501 = 12299, c1_847 = 15137, c1_961 = 16069, c2_053 = 16819, c2_562 = 20995,
                           c3_072 = 25172;

    const std::int64_t rot = (x2 + x6) * c0_541;
    const std::int64_t even2 = rot - x6 * c1_847;
    const std::int64_t even3 = rot + x2 * c0_765;
    const std::int64_t even0 = (x0 + x4) * (1 << fraction);
    const std::int64_t even1 = (x0 - x4) * (1 << fraction);
    const std::int64_t sum0 = even0 + even3, sum3 = even0 - even3;
    const std::int64_t sum1 = even1 + even2, sum2 = even1 - even2;

    const std::int64_t z1 = (x7 + x1) * -c0_899;
    const std::int64_t z2 = (x5 + x3) * -c2_562;
    const std::int64_t z5 = (x7 + x3 + x5 + x1) * c1_175;
    const std::int64_t z3 = (x7 + x3) * -c1_961 + z5;
    const std::int64_t z4 = (x5 + x1) * -c0_390 + z5;
    const std::int64_t odd0 = x7 * c0_298 + z1 + z3;
    const std::int64_t odd1 = x5 * c2_053 + z2 + z4;
    const std::int64_t odd2 = x3 * c3_072 + z2 + z3;
    const std::int64_t odd3 = x1 * c1_501 + z1 + z4;

    x[0] = descale(sum0 + odd3, shift);
    x[step] = descale(sum1 + odd2, shift);
    x[2 * step] = descale(sum2 + odd1, shift);
    x[3 * step] = descale(sum3 + odd0, shift);
    x[4 * step] = descale(sum3 - odd0, shift);
    x[5 * step] = descale(sum2 - odd1, shift);
    x[6 * step] = descale(sum1 - odd2, shift);
    x[7 * step] = descale(sum0 - odd3, shift);
}

// The 8x8 samples of a block of dequantized coefficients, written `stride`
// apart: columns first, then rows; the 3 more bits of the second pass undo the
// DCT's scale of 8. Many blocks have nothing but their first coefficient
// (`firstonly`) and are one flat tone.
void idctblock(coefficientblock& coefficients, bool firstonly, std::uint8_t* samples, std::size_t stride)
{
    const auto sample
        = [](std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value + 128, 0, 255)); };
    if (firstonly) {
        const std::uint8_t tone = sample(flat(flat(coefficients[0], fraction - extrabits), fraction + extrabits + 3));
        for (int row = 0; row < 8; ++row)
            std::fill_n(samples + row * stride, 8, tone);
        return;
    }
    for (int column = 0; column < 8; ++column)
        idct8(&coefficients[column], 8, fraction - extrabits);
    for (int row = 0; row < 8; ++row) {
        std::int64_t* values = &coefficients[row * 8];
        idct8(values, 1, fraction + extrabits + 3);
        for (int column = 0; column < 8; ++column)
            samples[row * stride + column] = sample(values[column]);
    }
}

// One component's samples at its own sampling, in whole blocks.
struct plane {
    int width = 0; // the samples that belong to the picture
    int height = 0;
    std::size_t stride = 0; // whole blocks across
    std::vector<std::uint8_t> samples;

    const std::uint8_t* row(int y) const { return &samples[y * stride]; }
};

struct component {
    int id = 0;
    int h = 1;
    int v = 1;
    int quant = 0;
    int dctable = 0;
    int actable = 0;
    int dc = 0; // the last block's DC value, which the next block's difference is from
    bool scanned = false;
    plane samples;
};

// One row of a component at the picture's size. Halved samples are spread by
// libjpeg's default triangle filter: each output sample takes 3/4 of the nearer
// input sample and 1/4 of the next, across and down, with libjpeg's rounding;
// only a component 2 samples wide or less is repeated as it stands. A row at
// full size already is the component's own; any other is made in `out`.
const std::uint8_t* fullrow(
    const component& c, int hratio, int vratio, int y, std::vector<int>& sums, std::vector<std::uint8_t>& out)
{
    const plane& p = c.samples;
    if (hratio == 1 && vratio == 1)
        return p.row(y);
    const bool fancyh = hratio == 2 && p.width > 2;
    const bool fancyv = vratio == 2 && (hratio == 1 || fancyh);
    const int at = y / vratio;
    const bool upper = y % 2 == 0;
    const std::uint8_t* near = p.row(at);
    const std::uint8_t* far = p.row(std::clamp(upper ? at - 1 : at + 1, 0, p.height - 1));
    for (int x = 0; x < p.width; ++x)
        sums[x] = fancyv ? near[x] * 3 + far[x] : near[x];

    const int width = static_cast<int>(out.size());
    if (hratio == 1) {
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(fancyv ? (sums[x] + (upper ? 1 : 2)) >> 2 : sums[x]);
    } else if (!fancyh) {
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(sums[x / 2]);
    } else {
        const int left = fancyv ? 8 : 1, right = fancyv ? 7 : 2, shift = fancyv ? 4 : 2;
        for (int x = 0; x < width; ++x) {
            const int i = x / 2;
            const int other = x % 2 == 0 ? sums[std::max(i - 1, 0)] : sums[std::min(i + 1, p.width - 1)];
            out[x] = static_cast<std::uint8_t>((sums[i] * 3 + other + (x % 2 == 0 ? left : right)) >> shift);
        }
    }
    return out.data();
}

// JFIF's YCbCr to RGB as libjpeg converts: the terms of each chroma value in
// 16-bit fixed point, and the clamping to 0-255 of sums from -256 to 511, all
// worked out at compile time.
struct colourterms {
    std::array<int, 256> red{}, blue{}, greenofblue{}, greenofred{};
    std::array<std::uint8_t, 768> clamped{};
};
constexpr colourterms colour = [] {
    colourterms terms;
    for (int value = 0; value < 256; ++value) {
        const int chroma = value - 128;
        terms.red[value] = (91881 * chroma + 32768) >> 16;
        terms.blue[value] = (116130 * chroma + 32768) >> 16;
        terms.greenofblue[value] = -22554 * chroma + 32768;
        terms.greenofred[value] = -46802 * chroma;
    }
    for (int sum = -256; sum < 512; ++sum)
        terms.clamped[sum + 256] = static_cast<std::uint8_t>(std::clamp(sum, 0, 255));
    return terms;
}();

std::uint32_t rgbofycc(int y, int cb, int cr)
{
    const auto clamped = [](int sum) { return std::uint32_t{colour.clamped[sum + 256]}; };
    const int green = (colour.greenofblue[cb] + colour.greenofred[cr]) >> 16;
    return 0xff000000u | clamped(y + colour.red[cr]) << 16 | clamped(y + green) << 8 | clamped(y + colour.blue[cb]);
}

class decoder {
public:
    explicit decoder(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    picture run()
    {
        if (bytes_.size() < 2 || bytes_[0] != 0xff || bytes_[1] != 0xd8)
            throw declined{};
        at_ = 2;
        for (;;) {
            const int code = marker();
            if (code == 0xd9)
                return finish();
            fields segment(this->segment());
            if (code == 0xc0 || code == 0xc1)
                frame(segment);
            else if (code == 0xc4)
                tables(segment);
            else if (code == 0xdb)
                quantization(segment);
            else if (code == 0xdd)
                restartinterval(segment);
            else if (code == 0xda)
                scan(segment);
            else if (code == 0xe0 || code == 0xee)
                application(code, segment);
            else if ((code < 0xe1 || code > 0xef) && code != 0xfe)
                throw declined{}; // other codings, or markers with no place here
        }
    }

private:
    // The next marker's code, past any 0xff fill bytes.
    int marker()
    {
        if (at_ >= bytes_.size() || bytes_[at_] != 0xff)
            throw declined{};
        while (at_ < bytes_.size() && bytes_[at_] == 0xff)
            ++at_;
        if (at_ >= bytes_.size())
            throw declined{};
        return bytes_[at_++];
    }

    std::span<const std::uint8_t> segment()
    {
        if (at_ + 2 > bytes_.size())
            throw declined{};
        const std::size_t length = bytes_[at_] << 8 | bytes_[at_ + 1];
        if (length < 2 || at_ + length > bytes_.size())
            throw declined{};
        const auto payload = bytes_.subspan(at_ + 2, length - 2);
        at_ += length;
        return payload;
    }

    void frame(fields& segment)
    {
        const int precision = segment.u8();
        height_ = segment.u16();
        width_ = segment.u16();
        const int count = segment.u8();
        if (!components_.empty() || precision != 8 || (count != 1 && count != 3) || width_ == 0 || height_ == 0
            || std::int64_t{width_} * height_ > maxpixels || segment.left() != 3 * std::size_t(count))
            throw declined{}; // a height of 0 would come later in a DNL marker, which this decoder does not take
        components_.resize(count);
        for (component& c : components_) {
            c.id = segment.u8();
            const int sampling = segment.u8();
            c.h = sampling >> 4;
            c.v = sampling & 15;
            c.quant = segment.u8();
            if (c.h < 1 || c.h > 2 || c.v < 1 || c.v > 2 || c.quant > 3 || find(c.id) != &c)
                throw declined{};
            hmax_ = std::max(hmax_, c.h);
            vmax_ = std::max(vmax_, c.v);
        }
        mcuacross_ = (width_ + 8 * hmax_ - 1) / (8 * hmax_);
        mcudown_ = (height_ + 8 * vmax_ - 1) / (8 * vmax_);
        for (component& c : components_) {
            plane& p = c.samples;
            p.width = (width_ * c.h + hmax_ - 1) / hmax_;
            p.height = (height_ * c.v + vmax_ - 1) / vmax_;
            p.stride = std::size_t(mcuacross_) * c.h * 8;
            p.samples.assign(p.stride * mcudown_ * c.v * 8, 0);
        }
    }

    component* find(int id)
    {
        for (component& c : components_)
            if (c.id == id)
                return &c;
        return nullptr;
    }

    void tables(fields& segment)
    {
        while (segment.left() > 0) {
            const int kind = segment.u8();
            if (kind >> 4 > 1 || (kind & 15) > 3)
                throw declined{};
            huffman_[(kind >> 4) * 4 + (kind & 15)].define(segment);
        }
    }

    void quantization(fields& segment)
    {
        while (segment.left() > 0) {
            const int kind = segment.u8();
            if (kind >> 4 > 1 || (kind & 15) > 3)
                throw declined{};
            auto& table = quant_[kind & 15];
            for (const std::uint8_t at : zigzag)
                table[at] = kind >> 4 ? segment.u16() : segment.u8();
            quantdefined_[kind & 15] = true;
        }
    }

    void restartinterval(fields& segment)
    {
        restartinterval_ = segment.u16();
        if (segment.left() != 0)
            throw declined{};
    }

    // Notes the markers libjpeg goes by to tell YCbCr from RGB.
    void application(int code, fields& segment)
    {
        std::array<int, 12> start{};
        std::size_t got = 0;
        while (got < start.size() && segment.left() > 0)
            start[got++] = segment.u8();
        const auto begins = [&start](const char* name) {
            return std::equal(name, name + 5, start.begin(), [](char a, int b) { return a == b; });
        };
        if (code == 0xe0 && got >= 5 && begins("JFIF\0"))
            jfif_ = true;
        if (code == 0xee && got == start.size() && begins("Adobe"))
            adobe_ = start[11];
    }

    void scan(fields& segment)
    {
        const std::size_t count = segment.u8();
        if (components_.empty() || count < 1 || count > components_.size() || segment.left() != 2 * count + 3)
            throw declined{};
        std::vector<component*> members;
        int blocks = 0;
        for (std::size_t n = 0; n < count; ++n) {
            component* c = find(segment.u8());
            const int tables = segment.u8();
            if (c == nullptr || c->scanned)
                throw declined{};
            c->scanned = true;
            c->dctable = tables >> 4;
            c->actable = tables & 15;
            if (c->dctable > 3 || c->actable > 3 || !huffman_[c->dctable].defined || !huffman_[4 + c->actable].defined
                || !quantdefined_[c->quant])
                throw declined{};
            c->dc = 0;
            blocks += c->h * c->v;
            members.push_back(c);
        }
        // Sequential coding: every coefficient in one go, at full precision.
        if (segment.u8() != 0 || segment.u8() != 63 || segment.u8() != 0 || (count > 1 && blocks > 10))
            throw declined{};
        entropydata(members);
    }

    void entropydata(const std::vector<component*>& members)
    {
        bitreader in(bytes_, at_);
        // One component alone is coded block by block over its own extent.
        const bool single = members.size() == 1;
        const int across = single ? (members[0]->samples.width + 7) / 8 : mcuacross_;
        const int down = single ? (members[0]->samples.height + 7) / 8 : mcudown_;
        const std::int64_t units = std::int64_t{across} * down;
        for (std::int64_t unit = 0; unit < units; ++unit) {
            if (restartinterval_ > 0 && unit > 0 && unit % restartinterval_ == 0) {
                in.restart(static_cast<int>(unit / restartinterval_ - 1) % 8);
                for (component* c : members)
                    c->dc = 0;
            }
            const int x = static_cast<int>(unit % across), y = static_cast<int>(unit / across);
            for (component* c : members) {
                const int h = single ? 1 : c->h, v = single ? 1 : c->v;
                for (int row = 0; row < v; ++row)
                    for (int column = 0; column < h; ++column)
                        block(*c, in, x * h + column, y * v + row);
            }
        }
        at_ = in.position();
        // Bytes an encoder left before the next marker are passed over, as libjpeg does.
        while (at_ + 1 < bytes_.size() && (bytes_[at_] != 0xff || bytes_[at_ + 1] == 0 || bytes_[at_ + 1] == 0xff))
            ++at_;
    }

    void block(component& c, bitreader& in, int across, int down)
    {
        const auto& quant = quant_[c.quant];
        coefficientblock coefficients{};
        const int dcsize = huffman_[c.dctable].decode(in);
        if (dcsize > 11)
            throw declined{};
        c.dc += extend(in.bits(dcsize), dcsize);
        // Far past any real DC value: kept in range so that the running sum cannot overflow.
        if (c.dc < -32767 || c.dc > 32767)
            throw declined{};
        coefficients[0] = std::int64_t{c.dc} * quant[0];
        bool firstonly = true;
        for (int n = 1; n < 64;) {
            const int symbol = huffman_[4 + c.actable].decode(in);
            const int zeros = symbol >> 4, size = symbol & 15;
            if (size == 0 && zeros != 15)
                break; // the rest are zero
            n += zeros;
            if (n > 63)
                throw declined{};
            if (size > 0) {
                coefficients[zigzag[n]] = std::int64_t{extend(in.bits(size), size)} * quant[zigzag[n]];
                firstonly = false;
            }
            ++n;
        }
        plane& p = c.samples;
        idctblock(coefficients, firstonly, &p.samples[down * 8 * p.stride + across * 8], p.stride);
    }

    picture finish()
    {
        if (components_.empty())
            throw declined{};
        for (const component& c : components_)
            if (!c.scanned)
                throw declined{};
        picture out{width_, height_, components_.size() == 1, {}};
        out.pixels.resize(std::size_t(width_) * height_);
        std::vector<std::vector<std::uint8_t>> made(components_.size(), std::vector<std::uint8_t>(width_));
        std::array<const std::uint8_t*, 3> rows{};
        std::vector<int> sums(width_);
        const bool rgb = isrgb();
        for (int y = 0; y < height_; ++y) {
            for (std::size_t n = 0; n < components_.size(); ++n) {
                const component& c = components_[n];
                rows[n] = fullrow(c, hmax_ / c.h, vmax_ / c.v, y, sums, made[n]);
            }
            std::uint32_t* pixel = &out.pixels[std::size_t(y) * width_];
            if (out.grey)
                for (int x = 0; x < width_; ++x)
                    pixel[x] = 0xff000000u | rows[0][x] * 0x010101u;
            else if (rgb)
                for (int x = 0; x < width_; ++x)
                    pixel[x] = 0xff000000u | std::uint32_t{rows[0][x]} << 16 | rows[1][x] << 8 | rows[2][x];
            else
                for (int x = 0; x < width_; ++x)
                    pixel[x] = rgbofycc(rows[0][x], rows[1][x], rows[2][x]);
        }
        return out;
    }

    // Three components are YCbCr unless an Adobe marker says RGB, or, with
    // neither a JFIF nor an Adobe marker, the components are named R, G and B.
    bool isrgb() const
    {
        if (components_.size() != 3 || jfif_)
            return false;
        if (adobe_ >= 0)
            return adobe_ == 0;
        return components_[0].id == 'R' && components_[1].id == 'G' && components_[2].id == 'B';
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    int width_ = 0;
    int height_ = 0;
    int hmax_ = 1;
    int vmax_ = 1;
    int mcuacross_ = 0;
    int mcudown_ = 0;
    int restartinterval_ = 0;
    bool jfif_ = false;
    int adobe_ = -1; // the Adobe marker's colour transform, -1 without one
    std::vector<component> components_;
    std::array<huffman, 8> huffman_{}; // DC tables 0-3, then AC tables 0-3
    std::array<std::array<int, 64>, 4> quant_{}; // in row order
    std::array<bool, 4> quantdefined_{};
};

} // namespace

std::optional<picture> decodejpeg(std::span<const std::uint8_t> bytes)
{
    try {
        return decoder(bytes).run();
    } catch (const declined&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace kelmora
