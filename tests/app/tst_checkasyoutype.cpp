/*
 * Tests the check that runs while the user types, mostly in a document context without a window,
 * and holds its outcome against that of the Syntax Check command. A test loads a text, switches
 * the check on, edits through edit() and then waits, because the outcome arrives later through the
 * event loop. m_shown records each line as it enters the error list, so a result that was shown
 * only briefly still counts. A very large document keeps a check running long enough for another
 * edit or command to overtake it.
 */
#include "apptest.h"
#include "commands/checkasyoutype.h"
#include "commands/documents.h"
#include "commands/syntaxcheck.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace brevlin;
using namespace brevlin::test;

class TestCheckAsYouType : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ContextFixture> m_fixture;
    // Works on the context inside m_fixture, so it is declared after it and must be destroyed
    // before it.
    std::unique_ptr<CheckAsYouType> m_typing;
    ContextFixture &fx() { return *m_fixture; }
    QStringList m_shown; // every line the error list was given, in order

    // An edit of the document at `position` that leaves the editor's caret alone.
    void edit(int position, const QString &text, int removed = 0)
    {
        // A second cursor on the same document changes the text without replacing the editor's own
        // cursor. Inserting over a selection removes the selected characters first, so an empty
        // `text` with `removed` set is a plain deletion.
        QTextCursor cursor(fx().editor()->document());
        cursor.setPosition(position);
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    bool listShows(const QString &line)
    {
        // Waiting runs the event loop, which lets the check deliver. The list must hold exactly
        // this one line, so an extra line fails as well.
        return QTest::qWaitFor([&] { return fx().errorLines() == QStringList{line}; }, 20000);
    }
    // Switched on over a document large enough that its check is still running when the next
    // edit comes, with a "<b>" left open before its last line when `broken`; returns once a
    // first check has run and its outcome is cleared away.
    bool onWithLargeDocument(bool broken)
    {
        // Each repeated line has 30 characters, which makes about three million in all.
        fx().load("large.htm", "<html><body>\n" +
                                   QString("<p>a line of running text</p>\n").repeated(100000) +
                                   (broken ? "<b>" : "") + "</body></html>\n");
        m_typing->setOn(true);
        edit(0, " ");
        if (!QTest::qWaitFor([this] { return !m_shown.isEmpty(); }, 20000))
            return false;
        // The list is emptied before the record, so that whatever this call itself puts into the
        // list is forgotten too.
        fx().context().showErrorLine(QString());
        m_shown.clear();
        return true;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ContextFixture>();
        m_typing = std::make_unique<CheckAsYouType>(fx().context());
        m_shown.clear();
        QListWidget *list = fx().context().errorList();
        // With the list as the context object, the connection ends when the list is destroyed
        // together with the fixture.
        connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                [this, list] { m_shown << list->item(0)->text(); });
    }
    void cleanup()
    {
        m_typing.reset();
        m_fixture.reset();
    }

    void showsWhatTheSyntaxCheckShowsWithoutMovingTheCaret_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const auto fixture = [](const char *name) {
            return readBytes(QStringLiteral(BREVLIN_TEST_DATA "/check/") + name);
        };
        QTest::newRow("br left open") << "unclosed-br.htm" << fixture("unclosed-br.htm");
        QTest::newRow("undefined entity")
            << "undefined-entity.htm" << fixture("undefined-entity.htm");
        // The byte E9 is an accented e in Windows-1252. Followed by a space it is not valid UTF-8,
        // so this row cannot pass as UTF-8 text.
        QTest::newRow("a Windows-1252 line")
            << "old.htm" << QByteArray("<p>\r\ncaf\xE9 au lait</p>\r\n");
        QTest::newRow("UTF-16") << "utf16le.htm" << fixture("utf16le.htm");
        QTest::newRow("well-formed") << "wellformed.xhtml" << fixture("wellformed.xhtml");
    }
    void showsWhatTheSyntaxCheckShowsWithoutMovingTheCaret()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        fx().loadBytes(name, bytes);
        m_typing->setOn(true);
        edit(int(fx().editor()->text().size()), "\n");
        DocumentEditor *editor = fx().editor();
        // The selection is made after the edit and before the outcome arrives, so a caret moved by
        // showing the outcome would be noticed.
        fx().select(5, 2);
        fx().document().setModified(false); // as if saved since
        // Counted after the edit, so its own step is included. Marking the error must not add a
        // step the user would have to undo.
        const int undoSteps = editor->document()->availableUndoSteps();
        QVERIFY(QTest::qWaitFor([&] { return !fx().errorLines().isEmpty(); }, 20000));

        QCOMPARE(editor->textCursor().anchor(), 2);
        QCOMPARE(editor->textCursor().position(), 5);
        QVERIFY(!fx().document().isModified());
        QCOMPARE(editor->document()->availableUndoSteps(), undoSteps);
        QVERIFY(!editor->document()->isRedoAvailable());

        // The outcome is copied now because the Syntax Check below writes to the same list, place
        // and colours.
        const QStringList lines = fx().errorLines();
        const QString hint = fx().context().errorList()->item(0)->toolTip();
        const auto place = fx().context().errorPlace();
        const QString letters = fx().colourLetters();
        SyntaxCheck manual(fx().context());
        manual.check();
        QVERIFY(fx().commandEnded());
        QCOMPARE(lines, fx().errorLines());
        QCOMPARE(hint, fx().context().errorList()->item(0)->toolTip());
        QCOMPARE(place, fx().context().errorPlace());
        QCOMPARE(letters, fx().colourLetters());
    }

    void fixingTheErrorShowsNoErrorsAndTheMarksGo()
    {
        fx().load("div.htm", "<body>\n<div>\n</body>\n");
        m_typing->setOn(true);
        edit(int(fx().editor()->text().size()), "\n");
        QVERIFY(listShows(
            "ERROR:  End tag 'body' does not match the start tag 'div'. (line 3, column 8)"));
        QVERIFY(fx().colourLetters().contains('E'));

        // The new end tag goes directly before "</body>" and closes the open "<div>", which leaves
        // the text without an error.
        edit(int(fx().editor()->text().indexOf("</body>")), "</div>");
        QVERIFY(listShows("(no errors)"));
        QCOMPARE(fx().colourLetters(), ContextView::expectedLetters(fx().editor()->text()));
        QCOMPARE(fx().context().errorPlace(), (std::pair{0, 0}));
    }

    void theMarksFollowTheErrorAsTheTextAroundItChanges()
    {
        fx().load("div.htm", "<body>\n<div>\n</body>\n");
        m_typing->setOn(true);
        const QString mismatch = "ERROR:  End tag 'body' does not match the start tag 'div'. ";
        const QStringList marks{"<div>", "</body>"};
        edit(int(fx().editor()->text().size()), "\n");
        QVERIFY(listShows(mismatch + "(line 3, column 8)"));
        // The same error a line further down keeps its marks, moved along.
        edit(0, "<!-- <b> -->\n");
        QVERIFY(listShows(mismatch + "(line 4, column 8)"));
        QCOMPARE(fx().colourLetters(), ContextView::expectedLetters(fx().editor()->text(), marks));
        // Another open tag takes the marks.
        edit(int(fx().editor()->text().indexOf("<div>")), "<span>\n", 6);
        QVERIFY(listShows("ERROR:  End tag 'body' does not match the start tag 'span'. (line 4, "
                          "column 8)"));
        QCOMPARE(fx().colourLetters(),
                 ContextView::expectedLetters(fx().editor()->text(), {"<span>", "</body>"}));
    }

    void aResultForAnOlderTextIsDroppedAndTheNewTextChecked()
    {
        QVERIFY(onWithLargeDocument(false));
        const int end = int(fx().editor()->text().lastIndexOf("</body>"));
        edit(end, "<b>");
        // The second edit has to come while the broken text is being checked. Made earlier, it
        // would take the error away before a check had seen it.
        QVERIFY(QTest::qWaitFor([this] { return m_typing->isChecking(); }, 20000));
        edit(end, QString(), 3);
        QVERIFY(m_typing->isChecking()); // the edit came while the broken text was checked
        QVERIFY(listShows("(no errors)"));
        // The error list alone would show only the latest outcome, while the record also tells of
        // an error that was replaced at once.
        QCOMPARE(m_shown, QStringList{"(no errors)"}); // the error was never shown
    }

    void aCheckOnItsWayIsDroppedWhen_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("it is switched off") << "off";
        QTest::newRow("the document is closed") << "close";
        QTest::newRow("the Syntax Check starts") << "check";
    }
    void aCheckOnItsWayIsDroppedWhen()
    {
        QFETCH(QString, what);
        // The document has an error, so a result that should have been dropped would show up as a
        // line.
        QVERIFY(onWithLargeDocument(true));
        edit(0, " ");
        QVERIFY(QTest::qWaitFor([this] { return m_typing->isChecking(); }, 20000));
        SyntaxCheck manual(fx().context());
        if (what == "off")
            m_typing->setOn(false);
        else if (what == "close")
            Documents(fx().context()).CloseDocument();
        else
            manual.check();
        QVERIFY(fx().commandEnded());
        // The work of a dropped check may still be running. Its end is awaited before the record
        // is judged, so that a late delivery would be caught.
        QVERIFY(QTest::qWaitFor([this] { return !m_typing->isChecking(); }, 20000));
        QTest::qWait(2 * CheckAsYouType::Delay); // and no check comes after
        // Only the Syntax Check's own outcome is shown.
        QCOMPARE(m_shown, what == "check" ? fx().errorLines() : QStringList{});
        QCOMPARE(fx().errorLines().size(), what == "check" ? 1 : 0);
    }

    void offByDefaultInTheContextMenuAndKeptInTheOptionsFile()
    {
        // Outlives both windows, so the second one starts from the options file the first one
        // wrote.
        Folder folder;
        {
            MainWindow w(folder.programFolder());
            auto *toggle = w.findChild<QAction *>("sbCheckAsYouType");
            QVERIFY(toggle->isCheckable() && !toggle->isChecked());
            QVERIFY(w.findChild<QMenu *>("PopupMenu1")->actions().contains(toggle));
            // Off: an edit is not checked.
            w.context().document().setName("typed.htm");
            // The same text gives an error further down, where the option is on, so the empty list
            // here is due to the option.
            w.context().editor()->setText("<p>typed</b>");
            QTest::qWait(2 * CheckAsYouType::Delay);
            QVERIFY(w.context().errorList()->count() == 0);

            toggle->trigger();
            // Read while the first window is still open: the option has to be written when it is
            // switched, not when the program ends.
            QCOMPARE(readBytes(folder.programFolder() + "Brevlin Options.ini"),
                     QByteArray("CheckAsYouType=1\r\nLineNumbers=1\r\n"));
            // No answers are installed for this window, so the document is marked unmodified to
            // leave no changes to ask about.
            w.context().document().setModified(false);
        }
        MainWindow again(folder.programFolder());
        QVERIFY(again.findChild<QAction *>("sbCheckAsYouType")->isChecked());
        again.context().document().setName("typed.htm");
        again.context().editor()->setText("<p>typed</b>");
        QVERIFY(QTest::qWaitFor([&] { return again.context().errorList()->count() == 1; }, 20000));
        QVERIFY(again.context().errorList()->item(0)->text().startsWith("ERROR:  "));
        again.context().document().setModified(false);
    }
};

QTEST_MAIN(TestCheckAsYouType)
#include "tst_checkasyoutype.moc"
