#include "optimize/documentpass.h"

#include "memory/hugepages.h"
#include "optimize/optimizereport.h"
#include "optimize/preparedtext.h"
#include "optimize/readerentities.h"
#include "optimize/readertable.h"
#include "optimize/tagrewriter.h"
#include "text/textsearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace brevlin {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The character that `bytes` start with: a byte (Windows-1252) or a UTF-8 sequence; a
// malformed UTF-8 byte is a character of its own.
Utf8Sequence characterAt(std::string_view bytes, bool utf8)
{
    if (!utf8)
        return {1, static_cast<unsigned char>(bytes[0])};
    const Utf8Sequence sequence = utf8SequenceAt(bytes, 0);
    return {std::max<std::size_t>(sequence.length, 1), sequence.codePoint};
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

constexpr std::uint64_t kHighBits = 0x8080808080808080u;
constexpr std::uint64_t kLowBits = ~kHighBits;

// The bytes of `word` equal to `c`, marked by their high bit.
constexpr std::uint64_t bytesEqual(std::uint64_t word, unsigned char c)
{
    const std::uint64_t x = word ^ (0x0101010101010101u * c);
    return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

std::uint64_t wordAt(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Writes `piece` to `out`, leaving out every blank that follows a blank (`last` is the byte
// before the piece); returns how many bytes it wrote.
std::size_t copyCollapsingBlanks(std::string_view piece, char last, char *out)
{
    std::size_t written = 0;
    for (const char c : piece) {
        if (c != ' ' || last != ' ')
            out[written++] = c;
        last = c;
    }
    return written;
}

// Room for the output as it mostly turns out, so it need not be copied while it grows: a
// numeric reference for every byte above 127, and half as much again for rewritten tags.
std::size_t expectedOutputSize(std::string_view text)
{
    std::size_t high = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
        high += (((wordAt(text.data() + at) & kHighBits) >> 7) * 0x0101010101010101u) >> 56;
    for (; at < text.size(); ++at)
        high += static_cast<unsigned char>(text[at]) >> 7;
    return text.size() + text.size() / 2 + 6 * high;
}

// The pass's output, written through a pointer into room made ahead of it in a string, so
// that appending a byte is a store. Room is made a chunk at a time within the capacity
// reserved at the start: only what is written, and one chunk, takes memory.
class OutputText
{
public:
    explicit OutputText(std::size_t expected)
    {
        m_text.reserve(expected);
        AdviseHugePages(m_text.data(), m_text.capacity());
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char back() const { return m_text[m_size - 1]; }
    void pop_back() { --m_size; }
    // Cuts the output back to `size` bytes.
    void resize(std::size_t size) { m_size = size; }

    // Room for `count` bytes at the end; advance() takes those written.
    char *room(std::size_t count)
    {
        if (m_text.size() - m_size < count)
            grow(count);
        return m_text.data() + m_size;
    }
    void advance(std::size_t count) { m_size += count; }

    OutputText &operator+=(char c)
    {
        if (m_size == m_text.size())
            grow(1);
        m_text[m_size++] = c;
        return *this;
    }
    OutputText &operator+=(std::string_view text)
    {
        std::char_traits<char>::copy(room(text.size()), text.data(), text.size());
        m_size += text.size();
        return *this;
    }

    std::string take()
    {
        m_text.resize(m_size);
        return std::move(m_text);
    }

private:
    [[gnu::noinline]] void grow(std::size_t count)
    {
        constexpr std::size_t kChunk = std::size_t(1) << 20;
        const std::size_t capacity = m_text.capacity();
        m_text.resize(std::max(m_size + count, std::min(capacity, m_text.size() + kChunk)));
        if (m_text.capacity() != capacity)
            AdviseHugePages(m_text.data(), m_text.capacity());
    }

    std::string m_text; // its size is the room made so far
    std::size_t m_size = 0;
};

// What the tags met last became in the output: a document repeats a few hundred tag texts,
// and finding one here costs a fraction of rewriting it.
class RewriteMemo
{
public:
    struct Entry
    {
        bool filled = false;
        std::string tagText;
        std::string text;       // "<", the rewrite with its blanks collapsed, ">"; or nothing
        std::string linkTarget; // "<a " + the id the rewrite lost + "></a>", collapsed; or nothing
        TagRewriter::Anchor anchor = TagRewriter::Anchor::None;
        // For a report: the tag's name and the attributes its rewrite removed.
        std::string tagName;
        std::vector<std::string> removed;
    };

    explicit RewriteMemo(bool reports) : m_reports(reports)
    {
        m_rewriter.setReportsRemoved(reports);
    }

    const Entry &find(std::string_view tagText)
    {
        if (tagText.size() > kLongestText) {
            m_long = written(tagText);
            return m_long;
        }
        // Two entries a slot, so that two frequent tags meeting in one slot do not take
        // turns pushing each other out.
        const std::size_t slot = detail::hashOf(tagText) & (kSlots - 1);
        Entry *const pair = &m_entries[2 * slot];
        for (Entry *entry : {pair, pair + 1}) {
            if (entry->filled && entry->tagText == tagText) {
                m_newer[slot] = entry == pair + 1;
                return *entry;
            }
        }
        Entry &entry = pair[m_newer[slot] ? 0 : 1];
        entry = written(tagText);
        entry.tagText = tagText;
        m_newer[slot] = &entry == pair + 1;
        return entry;
    }

private:
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kLongestText = 80;

    // A rewrite that holds no character above code 32 removes the tag with its "<" and ">";
    // "<>" is text.
    Entry written(std::string_view tagText)
    {
        const TagRewriter::Result rewrite = m_rewriter.rewrite(tagText);
        Entry entry{true, {}, {}, {}, rewrite.anchor, {}, {}};
        if (tagText.empty())
            entry.text = "&lt;&gt;";
        else if (std::ranges::any_of(rewrite.text,
                                     [](char c) { return static_cast<unsigned char>(c) > 32; }))
            entry.text = collapsed("<", rewrite.text, ">");
        if (!rewrite.lostId.empty())
            entry.linkTarget = collapsed("<a ", rewrite.lostId, "></a>");
        if (m_reports) {
            entry.removed = m_rewriter.removedAttributes();
            const std::vector<std::string_view> &tokens = m_rewriter.split(tagText);
            if (!tokens.empty())
                entry.tagName = tokens[0];
        }
        return entry;
    }

    // `open` + `inner` + `close`, with the blanks of `inner` collapsed as the output's are.
    static std::string collapsed(std::string_view open, std::string_view inner,
                                 std::string_view close)
    {
        std::string text(open.size() + inner.size() + close.size(), '\0');
        std::char_traits<char>::copy(text.data(), open.data(), open.size());
        std::size_t size =
            open.size() + copyCollapsingBlanks(inner, open.back(), text.data() + open.size());
        std::char_traits<char>::copy(text.data() + size, close.data(), close.size());
        text.resize(size + close.size());
        return text;
    }

    bool m_reports;
    TagRewriter m_rewriter;
    std::vector<Entry> m_entries = std::vector<Entry>(2 * kSlots);
    std::vector<bool> m_newer = std::vector<bool>(kSlots); // which entry of a slot was used last
    Entry m_long;
};

// Text that began in an earlier piece of the prepared text: what was taken from the earlier
// pieces, and where it starts in the current one.
struct Carried
{
    bool open = false;
    std::string earlier;
    std::size_t from = 0; // byte index in the current piece

    void start(std::size_t at)
    {
        open = true;
        earlier.clear();
        from = at;
    }

    // The text from its start to byte index `to` of `piece`.
    std::string_view upTo(std::string_view piece, std::size_t to)
    {
        const std::string_view here = piece.substr(from, to - from);
        if (earlier.empty())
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
    Pass(std::string_view text, bool utf8, ProgressSink *progress, OptimizeReport *report)
        : m_prepared(text, utf8), m_utf8(utf8), m_progress(progress), m_report(report),
          m_rewrites(report != nullptr), m_out(expectedOutputSize(text))
    {
    }

    std::string run()
    {
        for (std::string_view piece; !(piece = m_prepared.next()).empty();) {
            const std::string_view walked = piece.substr(0, walk(piece));
            m_tag.leave(walked, kNone);
            // A name of ten characters takes at most 40 bytes; a longer one never completes.
            m_reference.leave(walked, 40);
        }
        if (m_progress && m_reported != m_position)
            m_progress->step(m_position);
        if (!m_out.empty() && m_out.back() == ' ')
            m_out.pop_back();
        if (m_report) {
            m_report->scriptsBlanked += m_prepared.scriptsBlanked();
            m_report->metaTagsBlanked += m_prepared.metaTagsBlanked();
        }
        return m_out.take();
    }

private:
    // Walks `piece`; returns how many of its bytes it took: all of them, or those before a
    // stretch that the preparation removes.
    std::size_t walk(std::string_view piece)
    {
        std::size_t at = 0;
        for (; m_skip > 0 && at < piece.size() && piece[at] != '<'; ++at)
            --m_skip;
        while (at < piece.size()) {
            if (!isSpecial(piece[at])) {
                at = copyPlainRun(
                    piece, at, std::min(piece.size(), at + std::size_t(m_nextStep - m_position)));
            } else {
                if (piece[at] == '<' && m_prepared.takeEditAt(piece.data() + at))
                    return at;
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
        return at;
    }

    // Copies the run of plain bytes (ASCII, not special; one character each) that starts at
    // `at`, up to `limit` at most, to the output; returns where the run ends. Eight bytes at a
    // time are copied and tested together.
    std::size_t copyPlainRun(std::string_view piece, std::size_t at, std::size_t limit)
    {
        const std::size_t start = m_out.size();
        char *const out = m_out.room(limit - at);
        bool blankBefore = start == 0 || m_out.back() == ' ';
        bool blankPair = false; // a blank that the collapse drops
        std::size_t end = at;
        bool stopped = false;
        if constexpr (std::endian::native == std::endian::little) {
            for (; !stopped && end + 8 <= limit;) {
                const std::uint64_t word = wordAt(piece.data() + end);
                std::memcpy(out + (end - at), &word, sizeof word);
                const std::uint64_t special = (word & kHighBits) | bytesEqual(word, '<') |
                                              bytesEqual(word, '>') | bytesEqual(word, '&') |
                                              bytesEqual(word, ';');
                const std::uint64_t blanks = bytesEqual(word, ' ');
                std::uint64_t pairs = blanks & ((blanks << 8) | (blankBefore ? 0x80u : 0u));
                if (special != 0) {
                    const std::size_t taken = std::size_t(std::countr_zero(special)) / 8;
                    pairs &= (std::uint64_t(1) << (8 * taken)) - 1;
                    end += taken;
                    stopped = true;
                } else {
                    end += 8;
                    blankBefore = (blanks >> 63) != 0;
                }
                blankPair = blankPair || pairs != 0;
            }
        }
        for (; !stopped && end < limit && !isSpecial(piece[end]); ++end) {
            const bool blank = piece[end] == ' ';
            blankPair = blankPair || (blank && blankBefore);
            blankBefore = blank;
            out[end - at] = piece[end];
        }
        m_out.advance(end - at);
        if (blankPair) {
            m_out.resize(start);
            write(piece.substr(at, end - at));
        }
        m_position += Pos(end - at);
        return end;
    }

    // Appends `piece`, leaving out every blank that would follow a blank or start the output.
    void write(std::string_view piece)
    {
        char *const out = m_out.room(piece.size());
        m_out.advance(copyCollapsingBlanks(piece, m_out.empty() ? ' ' : m_out.back(), out));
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
            const auto [bytes, inPiece] = characterBytes(piece, at);
            const Utf8Sequence ch = characterAt(bytes, m_utf8);
            if (ch.codePoint > 128) {
                char digits[16];
                const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, ch.codePoint);
                m_out += "&#";
                m_out += std::string_view(digits, std::size_t(end - digits));
                m_out += ';';
            } else {
                m_out += bytes.substr(0, ch.length);
            }
            m_skip = ch.length - std::min(ch.length, inPiece);
            return ch.length - m_skip;
        }
        }
    }

    // The byte after the one at `at` in the prepared text; -1 after its last one.
    int nextByte(std::string_view piece, std::size_t at)
    {
        if (at + 1 >= piece.size())
            return -1;
        const char next = piece[at + 1];
        return next == '<' ? m_prepared.byteAfterDeletions(piece.data() + at + 1)
                           : static_cast<unsigned char>(next);
    }

    // The bytes that hold the character at `at`, and how many of them stand in `piece` before
    // a deleted "</meta>" that a UTF-8 sequence may go on behind.
    std::pair<std::string_view, std::size_t> characterBytes(std::string_view piece, std::size_t at)
    {
        const std::string_view bytes = piece.substr(at, m_utf8 ? 4 : 1);
        const std::size_t stop = bytes.find('<');
        if (stop == std::string_view::npos)
            return {bytes, bytes.size()};
        m_sequence.assign(bytes.substr(0, stop));
        m_prepared.appendContinuationBytes(m_sequence, bytes.data() + stop, 4 - stop);
        return {m_sequence, stop};
    }

    void completeTag(std::string_view piece, std::size_t at)
    {
        const RewriteMemo::Entry &tag = m_rewrites.find(m_tag.upTo(piece, at));
        m_tag.open = false;
        // A reference open across the tag must not cut back into its rewrite.
        m_reference.open = false;
        m_out.resize(m_tagMark);
        // The id a tag loses stays a link target in an anchor of its own, unless a link is
        // open: an anchor inside it would end the link.
        const bool linkTarget = !tag.linkTarget.empty() && m_anchors.empty();
        const bool kept = keepsTag(tag.anchor);
        if (kept) {
            m_out += tag.text;
            if (linkTarget)
                m_out += tag.linkTarget;
        }
        if (m_report)
            report(tag, kept && !tag.text.empty(), linkTarget);
    }

    void report(const RewriteMemo::Entry &tag, bool written, bool linkTarget)
    {
        if (!written) {
            if (!tag.tagName.empty())
                ++m_report->tagsRemoved[tag.tagName];
            return;
        }
        bool idKept = linkTarget; // the first "id" the tag lost lives on in the anchor
        for (const std::string &name : tag.removed) {
            if (idKept && name == "id")
                idKept = false;
            else
                ++m_report->attributesRemoved[name];
        }
        m_report->linkTargetsAdded += linkTarget;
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
    OptimizeReport *m_report;
    RewriteMemo m_rewrites;
    OutputText m_out;
    Pos m_position = 0; // 1-based position of the character last handled
    Pos m_reported = 0;
    Pos m_nextStep = kProgressStepInterval;
    std::size_t m_skip = 0; // continuation bytes of a character read across a "</meta>"
    std::string m_sequence;

    Carried m_tag;                   // the text after the "<" that may open a tag
    std::size_t m_tagMark = 0;       // output length before that "<"
    Carried m_reference;             // the name after the latest "&"
    Pos m_referenceStart = 0;        // position of that "&"
    std::size_t m_referenceMark = 0; // output length before that "&"
    std::vector<bool> m_anchors;     // the open a elements: true for one written empty
};

// Adds the counts of `found`, whose names are in `encoding`, to `report` with UTF-8 names.
void addToReport(OptimizeReport &report, const OptimizeReport &found, Encoding encoding)
{
    const auto add = [&](OptimizeReport::Counts &to, const OptimizeReport::Counts &from) {
        for (const auto &[name, count] : from)
            to[encoding.isUtf8() ? name : utf16ToUtf8(Decode(name, encoding))] += count;
    };
    add(report.attributesRemoved, found.attributesRemoved);
    add(report.tagsRemoved, found.tagsRemoved);
    report.scriptsBlanked += found.scriptsBlanked;
    report.metaTagsBlanked += found.metaTagsBlanked;
    report.emptyLinesRemoved += found.emptyLinesRemoved;
    report.linkTargetsAdded += found.linkTargetsAdded;
}

} // namespace

std::string OptimizeDocument(std::string_view text, Encoding encoding, ProgressSink *progress,
                             OptimizeReport *report)
{
    if (text.empty())
        return {};
    const bool utf8 = encoding.isUtf8();
    if (progress)
        progress->begin(CountCharacters(text, utf8));
    OptimizeReport found;
    std::string out = Pass(text, utf8, progress, report ? &found : nullptr).run();
    if (report)
        addToReport(*report, found, encoding);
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
