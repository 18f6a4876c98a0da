#include "optimize/preparedtext.h"

#include "optimize/tagrewriter.h"
#include "text/codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brevlin {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

constexpr auto kBlankRun = [] {
    std::array<char, 4096> blanks{};
    blanks.fill(' ');
    return blanks;
}();

std::size_t findByte(std::string_view text, char c, std::size_t from, std::size_t to)
{
    if (from >= to)
        return kNone;
    const void *hit = std::memchr(text.data() + from, c, to - from);
    return hit ? std::size_t(static_cast<const char *>(hit) - text.data()) : kNone;
}

bool startsFolded(std::string_view text, std::string_view pattern, std::size_t at, std::size_t to)
{
    return at + pattern.size() <= to && detail::matchesAt(pattern, text, at, IgnoreCase);
}

// Index of the first `pattern` in text[from, to), ignoring the case of A to Z; kNone when
// there is none. The pattern's first character has no case.
std::size_t findFolded(std::string_view text, std::string_view pattern, std::size_t from,
                       std::size_t to)
{
    for (std::size_t at = from; (at = findByte(text, pattern[0], at, to)) != kNone; ++at) {
        if (startsFolded(text, pattern, at, to))
            return at;
    }
    return kNone;
}

} // namespace

Pos CountCharacters(std::string_view text, bool utf8)
{
    if (!utf8)
        return Pos(text.size());
    Pos count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (static_cast<unsigned char>(text[at]) < 0x80)
            ++at;
        else
            at += std::max<std::size_t>(utf8SequenceLength(text, at), 1);
    }
    return count;
}

PreparedText::PreparedText(std::string_view text, bool utf8) : m_text(text), m_utf8(utf8)
{
    // The stretch from the first "<html" (or the start) through the "</html>" behind it.
    const std::size_t open = findFolded(text, "<html", 0, text.size());
    const std::size_t close =
        findFolded(text, "</html>", open == kNone ? 0 : open + 5, text.size());
    m_end = text.size();
    if (close != kNone) {
        m_at = open == kNone ? 0 : open;
        m_end = close + 7;
    }
}

std::string_view PreparedText::next()
{
    if (m_blanks > 0) {
        const std::size_t n = std::min<std::size_t>(std::size_t(m_blanks), kBlankRun.size());
        m_blanks -= Pos(n);
        return {kBlankRun.data(), n};
    }
    const std::string_view piece = m_text.substr(m_at, m_end - m_at);
    m_at = m_end;
    return piece;
}

// The rules blank scripts first, then meta tags in what the scripts left, then delete
// "</meta>" in what the meta tags left. Meeting every "<" in order and looking ahead from a
// "<meta" for the scripts inside it gives the same stretches.
bool PreparedText::takeEditAt(const char *atByte)
{
    const std::size_t at = std::size_t(atByte - m_text.data());
    const char next = at + 1 < m_end ? detail::foldAscii(m_text[at + 1]) : '\0';
    std::size_t end = kNone;
    bool blank = true;
    if (next == 's' && !m_scriptsDone && startsFolded(m_text, "<script", at, m_end)) {
        end = scriptEnd(at);
        m_scriptsBlanked += end != kNone;
    } else if (next == 'm' && !m_metasDone && startsFolded(m_text, "<meta", at, m_end)) {
        end = metaEnd(at);
        m_metaTagsBlanked += end != kNone;
    } else if (next == '/' && startsFolded(m_text, "</meta>", at, m_end)) {
        end = at + 7;
        blank = false;
    }
    if (end == kNone)
        return false;
    if (blank)
        m_blanks = CountCharacters(m_text.substr(at, end - at), m_utf8);
    m_at = end;
    return true;
}

// The end of the script stretch that starts at `at`: behind the ">" of a self-closed script
// tag, else behind the "</script>" that follows. kNone when there is no "</script>", which
// ends the blanking of scripts.
std::size_t PreparedText::scriptEnd(std::size_t at)
{
    const std::size_t tagEnd = findByte(m_text, '>', at + 7, m_end);
    if (tagEnd != kNone && IsSelfClosedTag(m_text.substr(at + 1, tagEnd - at - 1)))
        return tagEnd + 1;
    const std::size_t close = findFolded(m_text, "</script>", at + 7, m_end);
    if (close == kNone) {
        m_scriptsDone = true;
        return kNone;
    }
    return close + 9;
}

// The end of the meta tag that starts at `at`: behind the first ">" that no script stretch
// covers. kNone when there is none, which ends the blanking of meta tags.
std::size_t PreparedText::metaEnd(std::size_t at)
{
    for (std::size_t from = at + 5;;) {
        const std::size_t close = findByte(m_text, '>', from, m_end);
        if (close == kNone) {
            m_metasDone = true;
            return kNone;
        }
        const std::size_t script =
            m_scriptsDone ? kNone : findFolded(m_text, "<script", from, close);
        if (script == kNone)
            return close + 1;
        const std::size_t scriptStretchEnd = scriptEnd(script);
        if (scriptStretchEnd == kNone)
            return close + 1;
        from = scriptStretchEnd;
    }
}

int PreparedText::byteAfterDeletions(const char *atByte) const
{
    std::size_t at = std::size_t(atByte - m_text.data());
    while (startsFolded(m_text, "</meta>", at, m_end))
        at += 7;
    return at < m_end ? static_cast<unsigned char>(m_text[at]) : -1;
}

void PreparedText::appendContinuationBytes(std::string &out, const char *atByte,
                                           std::size_t count) const
{
    for (std::size_t at = std::size_t(atByte - m_text.data()); count > 0; --count, ++at) {
        while (startsFolded(m_text, "</meta>", at, m_end))
            at += 7;
        if (at >= m_end || (static_cast<unsigned char>(m_text[at]) & 0xC0) != 0x80)
            return;
        out += m_text[at];
    }
}

} // namespace brevlin
