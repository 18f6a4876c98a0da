#include "apptest.h"
#include "statusbar.h"
#include "windowposition.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

using namespace brevlin;
using namespace brevlin::test;

namespace {

int width(const MainWindow &w, const char *bar)
{
    return w.findChild<QToolBar *>(QLatin1String(bar))->width();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Folder> m_folder;
    QString folder() const { return m_folder->programFolder(); }

private slots:
    void init() { m_folder = std::make_unique<Folder>(); }
    void cleanup() { m_folder.reset(); }

    void firstStartWritesFourLinesAndCloseLeavesEightSorted()
    {
        {
            MainWindow w(folder());
            QCOMPARE(
                QString::fromLatin1(readBytes(folder() + "Brevlin.ini")),
                QString("ErrorColor=255\r\nSourcePath=%1\r\nTagColor=8388736\r\nTextColor=0\r\n")
                    .arg(folder()));
            writeBytes(folder() + "Brevlin.ini",
                       readBytes(folder() + "Brevlin.ini") + "Hand=added\r\n");
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.close();
        }
        const QStringList lines = QString::fromLatin1(readBytes(folder() + "Brevlin.ini"))
                                      .split("\r\n", Qt::SkipEmptyParts);
        const QStringList names = {"ErrorColor", "FormHeight", "FormLeft", "FormTop",
                                   "FormWidth",  "SourcePath", "TagColor", "TextColor"};
        QCOMPARE(lines.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(lines[i].startsWith(names[i] + "="), qPrintable(lines[i]));
    }

    void settingsAreReadAndAMissingFolderFallsBackToTheProgramFolder()
    {
        writeBytes(folder() + "Brevlin.ini",
                   "TagColor=$FF\nTextColor=12 \nSourcePath=/no/such/folder/\n");
        MainWindow w(folder());
        QCOMPARE(w.context().state().ErrorColor, 16711680);
        QCOMPARE(w.context().state().TagColor, 255);
        QCOMPARE(w.context().state().TextColor, 0);
        QCOMPARE(w.context().state().sourcePath(), folder());
    }

    void closeDeletesTheTemporaryDocument()
    {
        MainWindow w(folder());
        writeBytes(w.context().temporaryDocumentPath(), "x");
        w.show();
        w.close();
        QVERIFY(!QFile::exists(w.context().temporaryDocumentPath()));
    }

    void storedBoundsAreAppliedOnShow()
    {
        writeBytes(folder() + "Brevlin.ini",
                   "FormLeft=30\r\nFormTop=40\r\nFormWidth=600\r\nFormHeight=400\r\n");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(30, 40, 600, 400));
    }

    void anEmptySettingsFileLeavesTheDesignBoundsUnscaled()
    {
        writeBytes(folder() + "Brevlin.ini", "");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(200, 150, 544, 375));
        QCOMPARE(width(w, "tbEdit"), 244);
    }

    void titleFollowsTheDocumentName()
    {
        MainWindow w(folder());
        QCOMPARE(w.windowTitle(), QString("Brevlin"));
        w.context().state().DocumentName = "page.htm";
        w.context().UpdateCaption();
        QCOMPARE(w.windowTitle(), QString("page.htm - Brevlin"));
    }

