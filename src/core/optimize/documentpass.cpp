#include "optimize/documentpass.h"

#include "optimize/readerentities.h"
#include "optimize/tagrewriter.h"
#include "text/textsearch.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace brevlin {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The character at byte index `at` of a text whose characters are all single bytes
// (Windows-1252) or UTF-8 sequences; a malformed UTF-8 byte is a character of its own.
Utf8Sequence characterAt(std::string_view text, std::size_t at, bool utf8)
{
    if (!utf8)
        return {1, static_cast<unsigned char>(text[at])};
    const Utf8Sequence sequence = utf8SequenceAt(text, at);
    return {std::max<std::size_t>(sequence.length, 1), sequence.codePoint};
}

Pos countCharacters(std::string_view text, bool utf8)
{
    if (!utf8)
        return Pos(text.size());
    Pos count = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80)
            ++at;
        else
            at += characterAt(text, at, true).length;
        ++count;
    }
    return count;
}

// Index of the first `pattern` in text[from, to), ignoring the case of A to Z; kNone when
// there is none. The pattern's first character has no case.
std::size_t findFolded(std::string_view text, std::string_view pattern, std::size_t from,
                       std::size_t to)
{
    while (from + pattern.size() <= to) {
        const void *hit = std::memchr(text.data() + from, pattern[0], to - from);
        if (!hit)
            return kNone;
        const std::size_t at = std::size_t(static_cast<const char *>(hit) - text.data());
        if (at + pattern.size() > to)
            return kNone;
        if (detail::matchesAt(pattern, text, at, IgnoreCase))
            return at;
        from = at + 1;
    }
    return kNone;
}

bool startsFolded(std::string_view text, std::string_view pattern, std::size_t at, std::size_t to)
{
    return at + pattern.size() <= to && detail::matchesAt(pattern, text, at, IgnoreCase);
}

std::size_t findByte(std::string_view text, char c, std::size_t from, std::size_t to)
{
    if (from >= to)
        return kNone;
    const void *hit = std::memchr(text.data() + from, c, to - from);
    return hit ? std::size_t(static_cast<const char *>(hit) - text.data()) : kNone;
}

constexpr auto kBlankRun = [] {
    std::array<char, 4096> blanks{};
    blanks.fill(' ');
    return blanks;
}();

// The prepared text, handed out piece by piece as the walk reaches it, so that the document
// is never copied: the stretch of the html element, with scripts and meta tags blanked out
// one blank per character and every "</meta>" deleted. Pieces are views of the document or
// of a constant run of blanks. The five blanks the rules append are left out: the collapse
// of blanks would drop them again.
class PreparedText
{
public:
    PreparedText(std::string_view text, bool utf8) : m_text(text), m_utf8(utf8)
    {
        // Cut to the stretch from the first "<html" through the "</html>" behind it.
        const std::size_t open = findFolded(text, "<html", 0, text.size());
        const std::size_t close =
            findFolded(text, "</html>", open == kNone ? 0 : open + 5, text.size());
        m_end = text.size();
        if (close != kNone) {
            m_at = open == kNone ? 0 : open;
            m_end = close + 7;
        }
    }

    // The next piece; empty after the last one.
    std::string_view next()
    {
        while (true) {
            if (m_blanks > 0) {
                const std::size_t n = std::min<std::size_t>(m_blanks, kBlankRun.size());
                m_blanks -= n;
                return {kBlankRun.data(), n};
            }
            if (m_at >= m_end)
                return {};
            const Edit edit = pendingEdit();
            if (edit.begin > m_at) {
                const std::string_view piece = m_text.substr(m_at, edit.begin - m_at);
                m_at = edit.begin;
                return piece;
            }
            take(edit);
        }
    }

    // The first byte of the prepared text after the pieces handed out; -1 at its end.
    int nextByte()
    {
        if (m_blanks > 0)
            return ' ';
        while (m_at < m_end) {
            const Edit edit = pendingEdit();
            if (edit.begin > m_at)
                return static_cast<unsigned char>(m_text[m_at]);
            if (edit.blank)
                return ' ';
            take(edit);
        }
        return -1;
    }

