/*
 * Lets the user change three editor colours, passed in and out as integers. RunColorDialog() makes
 * the full round: it loads the swatches, runs the dialog modally and writes the colours back only
 * after OK. Releasing the mouse on a swatch opens one chooser shared by all three. The order text,
 * tag, error links kRows, m_swatches and the colour accessors, so a change to one must be made in
 * the others.
 */
#include "dialogs/propertiesdialogbox.h"

#include "colourconversion.h"
#include "dialogs/colourswatch.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace brevlin {

namespace {

// One line of the dialog: the swatch's object name, the untranslated label, and the top edges of
// both in pixels.
struct SwatchRow
{
    const char *name;
    const char *label;
    int labelTop;
    int swatchTop;
};

// QT_TRANSLATE_NOOP only marks the labels for extraction; tr() in the constructor translates them,
// which works because the context given here is the class's full name.
const SwatchRow kRows[3] = {
    {"sTextColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Text color:"), 20, 16},
    {"sTagColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Tag color:"), 50, 48},
    {"sErrorColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Error color:"), 80, 76},
};

constexpr int kDesignWidth = 201;
// What a title bar holds besides the title: an icon, up to three buttons and their margins.
constexpr int kTitleBarExtras = 130;

} // namespace

PropertiesDialogBox::PropertiesDialogBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PropertiesDialogBox"));
    setWindowTitle(tr("Editor Properties"));
    // A window manager's title bar also holds an icon and buttons, and its font is bold: the
    // design's 201 pixels would cut the title short. The controls keep their places, centred.
    QFont titleFont = font();
    titleFont.setBold(true);
    // A title 100 pixels wide gives 230, so the controls shift right by 29 / 2 = 14; one of 60
    // gives only 190, so the width stays 201 and the shift is 0.
    const int width = std::max(
        kDesignWidth, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarExtras);
    const int left = (width - kDesignWidth) / 2;
    setFixedSize(width, 156);

    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(tr(kRows[i].label), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->move(left + 32, kRows[i].labelTop);
        auto *swatch = new ColourSwatch(this);
        swatch->setObjectName(QLatin1String(kRows[i].name));
        swatch->setGeometry(left + 104, kRows[i].swatchTop, 65, 21);
        // The swatch pointer is captured by value, so each connection keeps its own swatch after
        // the loop moves on.
        connect(swatch, &ColourSwatch::mouseReleased, this,
                [this, swatch] { sTextColorMouseUp(swatch); });
        m_swatches[i] = swatch;
    }

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(left + 4, 112, 193, 2);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(left + 17, 124, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(left + 109, 124, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Qt's own chooser, so that the custom colours are always offered.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The size must be fixed before this, as rect() supplies half of it: for a screen centre of
    // (960, 540) and a size of 201 by 156, the corner goes to (860, 463). The explicit move also
    // keeps QDialog from placing itself over its parent.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

// Call this before reading the colours back; the indexes follow the rows of kRows.
void PropertiesDialogBox::setColours(int textColour, int tagColour, int errorColour)
{
    m_swatches[0]->setColour(colourFromBgr(textColour));
    m_swatches[1]->setColour(colourFromBgr(tagColour));
    m_swatches[2]->setColour(colourFromBgr(errorColour));
}

int PropertiesDialogBox::textColour() const
{
    return bgrFromColour(m_swatches[0]->colour());
}

int PropertiesDialogBox::tagColour() const
{
    return bgrFromColour(m_swatches[1]->colour());
}

int PropertiesDialogBox::errorColour() const
{
    return bgrFromColour(m_swatches[2]->colour());
}

// Serves all three swatches, whichever was released. Cancelling the chooser leaves both the swatch
// and the remembered colour as they were.
void PropertiesDialogBox::sTextColorMouseUp(ColourSwatch *swatch)
{
    // The chooser starts from the colour confirmed last, not from the clicked swatch.
    ColorDialog1->setCurrentColor(m_lastConfirmed);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    m_lastConfirmed = ColorDialog1->selectedColor();
    swatch->setColour(m_lastConfirmed);
}

// The three references are both input and output, and the dialog's result code is returned.
int PropertiesDialogBox::RunColorDialog(QWidget *parent, int &TextColor, int &TagColor,
                                        int &ErrorColor)
{
    PropertiesDialogBox dialog(parent);
    dialog.setColours(TextColor, TagColor, ErrorColor);
    const int result = dialog.exec();
    // After Cancel or a closed window the caller's values stay untouched, even if swatches were
    // changed meanwhile.
    if (result == QDialog::Accepted) {
        TextColor = dialog.textColour();
        TagColor = dialog.tagColour();
        ErrorColor = dialog.errorColour();
    }
    return result;
}

} // namespace brevlin