    void statusShowsCaretAndCountsWithBreaksAsTwo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("panel1");
        QTest::newRow("empty") << ""
                               << "Lines: 0     Chars: 0";
        QTest::newRow("one line") << "abc"
                                  << "Lines: 1     Chars: 3";
        QTest::newRow("final break") << "abc\n"
                                     << "Lines: 1     Chars: 5";
        QTest::newRow("two lines") << "a\nbc"
                                   << "Lines: 2     Chars: 5";
    }
    void statusShowsCaretAndCountsWithBreaksAsTwo()
    {
        QFETCH(QString, text);
        QFETCH(QString, panel1);
        MainWindow w(folder());
        w.context().editor()->setText(text);
        w.context().editor()->moveCursor(QTextCursor::Start);
        w.context().UpdateStatus();
        auto *bar = w.findChild<StatusBar *>("StatusBar1");
        QCOMPARE(bar->panel(0)->text(), QString("1 : 1"));
        QCOMPARE(bar->panel(1)->text(), panel1);
    }

    void everyStatusPanelIsWhollyVisible_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scale"); // screen width for the scaling, 800 for none
        for (int width : {544, 697, 900})
            for (int scale : {800, 1920})
                QTest::addRow("%d wide, scaled for %d", width, scale) << width << scale;
    }
    void everyStatusPanelIsWhollyVisible()
    {
        QFETCH(int, width);
        QFETCH(int, scale);
        StatusBar bar;
        QFont font = bar.font();
        font.setPointSizeF(font.pointSizeF() * scale / 800);
        bar.setFont(font);
        bar.scaleBy(scale, 800);
        bar.resize(width, bar.height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QWidget *host = bar.panel(0)->parentWidget();
        QCOMPARE(bar.panel(0)->width(), bar.panel(1)->width());
        for (int i = 0; i < 5; ++i) {
            const QLabel *panel = bar.panel(i);
            const QRect shown = panel->geometry().intersected(host->rect());
            QVERIFY2(shown == panel->geometry() && host->geometry().right() < bar.width(),
                     qPrintable(QString("panel %1").arg(i)));
        }
        for (int i : {2, 3}) {
            const QLabel *panel = bar.panel(i);
            QVERIFY(panel->contentsRect().width() >=
                    panel->fontMetrics().horizontalAdvance(panel->text()));
            QVERIFY(panel->width() >= 50 * scale / 800);
        }
    }

    void theCaretPanelFollowsEveryCaretMove()
    {
        MainWindow w(folder());
        w.show();
        DocumentEditor *editor = w.context().editor();
        editor->setText("ab\ncd");
        auto *bar = w.findChild<StatusBar *>("StatusBar1");
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(4); // as a mouse click or a Find puts it
        editor->setTextCursor(cursor);
        QCOMPARE(bar->panel(0)->text(), QString("2 : 2"));
        editor->insertPlainText("x");
        QCOMPARE(bar->panel(0)->text(), QString("2 : 3"));
        QCOMPARE(bar->panel(1)->text(), QString("Lines: 2     Chars: 7"));
    }

    void toolBarsKeepTheirWidthsOnResize()
    {
        MainWindow w(folder());
        w.show();
        for (int windowWidth : {300, 900}) {
            w.resize(windowWidth, 400);
            QCoreApplication::processEvents();
            QCOMPARE(width(w, "tbStandard"), 76);
            QCOMPARE(width(w, "tbCheck"), 89);
            QCOMPARE(width(w, "tbEdit"), 244);
            QCOMPARE(width(w, "tbAbout"), 28);
        }
    }

    void everyButtonHasItsHintAndAnIcon()
    {
        MainWindow w(folder());
        const QList<QToolButton *> buttons =
            w.findChildren<QToolButton *>(QRegularExpression("^sb"));
        QCOMPARE(buttons.size(), 16);
        for (QToolButton *b : buttons) {
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
        QCOMPARE(w.findChild<QToolButton *>("sbDelete")->toolTip(), QString("Delete (Del)"));
    }

    void eachButtonRunsTheActionThatCarriesItsKey()
    {
        MainWindow w(folder());
        const QList<QToolButton *> buttons =
            w.findChildren<QToolButton *>(QRegularExpression("^sb"));
        for (QToolButton *b : buttons) {
            QAction *action = b->defaultAction();
            QVERIFY2(action && action->objectName() == b->objectName(),
                     qPrintable(b->objectName()));
        }
        const auto key = [&](const char *name) {
            return w.findChild<QAction *>(name)->shortcut().toString();
        };
        QCOMPARE(key("sbSave"), QString("Ctrl+S"));
        QCOMPARE(key("sbReplace"), QString("Ctrl+H"));
        QCOMPARE(key("sbDelete"), QString("Del"));
        QVERIFY(key("sbOptimize").isEmpty());
    }

    void whileACommandRunsOnlyWhatLeavesTheDocumentAloneWorks()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<p>text</p>");
        fx.select(3, 0);
        Gate gate;
        fx.context().runner().start(gate.work(0), [](int) {});

        const QStringList available = {"sbCopy", "sbSelectAll", "sbAbout"};
        for (QAction *action : fx.window().findChildren<QAction *>(QRegularExpression("^sb")))
            QVERIFY2(action->isEnabled() == available.contains(action->objectName()),
                     qPrintable(action->objectName()));
        DocumentEditor *editor = fx.editor();
        QVERIFY(editor->isReadOnly());
        // Keys pressed meanwhile are neither taken nor kept for later; the text can still be
        // selected and copied.
        QTest::keyClicks(editor, "typed");
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("<p>text</p>"));

        gate.open = true;
        QVERIFY(fx.commandEnded());
        QTest::qWait(20);
        QCOMPARE(editor->text(), QString("<p>text</p>"));
        QVERIFY(!fx.state().Modified);
        QVERIFY(!editor->isReadOnly());
        for (QAction *action : fx.window().findChildren<QAction *>(QRegularExpression("^sb")))
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    }

    void escapeStopsOpenReplaceAllAndTheCheckLeavingTheDocumentAsItWas_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"Open", "Replace All", "Syntax Check"})
            QTest::newRow(command) << command;
    }
    void escapeStopsOpenReplaceAllAndTheCheckLeavingTheDocumentAsItWas()
    {
        QFETCH(QString, command);
        WindowFixture fx;
        QVERIFY(fx.show());
        const QString text = "<p>cat</b>\n<i>cat</i>";
        fx.load("page.htm", text);
        fx.context().errorList()->addItem("kept");
        const QString colours = fx.colourLetters();
        writeBytes(fx.folder() + "other.htm", "<p>other</p>");

        QWidget *focus = fx.editor();
        if (command == "Open") {
            fx.window().openDocument(fx.folder() + "other.htm");
        } else if (command == "Replace All") {
            fx.click("sbReplace");
            auto *dialog = fx.window().findChild<QDialog *>("ReplaceDialog1");
            dialog->findChild<QLineEdit *>("findText")->setText("cat");
            dialog->findChild<QLineEdit *>("replaceText")->setText("dog");
            dialog->findChild<QPushButton *>("replaceAll")->click();
            focus = dialog; // Escape stops the command from the dialog too
        } else {
            fx.click("sbSyntaxCheck");
        }
        QVERIFY(fx.context().runner().isBusy());
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!fx.context().runner().isBusy());
        QTest::qWait(100); // the stopped work ends and is dropped

        QCOMPARE(fx.editor()->text(), text);
        QCOMPARE(fx.state().DocumentName, QString("page.htm"));
        QCOMPARE(fx.errorLines(), QStringList{"kept"});
        QCOMPARE(fx.colourLetters(), colours);
        QVERIFY(!fx.state().Modified);
        QVERIFY(!fx.editor()->document()->isUndoAvailable());
        QVERIFY(fx.answers.warnings.isEmpty());
    }

    void escapeDoesNotStopOptimize()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<P>x</P>\n\n<B>y</B>");
        fx.click("sbOptimize");
        QTest::keyClick(fx.editor(), Qt::Key_Escape);
        QVERIFY(fx.commandEnded());
        QCOMPARE(fx.editor()->text(), QString("<p>x</p>\n<span style=\"font-weight:bold;\">y</span>"));
    }

    void closingWhileACommandRunsAsksWhetherToStopIt()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        fx.load("page.htm", "<p>text</p>");
        fx.state().Modified = true;
        fx.answers.prompt = QMessageBox::No;
        Gate gate;
        bool finished = false;
        fx.context().runner().start(gate.work(0), [&](int) { finished = true; });

        // No: everything goes on.
        QVERIFY(!fx.window().close());
        QCOMPARE(fx.answers.questions.size(), 1);
        QCOMPARE(fx.answers.prompts, 0);
        QVERIFY(fx.window().isVisible());
        QVERIFY(fx.context().runner().isBusy());

        // Yes: the command stops, then the usual save prompt.
        fx.answers.yes = true;
        QVERIFY(fx.window().close());
        QCOMPARE(fx.answers.questions.size(), 2);
        QCOMPARE(fx.answers.prompts, 1);
        QVERIFY(!fx.context().runner().isBusy());
        QTest::qWait(50);
        QVERIFY(!finished);
    }

    void centeringKeepsWindowsOnTheScreen_data()
    {
        QTest::addColumn<int>("ownerPos");
        QTest::addColumn<int>("ownerSize");
        QTest::addColumn<int>("expected");
        // a 200-wide window on a 1000-wide screen
        QTest::newRow("centred") << 100 << 600 << 300;
        QTest::newRow("owner at the right edge") << 900 << 600 << 780;
        QTest::newRow("owner centre left of the screen") << -600 << 600 << 20;
    }
    void centeringKeepsWindowsOnTheScreen()
    {
        QFETCH(int, ownerPos);
        QFETCH(int, ownerSize);
        QFETCH(int, expected);
        QCOMPARE(centredCoordinate(ownerPos, ownerSize, 200, 1000), expected);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
