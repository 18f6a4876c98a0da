// libFuzzer target over the optimizer. The first byte chooses the encoding (bit 0: UTF-8), the
// document kind (bit 1: plain text) and, with bit 2, a well-formed XHTML fragment built from
// the rest instead of the rest itself; with bit 3 as well, the fragment holds only elements
// that keep their ids or lose them to an added anchor (no a, no empty elements, no scripts,
// meta tags or table groups). Checks what must hold for every input besides the sanitizers'
// findings (a report of what goes changes no result); a fragment must come out well-formed
// (judged by libxml2), and every id of the second kind of fragment must survive, as an
// attribute or in an anchor.

#include "optimize/documentpass.h"
#include "optimize/optimizeforreader.h"
#include "optimize/tagrewriter.h"
#include "readertextchecks.h"
#include "require.h"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevlin;

class CheckingSink : public ProgressSink
{
public:
    void begin(Pos largest) override
    {
        require(state == 0 && largest >= 0);
        state = 1;
    }
    void step(Pos position) override
    {
        require(state == 1 && position > last);
        last = position;
    }
    void end() override
    {
        require(state == 1);
        state = 2;
    }

    int state = 0;
    Pos last = 0;
};

void checkRewriteTag(std::string_view tag)
{
    const std::string rewrite = RewriteTag(tag);
    // A value in single quotes may grow by its quotes written "&quot;".
    require(rewrite.size() <= 6 * tag.size() + 256);
    // The rewrite adds no "<" or ">" of its own, so a document's tags stay where they were.
    require(rewrite.find('<') == std::string::npos || tag.find('<') != std::string_view::npos);
    require(rewrite.find('>') == std::string::npos || tag.find('>') != std::string_view::npos);
}

void checkOptimizeDocument(std::string_view document, Encoding encoding)
{
    CheckingSink sink;
    const std::string result = OptimizeDocument(document, encoding, &sink);
    require(sink.state == (document.empty() ? 0 : 2));
    require(result.find("  ") == std::string::npos);
    require(result.empty() || (result.front() != ' ' && result.back() != ' '));
    require(!hasRawCharacterOutsideTags(result, encoding.isUtf8()));
    if (encoding.isUtf8() && isValidUtf8(document))
        require(isValidUtf8(result));
}

void checkOptimizeForReader(std::string_view document, Encoding encoding, bool plainText)
{
    const std::string_view name = plainText ? "doc.txt" : "doc.htm";
    const std::string result = OptimizeForReader(name, document, encoding);
    require(linesEndInCrLfAndNoneIsBlank(result));
    // Counting what goes changes nothing, and the report reads as one line.
    OptimizeReport report;
    require(OptimizeForReader(name, document, encoding, nullptr, &report) == result);
    const std::string line = DescribeOptimizeReport(report);
    require(line.find_first_of("\r\n") == std::string::npos && isValidUtf8(line));
}

