#include "dialogs/propertiesdialogbox.h"

#include "colorconversion.h"
#include "dialogs/colorswatch.h"

#include <QColorDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace brevlin {

namespace {

struct SwatchRow
{
    const char *name;
    const char *label;
    int labelTop;
    int swatchTop;
};

const SwatchRow kRows[3] = {
    {"sTextColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Text color:"), 20, 16},
    {"sTagColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Tag color:"), 50, 48},
    {"sErrorColor", QT_TRANSLATE_NOOP("brevlin::PropertiesDialogBox", "Error color:"), 80, 76},
};

} // namespace

PropertiesDialogBox::PropertiesDialogBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PropertiesDialogBox"));
    setWindowTitle(tr("Editor Properties"));
    setFixedSize(201, 156);

    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(tr(kRows[i].label), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->move(32, kRows[i].labelTop);
        auto *swatch = new ColorSwatch(this);
        swatch->setObjectName(QLatin1String(kRows[i].name));
        swatch->setGeometry(104, kRows[i].swatchTop, 65, 21);
        connect(swatch, &ColorSwatch::mouseReleased, this,
                [this, swatch] { sTextColorMouseUp(swatch); });
        m_swatches[i] = swatch;
    }

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(4, 112, 193, 2);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(17, 124, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(109, 124, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Qt's own chooser, so that the custom colours are always offered.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void PropertiesDialogBox::setColors(int textColor, int tagColor, int errorColor)
{
    m_swatches[0]->setColor(colorFromBgr(textColor));
    m_swatches[1]->setColor(colorFromBgr(tagColor));
    m_swatches[2]->setColor(colorFromBgr(errorColor));
}

int PropertiesDialogBox::textColor() const
{
    return bgrFromColor(m_swatches[0]->color());
}

int PropertiesDialogBox::tagColor() const
{
    return bgrFromColor(m_swatches[1]->color());
}

int PropertiesDialogBox::errorColor() const
{
    return bgrFromColor(m_swatches[2]->color());
}

void PropertiesDialogBox::sTextColorMouseUp(ColorSwatch *swatch)
{
    // The chooser starts from the colour confirmed last, not from the clicked swatch.
    ColorDialog1->setCurrentColor(m_lastConfirmed);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    m_lastConfirmed = ColorDialog1->selectedColor();
    swatch->setColor(m_lastConfirmed);
}

int PropertiesDialogBox::RunColorDialog(QWidget *parent, int &TextColor, int &TagColor,
                                        int &ErrorColor)
{
    PropertiesDialogBox dialog(parent);
    dialog.setColors(TextColor, TagColor, ErrorColor);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        TextColor = dialog.textColor();
        TagColor = dialog.tagColor();
        ErrorColor = dialog.errorColor();
    }
    return result;
}

} // namespace brevlin
