// Kelmora: a small decoder for the baseline JPEG pictures the windows show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelmora {

struct picture {
    int width = 0;
    int height = 0;
    bool grey = false; // one component in the file: red, green and blue are equal
    std::vector<std::uint32_t> pixels; // rows top to bottom, each pixel 0xffRRGGBB
};

// The picture in a baseline JPEG file (sequential Huffman coding, 8-bit
// samples, grey or three components each sampled 1 or 2 times across and down),
// decoded as libjpeg does by default: its accurate integer inverse DCT, the
// triangle filter for halved colour and its fixed-point colour conversion.
// Anything else (progressive, arithmetic or lossless coding, 12 bits, four
// components, more than 64 Mpixel) and any truncated or damaged file gives no
// picture: never a read outside `bytes` or an endless loop.
std::optional<picture> decodejpeg(std::span<const std::uint8_t> bytes);

} // namespace kelmora