    // Up to `count` UTF-8 continuation bytes (0x80 to 0xBF) that follow the pieces handed
    // out, appended to `out`: a deleted "</meta>" may stand inside a sequence.
    void appendContinuationBytes(std::string &out, std::size_t count)
    {
        for (std::size_t at = m_at; count > 0 && m_blanks == 0 && at < m_end; --count) {
            while (startsFolded(m_text, "</meta>", at, m_end))
                at += 7;
            if (at >= m_end || (static_cast<unsigned char>(m_text[at]) & 0xC0) != 0x80)
                return;
            out += m_text[at++];
        }
    }

private:
    // A stretch of the document [begin, end) that is blanked out or deleted.
    struct Edit
    {
        std::size_t begin;
        std::size_t end;
        bool blank;
    };

    Edit pendingEdit()
    {
        if (!m_edit || m_edit->begin < m_at)
            m_edit = findEdit(m_at);
        return *m_edit;
    }

    void take(const Edit &edit)
    {
        if (edit.blank)
            m_blanks = countCharacters(m_text.substr(edit.begin, edit.end - edit.begin), m_utf8);
        m_at = edit.end;
        m_edit.reset();
    }

    // The first edit at or after `from`. The rules blank scripts first, then meta tags in
    // what the scripts left, then delete "</meta>" in what the meta tags left; going through
    // the "<" in order and looking ahead from each "<meta" for the scripts inside it gives
    // the same stretches.
    Edit findEdit(std::size_t from)
    {
        for (std::size_t at = from; (at = findByte(m_text, '<', at, m_end)) != kNone; ++at) {
            const char next = at + 1 < m_end ? detail::foldAscii(m_text[at + 1]) : '\0';
            if (next != 's' && next != 'm' && next != '/')
                continue;
            if (!m_scriptsDone && startsFolded(m_text, "<script", at, m_end)) {
                if (const std::size_t end = scriptEnd(at); end != kNone)
                    return {at, end, true};
            } else if (!m_metasDone && startsFolded(m_text, "<meta", at, m_end)) {
                if (const std::size_t end = metaEnd(at); end != kNone)
                    return {at, end, true};
            } else if (startsFolded(m_text, "</meta>", at, m_end)) {
                return {at, at + 7, false};
            }
        }
        return {m_end, m_end, false};
    }

    // The end of the script stretch that starts at `at`: behind the ">" of a self-closed
    // script tag, else behind the "</script>" that follows. kNone when there is no
    // "</script>", which ends the blanking of scripts.
    std::size_t scriptEnd(std::size_t at)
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

    // The end of the meta tag that starts at `at`: behind the first ">" that no script
    // stretch covers. kNone when there is none, which ends the blanking of meta tags.
    std::size_t metaEnd(std::size_t at)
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

    std::string_view m_text;
    bool m_utf8;
    std::size_t m_at = 0;  // the next byte of the document to hand out
    std::size_t m_end = 0; // the end of the html element's stretch
    Pos m_blanks = 0;      // blanks still to hand out for the stretch just blanked
    std::optional<Edit> m_edit;
    bool m_scriptsDone = false;
    bool m_metasDone = false;
};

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

// Asks the system to back a large buffer with huge pages: the first write to every 4 KB page
// of fresh memory costs a fault, and those faults cost more than the rest of the pass.
void adviseHugePages(const char *data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Room for the output as it mostly turns out, so it need not be copied while it grows: a
// numeric reference for every byte above 127, and half as much again for rewritten tags.
// Only what is written takes memory.
std::size_t expectedOutputSize(std::string_view text)
{
    const auto high = std::count_if(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 127; });
    return text.size() + text.size() / 2 + 6 * std::size_t(high);
}

// Text that began in an earlier piece of the prepared text: what was taken from the earlier
// pieces, and where it starts in the current one.
struct Carried
{
    bool open = false;
    std::string earlier;
    bool hasEarlier = false;
    std::size_t from = 0; // byte index in the current piece

