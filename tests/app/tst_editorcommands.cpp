#include "colour/formattext.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace brevlin;

class TestEditorCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    MainWindow *m_window = nullptr;
    DocumentEditor *editor() const { return m_window->reEditor; }
    ProgramState &state() const { return m_window->state(); }

    // A freshly opened document: text loaded, coloured, not modified, caret at `caret`.
    void open(const QString &text, int caret = 0)
    {
        editor()->setText(text);
        state().Modified = false;
        m_window->FormatText(WholeTextRun);
        place(caret);
    }
    void place(int position, int anchor = -1)
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }
    // One letter per character: "." text colour, "T" tag colour, "?" any other.
    QString colours() const
    {
        QString letters;
        for (int i = 0; i < editor()->text().size(); ++i) {
            const int c = editor()->colourAt(i);
            letters += c == state().TextColor  ? QLatin1Char('.')
                       : c == state().TagColor ? QLatin1Char('T')
                                               : QLatin1Char('?');
        }
        return letters;
    }
    QString wholeTextRunColours()
    {
        m_window->FormatText(WholeTextRun);
        return colours();
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_window = new MainWindow(m_dir->path());
        state().TextColor = 0x000000;
        state().TagColor = 8388736;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup()
    {
        delete m_window;
        delete m_dir;
    }

    void typingALetterMarksTheDocumentAndColoursAroundTheCaret()
    {
        open(QStringLiteral("<p>x</p>"), 8);
        QTest::keyClicks(editor(), "<i");
        QVERIFY(state().Modified);
        QCOMPARE(colours(), QStringLiteral(".T...TT..T"));
    }

    void aTagTypedAtTheEndIsColouredLikeTheWholeTextRunWould()
    {
        open(QStringLiteral("<p>x</p>\n"), 9);
        QTest::keyClicks(editor(), "<b class=\"c\">bold</b> y");
        const QString typed = colours();
        QCOMPARE(typed, wholeTextRunColours());
        QVERIFY(typed.contains(QLatin1Char('T')));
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

    void pasteAndCtrlXNameAnUntitledDocument_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("titledAtOnce");
        QTest::newRow("Ctrl+V") << "Ctrl+V" << true << true;
        QTest::newRow("Paste button") << "sbPaste" << true << false;
        QTest::newRow("Ctrl+X") << "Ctrl+X" << true << true;
        QTest::newRow("Cut button") << "sbCut" << false << false;
    }
    void pasteAndCtrlXNameAnUntitledDocument()
    {
        QFETCH(QString, how);
        QFETCH(bool, named);
        QFETCH(bool, titledAtOnce);
        editor()->setText(QStringLiteral("abc"));
        state().Modified = false;
        place(3, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("<b>"));
        if (how == QLatin1String("Ctrl+V"))
            QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+X"))
            QTest::keyClick(editor(), Qt::Key_X, Qt::ControlModifier);
        else
            sbClick(how);

        QVERIFY(state().Modified); // the text changed either way
        QCOMPARE(state().DocumentName, named ? QStringLiteral("Untitled.html") : QString());
        const QString title =
            named ? QStringLiteral("Untitled.html - Brevlin") : QStringLiteral("Brevlin");
        QCOMPARE(m_window->windowTitle(), titledAtOnce ? title : QStringLiteral("Brevlin"));
        QTest::keyClick(editor(), Qt::Key_Left);
        QCOMPARE(m_window->windowTitle(), title);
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

    void undoRestoresTheTextAndLeavesTheColoursToTheNextRun()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(0, 8, 255); // error marks
        editor()->insertPlainText(QStringLiteral("y"));
        state().Modified = false;
        sbClick("sbUndo");
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
        QVERIFY(state().Modified);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(editor()->colourAt(i), 255);
        QVERIFY(!editor()->document()->isUndoAvailable()); // no colour change to undo

        QTest::keyClicks(editor(), "z");
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), QStringLiteral("<p>x</p>"));
    }

    void colouringNeverMarksTheDocument()
    {
        open(QStringLiteral("<p>x</p>"), 4);
        editor()->setColour(1, 1, 255);
        m_window->FormatText(WholeTextRun);
        m_window->FormatText(LocalRun);
        QVERIFY(!state().Modified);
    }

    void wholeTextRunHoldsBackInputUntilItEnds()
    {
        open(QString(600, QLatin1Char('a')), 0);
        QCoreApplication::postEvent(editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z,
                                                            Qt::NoModifier, QStringLiteral("z")));
        m_window->FormatText(WholeTextRun);
        QCOMPARE(editor()->text(), QString(600, QLatin1Char('a')));
        QCOMPARE(m_window->statusPanel(0)->text(), QStringLiteral("1 : 1"));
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
        QStringList texts;
        for (const QAction *action : m_window->PopupMenu1->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts,
                 QStringList({"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}));

        open(QStringLiteral("<p>x</p>"), 2);
        bool shown = false;
        QTimer::singleShot(0, m_window, [&] {
            shown = QApplication::activePopupWidget() == m_window->PopupMenu1;
            m_window->PopupMenu1->findChild<QAction *>(QStringLiteral("puSelectAll"))->trigger();
            m_window->PopupMenu1->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(editor()->viewport(), &event);
        QVERIFY(shown);
        QCOMPARE(editor()->textCursor().selectedText(), QStringLiteral("<p>x</p>"));
    }

private:
    void sbClick(const QString &name) { m_window->findChild<QToolButton *>(name)->click(); }
};

QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
