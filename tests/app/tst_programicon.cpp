#include "programicon.h"

#include <QImage>
#include <QTest>

#include <algorithm>

using namespace brevlin;

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    // The window manager picks the size it shows; a size missing from the build's resource,
    // or an image rendered at the wrong size or left blank, would show a scaled or empty icon.
    void holdsEveryThemeSizeDrawn()
    {
        const QIcon icon = programIcon();
        const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24},   {32, 32},
                                    {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        QList<QSize> sizes = icon.availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, expected);
        for (QSize size : expected) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            // The page's outline crosses the middle row; the corners stay transparent.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            bool inked = false;
            for (int x = 0; x < size.width(); ++x)
                inked = inked || qAlpha(image.pixel(x, size.height() / 2)) == 255;
            QVERIFY2(inked, qPrintable(QString::number(size.width())));
        }
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
