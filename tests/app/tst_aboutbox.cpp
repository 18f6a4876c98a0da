/*
 * Tests the about box in two ways: built directly with made-up texts, and opened from the main
 * window's tool button. init() takes over https addresses before each test, so a click on the web
 * page button lands in m_opened instead of starting a browser, and cleanup() gives them back.
 * Where the main window opens the box, the click on its button returns only after the box has
 * closed. Those tests therefore queue their work with onNextModal() first, copy what they need out
 * of the box, and compare it after the click.
 */
#include "apptest.h"
#include "dialogs/aboutbox.h"
#include "mainwindow.h"
#include "windowposition.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>

using namespace brevlin;
using namespace brevlin::test;

class TestAboutBox : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by the name given in init(), so it must stay a slot taking a
    // QUrl. It is public because Qt Test runs the private slots as tests.
    void openUrl(const QUrl &url) { m_opened << url; }

private:
    QList<QUrl> m_opened;

private slots:
    void init() { QDesktopServices::setUrlHandler("https", this, "openUrl"); }
    void cleanup()
    {
        // One test object serves all the tests, so both the handler and the recorded addresses
        // have to go before the next one.
        QDesktopServices::unsetUrlHandler("https");
        m_opened.clear();
    }

    void showsProductDescriptionNoticeAndPicture()
    {
        AboutBox box("Brevlin 1.0", "What it does.", "Who made it.", "https://example.org/");
        QCOMPARE(box.windowTitle(), QString("About Brevlin 1.0"));
        QCOMPARE(box.size(), QSize(381, 191));
        auto *text = box.findChild<QPlainTextEdit *>("reProduct");
        QCOMPARE(text->toPlainText(), QString("What it does.\n\nWho made it.\n\n"));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->focusPolicy(), Qt::NoFocus); // never focused, so never a caret
        auto *image = box.findChild<QLabel *>("Image1");
        QCOMPARE(image->pixmap().size(), QSize(100, 191));
        QCOMPARE(image->geometry(), QRect(0, 0, 100, 191));
        // No title bar, so no window manager adds a close box to it.
        QVERIFY(box.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(box.windowFlags() &
                  (Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        // A push button in a QDialog is autoDefault unless told otherwise, and Return could then
        // press it.
        for (const char *name : {"btnWebpage", "btnClose"}) {
            auto *button = box.findChild<QPushButton *>(name);
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(AboutBox(QString(), QString(), QString(), QString()).windowTitle(),
                 QString("About "));
    }

    // The title is never seen without a title bar: the window shows the product itself, and
    // the address in its notice is never broken across lines.
    void showsTheProductAsItsHeadingAndTheAddressOnOneLine()
    {
        WindowFixture fx;
        QVERIFY(fx.show());
        QString heading;
        bool headingFits = false;
        QStringList addressLines;
        // This has to be queued before the click below, which blocks until the box closes. The
        // captured locals live through that wait.
        onNextModal<AboutBox>([&](AboutBox *box) {
            auto *label = box->findChild<QLabel *>("lbProduct");
            // A label that exists but is hidden gives an empty heading, so the comparison at the
            // end fails for it too.
            heading = label->isVisible() ? label->text() : QString();
            headingFits = label->fontMetrics().horizontalAdvance(label->text()) <=
                              label->contentsRect().width() &&
                          box->rect().contains(label->geometry());
            auto *text = box->findChild<QPlainTextEdit *>("reProduct");
            const QString address = "https://brevlin.org/";
            for (QTextBlock block = text->document()->begin(); block.isValid();
                 block = block.next()) {
                const int at = block.text().indexOf(address);
                // Wrapping splits a block into several laid-out lines, so the address is cut at
                // each line's bounds. If its 20 characters started at 10 and the first line held
                // 25, the pieces would be 10 to 25 and 25 to 30: two entries, where the test
                // accepts one.
                for (int i = 0; at >= 0 && i < block.layout()->lineCount(); ++i) {
                    const QTextLine line = block.layout()->lineAt(i);
                    const int from = std::max(at, line.textStart());
                    const int to =
                        std::min(at + int(address.size()), line.textStart() + line.textLength());
                    if (from < to)
                        addressLines << block.text().mid(from, to - from);
                }
            }
            box->findChild<QPushButton *>("btnClose")->click();
        });
        fx.window().findChild<QToolButton *>("sbAbout")->click();
        QCOMPARE(heading, QString("Brevlin 1.0"));
        QVERIFY(headingFits);
        QCOMPARE(addressLines, QStringList{"https://brevlin.org/"});
    }

    void webpageOpensThePageEachTimeAndTheWindowStays()
    {
        AboutBox box("P", "D", "N", "https://example.org/page");
        box.show();
        auto *webpage = box.findChild<QPushButton *>("btnWebpage");
        webpage->click();
        webpage->click();
        QCOMPARE(m_opened,
                 QList<QUrl>({QUrl("https://example.org/page"), QUrl("https://example.org/page")}));
        QVERIFY(box.isVisible());
    }

    void escapeClosesWhicheverControlHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("Webpage") << "btnWebpage";
        QTest::newRow("Close") << "btnClose";
    }
    void escapeClosesWhicheverControlHasTheFocus()
    {
        QFETCH(QString, focus);
        AboutBox box("P", "D", "N", "https://example.org/");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget *control = box.findChild<QWidget *>(focus);
        control->setFocus();
        // The focused button must ignore Return: a pressed Close would hide the box, and a pressed
        // Webpage would leave an address in m_opened.
        QTest::keyClick(control, Qt::Key_Return); // neither button is the default one
        QVERIFY(box.isVisible());
        QVERIFY(m_opened.isEmpty());
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    void aboutButtonShowsTheBoxCentredUntilClosed()
    {
        WindowFixture fx;
        MainWindow &window = fx.window();
        QVERIFY(fx.show());
        const QRect owner = window.frameGeometry();
        const QSize screen = window.screen()->geometry().size();
        QString title;
        QPoint pos;
        // Title and position are read while the box is still up, since the last statement closes
        // it.
        onNextModal<AboutBox>([&](AboutBox *box) {
            title = box->windowTitle();
            pos = box->pos();
            box->findChild<QPushButton *>("btnClose")->click();
        });
        window.findChild<QToolButton *>("sbAbout")->click();
        QCOMPARE(title, QString("About Brevlin 1.0"));
        // The expected corner is reckoned for each axis from the owner's frame, taken before the
        // click, and the box's size of 381 by 191.
        QCOMPARE(pos, QPoint(centredCoordinate(owner.left(), owner.width(), 381, screen.width()),
                             centredCoordinate(owner.top(), owner.height(), 191, screen.height())));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
