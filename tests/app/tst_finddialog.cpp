/*
 * Drives the Find and Replace dialogs the way a user does, by filling in fields and clicking
 * buttons, and checks what happens to the editor's text, selection, modified flag, colours and
 * focus. A typical test sets a text with a selection, opens a dialog through the commands object,
 * presses a button and compares the result. Dialogs are looked up by object name under the
 * fixture's host window, and buttons and fields by object name under the dialog. Fixture and
 * commands are rebuilt before each test function and data row, so no dialog contents carry over.
 * Expected positions are character offsets from 0, a line break counting as one.
 */
#include "apptest.h"
#include "commands/findreplace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

class TestFindDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ContextFixture> m_fixture;
    // Built on the fixture's context, so it is created after m_fixture and must go before it. Both
    // cleanup() and the declaration order here keep to that.
    std::unique_ptr<FindReplace> m_commands;
    DocumentEditor *editor() { return m_fixture->editor(); }
    Document &document() { return m_fixture->document(); }

    // Leaves the caret at the end of the selection and the anchor at its start: setText(text, 3,
    // 2) selects offsets 3 to 5 with the caret at 5. With the defaults the caret stands alone at
    // 0. The modified flag is cleared last, so that a later isModified() tells what the pressed
    // button did.
    void setText(const QString &text, int selStart = 0, int selLength = 0)
    {
        editor()->setText(text);
        m_fixture->select(selStart + selLength, selStart);
        document().setModified(false);
    }
    // Returns start and length, whichever way the selection was made. A length of 0 means a caret
    // alone, and the start is then the caret's position.
    QPair<int, int> selection()
    {
        const QTextCursor cursor = editor()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    // Opens the dialog as its button does and fills in its fields.
    FindDialog *openDialog(bool replace, const QString &search, bool matchCase, bool wholeWord,
                           const QString &replacement = QString())
    {
        // The two dialogs are separate objects with their own names. The Replace dialog is handled
        // through its FindDialog base, so one helper serves both and the callers need not care
        // which they got.
        FindDialog *dialog;
        if (replace) {
            m_commands->showReplace();
            dialog = m_fixture->host().findChild<ReplaceDialog *>("ReplaceDialog1");
        } else {
            m_commands->showFind();
            dialog = m_fixture->host().findChild<FindDialog *>("FindDialog1");
        }
        // All fields are set on each call, because a dialog keeps its contents between openings.
        // The regularExpression box is left as it is; the regex tests tick it themselves after
        // this call.
        dialog->findChild<QLineEdit *>("findText")->setText(search);
        dialog->findChild<QCheckBox *>("matchCase")->setChecked(matchCase);
        dialog->findChild<QCheckBox *>("wholeWord")->setChecked(wholeWord);
        if (replace)
            dialog->findChild<QLineEdit *>("replaceText")->setText(replacement);
        return dialog;
    }
    // Insists on an enabled button, since click() on a disabled one does nothing and a test
    // expecting no change would then pass for the wrong reason. QVERIFY returns from this helper
    // alone: a failure is recorded, but the calling test runs on.
    void press(FindDialog *dialog, const char *button)
    {
        auto *b = dialog->findChild<QPushButton *>(button);
        QVERIFY(b && b->isEnabled());
        b->click();
        QVERIFY(m_fixture->commandEnded()); // Replace All runs as a long command
    }

private slots:
    // Qt Test runs this before each test function and each data row. The host window has to be on
    // the screen first, because the tests for dialog position, overlap and focus depend on real
    // window geometry.
    void init()
    {
        m_fixture = std::make_unique<ContextFixture>();
        m_commands = std::make_unique<FindReplace>(m_fixture->context());
        m_fixture->host().setGeometry(50, 50, 500, 300);
        m_fixture->host().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_fixture->host()));
    }
    void cleanup()
    {
        m_commands.reset();
        m_fixture.reset();
    }

    // The rows pin down where a search begins. A caret alone means the start of the text, wherever
    // the caret is. A selection that is itself a match means the place behind it, and any other
    // selection means its own start.
    void findNextSelectsFromTheRightStartWithoutWrapping_data()
    {
        QTest::addColumn<bool>("replaceDialog");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("foundStart");
        QTest::addColumn<int>("foundLength");

        // clang-format off
        QTest::newRow("caret alone: from the start") << false << "ab ab" << "ab" << false << false << 4 << 0 << 0 << 2;
        // The matches lie at 0 and 3. With 0 to 2 selected, the search goes on from 2 and finds
        // the one at 3.
        QTest::newRow("after a match: the next") << false << "ab ab" << "ab" << false << false << 0 << 2 << 3 << 2;
        // Nothing follows the match at 3, and the search does not wrap round to 0, so the
        // selection remains as it was.
        QTest::newRow("after the last: stays") << false << "ab ab" << "ab" << false << false << 3 << 2 << 3 << 2;
        QTest::newRow("case on") << false << "Ab ab" << "ab" << true << false << 0 << 0 << 3 << 2;
        QTest::newRow("case off") << false << "Ab ab" << "ab" << false << false << 0 << 0 << 0 << 2;
        QTest::newRow("whole word on") << false << "abc ab" << "ab" << false << true << 0 << 0 << 4 << 2;
        QTest::newRow("whole word off") << false << "abc ab" << "ab" << false << false << 0 << 0 << 0 << 2;
        // Offsets: x is 0, the line break 1, so the match begins at 2.
        QTest::newRow("across lines") << false << "x\nab" << "ab" << false << false << 0 << 0 << 2 << 2;
        QTest::newRow("replace: match selected moves on") << true << "ab ab" << "ab" << false << false << 0 << 2 << 3 << 2;
        // The selection "ab a" is not itself a match, so the search begins at its start and
        // selects the first two characters of it.
        QTest::newRow("replace: longer selection finds inside it") << true << "ab ab" << "ab" << false << false << 0 << 4 << 0 << 2;
        // Even with case off, the selected "AB" does not count as the match already found, because
        // it differs from "ab". The search therefore begins at 0 and selects the same two
        // characters again, where the row with "ab" selected moves on to 3.
        QTest::newRow("replace: selection differs in case") << true << "AB ab" << "ab" << false << false << 0 << 2 << 0 << 2;
        QTest::newRow("replace: after the last: stays") << true << "ab ab" << "ab" << false << false << 3 << 2 << 3 << 2;
        // clang-format on
    }
    // Besides the selection, this checks that searching leaves the text and the modified flag
    // alone.
    void findNextSelectsFromTheRightStartWithoutWrapping()
    {
        QFETCH(bool, replaceDialog);
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, foundStart);
        QFETCH(int, foundLength);

        setText(text, selStart, selLength);
        press(openDialog(replaceDialog, search, matchCase, wholeWord), "findNext");
        QCOMPARE(selection(), qMakePair(foundStart, foundLength));
        QCOMPARE(editor()->text(), text);
        QVERIFY(!document().isModified());
    }

    // selStart and selLength set where the replacing begins, and the column "all" picks the
    // button. The first row shows that inserted text is not searched again: three matches, each
    // replaced by two characters, give six and the command ends.
    void replaceChangesTextAndModifiedFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");

        // clang-format off
        QTest::newRow("a by aa ends") << "aaa" << "a" << "aa" << false << false << 0 << 0 << true << "aaaaaa";
        // Matches do not overlap: "aaaa" holds one at 0 and one at 2, so two replacements are
        // made, not three.
        QTest::newRow("aa by b") << "aaaa" << "aa" << "b" << false << false << 0 << 0 << true << "bb";
        // Replace All starts at the selection too. From offset 2 it changes the matches at 2 and 4
        // and leaves the one at 0.
        QTest::newRow("from the selection start") << "a a a" << "a" << "b" << false << false << 2 << 1 << true << "a b b";
        QTest::newRow("case off: both cases") << "xXx" << "x" << "y" << false << false << 0 << 0 << true << "yyy";
        QTest::newRow("case on: exact case") << "xXx" << "x" << "y" << true << false << 0 << 0 << true << "yXy";
        QTest::newRow("whole word on") << "cat cats" << "cat" << "dog" << false << true << 0 << 0 << true << "dog cats";
        QTest::newRow("whole word off") << "cat cats" << "cat" << "dog" << false << false << 0 << 0 << true << "dog dogs";
        QTest::newRow("no match") << "abc" << "z" << "y" << false << false << 0 << 0 << true << "abc";
        // Both matches are found, but the result equals the text, so the document must not become
        // modified.
        QTest::newRow("by itself: nothing changes") << "aXa" << "a" << "a" << true << false << 0 << 0 << true << "aXa";
        QTest::newRow("single: first match only") << "ab ab" << "ab" << "X" << false << false << 0 << 0 << false << "X ab";
        // Offsets 1 to 4 are selected. The match at 0 lies before that start, so the one at 3 is
        // replaced.
        QTest::newRow("single: from the selection start") << "ab ab" << "ab" << "X" << false << false << 1 << 3 << false << "ab X";
        QTest::newRow("single: no match") << "ab" << "z" << "X" << false << false << 0 << 0 << false << "ab";
        // clang-format on
    }
    void replaceChangesTextAndModifiedFlag()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, all);
        QFETCH(QString, expected);

        setText(text, selStart, selLength);
        press(openDialog(true, search, matchCase, wholeWord, replacement),
              all ? "replaceAll" : "replace");
        QCOMPARE(editor()->text(), expected);
        // The flag is derived from the texts rather than listed as a column: it must be set
        // exactly when the expected text differs from the original.
        QCOMPARE(document().isModified(), expected != text);
    }

    // After the first press the text is "X ab" with the caret at 1, behind the X. The second press
    // has no selection to start from, so it searches from 0 and replaces the match now at 2.
    void singleReplaceLeavesTheCaretBehindTheInsertedText()
    {
        setText("ab ab");
        FindDialog *dialog = openDialog(true, "ab", false, false, "X");
        press(dialog, "replace");
        QCOMPARE(selection(), qMakePair(1, 0));
        press(dialog, "replace"); // nothing selected: searches from the start again
        QCOMPARE(editor()->text(), QString("X X"));
    }

    // Four replacements, one of them on the second line, must be taken back by one undo. The caret
    // ends behind the last inserted text: 8 characters, the line break and 2 more make 11.
    void replaceAllIsOneUndoStep()
    {
        setText("a a a\na");
        press(openDialog(true, "a", false, false, "bb"), "replaceAll");
        QCOMPARE(editor()->text(), QString("bb bb bb\nbb"));
        QCOMPARE(selection(), qMakePair(11, 0));
        editor()->undo();
        QCOMPARE(editor()->text(), QString("a a a\na"));
    }

    // Case matters here and the group takes lower-case letters only, so "<P>3</P>" is not matched
    // and stays throughout. The single undo takes back Replace All but leaves the earlier single
    // replacement, which is a step of its own.
    void regexReplaceIsOneUndoStepAndAProblemChangesNothing()
    {
        setText("<P>one</P>\n<P>two</P> <P>3</P>");
        const QString original = editor()->text();
        FindDialog *dialog = openDialog(true, "<P>([a-z]+)</P>", true, false, "<p>\\1</p>");
        dialog->findChild<QCheckBox *>("regularExpression")->setChecked(true);
        press(dialog, "replace");
        QCOMPARE(editor()->text(), QString("<p>one</p>\n<P>two</P> <P>3</P>"));
        press(dialog, "replaceAll");
        QCOMPARE(editor()->text(), QString("<p>one</p>\n<p>two</p> <P>3</P>"));
        QCOMPARE(editor()->textCursor().position(), 21); // behind the last inserted text
        editor()->undo();
        QCOMPARE(editor()->text(), QString("<p>one</p>\n<P>two</P> <P>3</P>"));
        QVERIFY(m_fixture->answers.warnings.isEmpty());

        // Presses all three buttons with a given pattern and replacement; none may change the text
        // or the modified flag. The argument warnings is the number of presses expected to
        // complain, and told is a part of the last message.
        const auto problem = [&](const QString &pattern, const QString &replacement,
                                 const QString &told, int warnings) {
            // The run of 30 x's is followed by z, so "(x+x+)+y" fails at the end of the run for
            // each way of dividing the x's between the two parts, and the number of ways grows
            // exponentially with the length.
            setText(original + "\n" + QString(30, 'x') + "z y");
            dialog->findChild<QLineEdit *>("findText")->setText(pattern);
            dialog->findChild<QLineEdit *>("replaceText")->setText(replacement);
            m_fixture->answers.warnings.clear();
            for (const char *button : {"findNext", "replace", "replaceAll"}) {
                press(dialog, button);
                QCOMPARE(editor()->text(), original + "\n" + QString(30, 'x') + "z y");
                QVERIFY(!document().isModified());
            }
            // Checked before last() is called: on a mismatch QCOMPARE returns from the lambda, so
            // last() is not reached with an empty list.
            QCOMPARE(m_fixture->answers.warnings.size(), warnings);
            QVERIFY2(m_fixture->answers.warnings.last().contains(told),
                     qPrintable(m_fixture->answers.warnings.last()));
        };
        problem("(x+x+)+y", "-", "tries too many ways to match (from line 1)", 3);
        problem("a(b", "-", "missing closing parenthesis at character 4 of the pattern", 3);
        // Find Next needs no replacement: only the two replacing buttons refuse.
        problem("(P)", "\\2", "refers to capture 2", 2);
    }

    // The pattern matches empty places at both ends of each line: 0 and 1 around "a", 2 and 3
    // around "b". A search that went on from the end of an empty match without a step forward
    // would find the same place for ever.
    void regexFindNextMovesOnFromAnEmptyMatch()
    {
        setText("a\nb");
        FindDialog *dialog = openDialog(false, "^|$", false, false);
        dialog->findChild<QCheckBox *>("regularExpression")->setChecked(true);
        QList<int> found;
        for (int i = 0; i < 5; ++i) {
            press(dialog, "findNext");
            QCOMPARE(selection().second, 0);
            found << selection().first;
        }
        QCOMPARE(found, (QList<int>{0, 1, 2, 3, 3})); // the end is the last place, and stays
    }

    void dialogsKeepTheirContentsAndPlaceBetweenOpenings()
    {
        FindDialog *dialog = openDialog(false, "needle", true, true);
        // near the editor's top-left corner on the screen, wherever the window is
        QCOMPARE(dialog->pos(), editor()->mapToGlobal(QPoint(200, 50)));
        // Cancel hides the dialog and does not destroy it. Opening it again must give the same
        // object, which is how its fields survive.
        dialog->findChild<QPushButton *>("cancel")->click();
        QVERIFY(!dialog->isVisible());
        m_commands->showFind();
        QCOMPARE(m_fixture->host().findChild<FindDialog *>("FindDialog1"), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findText(), QString("needle"));
        QVERIFY(dialog->options().matchCase && dialog->options().wholeWord);
        QVERIFY(!dialog->isModal());
    }

    void aDialogThatWouldLeaveTheScreenIsMovedOntoIt()
    {
        const QRect screen = m_fixture->host().screen()->availableGeometry();
        // With the host this close to the corner, the usual place, 200 to the right of the
        // editor's corner, would be beyond the right edge of the screen.
        m_fixture->host().move(screen.right() - 100, screen.bottom() - 60);
        FindDialog *dialog = openDialog(true, "x", false, false);
        QVERIFY2(screen.contains(dialog->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(dialog->x())
                                .arg(dialog->y())
                                .arg(dialog->frameGeometry().width())
                                .arg(dialog->frameGeometry().height())));
    }

    // Typing after Find Next goes into the editor, and the match is never left under the dialog.
    void findNextGivesTheKeyboardToTheEditorAndUncoversTheMatch_data()
    {
        QTest::addColumn<bool>("replaceDialog");
        QTest::newRow("Find") << false;
        QTest::newRow("Replace") << true;
    }
    void findNextGivesTheKeyboardToTheEditorAndUncoversTheMatch()
    {
        QFETCH(bool, replaceDialog);
        editor()->setGeometry(m_fixture->host().rect());
        const QString text = "\n\nwords before the needle";
        setText(text);
        const int at = text.indexOf("needle");
        // Gives the screen rectangle of whatever is selected at the time of the call, by joining
        // the caret rectangles at both ends. It serves here because the match lies on one line.
        // cursorRect() is relative to the viewport, hence the mapping before it can be compared
        // with a dialog's frame.
        const auto matchOnScreen = [this] {
            QTextCursor first = editor()->textCursor();
            first.setPosition(first.selectionStart());
            QTextCursor last = editor()->textCursor();
            last.setPosition(last.selectionEnd());
            const QRect r = editor()->cursorRect(first).united(editor()->cursorRect(last));
            return QRect(editor()->viewport()->mapToGlobal(r.topLeft()), r.size());
        };
        // Selects the word by hand, offsets 19 to 25, to learn where it will appear. The caret
        // then goes back to 0, so that Find Next has to find the word itself.
        m_fixture->select(at + 6, at);
        const QRect match = matchOnScreen();
        m_fixture->select(0);
        FindDialog *dialog = openDialog(replaceDialog, "needle", false, false, "x");
        dialog->move(match.topLeft() - QPoint(20, 20)); // over the match
        dialog->activateWindow();
        // The dialog must really hold the activation and cover the match before the press;
        // otherwise the checks after it would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(dialog->frameGeometry().intersects(match));
        press(dialog, "findNext");
        QCOMPARE(selection(), qMakePair(at, 6));
        // The match is still at the same place on the screen, so it was uncovered by the dialog
        // moving and not by the text scrolling.
        QCOMPARE(matchOnScreen(), match);
        QVERIFY(!dialog->frameGeometry().intersects(match));
        QVERIFY(dialog->isVisible());
        // Window activation arrives through the event loop, so this check retries. The focus is
        // compared after it, once the host is active.
        QTRY_COMPARE(QApplication::activeWindow(), &m_fixture->host());
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void openingADialogColoursTheWholeText()
    {
        for (bool replace : {false, true}) {
            setText("<b>x</b>");
            // The mark covers all 8 characters and is set again in each pass, so each dialog is
            // shown to colour the text by itself. Offset 1 is inside the tag and must change from
            // 255 to the tag colour.
            editor()->setColour(0, 8, 255); // an error mark
            if (replace)
                m_commands->showReplace();
            else
                m_commands->showFind();
            QCOMPARE(editor()->colourAt(1), m_fixture->state().TagColor);
        }
    }

    // press() cannot serve here, as it demands an enabled button. Cancel needs no search text and
    // stays usable.
    void searchButtonsNeedASearchText()
    {
        FindDialog *dialog = openDialog(true, QString(), false, false);
        for (const char *name : {"findNext", "replace", "replaceAll"})
            QVERIFY(!dialog->findChild<QPushButton *>(name)->isEnabled());
        QVERIFY(dialog->findChild<QPushButton *>("cancel")->isEnabled());
    }

    void ctrlFAndCtrlHOpenTheDialogs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Ctrl+F") << int(Qt::Key_F);
        QTest::addRow("Ctrl+H") << int(Qt::Key_H);
    }
    void ctrlFAndCtrlHOpenTheDialogs()
    {
        QFETCH(int, key);
        // Uses a whole main window of its own, since the keys belong to its actions. The window
        // must be active, because Qt delivers shortcuts to the active window.
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fx.window()));
        // On the key's press alone, as for every command key.
        QTest::keyPress(fx.editor(), Qt::Key(key), Qt::ControlModifier);
        auto *dialog = fx.window().findChild<FindDialog *>(key == Qt::Key_F ? "FindDialog1"
                                                                            : "ReplaceDialog1");
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(fx.editor()->text(), QString()); // and the key typed nothing
    }
};

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