bool isWellFormed(std::string_view xml)
{
    xmlDocPtr doc = xmlReadMemory(xml.data(), int(xml.size()), "fragment.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// A well-formed XHTML fragment of balanced tags with attributes, chosen by the fuzzer's
// bytes: elements the Reader tables name and a few they do not, in any case; attributes in
// double or single quotes with blanks and line breaks around "=" and between them; start
// tags self-closed or with end tags; text with references and characters above 127. No
// script, style or title content and no comments: the pass copies those as they stand.
class FragmentBuilder
{
public:
    // With `linkTargets`, only elements that keep their id or lose it to an added anchor.
    FragmentBuilder(std::string_view choices, bool linkTargets)
        : m_choices(choices), m_linkTargets(linkTargets)
    {
    }

    std::string build()
    {
        std::string xml = "<div>";
        content(xml, 0);
        return xml + "</div>";
    }

    // With `linkTargets`, the id attributes of the start tags, each as the optimized document
    // writes it.
    const std::vector<std::string> &ids() const { return m_ids; }

private:
    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &list)
    {
        return list[choose(N)];
    }

    std::size_t choose(std::size_t n)
    {
        return m_at < m_choices.size() ? static_cast<unsigned char>(m_choices[m_at++]) % n : 0;
    }

    std::string anyCase(std::string_view name)
    {
        std::string out(name);
        const std::size_t style = choose(3);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (style == 1 || (style == 2 && i == 0))
                out[i] = char(std::toupper(static_cast<unsigned char>(out[i])));
        }
        return out;
    }

    void content(std::string &xml, int depth)
    {
        for (std::size_t n = choose(4); n > 0 && m_at < m_choices.size(); --n) {
            if (depth < 12 && choose(3) != 0)
                element(xml, depth);
            else
                text(xml);
        }
    }

    void text(std::string &xml)
    {
        static constexpr std::array<std::string_view, 16> kPieces = {
            "word",         " ",
            "  ",           "\r\n",
            "Caf\xC3\xA9",  "&amp;",
            "&lt;",         "&gt;",
            "&quot;",       "&apos;",
            "&#233;",       ";",
            "&#x41;",       "it\xE2\x80\x99s",
            "&amp;eacute;", "x/y"};
        for (std::size_t n = 1 + choose(4); n > 0; --n)
            xml += pick(kPieces);
    }

    void attribute(std::string &xml, std::string_view name)
    {
        static constexpr std::array<std::string_view, 6> kBreaks = {" ",  "\r\n",   "\n",
                                                                    "  ", "\r\n  ", "\r\n\t"};
        static constexpr std::array<std::string_view, 4> kAroundEquals = {"", " ", "\r\n", "\t"};
        static constexpr std::array<std::string_view, 14> kValues = {
            "x",  "Two Words", "a  b",  "#Note1",      "http://x.org/", "a=b",    "red;",
            "+1", "center",    "Arial", "caf\xC3\xA9", "&amp;",         "1\r\n2", ""};
        xml += pick(kBreaks);
        xml += anyCase(name);
        xml += pick(kAroundEquals);
        xml += '=';
        xml += pick(kAroundEquals);
        const bool single = choose(2) == 1;
        const char quote = single ? '\'' : '"';
        std::string value(pick(kValues));
        if (choose(4) == 0)
            value += single ? "say \"hi\"" : "it's";
        xml += quote;
        xml += value;
        xml += quote;
        if (m_linkTargets && name == "id")
            m_ids.push_back(idAsWritten(value));
    }

    // The id token with `value` as the optimized document holds it: in double quotes, a
    // double quote of a single-quoted value written "&quot;", runs of blanks collapsed.
    static std::string idAsWritten(std::string_view value)
    {
        std::string token = "id=\"";
        for (const char c : value) {
            if (c == '"')
                token += "&quot;";
            else if (c != ' ' || token.back() != ' ')
                token += c;
        }
        return token + '"';
    }

    void element(std::string &xml, int depth)
    {
        static constexpr std::array<std::string_view, 32> kNames = {
            "p",      "div",    "span",    "a",    "b",          "i",   "u",     "s",
            "strike", "strong", "center",  "font", "em",         "h1",  "table", "tr",
            "td",     "tbody",  "thead",   "ul",   "li",         "br",  "hr",    "img",
            "link",   "base",   "section", "abbr", "blockquote", "pre", "sub",   "head"};
        // Elements that keep their id, and elements that lose it (directly or through their
        // replacement) and so get an anchor.
        static constexpr std::array<std::string_view, 26> kTargetNames = {
            "p",      "div",     "span",  "font",   "em",     "h1", "table", "td",  "ul",
            "li",     "pre",     "sub",   "strong", "b",      "i",  "u",     "s",   "strike",
            "center", "section", "aside", "nav",    "figure", "th", "tr",    "abbr"};
        static constexpr std::array<std::string_view, 14> kAttributes = {
            "class", "id",    "href", "name", "style", "align", "face",
            "size",  "color", "src",  "alt",  "width", "lang",  "onclick"};
        switch (m_linkTargets ? 2 : choose(12)) {
        case 0:
            xml += "<meta name=\"x\" content=\"y\"/>";
            return;
        case 1:
            xml += "<script src=\"x.js\"";
            xml += choose(2) ? "/>" : " />";
            return;
        default:
            break;
        }
        const std::string_view base = m_linkTargets ? pick(kTargetNames) : pick(kNames);
        // Kept tags keep their case while their end tags are lowered.
        const std::string name = base == "head" ? std::string(base) : anyCase(base);
        xml += '<';
        xml += name;
        std::vector<std::string_view> used;
        for (std::size_t n = choose(4); n > 0; --n) {
            const std::string_view attributeName = pick(kAttributes);
            if (std::find(used.begin(), used.end(), attributeName) != used.end())
                continue;
            used.push_back(attributeName);
            attribute(xml, attributeName);
        }
        switch (choose(3)) {
        case 0:
            xml += choose(2) ? "/>" : " />";
            return;
        case 1:
            xml += '>';
            break;
        default:
            xml += '>';
            content(xml, depth + 1);
            break;
        }
        xml += "</";
        xml += name;
        xml += choose(2) ? ">" : " >";
    }

    std::string_view m_choices;
    std::size_t m_at = 0;
    bool m_linkTargets;
    std::vector<std::string> m_ids;
};

std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

void checkFragment(std::string_view choices, bool linkTargets)
{
    FragmentBuilder builder(choices, linkTargets);
    const std::string fragment = builder.build();
    if (!isWellFormed(fragment)) {
        std::fprintf(stderr, "generated fragment is not well-formed:\n%s\n", fragment.c_str());
        std::abort();
    }
    const std::string result = OptimizeDocument(fragment, Encoding{Encoding::Utf8, false});
    if (!isWellFormed(result)) {
        std::fprintf(stderr, "well-formed fragment:\n%s\ncomes out not well-formed:\n%s\n",
                     fragment.c_str(), result.c_str());
        std::abort();
    }
    for (const std::string &id : builder.ids()) {
        if (occurrences(result, id) < std::size_t(std::ranges::count(builder.ids(), id))) {
            std::fprintf(stderr, "fragment:\n%s\nloses %s:\n%s\n", fragment.c_str(), id.c_str(),
                         result.c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    if (mode & 4) {
        checkFragment(input, (mode & 8) != 0);
        return 0;
    }
    const Encoding encoding{(mode & 1) ? Encoding::Utf8 : Encoding::Windows1252, false};
    checkRewriteTag(input);
    checkOptimizeDocument(input, encoding);
    checkOptimizeForReader(input, encoding, (mode & 2) != 0);
    return 0;
}
