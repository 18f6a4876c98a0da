/*
 * Drives a whole editor window with simulated keys, clicks and dialog entries, and compares the
 * text, the colour letters, the caret, the modified flag and the status bar with what each command
 * should leave. Qt Test calls init before and cleanup after each test function or data row, so
 * each run gets its own window and shares nothing with the one before. The small helpers above the
 * slots load a text, place the caret and press buttons by object name; the slots build on them.
 * Colours are checked against letters worked out from the text alone or against a fresh colouring
 * of the whole text.
 */
#include "apptest.h"
#include "statusbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

// A command run on the editor, as a row of a data-driven test.
using Command = std::function<void()>;
// QTest stores column values by meta type, so a std::function needs one before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(Command)

class TestEditorCommands : public QObject
{
    Q_OBJECT

private:
    // Holds a window only between init and cleanup. The accessors below dereference it unchecked,
    // so they must not be called while a _data function builds its rows.
    std::unique_ptr<WindowFixture> m_fixture;
    DocumentEditor *editor() const { return m_fixture->editor(); }
    ProgramState &state() const { return m_fixture->state(); }
    Document &document() const { return m_fixture->document(); }
    DocumentContext &context() const { return m_fixture->context(); }

    // A freshly opened document: text loaded, coloured, not modified, caret at `caret`.
    void open(const QString &text, int caret = 0)
    {
        // The null name leaves the document untitled; tests that need a named one call load with
        // "page.htm" instead.
        m_fixture->load(QString(), text);
        place(caret);
    }
    // The caret comes first and the anchor second: place(3, 1) on "abc" selects "bc". Without an
    // anchor nothing is selected.
    void place(int position, int anchor = -1) { m_fixture->select(position, anchor); }
    QString colours() { return m_fixture->colourLetters(); }
    // Worked out from the text and not from what the editor shows, so it stays a valid reference
    // after undo and redo as well.
    QString expectedColours() { return ContextView::expectedLetters(editor()->text()); }
    // Recolours the editor as a side effect. A caller that wants to compare the colours a command
    // left must read colours() before calling this.
    QString wholeTextRunColours()
    {
        context().FormatText(WholeTextRun);
        return colours();
    }
    void sbClick(const char *name) { m_fixture->click(name); }
    // Replaces the word "cat", in its case, by a tag with the Replace dialog's button `button`.
    void replaceWholeCat(const char *button)
    {
        QDialog *dialog = replaceDialog("cat", "<b>dog</b>");
        // The new text holds tags, so the replacement has to be coloured too and not just
        // inserted.
        dialog->findChild<QCheckBox *>("wholeWord")->setChecked(true);
        dialog->findChild<QCheckBox *>("matchCase")->setChecked(true);
        dialog->findChild<QPushButton *>(button)->click();
    }
    // Opens the Replace dialog as its button does and fills in its texts.
    QDialog *replaceDialog(const QString &search, const QString &replacement)
    {
        sbClick("sbReplace");
        auto *dialog = m_fixture->window().findChild<QDialog *>("ReplaceDialog1");
        dialog->findChild<QLineEdit *>("findText")->setText(search);
        dialog->findChild<QLineEdit *>("replaceText")->setText(replacement);
        return dialog;
    }

private slots:
    // The colours are set again for each row because a row may change them, as "colours" does with
    // TagColor. If show() fails here, Qt Test does not run the test function.
    void init()
    {
        m_fixture = std::make_unique<WindowFixture>();
        state().TextColor = 0x000000;
        state().TagColor = 8388736;
        QVERIFY(m_fixture->show());
    }
    // Destroys the window along with the dialogs, lists and actions found in it, so no such
    // pointer may outlive a test.
    void cleanup() { m_fixture.reset(); }

    // Each letter stands for one character: '.' for plain, 'T' for the name or slash inside a tag.
    // After "<i" the last two letters are still "..", and the closing ">" turns the 'i' at
    // position 9 into 'T'.
    void typingMarksTheDocumentAndATagIsColouredOnceItCloses()
    {
        open(QStringLiteral("<p>x</p>"), 8);
        QTest::keyClicks(editor(), "<i");
        QVERIFY(document().isModified());
        QCOMPARE(colours(), QStringLiteral(".T...TT..."));
        QTest::keyClicks(editor(), ">");
        QCOMPARE(colours(), QStringLiteral(".T...TT..T."));
    }

