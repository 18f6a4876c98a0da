// Optimizes every document of the sample corpus and holds each result against its document:
// the result is Reader text, a well-formed document stays well-formed, and an HTML reader
// finds every visible word and every link and image target of the document in the result.

#include "check/xmlcheck.h"
#include "optimize/optimizeforreader.h"
#include "readertextchecks.h"
#include "text/codec.h"

#include <libxml/HTMLparser.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace brevlin {
namespace {

namespace fs = std::filesystem;

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return bytes;
}

using Multiset = std::map<std::string, int>;

// Readers show the references &#128; to &#159; as the Windows-1252 characters of those bytes.
std::string asReaderShowsIt(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (utf8[i] == '\xC2' && next >= 0x80 && next <= 0x9F) {
            out += utf16ToUtf8(std::u16string(1, windows1252ToUnicode(next)));
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

struct Reading
{
    Multiset words;                    // visible text outside script, style and title
    Multiset targets;                  // href of a and link, src of img
    std::set<std::string> fragments;   // the targets of links within the document ("#x": x)
    std::set<std::string> linkTargets; // what such a link can lead to: ids and names of a
};

// The words of a text node. libxml2 reads a markup declaration it does not know (Word's
// "<![if !supportEmptyParas]>") as text; a reader shows none of it.
void addWords(std::string_view node, Multiset &words)
{
    std::string text;
    for (std::size_t at = 0; at < node.size();) {
        const std::size_t declaration = std::min(node.find("<!", at), node.size());
        text += node.substr(at, declaration - at);
        at = std::min(node.find('>', declaration), node.size() - 1) + 1;
    }
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n\f", at);
        if (at == std::string_view::npos)
            return;
        const std::size_t end = std::min(text.find_first_of(" \t\r\n\f", at), text.size());
        ++words[asReaderShowsIt(text.substr(at, end - at))];
        at = end;
    }
}

// A target with its line ends written alike; nothing for one holding "<" or ">", which no
// tag can carry whole.
void addTarget(xmlNode *element, const char *attribute, Multiset &targets)
{
    xmlChar *value = xmlGetProp(element, reinterpret_cast<const xmlChar *>(attribute));
    if (!value)
        return;
    std::string target;
    for (const char *c = reinterpret_cast<const char *>(value); *c; ++c) {
        if (*c == '\r' && c[1] == '\n')
            continue;
        target += *c == '\r' ? '\n' : *c;
    }
    xmlFree(value);
    if (target.find_first_of("<>") == std::string::npos)
        ++targets[target];
}

// The value of an element's attribute; empty when it has none.
std::string attributeOf(xmlNode *element, const char *attribute)
{
    xmlChar *value = xmlGetProp(element, reinterpret_cast<const xmlChar *>(attribute));
    if (!value)
        return {};
    std::string text = reinterpret_cast<const char *>(value);
    xmlFree(value);
    return text;
}

// What an HTML reader makes of the bytes: libxml2's HTML parser, recovering from errors,
// without network and in the document's encoding whatever the document declares.
Reading readAsHtml(std::string_view bytes, Encoding encoding)
{
    bytes = withoutByteOrderMark(bytes);
    Reading reading;
    htmlDocPtr doc = htmlReadMemory(bytes.data(), int(bytes.size()), nullptr,
                                    encoding.isUtf8() ? "UTF-8" : "windows-1252",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                        HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC);
    if (!doc)
        return reading;
    xmlNode *node = doc->children;
    while (node) {
        const std::string_view name = node->name ? reinterpret_cast<const char *>(node->name) : "";
        bool descend = node->type == XML_ELEMENT_NODE;
        if (node->type == XML_ELEMENT_NODE) {
            descend = name != "script" && name != "style" && name != "title";
            if (name == "a" || name == "link")
                addTarget(node, "href", reading.targets);
            else if (name == "img")
                addTarget(node, "src", reading.targets);
            reading.linkTargets.insert(attributeOf(node, "id"));
            if (name == "a") {
                reading.linkTargets.insert(attributeOf(node, "name"));
                if (const std::string href = attributeOf(node, "href"); href.starts_with('#'))
                    reading.fragments.insert(href.substr(1));
            }
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            addWords(reinterpret_cast<const char *>(node->content), reading.words);
        }
        if (descend && node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next)
            node = node->parent == reinterpret_cast<xmlNode *>(doc) ? nullptr : node->parent;
        if (node)
            node = node->next;
    }
    xmlFreeDoc(doc);
    return reading;
}

struct CorpusDocument
{
    fs::path path;
    std::string bytes;
    Encoding encoding;
    std::string result; // OptimizeForReader of the bytes
    Reading before;     // of the bytes
    Reading after;      // of the result
};

// Every HTML document of the corpus, optimized once for all the tests; empty without a
// corpus.
const std::vector<CorpusDocument> &corpusDocuments()
{
    static const std::vector<CorpusDocument> documents = [] {
        std::vector<CorpusDocument> loaded;
        if (!fs::is_directory(BREVLIN_CORPUS))
            return loaded;
        for (const auto &entry : fs::recursive_directory_iterator(BREVLIN_CORPUS)) {
            const fs::path ext = entry.path().extension();
            if (ext != ".htm" && ext != ".html" && ext != ".xhtml")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            CorpusDocument doc{entry.path(), bytes.str(), DetectEncoding(bytes.str()), {}, {}, {}};
            doc.result = OptimizeForReader(doc.path.filename().string(), doc.bytes, doc.encoding);
            doc.before = readAsHtml(doc.bytes, doc.encoding);
            doc.after = readAsHtml(doc.result, doc.encoding);
            loaded.push_back(std::move(doc));
        }
        return loaded;
    }();
    return documents;
}

// How many of `before` are missing from `after`, and the first few of them.
std::pair<int, std::string> lost(const Multiset &before, const Multiset &after)
{
    int count = 0;
    std::string examples;
    for (const auto &[item, n] : before) {
        const auto found = after.find(item);
        const int missing = n - (found == after.end() ? 0 : found->second);
        if (missing <= 0)
            continue;
        count += missing;
        if (examples.size() < 200)
            examples += " \"" + item + "\"";
    }
    return {count, examples};
}

TEST(OptimizeCorpus, DocumentsComeOutAsReaderText)
{
    if (corpusDocuments().empty())
        GTEST_SKIP() << "no corpus at " << BREVLIN_CORPUS;
    for (const CorpusDocument &doc : corpusDocuments()) {
        SCOPED_TRACE(doc.path.string());
        const std::string_view text = withoutByteOrderMark(doc.result);
        EXPECT_FALSE(hasRawCharacterOutsideTags(text, doc.encoding.isUtf8()));
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(linesEndInCrLfAndNoneIsBlank(text));
    }
}

TEST(OptimizeCorpus, WellFormedDocumentsStayWellFormed)
{
    if (corpusDocuments().empty())
        GTEST_SKIP() << "no corpus at " << BREVLIN_CORPUS;
    int wellFormed = 0;
    for (const CorpusDocument &doc : corpusDocuments()) {
        if (!CheckXmlBytes(doc.bytes).isWellFormed())
            continue;
        ++wellFormed;
        const XmlCheckResult result = CheckXmlBytes(doc.result);
        EXPECT_TRUE(result.isWellFormed()) << doc.path.string() << ": " << result.reason;
    }
    EXPECT_GT(wellFormed, 0);
}

TEST(OptimizeCorpus, NoVisibleWordOrLinkTargetIsLost)
{
    if (corpusDocuments().empty())
        GTEST_SKIP() << "no corpus at " << BREVLIN_CORPUS;
    for (const CorpusDocument &doc : corpusDocuments()) {
        const auto [words, lostWords] = lost(doc.before.words, doc.after.words);
        EXPECT_EQ(words, 0) << doc.path.string() << " loses words:" << lostWords;
        const auto [targets, lostTargets] = lost(doc.before.targets, doc.after.targets);
        EXPECT_EQ(targets, 0) << doc.path.string() << " loses targets:" << lostTargets;
    }
}

TEST(OptimizeCorpus, LinksWithinADocumentStillLeadSomewhere)
{
    if (corpusDocuments().empty())
        GTEST_SKIP() << "no corpus at " << BREVLIN_CORPUS;
    for (const CorpusDocument &doc : corpusDocuments()) {
        int dead = 0;
        std::string examples;
        for (const std::string &fragment : doc.before.fragments) {
            if (!doc.before.linkTargets.contains(fragment) ||
                doc.after.linkTargets.contains(fragment))
                continue;
            ++dead;
            if (examples.size() < 200)
                examples += " #" + fragment;
        }
        EXPECT_EQ(dead, 0) << doc.path.string() << " has dead links:" << examples;
    }
}

} // namespace
} // namespace brevlin
