#include "check/xmlcheck.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace brevlin {
namespace {

namespace fs = std::filesystem;

class XmlCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("brevlin-xmlcheck-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string &name, const std::string &bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
};

struct CheckCase
{
    const char *what;
    std::string bytes;
    std::string reason; // empty: well-formed
    std::string sourceLine;
};

TEST_F(XmlCheck, ReportsTheFirstFatalErrorWithItsPositionAndLine)
{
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
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        const XmlCheckResult result = CheckXmlWellFormed(write("case.xml", c.bytes));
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

TEST_F(XmlCheck, ReportsFilesItCannotRead)
{
    for (const std::string &path : {(m_dir / "missing.xml").string(), m_dir.string()}) {
        SCOPED_TRACE(path);
        const XmlCheckResult result = CheckXmlWellFormed(path);
        EXPECT_EQ(result.status, XmlCheckResult::Unreadable);
        EXPECT_TRUE(result.reason.starts_with("cannot read the file: ")) << result.reason;
    }
    XmlCheckResult unavailable;
    unavailable.status = XmlCheckResult::ParserUnavailable;
    EXPECT_EQ(ErrorListLine(unavailable), "ERROR: creation of XML DOM document failed");
}

TEST_F(XmlCheck, NeverFetchesExternalFilesEntitiesOrDocumentTypes)
{
    // Any of these read would make the document fail, for the file is not well-formed.
    const std::string bad = "file://" + write("bad.txt", "<<< &undefined; <");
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
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const std::string docs[] = {
        "<!DOCTYPE r SYSTEM \"" + url + ".dtd\">\n<r/>\n",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + ".ent\">]>\n<r>&x;</r>\n",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + ".ent\"> %p;]>\n<r/>\n",
    };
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
    if (const int peer = ::accept(listener, nullptr, nullptr); peer >= 0) {
        ++connections;
        ::close(peer);
    }
    EXPECT_EQ(connections, 0);
    ::close(listener);
}

TEST_F(XmlCheck, RejectsEntityBombsAndDeepNesting)
{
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
    for (int i = 0; i < 12000; ++i)
        book += "<p title=\"&lsquo;\">&ldquo;a&nbsp;b&rdquo;</p>\n";
    book += "</body></html>\n";
    const XmlCheckResult result = CheckXmlWellFormed(write("book.xhtml", book));
    EXPECT_EQ(result.status, XmlCheckResult::WellFormed) << result.reason;
}

TEST_F(XmlCheck, ChecksOnSeveralThreadsKeepTheirOwnErrors)
{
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
        threads.emplace_back([&, t] {
            const std::string expected = "End tag 'x0' does not match the start tag 't" +
                                         std::to_string(t) + "'. (line 2, column 10)";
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