    void aTagTypedAtTheEndIsColouredLikeTheWholeTextRunWould()
    {
        // The text ends in a line break, so position 9 is the start of an empty second line and
        // the typing happens there.
        open(QStringLiteral("<p>x</p>\n"), 9);
        QTest::keyClicks(editor(), "<b class=\"c\">bold</b> y");
        // Read first, because wholeTextRunColours() replaces the colours that the typing left.
        const QString typed = colours();
        QCOMPARE(typed, wholeTextRunColours());
        // Two texts without any coloured tag would also compare equal, so at least one 'T' is
        // required.
        QVERIFY(typed.contains(QLatin1Char('T')));
    }

    void everyCommandLeavesTheColoursAWholeTextRunGives_data()
    {
        QTest::addColumn<Command>("command");
        // The lambdas capture `this` and look up the fixture only when they run. Qt Test builds
        // the rows before init has made the window, so a row must not touch the editor outside its
        // lambda.
        QTest::newRow("typing") << Command([this] {
            place(5);
            QTest::keyClicks(editor(), "<em>");
        });
        // Selects "> a " at 44 to 47, so the paste also takes the ">" of "</b>" and the tag before
        // the new text is left open.
        QTest::newRow("paste") << Command([this] {
            place(48, 44);
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        });
        // Cuts ">Ca" at 2 to 4, which takes away the end of the first tag and leaves "<pt cat".
        QTest::newRow("cut") << Command([this] {
            place(5, 2);
            QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        });
        // Deletes the line break at 36 together with "<b>", so two lines are joined and an end tag
        // loses its start tag.
        QTest::newRow("Delete") << Command([this] {
            place(40, 36);
            QTest::keyClick(editor(), Qt::Key_Delete);
        });
        QTest::newRow("Replace") << Command([this] { replaceWholeCat("replace"); });
        QTest::newRow("Replace All") << Command([this] { replaceWholeCat("replaceAll"); });
        QTest::newRow("Optimize") << Command([this] { sbClick("sbOptimize"); });
        // The document from before Optimize must show the new colours when undo brings it back.
        QTest::newRow("colours") << Command([this] {
            sbClick("sbOptimize");
            QVERIFY(m_fixture->commandEnded());
            state().TagColor = 0x00FF00;
            context().FormatText(WholeTextRun);
        });
    }
    // Runs one command, then a single undo and a single redo, and checks the colours after each.
    // The single undo must restore the whole text, so the four typed characters of "<em>" or the
    // replacements of one Replace All have to form one undo step.
    void everyCommandLeavesTheColoursAWholeTextRunGives()
    {
        QFETCH(Command, command);
        // The words differ in case and in what surrounds them, to give the whole word and match
        // case options something to tell apart. The last tag, "<i", is left open on purpose.
        m_fixture->load("page.htm", "<p>Cat cat CAT concat cat_1 cat.</p>\n<b>x</b> a <i");
        const QString before = editor()->text();
        // Set for each row, though only "paste" reads it; "cut" overwrites it.
        QGuiApplication::clipboard()->setText("y<u>z</u>");
        command();
        // A QVERIFY that fails inside a lambda returns from the lambda only, so the failure has to
        // be picked up here to stop the test.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_fixture->commandEnded());
        // A command that changed nothing would make the undo check below meaningless.
        QVERIFY(editor()->text() != before);
        QCOMPARE(colours(), expectedColours());
        editor()->undo();
        QCOMPARE(editor()->text(), before);
        QCOMPARE(colours(), expectedColours());
        editor()->redo();
        QCOMPARE(colours(), expectedColours());
    }

