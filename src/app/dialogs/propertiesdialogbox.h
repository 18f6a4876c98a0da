#pragma once

#include <QColor>
#include <QDialog>

class QColorDialog;

namespace brevlin {

class ColourSwatch;

// The "Editor Properties" dialog: three swatches for the text, tag and error colours of the
// editor. A click on a swatch opens the colour chooser; OK takes the three colours over.
class PropertiesDialogBox : public QDialog
{
    Q_OBJECT

public:
    explicit PropertiesDialogBox(QWidget *parent = nullptr);

    // The colours as the swatches hold them, each 0x00BBGGRR.
    void setColours(int textColour, int tagColour, int errorColour);
    int textColour() const;
    int tagColour() const;
    int errorColour() const;

    // Runs the dialog modally over `parent`, filled with the three colours; on OK they are
    // set from the swatches, on Cancel or the close box they stay. Returns QDialog::Accepted
    // for OK, QDialog::Rejected otherwise.
    static int RunColorDialog(QWidget *parent, int &TextColor, int &TagColor, int &ErrorColor);

private:
    // Any mouse button released over a swatch: lets the user pick its new colour.
    void sTextColorMouseUp(ColourSwatch *swatch);

    ColourSwatch *m_swatches[3] = {};
    QColorDialog *ColorDialog1 = nullptr;
    QColor m_lastConfirmed = Qt::black; // where the chooser starts next time
};

} // namespace brevlin
