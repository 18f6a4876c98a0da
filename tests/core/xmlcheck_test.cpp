/*
 * Drives the XML well-formedness check with small hand-made documents and compares the status,
 * reason and source line that come back. A test either writes its bytes into the fixture's own
 * folder and passes the path to CheckXmlWellFormed, or hands them straight to CheckXmlBytes. The
 * expected reasons are libxml2's own messages put on one line with the position added, so they
 * depend on that library's wording. Other tests cover what surrounds the parse: encodings,
 * unreadable files, stop requests, external references, resource limits and threads. The
 * out-of-memory test swaps libxml2's process-wide allocator, so it has to put the old one back
 * before it goes on.
 */
#include "check/xmlcheck.h"
#include "tempfolder.h"
#include "text/codec.h"

#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace brevlin {
namespace {

namespace fs = std::filesystem;

using XmlCheck = TempFolderTest;

// One row of the table below: a document and what the check must say about it.
struct CheckCase
{
    // Shown by SCOPED_TRACE when an expectation fails, so it should tell the rows apart.
    const char *what;
    // A std::string rather than a C string, because the compressed case holds zero bytes.
    std::string bytes;
    std::string reason; // empty: well-formed
    // Compared only when a reason is expected; rows for well-formed documents leave it empty.
    std::string sourceLine;
};

TEST_F(XmlCheck, ReportsTheFirstFatalErrorWithItsPositionAndLine)
{
    // For a bad tag or reference the column is the one after it: in "<p>a<br>b</p>" the end tag
    // fills columns 10 to 13, so the error is at 14. Source lines keep their CR, since only the LF
    // ends a line. Literals are split after \x9D because the hex escape would otherwise take in
    // the following "b". The compressed bytes are given with their length, 25, because a plain C
    // string would end at the first zero byte.
    const CheckCase cases[] = {
        {"well-formed with CR LF and blanks",
         "<html>\r\n<body> <p>a<br/>b</p> </body>\r\n</html>\r\n", "", ""},
        {"a mismatch names the end tag first and the open start tag second",
         "<html>\r\n<body>\r\n<p>a<br>b</p>\r\n</body></html>\r\n",
         "End tag 'p' does not match the start tag 'br'. (line 3, column 14)", "<p>a<br>b</p>\r"},
        {"a named entity is undeclared without a document type", "<html><body>&nbsp;</body></html>",
         "Entity 'nbsp' not defined (line 1, column 19)", "<html><body>&nbsp;</body></html>"},
        {"entities of an external document type that is not loaded are accepted",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
         "<html><body>&nbsp;&eacute;</body></html>\n",
         "", ""},
        {"two root elements", "<p>a</p>\n<p>b</p>\n",
         "Extra content at the end of the document (line 2, column 1)", "<p>b</p>"},
        {"an empty file", "", "Document is empty (line 1, column 1)", ""},
        {"an end of file inside an element has no source line", "<a>\n<b></b>\n",
         "Premature end of data in tag a line 1 (line 3, column 1)", ""},
        {"a message of several lines is put on one", "<a>caf\xE9</a>",
         "Input is not proper UTF-8, indicate encoding ! Bytes: 0xE9 0x3C 0x2F 0x61 "
         "(line 1, column 7)",
         "<a>caf\xE9</a>"},
        {"an error inside an entity's text is placed at the reference",
         "<!DOCTYPE r [<!ENTITY e \"<a>\">]>\n<r>\n x&e;</r>\n",
         "Premature end of data in tag a line 1 (line 3, column 6)", " x&e;</r>"},
        {"a byte the declared encoding lacks is the document's error, placed where reading stopped",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>\n<p>a\x9D"
         "b</p>\n</r>\n",
         "input conversion failed due to input error, bytes 0x9D 0x62 0x3C 0x2F (line 3, column 5)",
         "<p>a\x9D"
         "b</p>"},
        {"so is one past the root element; only the bytes the document holds are named",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r/>\n\x9D\n",
         "input conversion failed due to input error, bytes 0x9D 0x0A (line 3, column 1)", "\x9D"},
        {"and an encoding libxml2 does not know",
         "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<r/>\n",
         "Unsupported encoding x-unknown (line 1, column 41)",
         "<?xml version=\"1.0\" encoding=\"x-unknown\"?>"},
        {"a lone CR ends no line for libxml2", "<r>\r<a>\r<b></a>\r</r>\r",
         "End tag 'a' does not match the start tag 'b'. (line 1, column 16)",
         "<r>\r<a>\r<b></a>\r</r>\r"},
        {"a compressed file is not unpacked",
         std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\x29\xD2\xB7\xE3\x02\x00\x33"
                     "\x39\xC4\xF1\x05\x00\x00\x00",
                     25),
         "Start tag expected, '<' not found (line 1, column 1)",
         std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\x29\xD2\xB7\xE3\x02\x00\x33"
                     "\x39\xC4\xF1\x05\x00\x00\x00",
                     25)},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        const XmlCheckResult result = CheckXmlWellFormed(write("case.xml", c.bytes));
        // A well-formed row ends here, so its source line is not looked at.
        if (c.reason.empty()) {
            EXPECT_EQ(result.status, XmlCheckResult::WellFormed) << result.reason;
            EXPECT_EQ(ErrorListLine(result), "(no errors)");
            continue;
        }
        EXPECT_EQ(result.status, XmlCheckResult::NotWellFormed);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.sourceLine, c.sourceLine);
        EXPECT_EQ(ErrorListLine(result), "ERROR:  " + c.reason);
    }
}

