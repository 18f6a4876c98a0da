/*
 * Runs the optimize command against a real editor and compares the rewritten text, the temporary
 * document, the error list and the progress window with what is expected. Each test gets a new
 * fixture and command from init(), puts text in with load(), then runs the command and waits for
 * its end through optimize(). The command goes on after run() returns, so results are read only
 * once commandEnded() has been true; one test uses the gap to watch the progress window.
 */
#include "apptest.h"
#include "commands/optimizecommand.h"
#include "dialogs/optprogress.h"
#include "windowposition.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

// Qt Test calls the private slots as tests, with init() and cleanup() around each one and around
// each data row. The methods above the slots are helpers it does not call.
class TestOptimizeCommand : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ContextFixture> m_fixture;
    // Built on the fixture's context, so it must be destroyed before m_fixture.
    std::unique_ptr<OptimizeCommand> m_optimize;
    ContextFixture &fx() { return *m_fixture; }

    // Puts a document into the editor as opening it would, the caret at the end and an old
    // error in the list.
    void load(const QString &name, const QString &text)
    {
        fx().load(name, text);
        // With the caret starting at the end, finding it at 0 later proves that the command moved
        // it.
        fx().editor()->moveCursor(QTextCursor::End);
        // This line tells the outcomes apart: a finished run leaves 0 entries, a run that stops
        // early leaves this 1.
        fx().context().errorList()->addItem("ERROR:  an earlier one");
    }
    QByteArray temporaryDocument() { return readBytes(fx().context().temporaryDocumentPath()); }
    void optimize()
    {
        m_optimize->run();
        QVERIFY(fx().commandEnded());
    }
    // Whether the progress window showed while the command ran.
    bool progressWindowDuringCommand()
    {
        bool seen = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto *window = fx().host().findChild<OptProgress *>())
                seen = seen || window->isVisible();
        });
        // A zero interval fires on every turn of the event loop, so the window is looked for
        // repeatedly while optimize() waits. One sighting is enough, as seen never goes back to
        // false.
        timer.start(0);
        optimize();
        return seen;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ContextFixture>();
        m_optimize = std::make_unique<OptimizeCommand>(fx().context());
        fx().host().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx().host()));
    }
    void cleanup()
    {
        m_optimize.reset();
        m_fixture.reset();
    }

    void withoutADocumentNothingHappens()
    {
        // The null name stands for having no document, even though the editor holds text.
        load(QString(), "<b>x</b>");
        optimize();
        QCOMPARE(fx().editor()->text(), QString("<b>x</b>"));
        QVERIFY(!fx().document().isModified());
        QCOMPARE(fx().errorLines().size(), 1);
        QVERIFY(!QFile::exists(fx().context().temporaryDocumentPath()));
    }

    // The _data suffix ties this table to the test of the same name, which runs once per row.
    void rewritesTheDocumentInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // clang-format off
        QTest::newRow("html: tags, references, blank lines")
            << "page.htm"
            << "<!DOCTYPE html>\n<HTML>\n<BODY>\n\n   \n<P ALIGN=center>Caf\u00e9 &eacute; <B>b</B>"
               "</P>\n</BODY></HTML>\n"
            << "<HTML>\n<body>\n<p align=\"center\" >Caf&#233; &#233; <span "
               "style=\"font-weight:bold;\">b</span></p>\n</body></html>";
        // The name is cut at its first dot, so my.story.TXT gives the anchor "my", not "my.story".
        // The empty line between Hello and World survives as a lone <br />.
        QTest::newRow("text: anchor up to the first dot, any case of .txt")
            << "my.story.TXT"
            << "Hello\n\nWorld"
            << "<html>\n<head>\n<title></title>\n</head>\n<body>\n<a name=\"my\" />\n"
               "<span style=\"font-family:'sans-serif';font-size:small;\">\nHello<br />\n<br />\n"
               "World<br />\n</span>\n</body>\n</html>";
        // Text that already starts with <html> is not wrapped a second time. The line holding one
        // space counts as blank, and the final line end goes too.
        QTest::newRow("text already converted: only blank lines go")
            << "notes.txt"
            << "<html>\n \nx\n\n</html>\n"
            << "<html>\nx\n</html>";
        QTest::newRow("empty html stays empty")
            << "empty.htm"
            << ""
            << "";
        // clang-format on
    }
    void rewritesTheDocumentInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        load(name, text);
        optimize();

        QCOMPARE(fx().editor()->text(), expected);
        // The empty row has no tag whose colour could be checked.
        if (expected.startsWith('<')) // coloured anew
            QCOMPARE(fx().editor()->colourAt(1), fx().state().TagColor);
        QCOMPARE(fx().document().name(), name);
        // Only the empty row has equal texts, so it alone must stay unmodified.
        QCOMPARE(fx().document().isModified(), expected != text);
        QCOMPARE(fx().errorLines().size(), 0);
        const QTextCursor cursor = fx().editor()->textCursor();
        QCOMPARE(cursor.position(), 0);
        QVERIFY(!cursor.hasSelection());
        // The temporary document keeps the text from before the command, lines ended in CR LF.
        QCOMPARE(temporaryDocument(), withCrLfLines(text.toLatin1()));
    }

    void aCharacterWindows1252LacksIsNotLost()
    {
        // U+4E2D is 20013 in decimal and U+00E9 is 233, hence the references expected below.
        // Inside the src attribute the character stays as it is.
        load("page.htm", "<html><img src=\"\u4e2d.jpg\">\u4e2d\u00e9</html>");
        QVERIFY(!fx().document().encoding().isUtf8());
        optimize();
        // The pass then works on UTF-8: references carry code points, tags keep the character.
        QCOMPARE(fx().editor()->text(),
                 QString("<html><img src=\"\u4e2d.jpg\" />&#20013;&#233;</html>"));
        // The loaded text has no final line end, yet the temporary document closes with CR LF.
        QCOMPARE(temporaryDocument(),
                 QString("<html><img src=\"\u4e2d.jpg\">\u4e2d\u00e9</html>\r\n").toUtf8());
    }

    void anUnwritableTemporaryDocumentStopsTheCommandWithAMessage()
    {
        // A folder at that path makes opening it as a file for writing fail.
        QVERIFY(QDir().mkpath(fx().context().temporaryDocumentPath())); // a folder in its place
        load("page.htm", "<html>\n\n<b>x</b>\n</html>");
        optimize();
        QCOMPARE(fx().answers.warnings.size(), 1);
        QVERIFY2(fx().answers.warnings[0].startsWith("Cannot create file "),
                 qPrintable(fx().answers.warnings[0]));
        QCOMPARE(fx().editor()->text(), QString("<html>\n\n<b>x</b>\n</html>"));
        QVERIFY(!fx().document().isModified());
        QCOMPARE(fx().errorLines().size(), 1);
    }

    void undoBringsBackTheTextFromBefore()
    {
        load("page.htm", "<html>\n\n<b>x</b>\n</html>");
        optimize();
        // Without this check the test would also pass if the command had changed nothing.
        QVERIFY(fx().editor()->text() != "<html>\n\n<b>x</b>\n</html>");
        // A single undo must be enough, so the whole rewrite has to be one undo step.
        fx().editor()->undo();
        QCOMPARE(fx().editor()->text(), QString("<html>\n\n<b>x</b>\n</html>"));
    }

    void theProgressWindowShowsOnlyForTheDocumentPass()
    {
        QString body;
        // The text is long so that the pass lasts for several turns of the event loop, giving the
        // timer a chance to see the window.
        for (int i = 0; i < 5000; ++i)
            body += "<p><b>Line</b> &eacute; caf\u00e9</p>\n";
        load("big.htm", "<html><body>\n" + body + "</body></html>");
        QVERIFY(progressWindowDuringCommand());
        QVERIFY(!fx().host().findChild<OptProgress *>()); // closed and gone

        // The same body under a .txt name takes the text conversion, which shows no window.
        load("big.txt", body);
        QVERIFY(!progressWindowDuringCommand());
    }

    void theProgressWindowIsCentredOverTheWindowAndFollowsThePass()
    {
        QString body;
        for (int i = 0; i < 40000; ++i)
            body += "<P ALIGN=center><B>Line</B> &eacute; caf\u00e9</P>\n";
        load("big.htm", "<html><body>\n" + body + "</body></html>");
        fx().host().setGeometry(100, 80, 500, 400);
        // Calls run() directly because optimize() would wait for the end, when the window is
        // already gone.
        m_optimize->run();
        auto *window = fx().host().findChild<OptProgress *>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Optimizing..."));
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!window->isModal()); // the main window stays alive
        // Copied now, since the window pointer must not be used after commandEnded().
        const QRect placed = window->frameGeometry();
        QCOMPARE(window->percent(), 0);
        QList<int> percents;
        connect(window->findChild<QProgressBar *>("pbOptimize"), &QProgressBar::valueChanged,
                [&](int percent) { percents << percent; });
        QVERIFY(fx().commandEnded());
        // The bar moved up from 0 with the pass, to its end.
        QVERIFY(!percents.isEmpty());
        // An empty list also counts as sorted, so the check above has to come first.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        // The last reported step may fall short of 100, so 90 is accepted.
        QVERIFY2(percents.last() >= 90, qPrintable(QString::number(percents.last())));
        const QRect owner = fx().host().frameGeometry();
        const QRect screen = fx().host().screen()->geometry();
        QCOMPARE(placed.topLeft(), QPoint(centredCoordinate(owner.left(), owner.width(),
                                                            placed.width(), screen.width()),
                                          centredCoordinate(owner.top(), owner.height(),
                                                            placed.height(), screen.height())));
    }

    void onlyThePassClosesTheProgressWindow()
    {
        // Being local, the window is destroyed before its parent, which lives until cleanup().
        OptProgress window(&fx().host());
        // No title bar, so no window manager adds buttons to it.
        QVERIFY(window.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(
            !(window.windowFlags() & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)));
        window.showOver(&fx().host());
        // Escape and close() would each normally dismiss a dialog; the window has to ignore both.
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        QVERIFY(window.isVisible());
    }
};

// Supplies main() with the application object that widgets need. The .moc include follows because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOptimizeCommand)
#include "tst_optimizecommand.moc"
