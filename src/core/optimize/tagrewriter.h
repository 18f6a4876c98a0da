#pragma once

// Rewrites the text of one tag (the characters between its "<" and ">") into the tag that
// Reader accepts, under the Reader tag tables. Pure functions over bytes: only the ASCII
// letters A to Z are ever lowered, so the bytes of any encoding pass through unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

// Whether a tag text is self-closed: it ends in "/", and the character before that "/" is of
// code 32 or below, a double quote or a single quote, or the text before the "/" holds no
// "=" ("br/", "span class=\"x\"/", "p class=x /"; in "a href=http://x.org/" the slash belongs
// to the unquoted value).
bool IsSelfClosedTag(std::string_view tagText);

// Splits a tag text into tokens. Token 0 is the tag name; the others are attribute tokens.
// The final "/" of a self-closed text is dropped. Outside double quotes, characters of code
// 32 and below next to an "=" are removed, and a value in single quotes right after an "="
// is put in double quotes (a double quote inside it written "&quot;"). Then, outside double
// quotes, letters are lowered and blanks, CR, LF and CR LF break tokens. Tokens of nothing
// but characters of code 32 and below are removed, the attribute tokens lose such characters
// at their start (a tab before an attribute on a line of its own), and a token holding "="
// gets a double quote behind its first "=" (unless one already follows an "=") and at its
// end (unless it ends in one). An empty text, or one of blanks only, gives no tokens.
std::vector<std::string> SplitTag(std::string_view tagText);

// Whether an attribute token (name, "=", value) may stay on `element`: its name, the part
// before the first "=", is in the element's row of ReaderTagAttributes. A token without "="
// or an element without a row is never allowed.
bool IsAttributeAllowed(std::string_view element, std::string_view token);

// The rewritten tag text, without "<" and ">"; empty when the tag is to be removed. A text
// holding no token (only blanks, or a lone "/"), a comment and a marked section ("![if ...",
// "![CDATA[...") come back as they stood.
std::string RewriteTag(std::string_view tagText);

// RewriteTag for the tags of a document one after another, reusing its buffers, and what
// each tag means for the `a` elements left open before it.
class TagRewriter
{
public:
    enum class Anchor
    {
        None,
        Open,  // a start tag named "a", not self-closed, that keeps its content
        Empty, // a start tag named "a", not self-closed, written as an empty element
        End,   // a tag named "/a"
    };

    struct Result
    {
        std::string_view text; // as RewriteTag gives it; valid until the next call
        Anchor anchor;
        // The id token of a start tag whose rewrite does not keep it (the first token after
        // the name whose name part is "id"; none for the five empty elements or an empty
        // rewrite); valid until the next call. A link target the pass may keep in an anchor.
        std::string_view lostId = {};
    };

    Result rewrite(std::string_view tagText);

    // With `reports`, each rewrite also tells which attributes the tag lost.
    void setReportsRemoved(bool reports) { m_reportsRemoved = reports; }
    // The names of the attributes the last rewrite removed, in the tag's order, where
    // setReportsRemoved asked for them: tokens that the rewrite neither keeps nor turns into
    // style (a valueless one by the whole token). Only a tag rewritten with the Reader's
    // attribute rules loses attributes; a kept, dropped or only lowered tag loses none.
    const std::vector<std::string> &removedAttributes() const { return m_removed; }

    // SplitTag's tokens, valid until the next call.
    const std::vector<std::string_view> &split(std::string_view tagText);

private:
    Result rewritten(std::string_view tagText);
    std::string_view lostIdOf(std::string_view tagText, std::string_view rewrite);
    void noteRemoved(std::string_view token);
    std::string_view joinedAroundEquals(std::string_view text);
    std::string_view singleQuotesReplaced(std::string_view text);
    void buildAttributePart(std::string_view tagName, std::string_view allowed,
                            bool replacementTakesStyle);

    std::string m_joined;
    std::string m_quoted;
    std::string m_lowered; // the text split, lowered outside double quotes
    std::string m_extra;   // tokens that take a double quote
    std::vector<std::string_view> m_tokens;
    std::string m_part;  // the attribute part
    std::string m_style; // style values that join the replacement's own style attribute
    std::string m_result;
    std::string m_id; // the lost id token
    bool m_reportsRemoved = false;
    std::vector<std::string> m_removed;
};

} // namespace brevlin
