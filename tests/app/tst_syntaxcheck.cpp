/*
 * Checks the command that tests the editor's document for well-formed XML and shows the first
 * error. A check writes the editor's text to a temporary document, has it parsed, puts one line
 * into the error list, colours the places concerned and moves the caret there. The tests load
 * bytes through a ContextFixture, run the command and compare the list, the caret and a string
 * with one letter per character for its colour. Rows in several encodings make sure that lines and
 * columns mean the same in all of them.
 */
#include "apptest.h"
#include "check/xmlcheck.h"
#include "commands/syntaxcheck.h"
#include "document/documentfile.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

class TestSyntaxCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ContextFixture> m_fixture;
    std::unique_ptr<SyntaxCheck> m_check;
    // Valid just between init() and cleanup(), as the fixture is made anew for every test function
    // and data row.
    ContextFixture &fx() { return *m_fixture; }

    void check()
    {
        m_check->check();
        // A failing QVERIFY leaves this helper but not its caller, which goes on with its next
        // line in a test already marked as failed.
        QVERIFY(fx().commandEnded());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ContextFixture>();
        m_check = std::make_unique<SyntaxCheck>(fx().context());
    }
    void cleanup()
    {
        // The check was built on the fixture's context, so it has to go first.
        m_check.reset();
        m_fixture.reset();
    }

    void checkListsAndMarksTheFirstError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("caretBefore"); // the caret ends before its first occurrence

        const auto fixture = [](const char *name) {
            return readBytes(QStringLiteral(BREVLIN_TEST_DATA "/check/") + name);
        };
        // The error line "second line</p>" is 15 characters long, so column 16 is just past the
        // end tag. The mark covers the line up to there, and a second mark covers the start tag
        // that was left open, where the caret goes.
        QTest::newRow("br left open, UTF-8 text before it")
            << "unclosed-br.htm" << fixture("unclosed-br.htm")
            << "ERROR:  End tag 'p' does not match the start tag 'br'. (line 4, column 16)"
            << QStringList{"<br>", "second line</p>"} << "<br>";
        QTest::newRow("div left open inside body")
            << "div.htm" << QByteArray("<body>\r\n<div>\r\n<div>x</div>\r\n</body>\r\n")
            << "ERROR:  End tag 'body' does not match the start tag 'div'. (line 4, column 8)"
            << QStringList{"<div>", "</body>"} << "<div>";
        // No start tag is involved here, so there is one mark and the caret goes to the start of
        // that line. Column 15 follows the 14 characters up to the semicolon.
        QTest::newRow("undefined entity marks its line only")
            << "undefined-entity.htm" << fixture("undefined-entity.htm")
            << "ERROR:  Entity 'eacute' not defined (line 3, column 15)"
            << QStringList{"<p>caf&eacute;</p>"} << "<p>caf";
        // The byte 0xE9 is no valid UTF-8 before a space. The parser quotes it with the next three
        // bytes, yet the editor must show and mark it as é.
        QTest::newRow("a Windows-1252 line is read back in its encoding")
            << "old.htm" << QByteArray("<p>\r\ncaf\xE9 au lait</p>\r\n")
            << "ERROR:  Input is not proper UTF-8, indicate encoding ! Bytes: 0xE9 0x20 0x61 0x75 "
               "(line 2, column 4)"
            << QStringList{QStringLiteral("caf\u00E9 au lait</p>")} << "caf";
        const std::u16string divs = u"<body>\r\n<div>\r\n<div>x</div>\r\n</body>\r\n";
        const auto encoded = [](std::u16string_view text, Encoding encoding) {
            const std::string bytes = Encode(text, encoding);
            // The size is passed along because UTF-16 and UTF-32 text contains zero bytes, at
            // which a plain C string would end.
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        };
        QTest::newRow("a UTF-16 document")
            << "div16.htm" << encoded(divs, {Encoding::Utf16LE, true})
            << "ERROR:  End tag 'body' does not match the start tag 'div'. (line 4, column 8)"
            << QStringList{"<div>", "</body>"} << "<div>";
        QTest::newRow("a UTF-16 document without a mark")
            << "div16.htm"
            << encoded(u"<?xml version=\"1.0\"?>\r\n" + divs, {Encoding::Utf16BE, false})
            << "ERROR:  End tag 'body' does not match the start tag 'div'. (line 5, column 8)"
            << QStringList{"<div>", "</body>"} << "<div>";
        QTest::newRow("a UTF-32 document")
            << "div32.htm" << encoded(divs, {Encoding::Utf32BE, true})
            << "ERROR:  End tag 'body' does not match the start tag 'div'. (line 4, column 8)"
            << QStringList{"<div>", "</body>"} << "<div>";
        // The last column must be a null QString, not merely an empty one: the test takes null to
        // mean that the caret stays put.
        QTest::newRow("a well-formed UTF-32 document declared as such")
            << "page32.htm"
            << encoded(u"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r\n<p>\U0001F4D6</p>\r\n",
                       {Encoding::Utf32LE, true})
            << "(no errors)" << QStringList{} << QString();
        QTest::newRow("well-formed") << "wellformed.xhtml" << fixture("wellformed.xhtml")
                                     << "(no errors)" << QStringList{} << QString();
    }
    void checkListsAndMarksTheFirstError()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(QStringList, marks);
        QFETCH(QString, caretBefore);

        fx().loadBytes(name, bytes);
        QTextCursor cursor = fx().editor()->textCursor();
        // Any place other than the start will do, so that a caret left alone can be told from one
        // moved to 0.
        cursor.setPosition(3);
        fx().editor()->setTextCursor(cursor);
        // The new result must replace this line, not be added below it.
        fx().context().errorList()->addItem("an earlier line");
        check();

        QCOMPARE(fx().errorLines(), QStringList{line});
        const QString text = fx().editor()->text();
        QCOMPARE(fx().colourLetters(), ContextView::expectedLetters(text, marks));
        QCOMPARE(fx().editor()->textCursor().position(),
                 caretBefore.isNull() ? 3 : int(text.indexOf(caretBefore)));
        QVERIFY(!fx().editor()->textCursor().hasSelection());
        // Colouring the marks must not count as an edit of the document.
        QVERIFY(!fx().document().isModified());
        // The check reads what the editor holds, written with CR LF line breaks.
        const QByteArray written = readBytes(fx().context().temporaryDocumentPath());
        const std::string_view view(written.constData(), std::size_t(written.size()));
        QVERIFY(Decode(view, DetectEncoding(view)).find(u"\r\n") != std::u16string::npos);
        // The command line's check of the document's file says the same.
        writeBytes(fx().folder() + name, bytes);
        const XmlCheckResult onFile =
            CheckXmlWellFormed(QFile::encodeName(fx().folder() + name).toStdString());
        QCOMPARE(QString::fromStdString(ErrorListLine(onFile)), line);
    }

    void aRepeatedLineIsMarkedWhereTheParserReportsIt()
    {
        // The first "<p>a</b>" is inside a comment; the parser reports the second.
        fx().loadBytes("twice.htm", "<r>\r\n<!--\r\n<p>a</b>\r\n-->\r\n<p>a</b>\r\n</r>\r\n");
        check();
        const QString text = fx().editor()->text();
        const int first = int(text.indexOf("<p>a</b>"));
        const int second = int(text.indexOf("<p>a</b>", first + 1));
        // E stands for the error colour and T for the tag colour. In ".T...TT." the tag colour
        // falls on p and on /b, but not on the angle brackets.
        const QString letters = fx().colourLetters();
        QCOMPARE(letters.mid(second, 8), QString("EEEEEEEE"));
        // the start tag is looked for before the reported column: the one on that line, not
        // the one in the comment
        QCOMPARE(letters.mid(first, 8), QString(".T...TT."));
        QCOMPARE(fx().editor()->textCursor().position(), second);
    }

    void theErrorListShowsOneReadableLine()
    {
        // The control character has to appear as the visible text \x1B, the long line has to be
        // cut with an ellipsis, and the part after the line break has to vanish.
        fx().context().showErrorLine("ERROR:  \x1B[31m" + QString(400, 'x') + "\nmore");
        const QString shown = fx().errorLines().value(0);
        QVERIFY2(shown.startsWith("ERROR:  \\x1B[31mxxx") && shown.endsWith(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(!shown.contains('\n') && shown.size() < 320);
    }

    void clearErrorsRemovesTheMarksAndTheLine()
    {
        fx().loadBytes("div.htm", "<body>\r\n<div>\r\n</body>\r\n");
        check();
        QVERIFY(fx().colourLetters().contains('E'));
        m_check->clearErrors();
        QVERIFY(fx().errorLines().isEmpty());
        // Clearing brings back the normal tag colours rather than a text without colours.
        QCOMPARE(fx().colourLetters(), ContextView::expectedLetters(fx().editor()->text(), {}));
        QCOMPARE(fx().editor()->textCursor().position(), 0);

        // An empty text has nothing to recolour, but the list must be emptied all the same.
        fx().editor()->setText(QString());
        fx().context().errorList()->addItem("x");
        m_check->clearErrors();
        QVERIFY(fx().errorLines().isEmpty());
    }

    void withoutDocumentTheCheckDoesNothing()
    {
        // The text is set without loading a file, so there is no document. The command still has
        // to end, which check() verifies, but it must touch neither the list nor the temporary
        // file.
        fx().editor()->setText("<p>typed</b>");
        fx().context().errorList()->addItem("kept");
        check();
        QCOMPARE(fx().errorLines(), QStringList{"kept"});
        QVERIFY(!QFile::exists(fx().context().temporaryDocumentPath()));
        QVERIFY(!fx().colourLetters().contains('E'));
    }

    void anUnwritableTemporaryDocumentIsReportedAndTheListKept_data()
    {
        QTest::addColumn<bool>("fullDisk");
        // A folder in its place cannot be replaced by a file, whoever runs the test.
        QTest::newRow("a folder in its place") << false;
        QTest::newRow("a full disk") << true;
    }
    void anUnwritableTemporaryDocumentIsReportedAndTheListKept()
    {
        QFETCH(bool, fullDisk);
        const QString workingCopy = fx().context().temporaryDocumentPath();
        if (fullDisk)
            writeBytes(workingCopy, "<p>before</p>\r\n");
        else
            QVERIFY(QDir().mkpath(workingCopy));
        fx().loadBytes("page.htm", "<p>a</b>\r\n<p>longer than the limit</p>\r\n");
        fx().context().errorList()->addItem("kept");
        {
            // The limit is in force during the check alone; the old working copy and the page are
            // written before it. The page is longer than 16 bytes, so writing it fails part way.
            // The folder row gets the largest value, which limits nothing.
            const FileSizeLimit limit(fullDisk ? 16 : std::numeric_limits<rlim_t>::max());
            check();
        }
        QCOMPARE(fx().answers.warnings.size(), 1);
        const QString message = fx().answers.warnings[0];
        QVERIFY2(message.startsWith("Cannot create file " + QDir::toNativeSeparators(workingCopy)),
                 qPrintable(message));
        QCOMPARE(fx().errorLines(), QStringList{"kept"});
        if (fullDisk) {
            QVERIFY2(message.endsWith("File too large."), qPrintable(message));
            // The old content must survive whole: a failed write may not leave a shortened file
            // behind.
            QCOMPARE(readBytes(workingCopy), QByteArray("<p>before</p>\r\n"));
        }
    }
};

QTEST_MAIN(TestSyntaxCheck)
#include "tst_syntaxcheck.moc"
