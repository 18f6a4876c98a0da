#include "optimize/documentpass.h"

#include "optimize/readerentities.h"
#include "optimize/tagrewriter.h"
#include "text/textsearch.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace brevlin {

namespace {

constexpr std::size_t kNone = std::string::npos;

struct Character
{
    std::size_t length; // in bytes
    char32_t code;
};

// The character at byte index `at` of a text whose characters are all single bytes
// (Windows-1252) or UTF-8 sequences; a malformed UTF-8 byte is a character of its own.
Character characterAt(std::string_view text, std::size_t at, bool utf8)
{
    const auto byte = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(text[k])); };
    const std::size_t length = utf8 ? utf8SequenceLength(text, at) : 1;
    switch (length) {
    case 2:
        return {2, (byte(at) & 0x1F) << 6 | (byte(at + 1) & 0x3F)};
    case 3:
        return {3, (byte(at) & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F)};
    case 4:
        return {4, (byte(at) & 0x07) << 18 | (byte(at + 1) & 0x3F) << 12 |
                       (byte(at + 2) & 0x3F) << 6 | (byte(at + 3) & 0x3F)};
    default:
        return {1, byte(at)};
    }
}

Pos countCharacters(std::string_view text, bool utf8)
{
    if (!utf8)
        return Pos(text.size());
    Pos count = 0;
    for (std::size_t at = 0; at < text.size(); at += characterAt(text, at, true).length)
        ++count;
    return count;
}

// Position (1-based) of `sub` at or after `from`; 0 when there is none. Unlike FindFrom, a
// start too close to the end is not moved back.
Pos findAtOrAfter(std::string_view sub, std::string_view text, Pos from)
{
    if (from > Pos(text.size()) - Pos(sub.size()) + 1)
        return 0;
    return FindFrom(sub, text, from, IgnoreCase);
}

// Keeps the stretch from the first "<html" (or the start) through the "</html>" behind it.
void cutToHtmlElement(std::string &text)
{
    const Pos open = FindFrom("<html", text, 1, IgnoreCase);
    const Pos close = findAtOrAfter("</html>", text, open == 0 ? 1 : open + 5);
    if (close == 0)
        return;
    text.erase(std::size_t(close - 1) + 7);
    text.erase(0, open == 0 ? 0 : std::size_t(open - 1));
}

// Moves `count` bytes at `from` to `to`, which is not behind `from`.
void moveDown(std::string &text, std::size_t from, std::size_t count, std::size_t to)
{
    if (to != from)
        std::char_traits<char>::move(text.data() + to, text.data() + from, count);
}

// Replaces every stretch from `open` through the first `close` behind it by one blank per
// character, searching on behind each stretch; an `open` without a `close` ends the search.
// Works in place: the UTF-8 text only shrinks.
void blankStretches(std::string &text, std::string_view open, std::string_view close, bool utf8)
{
    std::size_t read = 0;  // bytes before this index are done
    std::size_t write = 0; // where the next done byte goes
    while (true) {
        const Pos start = findAtOrAfter(open, text, Pos(read) + 1);
        if (start == 0)
            break;
        const Pos end = findAtOrAfter(close, text, start + Pos(open.size()));
        if (end == 0)
            break;
        const std::size_t from = std::size_t(start - 1);
        const std::size_t to = std::size_t(end - 1) + close.size();
        moveDown(text, read, from - read, write);
        write += from - read;
        const std::size_t blanks =
            std::size_t(countCharacters(std::string_view(text).substr(from, to - from), utf8));
        std::fill_n(text.begin() + write, blanks, ' ');
        write += blanks;
        read = to;
    }
    moveDown(text, read, text.size() - read, write);
    text.resize(write + text.size() - read);
}

void prepare(std::string &text, bool utf8)
{
    cutToHtmlElement(text);
    blankStretches(text, "<script", "</script>", utf8);
    blankStretches(text, "<meta", ">", utf8);
    if (FindFrom("</meta>", text, 1, IgnoreCase) != 0) // spares a copy of the text otherwise
        ReplaceAllText("</meta>", "", text, IgnoreCase, true);
    text.append(5, ' ');
}

// Bytes that end a run of plain copying: "<", ">", "&", ";" and everything above 127.
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (unsigned char c : {'<', '>', '&', ';'})
        special[c] = true;
    for (int c = 0x80; c < 0x100; ++c)
        special[std::size_t(c)] = true;
    return special;
}();

bool isSpecial(char c)
{
    return kSpecialBytes[static_cast<unsigned char>(c)];
}

bool holdsVisibleCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// Room for the output as it mostly turns out, so it need not be copied while it grows: a
// numeric reference for every byte above 127, and a quarter more for the rewritten tags.
std::size_t expectedOutputSize(std::string_view text)
{
    const auto high = std::count_if(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 127; });
    return text.size() + text.size() / 4 + 5 * std::size_t(high);
}

// One walk over the prepared text, copying it to the output while rewriting tags and
// references. A completed tag replaces what was copied since its "<", a completed reference
// with a ReaderEntities row what was copied since its "&". Blanks are collapsed as they are
// written: the output never holds a blank at its start or after a blank, which is what
// CollapseSpaces would make of it, cut-backs included, since those only return the output to
// an earlier state.
class Pass
{
public:
    Pass(std::string_view text, bool utf8, ProgressSink *progress)
        : m_text(text), m_utf8(utf8), m_progress(progress)
    {
    }