TEST_F(XmlCheck, CountsLinesPast65535)
{
    const std::string bytes = "<r>\n" + std::string(70000, '\n') + "<a></b></r>\n";
    const XmlCheckResult result = CheckXmlWellFormed(write("long.xml", bytes));
    EXPECT_EQ(result.line, 70002);
    EXPECT_EQ(result.sourceLine, "<a></b></r>");
    EXPECT_EQ(result.reason,
              "End tag 'b' does not match the start tag 'a'. (line 70002, column 8)");
}

// The bytes of `text` in UTF-16, in the byte order asked for; a mark only where `text` has one.
std::string utf16(std::u16string_view text, bool bigEndian)
{
    return Encode(text, {bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE, false});
}

TEST_F(XmlCheck, TheSourceLineOfUtf16IsTheFilesLineInItsOwnUnits)
{
    // "\u010A" holds the byte of a line feed, which must not end a line.
    const std::u16string text = u"\uFEFF<r>\r\n<p>\u010A</p>\r\n<q></p>\n</r>\n";
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const XmlCheckResult result =
            CheckXmlWellFormed(write("utf16.xml", utf16(text, bigEndian)));
        // The units are two bytes wide, and the flag tells the byte order.
        EXPECT_EQ(result.units, (XmlCodeUnits{2, bigEndian}));
        EXPECT_EQ(result.reason,
                  "End tag 'p' does not match the start tag 'q'. (line 3, column 8)");
        // The line comes back in the file's own encoding, not converted to UTF-8, so the expected
        // text is encoded the same way as the input.
        EXPECT_EQ(result.sourceLine, utf16(u"<q></p>", bigEndian));
        EXPECT_EQ(LineOfDocument(utf16(text, bigEndian), 2, result.units),
                  utf16(u"<p>\u010A</p>\r", bigEndian));
        EXPECT_EQ(LineOfDocument(utf16(text, bigEndian), 1, result.units),
                  utf16(u"\uFEFF<r>\r", bigEndian));
    }
    // Without a byte-order mark libxml2 knows UTF-16 by its "<?".
    EXPECT_EQ(DetectXmlCodeUnits(utf16(u"<?xml version='1.0'?><r/>", true)),
              (XmlCodeUnits{2, true}));
    // Plain one-byte text must give the default units.
    EXPECT_EQ(DetectXmlCodeUnits("<?xml version='1.0'?><r/>"), XmlCodeUnits{});
}

