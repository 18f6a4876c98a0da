#pragma once

// The editor colours are stored as in the settings file: a 32-bit integer laid out 0x00BBGGRR,
// red in the low byte, blue in the third, the top byte zero (255 is red, 0xFF0000 blue).

namespace brevlin {

struct Rgb
{
    int red = 0;   // 0..255
    int green = 0; // 0..255
    int blue = 0;  // 0..255
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The three channels of a 0x00BBGGRR colour; the top byte is ignored.
constexpr Rgb BgrToRgb(int bgr)
{
    return {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF};
}

// The 0x00BBGGRR colour of three channels, each taken modulo 256.
constexpr int RgbToBgr(Rgb rgb)
{
    return (rgb.red & 0xFF) | (rgb.green & 0xFF) << 8 | (rgb.blue & 0xFF) << 16;
}

} // namespace brevlin