    void start(std::size_t at)
    {
        open = true;
        earlier.clear();
        hasEarlier = false;
        from = at;
    }

    // The text from its start to byte index `to` of `piece`.
    std::string_view upTo(std::string_view piece, std::size_t to)
    {
        const std::string_view here = piece.substr(from, to - from);
        if (!hasEarlier)
            return here;
        earlier += here;
        return earlier;
    }

    void leave(std::string_view piece, std::size_t limit)
    {
        if (!open)
            return;
        if (earlier.size() <= limit)
            earlier += piece.substr(std::min(from, piece.size()));
        hasEarlier = true;
        from = 0;
    }
};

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
        : m_prepared(text, utf8), m_utf8(utf8), m_progress(progress)
    {
        m_out.reserve(expectedOutputSize(text));
        adviseHugePages(m_out.data(), m_out.capacity());
    }

    std::string run()
    {
        for (std::string_view piece; !(piece = m_prepared.next()).empty();) {
            walk(piece);
            m_tag.leave(piece, kNone);
            // A name of ten characters takes at most 40 bytes; a longer one never completes.
            m_reference.leave(piece, 40);
        }
        if (m_progress && m_reported != m_position)
            m_progress->step(m_position);
        if (!m_out.empty() && m_out.back() == ' ')
            m_out.pop_back();
        return std::move(m_out);
    }

