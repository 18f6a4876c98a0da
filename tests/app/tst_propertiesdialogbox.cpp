/*
 * Checks the dialog that sets the editor's text, tag and error colours, from the number format of
 * a colour up to the effect on a text in the main window. Colours travel as integers, while a
 * click on a swatch opens a modal colour chooser. clickSwatch wraps that chooser: it arranges the
 * answer first, then clicks and hands back the colour the chooser started from. The last test
 * nests two modals, the properties dialog opened by its tool button and the chooser opened from
 * within it.
 */
#include "apptest.h"
#include "colourconversion.h"
#include "dialogs/colourswatch.h"
#include "dialogs/propertiesdialogbox.h"
#include "editor/documenteditor.h"
#include "mainwindow.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace brevlin;
using namespace brevlin::test;

class TestPropertiesDialogBox : public QObject
{
    Q_OBJECT

private:
    // Clicks `swatch` with `button`; the colour chooser that opens records the colour it
    // started from and is confirmed with `pick`, or cancelled when `pick` is invalid.
    QColor clickSwatch(ColourSwatch *swatch, Qt::MouseButton button, const QColor &pick)
    {
        QColor startedFrom;
        // The handler must be in place before the click, and it writes to a local by reference, so
        // the chooser has to open and close while mouseClick runs. If no chooser opened, the
        // result would stay an invalid colour and match none of the expected ones.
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
    void coloursKeepRedInTheLowByte()
    {
        // Red is worth 1, green 256 and blue 65536: 255 is pure red, 16711680 is 255 * 65536, pure
        // blue, and 8388736 is 128 * 65536 + 128, purple.
        const struct
        {
            int bgr;
            QColor color;
        } cases[] = {{255, QColor(255, 0, 0)},
                     {8388736, QColor(128, 0, 128)},
                     {16711680, QColor(0, 0, 255)}};
        for (const auto &c : cases) {
            QCOMPARE(colourFromBgr(c.bgr), c.color);
            QCOMPARE(bgrFromColour(c.color), c.bgr);
        }
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        PropertiesDialogBox dialog;
        QCOMPARE(dialog.windowTitle(), QString("Editor Properties"));
        // wide enough that a window manager's bold title and buttons leave the title whole
        QFont bold = dialog.font();
        bold.setBold(true);
        QVERIFY(dialog.width() >= 201 &&
                dialog.width() >= QFontMetrics(bold).horizontalAdvance("Editor Properties") + 100);
        QCOMPARE(dialog.height(), 156);
        // The places below are given for a width of 201. In a dialog 241 wide the offset is 20, so
        // the swatch at x 104 is expected at 124.
        const QPoint left((dialog.width() - 201) / 2, 0); // the design's places, centred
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
            QCOMPARE(w->geometry(), s.geometry.translated(left));
        }
        // For labels just the text and the position are compared, not the size.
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
            QCOMPARE(label->pos(), l.pos + left);
        }
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    }

    void theChooserStartsFromTheLastConfirmedColourForAnyMouseButton()
    {
        PropertiesDialogBox dialog;
        // Text is black, tags are purple and errors are red, so the start colours seen below can
        // be told apart.
        dialog.setColours(0, 8388736, 255);
        dialog.show();
        auto *text = dialog.findChild<ColourSwatch *>("sTextColor");
        auto *tag = dialog.findChild<ColourSwatch *>("sTagColor");

        QCOMPARE(clickSwatch(text, Qt::RightButton, QColor(0, 0, 255)), QColor(Qt::black));
        QCOMPARE(dialog.textColour(), 16711680);
        // Not the clicked swatch's purple: the colour confirmed last.
        QCOMPARE(clickSwatch(tag, Qt::LeftButton, QColor()), QColor(0, 0, 255));
        QCOMPARE(dialog.tagColour(), 8388736); // a cancelled chooser leaves the swatch
        // The chooser still starts from blue: the cancelled one before it did not change the
        // remembered colour.
        QCOMPARE(clickSwatch(tag, Qt::MiddleButton, QColor(0, 255, 0)), QColor(0, 0, 255));
        QCOMPARE(dialog.tagColour(), 0x00FF00);
        QCOMPARE(dialog.errorColour(), 255);
    }

    void okTakesTheColoursOverAndCancelOrTheCloseBoxKeepsThem_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("taken");
        QTest::newRow("OK") << "btnOK" << true;
        QTest::newRow("Cancel") << "btnCancel" << false;
        // A null name finds no button; the test then calls close() on the dialog instead.
        QTest::newRow("close box") << QString() << false;
    }
    void okTakesTheColoursOverAndCancelOrTheCloseBoxKeepsThem()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, taken);
        WindowFixture fx;
        MainWindow &window = fx.window();
        window.context().editor()->setText("<b>x</b>");
        // The mark covers the whole text, which is 8 characters long. Position 1, compared at the
        // end, is the b inside the first tag, so it shows either this mark or the tag colour.
        window.context().editor()->setColour(0, 8, 255); // an error mark
        bool ran = false;
        // The handler for the chooser is registered inside this one, once the properties dialog is
        // open, so the two modals are answered in the order they appear.
        onNextModal<PropertiesDialogBox>([&](PropertiesDialogBox *dialog) {
            clickSwatch(dialog->findChild<ColourSwatch *>("sErrorColor"), Qt::LeftButton,
                        QColor(0, 128, 0));
            if (closeWith.isEmpty())
                dialog->close();
            else
                dialog->findChild<QPushButton *>(closeWith)->click();
            ran = true;
        });
        window.findChild<QToolButton *>("sbProperties")->click();
        // Without this flag, a click that opened no dialog would let the cancel rows pass, since
        // they expect nothing to change.
        QVERIFY(ran);
        QCOMPARE(window.context().state().ErrorColor, taken ? 0x008000 : 255);
        QCOMPARE(window.context().state().TextColor, 0);
        QCOMPARE(window.context().state().TagColor, 8388736);
        // OK colours the whole text anew, which also removes the error mark.
        QCOMPARE(window.context().editor()->colourAt(1), taken ? 8388736 : 255);
    }
};

QTEST_MAIN(TestPropertiesDialogBox)
#include "tst_propertiesdialogbox.moc"