    void navigationKeysNeitherMarkNorColour_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
        QTest::newRow("Home") << int(Qt::Key_Home);
    }
    void navigationKeysNeitherMarkNorColour()
    {
        QFETCH(int, key);
        open(QStringLiteral("<p>x</p>"), 4);
        // Paints positions 3 and 4 in a colour that a colouring run would replace. If it is still
        // there after the key, no run took place.
        editor()->setColour(3, 2, 255);
        QTest::keyClick(editor(), Qt::Key(key));
        QVERIFY(!document().isModified());
        QCOMPARE(editor()->colourAt(3), 255);
    }

    // The release of Ctrl is sent as an event of its own, since a key release without any edit
    // must not mark or name the document either.
    void copyAndTheReleaseOfCtrlMarkNothing()
    {
        open(QStringLiteral("<p>x</p>"), 3);
        place(3, 0);
        QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyRelease(editor(), Qt::Key_Control, Qt::NoModifier);
        sbClick("sbCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<p>"));
        QVERIFY(!document().isModified());
        QCOMPARE(document().name(), QString());
    }

    void pasteAndCutNameAnUntitledDocument_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Paste button") << "sbPaste";
        QTest::newRow("Ctrl+X") << "Ctrl+X";
        QTest::newRow("Cut button") << "sbCut";
    }
    // Taking "bc" out of "abc" leaves "a" after a cut and "a<b>" after a paste. Either edit gives
    // the document a name, which then shows in the window title; copying does not.
    void pasteAndCutNameAnUntitledDocument()
    {
        QFETCH(QString, how);
        editor()->setText(QStringLiteral("abc"));
        // Cleared after setText, so that the flag checked at the end can only come from the
        // command.
        document().setModified(false);
        place(3, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("<b>"));
        if (how == QLatin1String("Ctrl+V"))
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+X"))
            QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        else
            sbClick(qPrintable(how));

        QVERIFY(document().isModified());
        QCOMPARE(document().name(), QStringLiteral("Untitled.html"));
        QCOMPARE(m_fixture->window().windowTitle(), QStringLiteral("Untitled.html - Brevlin"));
        QCOMPARE(editor()->text(), how.endsWith("V") || how.endsWith("Paste")
                                       ? QStringLiteral("a<b>")
                                       : QStringLiteral("a"));
    }

    // With no selection the key removes the "x" at 3; with "y" selected it removes the selection
    // and nothing beyond it.
    void theDeleteKeyStillDeletesTheCharacterAfterTheCaret()
    {
        open(QStringLiteral("<p>xy</p>"), 3);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(editor()->text(), QStringLiteral("<p>y</p>"));
        place(4, 3);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(editor()->text(), QStringLiteral("<p></p>"));
    }

    // Unlike the Delete key, the button needs a selection and does not fall back on the character
    // after the caret.
    void deleteButtonRemovesTheSelectionAndMarksTheDocument()
    {
        open(QStringLiteral("<p>xy</p>"), 3);
        sbClick("sbDelete"); // nothing selected: nothing happens
        QCOMPARE(editor()->text(), QStringLiteral("<p>xy</p>"));
        QVERIFY(!document().isModified());
        place(5, 3);
        sbClick("sbDelete");
        QCOMPARE(editor()->text(), QStringLiteral("<p></p>"));
        QVERIFY(document().isModified());
    }

    void typingBesideAMarkClearsItsStretchAndUndoBringsNoColourBack()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(0, 8, state().ErrorColor); // error marks
        // Inserted without a key event, so the clearing cannot depend on a key press or release.
        // The "y" goes in at 4, and the stretch between the tags, "xy" at 3 and 4, loses its marks
        // while the tags keep theirs.
        editor()->insertPlainText(QStringLiteral("y"));
        QCOMPARE(colours(), QStringLiteral("EEE..EEEE"));
        // Cleared so that the check after the undo shows that undo itself marks the document.
        document().setModified(false);
        sbClick("sbUndo");
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
        QVERIFY(document().isModified());
        QCOMPARE(colours(), QStringLiteral("EEE.EEEE"));
        QVERIFY(!editor()->document()->isUndoAvailable()); // no colour change to undo

        QTest::keyClicks(editor(), "z");
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
    }

    // Covers setting a colour directly, a run over the whole text and a local run.
    void colouringNeverMarksTheDocument()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(1, 1, 255);
        context().FormatText(WholeTextRun);
        context().FormatText(LocalRun);
        QVERIFY(!document().isModified());
    }

    // The editor holds a very long line as several text blocks divided by soft breaks. Text
    // positions, columns, line numbers, searches and text() must behave as if those breaks were
    // not there.
    void aLineHeldInPiecesIsOneLineToTheCommands()
    {
        QString line = QStringLiteral("<div>");
        // Each paragraph is 13 characters long and the start tag 5, so the loop stops at 5 + 1539
        // * 13 = 20012 characters. The five-digit numbers make the paragraphs differ, and
        // paragraph n starts at 5 + 13 * n.
        for (int i = 0; line.size() <= 20000; ++i)
            line += QStringLiteral("<p>w%1</p>").arg(i, 5, 10, QLatin1Char('0'));
        line += QStringLiteral("</div>");
        m_fixture->load("page.htm", line + QStringLiteral("\n<b>x</b>"));
        int pieceStart = -1;
        // Finds the first block that continues a line, which is where the first soft break stands.
        // The line has to be long enough for the editor to split it.
        for (QTextBlock block = editor()->document()->firstBlock(); pieceStart < 0;
             block = block.next()) {
            // Block positions count a separator for each block, soft breaks included, so they are
            // converted to positions in the text.
            if (editor()->continuesLine(block))
                pieceStart = editor()->textPosition(block.position());
        }
        auto *bar = m_fixture->window().findChild<StatusBar *>();

        // Find and Replace across a soft break.
        const QString search = line.mid(pieceStart - 4, 13); // "</p><p>w00036", say
        QDialog *dialog = replaceDialog(search, "<i>");
        dialog->findChild<QPushButton *>("findNext")->click();
        QCOMPARE(editor()->selectionStart(), pieceStart - 4);
        QCOMPARE(editor()->selectionEnd(), pieceStart + 9);
        // The caret stands at the end of the match, pieceStart + 9, and columns count from 1,
        // which gives pieceStart + 10.
        QCOMPARE(bar->panel(0)->text(), QStringLiteral("1 : %1").arg(pieceStart + 10));
        dialog->findChild<QPushButton *>("replace")->click();
        // Built by position and not by searching, so a replacement at any other place fails the
        // comparison.
        const QString replaced = QString(line).replace(pieceStart - 4, 13, "<i>") + "\n<b>x</b>";
        QCOMPARE(editor()->text(), replaced);
        QCOMPARE(colours(), expectedColours());
        QCOMPARE(bar->panel(1)->text(),
                 QStringLiteral("Lines: 2     Chars: %1").arg(replaced.size() + 1));

        dialog->close();

        // Go to Line counts lines, not pieces.
        m_fixture->answers.texts << "2:3";
        auto *errorList = m_fixture->window().findChild<QListWidget *>("lbError");
        // The focus is put outside the editor to show that Ctrl+G works from the error list too.
        errorList->setFocus();
        QTest::keyClick(errorList, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(m_fixture->answers.textQuestions, QStringList{"Line, or line:column (1 to 2):"});
        QCOMPARE(editor()->caretPosition(), replaced.indexOf('\n') + 3);
        QCOMPARE(bar->panel(0)->text(), QStringLiteral("2 : 3"));

        // A regular expression's line break put exactly where a soft break stands is a line
        // break of the text.
        int softBreak = -1;
        // Starts beyond the replaced place and takes the next soft break found there. findBlock
        // wants a position in the editor's own count, so the text position is converted first.
        for (QTextBlock block = editor()->document()->findBlock(
                 editor()->editorPosition(pieceStart + 40));
             softBreak < 0; block = block.next()) {
            if (editor()->continuesLine(block))
                softBreak = editor()->textPosition(block.position());
        }
        dialog = replaceDialog(QString(), QString());
        dialog->findChild<QCheckBox *>("regularExpression")->setChecked(true);
        // Captures the two characters before the soft break and the six after it, so that "\1\n\2"
        // puts the line break exactly between them.
        dialog->findChild<QLineEdit *>("findText")
            ->setText(QStringLiteral("(%1)(%2)").arg(replaced.mid(softBreak - 2, 2),
                                                     replaced.mid(softBreak, 6)));
        dialog->findChild<QLineEdit *>("replaceText")->setText(QStringLiteral("\\1\\n\\2"));
        // Takes the caret to the top, without a selection, so the search starts ahead of the
        // match.
        editor()->select(0, 0);
        dialog->findChild<QPushButton *>("replace")->click();
        // Keeps handling events until the text matches or the time runs out, so the replacement
        // need not be finished when click() returns.
        QTRY_COMPARE(editor()->text(), QString(replaced).insert(softBreak, u'\n'));
        // The line break adds one character and the second group six, so the end of the
        // replacement is softBreak + 7.
        QCOMPARE(editor()->caretPosition(), softBreak + 7);
        QCOMPARE(colours(), expectedColours());
        sbClick("sbUndo");
        QCOMPARE(editor()->text(), replaced);
        QCOMPARE(colours(), expectedColours());
        m_fixture->window().findChild<QAction *>("sbRedo")->trigger();
        QCOMPARE(editor()->text(), QString(replaced).insert(softBreak, u'\n'));
        dialog->close();

        // An error far into the line is marked, and its line leads to it (the column after the
        // stray end tag).
        const int stray = line.indexOf("<p>w01000");
        m_fixture->load("page.htm", QString(line).insert(stray, "</b>"));
        sbClick("sbSyntaxCheck");
        QVERIFY(m_fixture->commandEnded());
        QCOMPARE(colours().mid(stray, 4), QStringLiteral("EEEE"));
        errorList->setCurrentRow(0);
        QTest::keyClick(errorList, Qt::Key_Return);
        QCOMPARE(editor()->caretPosition(), stray + 4);
        QCOMPARE(bar->panel(0)->text(), QStringLiteral("1 : %1").arg(stray + 5));
    }

    void wholeTextRunHoldsBackInputUntilItEnds()
    {
        open(QString(600, QLatin1Char('a')), 0);
        // The event queue takes ownership of the event. It is posted and not sent, so it is still
        // waiting when the colouring starts and would get through if the run let input in.
        QCoreApplication::postEvent(editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z,
                                                            Qt::NoModifier, QStringLiteral("z")));
        context().FormatText(WholeTextRun);
        QCOMPARE(editor()->text(), QString(600, QLatin1Char('a')));
        QCOMPARE(m_fixture->window().findChild<StatusBar *>()->panel(0)->text(),
                 QStringLiteral("1 : 1"));
        // Delivers the waiting key, which shows that the input was held back and not lost.
        QCoreApplication::processEvents();
        QCOMPARE(editor()->text(), QLatin1Char('z') + QString(600, QLatin1Char('a')));
    }

    // The text already fills the four characters allowed. keyClicks sends a press and a release
    // for each character, so the surplus must be gone after the last release.
    void textBeyondTheMaximumLengthIsCutAtTheNextKeyRelease()
    {
        editor()->setMaxLength(4);
        open(QStringLiteral("<p>x"), 4);
        QTest::keyClicks(editor(), "yz");
        QCOMPARE(editor()->text(), QStringLiteral("<p>x"));
    }

    void ctrlASelectsAll()
    {
        open(QStringLiteral("<p>x</p>\nmore"), 2);
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        // 8 characters, the line break and 4 more; selectedText() gives a line break as one
        // character.
        QCOMPARE(editor()->textCursor().selectedText().size(), 13);
    }

    void redoBringsBackWhatUndoTookAndIsEnabledOnlyThen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeyCombination>("redoKey");
        QTest::newRow("typing, Ctrl+Y") << "typing" << (Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Optimize, Ctrl+Shift+Z") << "Optimize" << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Replace All, Ctrl+Y") << "Replace All" << (Qt::CTRL | Qt::Key_Y);
        // A default QKeyCombination holds Key_unknown, which tells the test to trigger the action
        // instead of pressing a key.
        QTest::newRow("Optimize, menu") << "Optimize" << QKeyCombination();
    }
    // Follows the action through its states: off after loading and after the command, on after an
    // undo, off again once the redo is done or a new edit is made.
    void redoBringsBackWhatUndoTookAndIsEnabledOnlyThen()
    {
        QFETCH(QString, command);
        QFETCH(QKeyCombination, redoKey);
        QAction *redo = m_fixture->window().findChild<QAction *>("sbRedo");
        m_fixture->load("page.htm", "<p>cat  <b>dog</b></p>\n\n<i>cat</i>");
        QVERIFY(!redo->isEnabled());
        if (command == "typing") {
            place(3);
            QTest::keyClicks(editor(), "ab");
        } else if (command == "Optimize") {
            sbClick("sbOptimize");
        } else {
            replaceDialog("cat", "cow")->findChild<QPushButton *>("replaceAll")->click();
        }
        QVERIFY(m_fixture->commandEnded());
        const QString after = editor()->text();
        QVERIFY(!redo->isEnabled());
        sbClick("sbUndo");
        QVERIFY(editor()->text() != after);
        QVERIFY(redo->isEnabled());
        // Cleared so that the check below shows that redo marks the document by itself.
        document().setModified(false);
        if (redoKey.key() != Qt::Key_unknown)
            QTest::keyClick(editor(), redoKey.key(), redoKey.keyboardModifiers());
        else
            redo->trigger(); // the context menu's entry
        QCOMPARE(editor()->text(), after);
        QVERIFY(document().isModified());
        QVERIFY(!redo->isEnabled());

        // A new edit after an undo leaves nothing to redo.
        sbClick("sbUndo");
        QVERIFY(redo->isEnabled());
        place(0);
        QTest::keyClicks(editor(), "x");
        QVERIFY(!redo->isEnabled());
        // With nothing left to redo, the key must not bring back the undone command or take away
        // the "x".
        QTest::keyClick(editor(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(editor()->text().startsWith("x"));
    }

    void ctrlGMovesTheCaretToTheLineAskedForOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("typed"); // null: Cancel
        QTest::addColumn<int>("caret");     // -1: stays where it was, with a warning
        QTest::addColumn<QString>("warning");
        QTest::newRow("line") << "150" << 149 * 4 << "";
        QTest::newRow("line:column") << " 150 : 3 " << 149 * 4 + 2 << "";
        // Column 4 is the place after the third digit: 4 + 3 = 7. It is the last column allowed,
        // so "2:5" is refused.
        QTest::newRow("end of the line") << "2:4" << 7 << "";
        QTest::newRow("past the last line") << "301" << -1 << "the document has 300 lines";
        QTest::newRow("past the line's end") << "2:5" << -1 << "from 1 to 4";
        QTest::newRow("malformed") << "2,5" << -1 << "\"2,5\" is not a line";
        QTest::newRow("Cancel") << QString() << -1 << "";
    }
    void ctrlGMovesTheCaretToTheLineAskedForOrSaysWhyNot()
    {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(QString, warning);
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QString::number(i % 1000).rightJustified(3, QLatin1Char('0'));
        open(lines.join("\n"), 10);
        m_fixture->answers.texts << typed;
        auto *errorList = m_fixture->window().findChild<QWidget *>("lbError");
        errorList->setFocus();
        QTest::keyClick(errorList, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(m_fixture->answers.textQuestions, QStringList{"Line, or line:column (1 to 300):"});
        // The caret stays at 10 both for a refused entry and for Cancel, but Cancel must not bring
        // up a warning.
        if (caret < 0) {
            QCOMPARE(editor()->textCursor().position(), 10);
            QCOMPARE(m_fixture->answers.warnings.size(), warning.isEmpty() ? 0 : 1);
            if (!warning.isEmpty())
                QVERIFY2(m_fixture->answers.warnings.first().contains(warning),
                         qPrintable(m_fixture->answers.warnings.first()));
            return;
        }
        QVERIFY(m_fixture->answers.warnings.isEmpty());
        QCOMPARE(editor()->textCursor().position(), caret);
        QVERIFY(!editor()->textCursor().hasSelection());
        QVERIFY(editor()->hasFocus());
        if (caret > 100) { // far down: its line is scrolled to the middle
            const int middle = editor()->viewport()->height() / 2;
            // The caret's line may be off the middle by less than its own height, as scrolling
            // need not land exactly.
            QVERIFY(qAbs(editor()->cursorRect().center().y() - middle) <
                    editor()->cursorRect().height());
        }
    }

    void theErrorLineExplainsItselfAndLeadsToTheError()
    {
        m_fixture->load("page.htm", "<html>\n<p>\n<b>bold</p>\n</html>");
        place(2);
        sbClick("sbSyntaxCheck");
        QVERIFY(m_fixture->commandEnded());
        auto *errorList = m_fixture->window().findChild<QListWidget *>("lbError");
        QListWidgetItem *item = errorList->item(0);
        QVERIFY(item);
        QVERIFY(item->text().startsWith("ERROR:  End tag 'p' does not match the start tag 'b'."));
        QVERIFY2(item->toolTip().contains("</p> on line 3") &&
                     item->toolTip().contains("<b> on line 3"),
                 qPrintable(item->toolTip()));
        auto *bar = m_fixture->window().findChild<QStatusBar *>("StatusBar1");
        QCOMPARE(bar->currentMessage(), item->toolTip());

        const QRegularExpressionMatch place =
            QRegularExpression("\\(line 3, column (\\d+)\\)$").match(item->text());
        QVERIFY(place.hasMatch());
        // "<html>" and "<p>" with their line breaks take 7 + 4 = 11 characters. Columns count from
        // 1, hence - 1.
        const int errorAt = 11 + place.captured(1).toInt() - 1; // line 3 starts at 11
        const QString marked = colours();
        for (const bool byKey : {true, false}) {
            // The caret goes back to 0 in each pass, so the second cannot succeed on the position
            // the first left. `this->` is needed because the local match `place` hides the method.
            this->place(0);
            errorList->setFocus();
            if (byKey) {
                errorList->setCurrentItem(item);
                QTest::keyClick(errorList, Qt::Key_Return);
            } else {
                // visualItemRect() is in the viewport's coordinates, so the mouse events go to the
                // viewport and not to the list.
                const QPoint at = errorList->visualItemRect(item).center();
                // A double-click is a click and a second press within the interval.
                QTest::mouseClick(errorList->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(errorList->viewport(), Qt::LeftButton, {}, at);
            }
            QCOMPARE(editor()->textCursor().position(), errorAt);
            QVERIFY(!editor()->textCursor().hasSelection());
            QVERIFY(editor()->hasFocus());
            QCOMPARE(colours(), marked); // the marks stay, nothing is recoloured
            QCOMPARE(item->text(), errorList->item(0)->text());
        }

        QTest::keyClicks(editor(), "x");
        QVERIFY(bar->currentMessage().isEmpty()); // the hint went with the edit
    }

    void contextMenuOffersTheEditingCommandsInOrder()
    {
        auto *menu = m_fixture->window().findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-")
                                              : action->objectName() + "=" + action->text());
        // the very actions of the tool buttons
        QCOMPARE(entries,
                 QStringList({"sbUndo=Undo", "sbRedo=Redo", "-", "sbCut=Cut", "sbCopy=Copy",
                              "sbPaste=Paste", "sbDelete=Delete", "-", "sbSelectAll=Select All",
                              "-", "sbGoToLine=Go to Line...", "sbLineNumbers=Line Numbers",
                              "sbCheckAsYouType=Check As You Type"}));

        open(QStringLiteral("<p>x</p>"), 2);
        bool shown = false;
        // Set up before the event is sent, because sendEvent does not return until the menu is
        // done. The lambda runs while the menu is open and has to close it, or the test would
        // hang; its references to locals stay valid for the same reason.
        QTimer::singleShot(0, menu, [&] {
            shown = QApplication::activePopupWidget() == menu;
            for (QAction *action : menu->actions())
                if (action->objectName() == "sbSelectAll")
                    action->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor()->mapToGlobal(QPoint(5, 5)));
        // A scroll area receives its mouse and context menu events through the viewport, so the
        // event is sent there.
        QCoreApplication::sendEvent(editor()->viewport(), &event);
        QVERIFY(shown);
        QCOMPARE(editor()->textCursor().selectedText(), QStringLiteral("<p>x</p>"));
    }
};

// Supplies main() with a QApplication. The class is defined in a .cpp file, so its moc output has
// to be included below it.
QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