private:
    void walk(std::string_view piece)
    {
        std::size_t at = std::min(m_skip, piece.size());
        m_skip -= at;
        while (at < piece.size()) {
            if (!isSpecial(piece[at])) {
                // Plain ASCII, one character per byte, up to the next step: copied in one
                // piece unless it holds a blank to drop.
                const std::size_t limit =
                    std::min(piece.size(), at + std::size_t(m_nextStep - m_position));
                char last = m_out.empty() ? ' ' : m_out.back();
                bool dropsBlank = false;
                std::size_t end = at;
                for (; end < limit && !isSpecial(piece[end]); ++end) {
                    dropsBlank = dropsBlank || (piece[end] == ' ' && last == ' ');
                    last = piece[end];
                }
                const std::string_view run = piece.substr(at, end - at);
                if (dropsBlank)
                    write(run);
                else
                    m_out += run;
                m_position += Pos(run.size());
                at = end;
            } else {
                ++m_position;
                at += handleSpecial(piece, at);
            }
            if (m_position >= m_nextStep) {
                if (m_progress)
                    m_progress->step(m_position);
                m_reported = m_position;
                m_nextStep = m_position + kProgressStepInterval;
            }
        }
    }

    // Appends `piece`, leaving out every blank that would follow a blank or start the output.
    void write(std::string_view piece)
    {
        const std::size_t start = m_out.size();
        m_out += piece;
        char *const out = m_out.data();
        char last = start == 0 ? ' ' : out[start - 1];
        std::size_t kept = start;
        for (std::size_t i = start; i < m_out.size(); ++i) {
            if (out[i] != ' ' || last != ' ')
                out[kept++] = out[i];
            last = out[i];
        }
        m_out.resize(kept);
    }

    // Handles the character at byte `at` of `piece` (the m_position-th); returns its length
    // in bytes within the piece.
    std::size_t handleSpecial(std::string_view piece, std::size_t at)
    {
        const char c = piece[at];
        switch (c) {
        case '<':
            // Of several "<" in a row only the last can open a tag; each one opening it in
            // turn comes to the same.
            m_tag.start(at + 1);
            m_tagMark = m_out.size();
            m_out += c;
            return 1;
        case '>':
            if (m_tag.open && nextByte(piece, at) != '>')
                completeTag(piece, at);
            else
                m_out += c;
            return 1;
        case '&':
            m_reference.start(at + 1);
            m_referenceStart = m_position;
            m_referenceMark = m_out.size();
            m_out += c;
            return 1;
        case ';':
            if (m_reference.open)
                completeReference(piece, at);
            else
                m_out += c;
            return 1;
        default: {
            const std::string_view bytes = characterBytes(piece, at);
            const Utf8Sequence ch = characterAt(bytes, 0, m_utf8);
            if (ch.codePoint > 128) {
                char digits[16];
                const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, ch.codePoint);
                m_out += "&#";
                m_out.append(digits, end);
                m_out += ';';
            } else {
                m_out += bytes.substr(0, ch.length);
            }
            const std::size_t inPiece = std::min(ch.length, piece.size() - at);
            m_skip = ch.length - inPiece;
            return inPiece;
        }
        }
    }

    int nextByte(std::string_view piece, std::size_t at)
    {
        return at + 1 < piece.size() ? static_cast<unsigned char>(piece[at + 1])
                                     : m_prepared.nextByte();
    }

    // The bytes from byte `at` of `piece` on that hold the character there; a UTF-8
    // sequence may go on in the next piece.
    std::string_view characterBytes(std::string_view piece, std::size_t at)
    {
        if (!m_utf8 || at + 4 <= piece.size())
            return piece.substr(at);
        m_sequence.assign(piece.substr(at));
        m_prepared.appendContinuationBytes(m_sequence, 4 - m_sequence.size());
        return m_sequence;
    }

    void completeTag(std::string_view piece, std::size_t at)
    {
        const TagRewriter::Result rewrite = m_rewriter.rewrite(m_tag.upTo(piece, at));
        m_tag.open = false;
        // A reference open across the tag must not cut back into its rewrite.
        m_reference.open = false;
        m_out.resize(m_tagMark);
        if (!keepsTag(rewrite.anchor))
            return;
        if (holdsVisibleCharacter(rewrite.text)) {
            m_out += '<';
            write(rewrite.text);
            m_out += '>';
        }
    }

    // Follows the open a elements; false for the end tag of one written empty.
    bool keepsTag(TagRewriter::Anchor anchor)
    {
        switch (anchor) {
        case TagRewriter::Anchor::Open:
        case TagRewriter::Anchor::Empty:
            m_anchors.push_back(anchor == TagRewriter::Anchor::Empty);
            return true;
        case TagRewriter::Anchor::End:
            if (m_anchors.empty())
                return true;
            {
                const bool empty = m_anchors.back();
                m_anchors.pop_back();
                return !empty;
            }
        case TagRewriter::Anchor::None:
            break;
        }
        return true;
    }

    void completeReference(std::string_view piece, std::size_t at)
    {
        m_reference.open = false;
        // A name of at most ten characters between the "&" and the ";".
        if (m_position - m_referenceStart <= 11) {
            const std::string_view code = ReaderEntityCodeOf(m_reference.upTo(piece, at));
            if (!code.empty()) {
                m_out.resize(m_referenceMark);
                m_out += '&';
                m_out += code;
                m_out += ';';
                return;
            }
        }
        // An unknown name stays as it was copied (its characters converted like any text).
        m_out += ';';
    }

    PreparedText m_prepared;
    bool m_utf8;
    ProgressSink *m_progress;
    TagRewriter m_rewriter;
    std::string m_out;
    Pos m_position = 0; // 1-based position of the character last handled
    Pos m_reported = 0;
    Pos m_nextStep = kProgressStepInterval;
    std::size_t m_skip = 0; // bytes of a character that began in the piece before
    std::string m_sequence;

    Carried m_tag;                   // the text after the "<" that may open a tag
    std::size_t m_tagMark = 0;       // output length before that "<"
    Carried m_reference;             // the name after the latest "&"
    Pos m_referenceStart = 0;        // position of that "&"
    std::size_t m_referenceMark = 0; // output length before that "&"
    std::vector<bool> m_anchors;     // the open a elements: true for one written empty
};

} // namespace

std::string OptimizeDocument(std::string_view text, Encoding encoding, ProgressSink *progress)
{
    if (text.empty())
        return {};
    const bool utf8 = encoding.isUtf8();
    if (progress)
        progress->begin(countCharacters(text, utf8));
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
