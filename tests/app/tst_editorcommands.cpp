#include "apptest.h"
#include "statusbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

class TestEditorCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;
    DocumentEditor *editor() const { return m_fixture->editor(); }
    ProgramState &state() const { return m_fixture->state(); }
    DocumentContext &context() const { return m_fixture->context(); }

    // A freshly opened document: text loaded, coloured, not modified, caret at `caret`.
    void open(const QString &text, int caret = 0)
    {
        m_fixture->load(QString(), text);
        place(caret);
    }
    void place(int position, int anchor = -1) { m_fixture->select(position, anchor); }
    QString colours() { return m_fixture->colourLetters(); }
    QString expectedColours() { return ContextView::expectedLetters(editor()->text()); }
    QString wholeTextRunColours()
    {
        context().FormatText(WholeTextRun);
        return colours();
    }
    void sbClick(const char *name) { m_fixture->click(name); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<WindowFixture>();
        state().TextColor = 0x000000;
        state().TagColor = 8388736;
        QVERIFY(m_fixture->show());
    }
    void cleanup() { m_fixture.reset(); }

    void typingMarksTheDocumentAndATagIsColouredOnceItCloses()
    {
        open(QStringLiteral("<p>x</p>"), 8);
        QTest::keyClicks(editor(), "<i");
        QVERIFY(state().Modified);
        QCOMPARE(colours(), QStringLiteral(".T...TT..."));
        QTest::keyClicks(editor(), ">");
        QCOMPARE(colours(), QStringLiteral(".T...TT..T."));
    }

    void aTagTypedAtTheEndIsColouredLikeTheWholeTextRunWould()
    {
        open(QStringLiteral("<p>x</p>\n"), 9);
        QTest::keyClicks(editor(), "<b class=\"c\">bold</b> y");
        const QString typed = colours();
        QCOMPARE(typed, wholeTextRunColours());
        QVERIFY(typed.contains(QLatin1Char('T')));
    }

    void everyCommandLeavesTheColoursAWholeTextRunGives_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command :
             {"typing", "paste", "cut", "Delete", "Replace", "Replace All", "Optimize", "colours"})
            QTest::newRow(command) << command;
    }
    void everyCommandLeavesTheColoursAWholeTextRunGives()
    {
        QFETCH(QString, command);
        m_fixture->load("page.htm", "<p>Cat cat CAT concat cat_1 cat.</p>\n<b>x</b> a <i");
        const QString before = editor()->text();
        QGuiApplication::clipboard()->setText("y<u>z</u>");
        if (command == "typing") {
            place(5);
            QTest::keyClicks(editor(), "<em>");
        } else if (command == "paste") {
            place(48, 44);
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        } else if (command == "cut") {
            place(5, 2);
            QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        } else if (command == "Delete") {
            place(40, 36);
            QTest::keyClick(editor(), Qt::Key_Delete);
        } else if (command == "colours") {
            // The document from before Optimize must show the new colours when undo brings
            // it back.
            sbClick("sbOptimize");
            QVERIFY(m_fixture->commandEnded());
            state().TagColor = 0x00FF00;
            context().FormatText(WholeTextRun);
        } else if (command == "Optimize") {
            sbClick("sbOptimize");
        } else {
            sbClick("sbReplace");
            auto *dialog = m_fixture->window().findChild<QDialog *>("ReplaceDialog1");
            dialog->findChild<QLineEdit *>("findText")->setText("cat");
            dialog->findChild<QLineEdit *>("replaceText")->setText("<b>dog</b>");
            dialog->findChild<QCheckBox *>("wholeWord")->setChecked(true);
            dialog->findChild<QCheckBox *>("matchCase")->setChecked(true);
            dialog->findChild<QPushButton *>(command == "Replace" ? "replace" : "replaceAll")
                ->click();
        }
        QVERIFY(m_fixture->commandEnded());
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
        editor()->setColour(3, 2, 255);
        QTest::keyClick(editor(), Qt::Key(key));
        QVERIFY(!state().Modified);
        QCOMPARE(editor()->colourAt(3), 255);
    }

    void copyAndTheReleaseOfCtrlMarkNothing()
    {
        open(QStringLiteral("<p>x</p>"), 3);
        place(3, 0);
        QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyRelease(editor(), Qt::Key_Control, Qt::NoModifier);
        sbClick("sbCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<p>"));
        QVERIFY(!state().Modified);
        QCOMPARE(state().DocumentName, QString());
    }

    void pasteAndCutNameAnUntitledDocument_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Paste button") << "sbPaste";
        QTest::newRow("Ctrl+X") << "Ctrl+X";
        QTest::newRow("Cut button") << "sbCut";
    }
    void pasteAndCutNameAnUntitledDocument()
    {
        QFETCH(QString, how);
        editor()->setText(QStringLiteral("abc"));
        state().Modified = false;
        place(3, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("<b>"));
        if (how == QLatin1String("Ctrl+V"))
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+X"))
            QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        else
            sbClick(qPrintable(how));

        QVERIFY(state().Modified);
        QCOMPARE(state().DocumentName, QStringLiteral("Untitled.html"));
        QCOMPARE(m_fixture->window().windowTitle(), QStringLiteral("Untitled.html - Brevlin"));
        QCOMPARE(editor()->text(), how.endsWith("V") || how.endsWith("Paste")
                                       ? QStringLiteral("a<b>")
                                       : QStringLiteral("a"));
    }

    void theDeleteKeyStillDeletesTheCharacterAfterTheCaret()
    {
        open(QStringLiteral("<p>xy</p>"), 3);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(editor()->text(), QStringLiteral("<p>y</p>"));
        place(4, 3);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(editor()->text(), QStringLiteral("<p></p>"));
    }

    void deleteButtonRemovesTheSelectionAndMarksTheDocument()
    {
        open(QStringLiteral("<p>xy</p>"), 3);
        sbClick("sbDelete"); // nothing selected: nothing happens
        QCOMPARE(editor()->text(), QStringLiteral("<p>xy</p>"));
        QVERIFY(!state().Modified);
        place(5, 3);
        sbClick("sbDelete");
        QCOMPARE(editor()->text(), QStringLiteral("<p></p>"));
        QVERIFY(state().Modified);
    }

    void typingBesideAMarkClearsItsStretchAndUndoBringsNoColourBack()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(0, 8, state().ErrorColor); // error marks
        editor()->insertPlainText(QStringLiteral("y"));
        QCOMPARE(colours(), QStringLiteral("EEE..EEEE"));
        state().Modified = false;
        sbClick("sbUndo");
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
        QVERIFY(state().Modified);
        QCOMPARE(colours(), QStringLiteral("EEE.EEEE"));
        QVERIFY(!editor()->document()->isUndoAvailable()); // no colour change to undo

        QTest::keyClicks(editor(), "z");
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
    }

    void colouringNeverMarksTheDocument()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(1, 1, 255);
        context().FormatText(WholeTextRun);
        context().FormatText(LocalRun);
        QVERIFY(!state().Modified);
    }

    void wholeTextRunHoldsBackInputUntilItEnds()
    {
        open(QString(600, QLatin1Char('a')), 0);
        QCoreApplication::postEvent(editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z,
                                                            Qt::NoModifier, QStringLiteral("z")));
        context().FormatText(WholeTextRun);
        QCOMPARE(editor()->text(), QString(600, QLatin1Char('a')));
        QCOMPARE(m_fixture->window().findChild<StatusBar *>()->panel(0)->text(),
                 QStringLiteral("1 : 1"));
        QCoreApplication::processEvents();
        QCOMPARE(editor()->text(), QLatin1Char('z') + QString(600, QLatin1Char('a')));
    }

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
        QCOMPARE(editor()->textCursor().selectedText().size(), 13);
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
                 QStringList({"sbUndo=Undo", "-", "sbCut=Cut", "sbCopy=Copy", "sbPaste=Paste",
                              "sbDelete=Delete", "-", "sbSelectAll=Select All"}));

        open(QStringLiteral("<p>x</p>"), 2);
        bool shown = false;
        QTimer::singleShot(0, menu, [&] {
            shown = QApplication::activePopupWidget() == menu;
            menu->actions().last()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(editor()->viewport(), &event);
        QVERIFY(shown);
        QCOMPARE(editor()->textCursor().selectedText(), QStringLiteral("<p>x</p>"));
    }
};

QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