    std::string run()
    {
        m_out.reserve(expectedOutputSize(m_text));
        Pos nextStep = kProgressStepInterval;
        Pos reported = 0;
        std::size_t at = 0;
        while (at < m_text.size()) {
            if (!isSpecial(m_text[at])) {
                // Plain ASCII, one character per byte, up to the next step: copied in one
                // piece unless it holds a blank to drop.
                const std::size_t limit =
                    std::min(m_text.size(), at + std::size_t(nextStep - m_position));
                char last = m_out.empty() ? ' ' : m_out.back();
                bool dropsBlank = false;
                std::size_t end = at;
                for (; end < limit && !isSpecial(m_text[end]); ++end) {
                    dropsBlank = dropsBlank || (m_text[end] == ' ' && last == ' ');
                    last = m_text[end];
                }
                const std::string_view run = m_text.substr(at, end - at);
                if (dropsBlank)
                    write(run);
                else
                    m_out += run;
                m_position += Pos(run.size());
                at = end;
            } else {
                ++m_position;
                at += handleSpecial(at);
            }
            if (m_position >= nextStep) {
                if (m_progress)
                    m_progress->step(m_position);
                reported = m_position;
                nextStep = m_position + kProgressStepInterval;
            }
        }
        if (m_progress && reported != m_position)
            m_progress->step(m_position);
        if (!m_out.empty() && m_out.back() == ' ')
            m_out.pop_back();
        return std::move(m_out);
    }

private:
    void write(std::string_view piece)
    {
        for (const char c : piece) {
            if (c != ' ' || (!m_out.empty() && m_out.back() != ' '))
                m_out.push_back(c);
        }
    }

    // Handles the character at byte `at` (the m_position-th); returns its length in bytes.
    std::size_t handleSpecial(std::size_t at)
    {
        const char c = m_text[at];
        const char next = at + 1 < m_text.size() ? m_text[at + 1] : '\0';
        switch (c) {
        case '<':
            if (next != '<') {
                m_tagStart = at;
                m_tagMark = m_out.size();
            }
            m_out += c;
            return 1;
        case '>':
            if (next != '>' && m_tagStart != kNone)
                completeTag(at);
            else
                m_out += c;
            return 1;
        case '&':
            m_referenceStart = m_position;
            m_referenceByte = at;
            m_referenceMark = m_out.size();
            m_out += c;
            return 1;
        case ';':
            if (m_referenceStart != 0)
                completeReference(at);
            else
                m_out += c;
            return 1;
        default: {
            const Character ch = characterAt(m_text, at, m_utf8);
            if (ch.code > 128) {
                char digits[16];
                const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, ch.code);
                m_out += "&#";
                m_out.append(digits, end);
                m_out += ';';
            } else {
                m_out.append(m_text, at, ch.length);
            }
            return ch.length;
        }
        }
    }

    void completeTag(std::size_t at)
    {
        const std::string rewrite = RewriteTag(m_text.substr(m_tagStart + 1, at - m_tagStart - 1));
        m_out.resize(m_tagMark);
        if (holdsVisibleCharacter(rewrite)) {
            m_out += '<';
            write(rewrite);
            m_out += '>';
        }
        m_tagStart = kNone;
        // A reference open across the tag must not cut back into its rewrite.
        m_referenceStart = 0;
    }

    void completeReference(std::size_t at)
    {
        // A name of at most ten characters between the "&" and the ";".
        if (m_position - m_referenceStart <= 11) {
            const std::string_view name =
                m_text.substr(m_referenceByte + 1, at - m_referenceByte - 1);
            if (const std::string_view code = ReaderEntityCodeOf(name); !code.empty()) {
                m_out.resize(m_referenceMark);
                m_out += '&';
                m_out += code;
                m_out += ';';
                m_referenceStart = 0;
                return;
            }
        }
        // An unknown name stays as it was copied (its characters converted like any text).
        m_out += ';';
        m_referenceStart = 0;
    }

    std::string_view m_text;
    bool m_utf8;
    ProgressSink *m_progress;
    std::string m_out;
    Pos m_position = 0; // 1-based position of the character last handled

    std::size_t m_tagStart = kNone; // byte index of the "<" that may open a tag
    std::size_t m_tagMark = 0;      // output length before that "<"
    Pos m_referenceStart = 0;       // position of the latest "&", 0 for none
    std::size_t m_referenceByte = 0;
    std::size_t m_referenceMark = 0; // output length before that "&"
};

} // namespace

std::string OptimizeDocument(std::string text, Encoding encoding, ProgressSink *progress)
{
    if (text.empty())
        return {};
    const bool utf8 = encoding.isUtf8();
    if (progress)
        progress->begin(countCharacters(text, utf8));
    prepare(text, utf8);
    std::string out = Pass(text, utf8, progress).run();
    if (progress)
        progress->end();
    return out;
}

std::string CollapseSpaces(std::string_view text)
{
    if (text.size() == 1)
        return static_cast<unsigned char>(text[0]) <= 32 ? std::string() : std::string(text);
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' || (i > 0 && text[i - 1] != ' '))
            result.push_back(text[i]);
    }
    if (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

} // namespace brevlin
