#pragma once

// The text the document pass walks: the document cut to its html element, with scripts and
// meta tags blanked out one blank per character and every "</meta>" deleted. It is handed out
// in pieces, views of the document or of a run of blanks, so the document is never copied.

#include "text/textsearch.h"

#include <string>
#include <string_view>

namespace brevlin {

// The number of characters of `text`: its bytes, or with `utf8` its UTF-8 sequences, a byte
// that starts no well-formed sequence counting as one.
Pos CountCharacters(std::string_view text, bool utf8);

class PreparedText
{
public:
    // `text` must outlive this object. With `utf8`, a blanked stretch gets one blank per
    // UTF-8 character (a malformed byte counting as one), otherwise one per byte.
    PreparedText(std::string_view text, bool utf8);

    // The next piece; empty after the last one. A piece of the document reaches to the end
    // of the html element: the walk over it calls takeEditAt at every "<" it meets, in order.
    std::string_view next();

    // Whether the "<" at `at`, in the piece last handed out, starts a stretch that is blanked
    // out or deleted. If so, that piece ends before `at`, and next() goes on with the
    // stretch's blanks or behind it.
    bool takeEditAt(const char *at);

    // The byte at `at` in the document, or the first one behind the "</meta>" that stand
    // there (they are deleted); -1 at the end of the html element.
    int byteAfterDeletions(const char *at) const;

    // Appends to `out` the UTF-8 continuation bytes (0x80 to 0xBF) from `at` on, `count` at
    // most, reading across deleted "</meta>".
    void appendContinuationBytes(std::string &out, const char *at, std::size_t count) const;

    // The script stretches and meta tags blanked out so far.
    std::size_t scriptsBlanked() const { return m_scriptsBlanked; }
    std::size_t metaTagsBlanked() const { return m_metaTagsBlanked; }

private:
    std::size_t scriptEnd(std::size_t at);
    std::size_t metaEnd(std::size_t at);

    std::string_view m_text;
    bool m_utf8;
    std::size_t m_at = 0;  // the next byte of the document to hand out
    std::size_t m_end = 0; // the end of the html element's stretch
    Pos m_blanks = 0;      // blanks still to hand out for the stretch last blanked
    bool m_scriptsDone = false;
    bool m_metasDone = false;
    std::size_t m_scriptsBlanked = 0;
    std::size_t m_metaTagsBlanked = 0;
};

} // namespace brevlin
