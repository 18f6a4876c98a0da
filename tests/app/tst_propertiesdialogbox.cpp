#include "colorconversion.h"
#include "dialogs/colorswatch.h"
#include "dialogs/propertiesdialogbox.h"
#include "mainwindow.h"
#include "modalhelper.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brevlin;

class TestPropertiesDialogBox : public QObject
{
    Q_OBJECT

private:
    // Clicks `swatch` with `button`; the colour chooser that opens records the colour it
    // started from and is confirmed with `pick`, or cancelled when `pick` is invalid.
    QColor clickSwatch(ColorSwatch *swatch, Qt::MouseButton button, const QColor &pick)
    {
        QColor startedFrom;
        onNextModal<QColorDialog>([&](QColorDialog *chooser) {
            startedFrom = chooser->currentColor();
            if (pick.isValid()) {
                chooser->setCurrentColor(pick);
                chooser->accept();
            } else {
                chooser->reject();
            }
        });
        QTest::mouseClick(swatch, button);
        return startedFrom;
    }

private slots:
    void colorsKeepRedInTheLowByte()
    {
        const struct
        {
            int bgr;
            QColor color;
        } cases[] = {{255, QColor(255, 0, 0)},
                     {8388736, QColor(128, 0, 128)},
                     {16711680, QColor(0, 0, 255)}};
        for (const auto &c : cases) {
            QCOMPARE(colorFromBgr(c.bgr), c.color);
            QCOMPARE(bgrFromColor(c.color), c.bgr);
        }
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        PropertiesDialogBox dialog;
        QCOMPARE(dialog.windowTitle(), QString("Editor Properties"));
        QCOMPARE(dialog.size(), QSize(201, 156));
        const struct
        {
            const char *name;
            QRect geometry;
        } swatches[] = {{"sTextColor", {104, 16, 65, 21}},  {"sTagColor", {104, 48, 65, 21}},
                        {"sErrorColor", {104, 76, 65, 21}}, {"btnOK", {17, 124, 75, 25}},
                        {"btnCancel", {109, 124, 75, 25}},  {"Bevel1", {4, 112, 193, 2}}};
        for (const auto &s : swatches) {
            QWidget *w = dialog.findChild<QWidget *>(s.name);
            QVERIFY2(w, s.name);
            QCOMPARE(w->geometry(), s.geometry);
        }
        const struct
        {
            const char *name;
            const char *text;
            QPoint pos;
        } labels[] = {{"Label1", "Text color:", {32, 20}},
                      {"Label2", "Tag color:", {32, 50}},
                      {"Label3", "Error color:", {32, 80}}};
        for (const auto &l : labels) {
            auto *label = dialog.findChild<QLabel *>(l.name);
            QVERIFY2(label, l.name);
            QCOMPARE(label->text(), QString(l.text));
            QCOMPARE(label->pos(), l.pos);
        }
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    }

    void theChooserStartsFromTheLastConfirmedColourForAnyMouseButton()
    {
        PropertiesDialogBox dialog;
        dialog.setColors(0, 8388736, 255);
        dialog.show();
        auto *text = dialog.findChild<ColorSwatch *>("sTextColor");
        auto *tag = dialog.findChild<ColorSwatch *>("sTagColor");

        QCOMPARE(clickSwatch(text, Qt::RightButton, QColor(0, 0, 255)), QColor(Qt::black));
        QCOMPARE(dialog.textColor(), 16711680);
        // Not the clicked swatch's purple: the colour confirmed last.
        QCOMPARE(clickSwatch(tag, Qt::LeftButton, QColor()), QColor(0, 0, 255));
        QCOMPARE(dialog.tagColor(), 8388736); // a cancelled chooser leaves the swatch
        QCOMPARE(clickSwatch(tag, Qt::MiddleButton, QColor(0, 255, 0)), QColor(0, 0, 255));
        QCOMPARE(dialog.tagColor(), 0x00FF00);
        QCOMPARE(dialog.errorColor(), 255);
    }

    void okTakesTheColoursOverAndCancelOrTheCloseBoxKeepsThem_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("taken");
        QTest::newRow("OK") << "btnOK" << true;
        QTest::newRow("Cancel") << "btnCancel" << false;
        QTest::newRow("close box") << QString() << false;
    }
    void okTakesTheColoursOverAndCancelOrTheCloseBoxKeepsThem()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        MainWindow window(dir.path() + "/");
        bool ran = false;
        onNextModal<PropertiesDialogBox>([&](PropertiesDialogBox *dialog) {
            clickSwatch(dialog->findChild<ColorSwatch *>("sErrorColor"), Qt::LeftButton,
                        QColor(0, 128, 0));
            if (closeWith.isEmpty())
                dialog->close();
            else
                dialog->findChild<QPushButton *>(closeWith)->click();
            ran = true;
        });
        window.sbProperties->click();
        QVERIFY(ran);
        QCOMPARE(window.state().ErrorColor, taken ? 0x008000 : 255);
        QCOMPARE(window.state().TextColor, 0);
        QCOMPARE(window.state().TagColor, 8388736);
    }
};

QTEST_MAIN(TestPropertiesDialogBox)
#include "tst_propertiesdialogbox.moc"