TEST_F(XmlCheck, Utf32IsCheckedByItsCharactersAndItsLinesAreItsOwnUnits)
{
    const std::u16string text = u"\uFEFF<r>\r\n<p>\U0001F4D6</p>\r\n<q></p>\n</r>\n";
    for (const Encoding::Kind kind : {Encoding::Utf32LE, Encoding::Utf32BE}) {
        SCOPED_TRACE(kind);
        // Input and expected lines go through the same encoder, so they can be compared byte for
        // byte.
        const auto utf32 = [kind](std::u16string_view t) { return Encode(t, {kind, false}); };
        const XmlCheckResult result = CheckXmlBytes(utf32(text));
        EXPECT_EQ(result.units, (XmlCodeUnits{4, kind == Encoding::Utf32BE}));
        EXPECT_EQ(result.reason,
                  "End tag 'p' does not match the start tag 'q'. (line 3, column 8)");
        EXPECT_EQ(result.sourceLine, utf32(u"<q></p>"));
        EXPECT_EQ(LineOfDocument(utf32(text), 2, result.units), utf32(u"<p>\U0001F4D6</p>\r"));
    }
}

TEST_F(XmlCheck, CutUtf16OrUtf32IsUnreadableNotWellFormed)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes. The first two texts have 11 and 21 bytes, so
    // their last UTF-16 unit is cut in half; the second has no byte-order mark. The third is
    // UTF-32 of 10 bytes, ending two bytes into a character.
    for (const std::string &bytes : {"\xFF\xFE<\0r\0/\0>\0\n"s, "<\0?\0x\0m\0l\0?\0>\0<\0r\0/\0>"s,
                                     "\xFF\xFE\0\0<\0\0\0r\0"s}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const XmlCheckResult result = CheckXmlBytes(bytes);
        EXPECT_EQ(result.status, XmlCheckResult::Unreadable);
        EXPECT_EQ(result.reason, EncodingRefusal(bytes, DetectEncoding(bytes)));
        // Without this, the comparison above would also pass if both reasons were empty.
        EXPECT_NE(result.reason, "");
    }
}

TEST_F(XmlCheck, TheResultDependsOnTheDocumentAlone)
{
    // Some of these leave errno or libxml2's last error set; none may change another's result.
    const std::string docs[] = {
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<p>\x9D</p>\n",
        std::string("\0\x01\x02\0\0\x03\x04\0\x05\x06\0\0\x07", 13),
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\n\x82\xA0\xFF\xFE</r>\n",
        "<r>a</r>\n",
        "<?xml version=\"1.0\" encoding=\"x-unknown\"?>\n<r/>\n",
        utf16(u"\uFEFF<r></q>", false),
        "<r><a></b></r>",
    };
    // The first pass goes through CheckXmlBytes and the second through a file in reverse order, so
    // each document is checked after different ones and both ways in must agree.
    std::vector<XmlCheckResult> forward;
    for (const std::string &doc : docs)
        forward.push_back(CheckXmlBytes(doc));
    // The index is unsigned, so it is tested before it is decremented: the body sees 6 down to 0.
    for (std::size_t i = std::size(docs); i-- > 0;) {
        SCOPED_TRACE(i);
        // Stands for an error left behind by earlier code; the check must not take it for its own.
        errno = EILSEQ;
        const XmlCheckResult again = CheckXmlWellFormed(write("again.xml", docs[i]));
        EXPECT_EQ(again.status, forward[i].status);
        EXPECT_EQ(again.reason, forward[i].reason);
        EXPECT_EQ(again.sourceLine, forward[i].sourceLine);
    }
    // Comparing the passes only shows that they agree. These two fixed results catch a check that
    // is wrong in the same way both times.
    EXPECT_EQ(forward[1].reason, "Document is empty (line 1, column 1)");
    EXPECT_EQ(forward[3].status, XmlCheckResult::WellFormed);
}

// libxml2's allocation, failing for blocks over 1 MB.
void *mallocUpTo1MB(std::size_t size)
{
    // A block of exactly 1048576 bytes is still granted; one byte more is refused.
    return size > (1 << 20) ? nullptr : std::malloc(size);
}
void *reallocUpTo1MB(void *block, std::size_t size)
{
    // On refusal the old block is left untouched and still belongs to the caller, as with realloc
    // itself.
    return size > (1 << 20) ? nullptr : std::realloc(block, size);
}

