#pragma once

#include <cstddef>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brevlin {

// Stretches of UTF-16 text looked at eight units at a time: nearly all of an HTML document is
// ASCII in lines of some tens of characters, and one unit at a time, encoding 10 MB took 18-23
// ms. Each stops at the eight units that hold what it looks for; those, and the last few units
// of the text, are the caller's to take one at a time.

#ifdef __SSE2__
// The eight units from `at`, and whether they are all ASCII.
inline __m128i EightUnitsAt(std::u16string_view text, std::size_t at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + at));
}
inline bool AllAscii(__m128i units)
{
    const __m128i high = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// Copies the units from `from` on while they are ASCII, as bytes at `out`; returns where it
// stopped.
inline std::size_t AsciiStretchInto(std::u16string_view text, std::size_t from, char *&out)
{
#ifdef __SSE2__
    for (; from + 8 <= text.size(); from += 8, out += 8) {
        const __m128i units = EightUnitsAt(text, from);
        if (!AllAscii(units))
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
    }
#else
    (void)text;
    (void)out;
#endif
    return from;
}

// Where the units from `from` on stop being ASCII.
inline std::size_t AsciiStretchEnd(std::u16string_view text, std::size_t from)
{
#ifdef __SSE2__
    while (from + 8 <= text.size() && AllAscii(EightUnitsAt(text, from)))
        from += 8;
#else
    (void)text;
#endif
    return from;
}

// Where the first of `units` from `from` on is, or the end of the text. This one looks at the
// last units itself.
template <typename... Units>
std::size_t FirstOf(std::u16string_view text, std::size_t from, Units... units)
{
#ifdef __SSE2__
    for (; from + 8 <= text.size(); from += 8) {
        const __m128i chunk = EightUnitsAt(text, from);
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found, _mm_cmpeq_epi16(chunk, _mm_set1_epi16(short(units))))), ...);
        if (const int mask = _mm_movemask_epi8(found); mask != 0)
            return from + std::size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    while (from < text.size() && ((text[from] != char16_t(units)) && ...))
        ++from;
    return from;
}

} // namespace brevlin
