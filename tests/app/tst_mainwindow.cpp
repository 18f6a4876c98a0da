#include "editor/documenteditor.h"
#include "mainwindow.h"
#include "windowposition.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace brevlin;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    QString readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QTemporaryDir *m_dir = nullptr;
    QString folder() const { return m_dir->path() + QLatin1Char('/'); }

private slots:
    void init() { m_dir = new QTemporaryDir; }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void firstStartWritesFourLinesAndCloseLeavesEightSorted()
    {
        {
            MainWindow w(folder());
            QCOMPARE(
                readFile(folder() + "Brevlin.ini"),
                QString("ErrorColor=255\r\nSourcePath=%1\r\nTagColor=8388736\r\nTextColor=0\r\n")
                    .arg(folder()));
            writeFile(folder() + "Brevlin.ini",
                      readFile(folder() + "Brevlin.ini").toLatin1() + "Hand=added\r\n");
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.close();
        }
        const QStringList lines =
            readFile(folder() + "Brevlin.ini").split("\r\n", Qt::SkipEmptyParts);
        const QStringList names = {"ErrorColor", "FormHeight", "FormLeft", "FormTop",
                                   "FormWidth",  "SourcePath", "TagColor", "TextColor"};
        QCOMPARE(lines.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(lines[i].startsWith(names[i] + "="), qPrintable(lines[i]));
    }

    void settingsAreReadAndAMissingFolderFallsBackToTheProgramFolder()
    {
        writeFile(folder() + "Brevlin.ini",
                  "TagColor=$FF\nTextColor=12 \nSourcePath=/no/such/folder/\n");
        MainWindow w(folder());
        QCOMPARE(w.state().ErrorColor, 16711680);
        QCOMPARE(w.state().TagColor, 255);
        QCOMPARE(w.state().TextColor, 0);
        QCOMPARE(w.state().SourcePath, folder());
    }

    void closeDeletesTheTemporaryDocument()
    {
        MainWindow w(folder());
        writeFile(w.temporaryDocumentPath(), "x");
        w.show();
        w.close();
        QVERIFY(!QFile::exists(w.temporaryDocumentPath()));
    }

    void storedBoundsAreAppliedOnShow()
    {
        writeFile(folder() + "Brevlin.ini",
                  "FormLeft=30\r\nFormTop=40\r\nFormWidth=600\r\nFormHeight=400\r\n");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(30, 40, 600, 400));
    }

    void anEmptySettingsFileLeavesTheDesignBoundsUnscaled()
    {
        writeFile(folder() + "Brevlin.ini", "");
        MainWindow w(folder());
        w.show();
        QCOMPARE(w.geometry(), QRect(200, 150, 544, 375));
        QCOMPARE(w.tbEdit->width(), 244);
    }

    void titleFollowsTheDocumentName()
    {
        MainWindow w(folder());
        QCOMPARE(w.windowTitle(), QString("Brevlin"));
        w.state().DocumentName = "page.htm";
        w.UpdateCaption();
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
        w.reEditor->setText(text);
        w.reEditor->moveCursor(QTextCursor::Start);
        w.UpdateStatus();
        QCOMPARE(w.statusPanel(0)->text(), QString("1 : 1"));
        QCOMPARE(w.statusPanel(1)->text(), panel1);
    }

    void sharedPanelsSplitTheWidthLeftByTheFixedOnes()
    {
        QCOMPARE(MainWindow::sharedPanelWidth(530), 210);
        QCOMPARE(MainWindow::sharedPanelWidth(531), 210);
        MainWindow w(folder());
        w.show();
        w.resize(700, 400);
        QTRY_COMPARE(w.statusPanel(0)->width(),
                     MainWindow::sharedPanelWidth(w.StatusBar1->width()));
        QCOMPARE(w.statusPanel(2)->width(), 50);
        QCOMPARE(w.statusPanel(4)->width(), 10);
    }

    void toolBarsKeepTheirWidthsOnResize()
    {
        MainWindow w(folder());
        w.show();
        for (int width : {300, 900}) {
            w.resize(width, 400);
            QCoreApplication::processEvents();
            QCOMPARE(w.tbStandard->width(), 76);
            QCOMPARE(w.tbCheck->width(), 89);
            QCOMPARE(w.tbEdit->width(), 244);
            QCOMPARE(w.tbAbout->width(), 28);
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