TEST_F(XmlCheck, Libxml2RunningOutOfMemoryThrowsInsteadOfBlamingTheDocument)
{
    // These hold the allocator in use before the test, which is needed to restore it.
    xmlFreeFunc free;
    xmlMallocFunc malloc;
    xmlReallocFunc realloc;
    xmlStrdupFunc strdup;
    ASSERT_EQ(xmlMemGet(&free, &malloc, &realloc, &strdup), 0);
    // The text is 2 MiB, twice the limit, so copying it whole needs a block that is refused.
    const std::string doc = "<r>" + std::string(2 << 20, 'a') + "</r>";
    {
#if defined(__SANITIZE_ADDRESS__)
        // libxml2 2.9 leaks a buffer when it cannot copy the document; that is not ours.
        __lsan::ScopedDisabler libxml2Leaks;
#endif
        // The setting holds for the whole process, so no other thread may be using libxml2 between
        // this call and the one that restores it.
        xmlMemSetup(free, mallocUpTo1MB, reallocUpTo1MB, strdup);
        // EXPECT_THROW rather than ASSERT_THROW: a failure must not leave the test before the
        // allocator is restored.
        EXPECT_THROW(CheckXmlBytes(doc), std::bad_alloc);
        xmlMemSetup(free, malloc, realloc, strdup);
    }
    // The same document passes once memory is available, so the failure came from the allocator
    // and left nothing behind.
    EXPECT_EQ(CheckXmlBytes(doc).status, XmlCheckResult::WellFormed);
}

TEST_F(XmlCheck, AStopAskedForEndsTheCheckWithoutAResult)
{
    std::string references = "<!DOCTYPE r [<!ENTITY e \"x\">]><r>";
    for (int i = 0; i < 100000; ++i)
        references += "&e;";
    // One long well-formed document, one long document with an error at its end and one short
    // faulty one: a stop must win over both outcomes, whatever the length.
    const std::string docs[] = {references + "</r>", references + "</b>", "<r><b></r>"};
    std::stop_source stopped;
    // Asked for before the check begins, so the result does not depend on timing.
    stopped.request_stop();
    for (const std::string &doc : docs) {
        // Only the end is shown, as two of the documents exceed 300000 characters. The shortest
        // has exactly 10; a shorter one would make the subtraction wrap and substr throw.
        SCOPED_TRACE(doc.substr(doc.size() - 10));
        const XmlCheckResult result = CheckXmlBytes(doc, stopped.get_token());
        EXPECT_EQ(result.status, XmlCheckResult::Stopped);
        EXPECT_EQ(ErrorListLine(result), "ERROR: the check was stopped");
        // A stop that is never asked for changes nothing.
        EXPECT_EQ(CheckXmlBytes(doc, std::stop_source().get_token()).status,
                  CheckXmlBytes(doc).status);
    }
}

TEST_F(XmlCheck, ReportsFilesItCannotRead)
{
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test.
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(m_dir / "missing.xml").string(), "No such file or directory"},
        {m_dir.string(), "Is a directory"},
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"}, // refused without waiting for a writer
    };
    for (const auto &[path, why] : cases) {
        SCOPED_TRACE(path);
        const XmlCheckResult result = CheckXmlWellFormed(path);
        EXPECT_EQ(result.status, XmlCheckResult::Unreadable);
        EXPECT_EQ(result.reason, "cannot read the file: " + why);
    }
    // This status is set by hand, so only its wording in the error list is tested here.
    XmlCheckResult unavailable;
    unavailable.status = XmlCheckResult::ParserUnavailable;
    EXPECT_EQ(ErrorListLine(unavailable), "ERROR: creation of XML DOM document failed");
}

TEST_F(XmlCheck, NeverFetchesExternalFilesEntitiesOrDocumentTypes)
{
    // Any of these read would make the document fail, for the file is not well-formed.
    const std::string bad = "file://" + write("bad.txt", "<<< &undefined; <");
    // The documents refer to the file through a general entity, a parameter entity and an external
    // document type. The last uses a relative name, which would be found because bad.txt lies
    // beside xxe.xml.
    const std::string docs[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + bad + "\">]>\n<r>&x;</r>\n",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + bad + "\"> %p;]>\n<r/>\n",
        "<!DOCTYPE r SYSTEM \"" + bad + "\">\n<r/>\n",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"bad.txt\">]>\n<r a=\"1\">&x;</r>\n",
    };
    for (const std::string &doc : docs) {
        SCOPED_TRACE(doc);
        const XmlCheckResult result = CheckXmlWellFormed(write("xxe.xml", doc));
        EXPECT_EQ(result.status, XmlCheckResult::WellFormed) << result.reason;
    }
}

