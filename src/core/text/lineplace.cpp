/*
 * Reads typed text such as "12:5" as a line and a column, and turns such a pair into an offset in
 * a text. Both lookups scan from the start of the text for the line's span, then step through that
 * span character by character. FindLinePlace reports a line or column that lies outside the text,
 * while ClippedLinePosition settles for the nearest end.
 */
#include "text/lineplace.h"

#include <algorithm>
#include <climits>

namespace brevlin {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A number of decimal digits at `at` (blanks around it skipped), above 0 and within an int.
std::optional<int> readNumber(std::u16string_view text, std::size_t &at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    long long value = 0;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at] - u'0');
        // Tested after each digit, so `value` stays far below the limit of long long however many
        // digits follow.
        if (value > INT_MAX)
            return std::nullopt;
        ++at;
    }
    while (at < text.size() && isBlank(text[at]))
        ++at;
    // Leading zeros pass ("007" gives 7), but "0" and "000" are refused.
    if (at == first || value == 0)
        return std::nullopt;
    return int(value);
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

struct LineSpan
{
    std::size_t start = 0;
    std::size_t end = 0; // the "\n" that ends it, or the end of the text
    bool found = false;  // false: the text has fewer lines, and the span is its end
};

LineSpan findLine(std::u16string_view text, int line)
{
    int current = 1;
    std::size_t start = 0;
    while (true) {
        // Without a further "\n", find gives npos, which min lowers to the text's size. "a\n" thus
        // has an empty second line at offset 2, in step with countLines.
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        if (current == line)
            return {start, end, true};
        if (end == text.size())
            return {text.size(), text.size(), false};
        start = end + 1;
        ++current;
    }
}

// Walks `column - 1` characters from the line's start; stops at the line's end.
std::size_t walkColumns(std::u16string_view text, const LineSpan &span, int column, int &walked)
{
    std::size_t at = span.start;
    walked = 0;
    while (walked < column - 1 && at < span.end) {
        // An unpaired surrogate counts as one column of one unit.
        at +=
            isHighSurrogate(text[at]) && at + 1 < span.end && isLowSurrogate(text[at + 1]) ? 2 : 1;
        ++walked;
    }
    return at;
}

int countLines(std::u16string_view text)
{
    return 1 + int(std::count(text.begin(), text.end(), u'\n'));
}

} // namespace

std::optional<LineEntry> ParseLineEntry(std::u16string_view text)
{
    std::size_t at = 0;
    LineEntry entry;
    const auto line = readNumber(text, at);
    if (!line)
        return std::nullopt;
    entry.line = *line;
    if (at == text.size())
        return entry;
    if (text[at] != u':')
        return std::nullopt;
    ++at;
    const auto column = readNumber(text, at);
    if (!column || at != text.size())
        return std::nullopt;
    entry.column = *column;
    return entry;
}

LinePlace FindLinePlace(std::u16string_view text, LineEntry entry)
{
    LinePlace place;
    // findLine counts up from 1, so a line below 1 must not reach it as if it could match.
    const LineSpan span = entry.line >= 1 ? findLine(text, entry.line) : LineSpan{};
    place.lineCount = countLines(text);
    if (!span.found) {
        place.outcome = LinePlace::NoSuchLine;
        return place;
    }
    int walked = 0;
    // INT_MAX never stops the walk early, so `walked` becomes the line's character count.
    walkColumns(text, span, INT_MAX, walked);
    place.columnCount = walked;
    // For "abc" columns 0 to 4 pass; 4 is the line's end.
    if (entry.column < 0 || entry.column > place.columnCount + 1) {
        place.outcome = LinePlace::NoSuchColumn;
        return place;
    }
    place.position = int(walkColumns(text, span, std::max(entry.column, 1), walked));
    return place;
}

int ClippedLinePosition(std::u16string_view text, int line, int column)
{
    // Past the last line the span is empty at the text's end, so the column has no effect.
    const LineSpan span = findLine(text, std::max(line, 1));
    int walked = 0;
    return int(walkColumns(text, span, std::max(column, 1), walked));
}

} // namespace brevlin