TEST_F(XmlCheck, NeverOpensANetworkConnection)
{
    // Non-blocking, so that accept returns at once when nobody has connected.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one; getsockname then reads it back
    // for the URL.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const std::string docs[] = {
        "<!DOCTYPE r SYSTEM \"" + url + ".dtd\">\n<r/>\n",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + ".ent\">]>\n<r>&x;</r>\n",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + ".ent\"> %p;]>\n<r/>\n",
    };
    // Runs on another thread so that this one is free to accept connections meanwhile.
    auto checks = std::async(std::launch::async, [&] {
        for (const std::string &doc : docs)
            CheckXmlWellFormed(write("net.xml", doc));
    });
    // Hang up on any connection, so that a check that did connect ends and the test fails.
    int connections = 0;
    do {
        if (const int peer = ::accept(listener, nullptr, nullptr); peer >= 0) {
            ++connections;
            ::close(peer);
        }
    } while (checks.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
    // Catches a connection made after the loop's last accept but before the checks ended.
    if (const int peer = ::accept(listener, nullptr, nullptr); peer >= 0) {
        ++connections;
        ::close(peer);
    }
    EXPECT_EQ(connections, 0);
    ::close(listener);
}

TEST_F(XmlCheck, RejectsEntityBombsAndDeepNesting)
{
    // Each level holds ten references to the one below, so lol9 would expand to 10^9 copies of
    // "lol", about 3 GB.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<lolz>&lol9;</lolz>\n";
    const XmlCheckResult bomb = CheckXmlWellFormed(write("laughs.xml", laughs));
    EXPECT_EQ(bomb.status, XmlCheckResult::NotWellFormed);
    EXPECT_NE(bomb.reason.find("entity"), std::string::npos) << bomb.reason;

    // The tags are balanced, so only a limit on depth can refuse this document.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    const XmlCheckResult nested = CheckXmlWellFormed(write("deep.xml", deep));
    EXPECT_EQ(nested.status, XmlCheckResult::NotWellFormed);
    EXPECT_TRUE(nested.reason.starts_with("Excessive depth in document")) << nested.reason;
}

TEST_F(XmlCheck, ManyReferencesToEntitiesOfAnUnreadDocumentTypeAreNoEntityLoop)
{
    std::string book = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><body>\n";
    // Four references a line, one of them inside an attribute, make 48000 in all. A guard against
    // entity bombs must not count these, as they have no text to expand.
    for (int i = 0; i < 12000; ++i)
        book += "<p title=\"&lsquo;\">&ldquo;a&nbsp;b&rdquo;</p>\n";
    book += "</body></html>\n";
    const XmlCheckResult result = CheckXmlWellFormed(write("book.xhtml", book));
    EXPECT_EQ(result.status, XmlCheckResult::WellFormed) << result.reason;
}

TEST_F(XmlCheck, ChecksOnSeveralThreadsKeepTheirOwnErrors)
{
    // The expected column below assumes one-digit thread numbers: "<t0></x0>" fills columns 1 to
    // 9, giving column 10. With more than ten threads, "t10" would shift it.
    constexpr int kThreads = 4;
    std::vector<std::string> paths;
    for (int t = 0; t < kThreads; ++t) {
        // Each file has many errors; only its own first one may be reported.
        std::string doc = "<r>\n";
        for (int k = 0; k < 200; ++k)
            doc += "<t" + std::to_string(t) + "></x" + std::to_string(k) + ">\n";
        paths.push_back(write("thread" + std::to_string(t) + ".xml", doc));
    }
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go away.
        threads.emplace_back([&, t] {
            const std::string expected = "End tag 'x0' does not match the start tag 't" +
                                         std::to_string(t) + "'. (line 2, column 10)";
            // Repeated so that the checks of different threads overlap; an error leaking across
            // would name another thread's tag.
            for (int run = 0; run < 50; ++run) {
                if (CheckXmlWellFormed(paths[std::size_t(t)]).reason != expected)
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace brevlin
