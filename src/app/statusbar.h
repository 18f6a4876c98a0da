#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace brevlin {

class DocumentEditor;

// The status bar `StatusBar1`: five panels with centred text - the caret's line and column,
// the line and character counts, "CAPS", "NUM" and an empty one. Panels 2 to 4 keep their
// widths (50, 50 and 10 at design size, wider where their text needs it); panels 0 and 1
// share the rest, each at least as wide as its text. The bar is never narrower than the
// widest texts of a document of up to 100 MB need.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    QLabel *panel(int index) const { return m_panels[index]; }

    // Panel 0 := "line : column" of the caret, panel 1 := "Lines: L     Chars: C" (a line
    // break counts as two characters; a final empty line is not counted), panels 2 and 3 :=
    // the lock keys that are on.
    void UpdateStatus(const DocumentEditor &editor);
    // Panels 0 and 1 alone, as they follow every move of the caret and every edit.
    void showPosition(const DocumentEditor &editor);
    // Shows `text` in panel 0 and repaints the bar at once.
    void showProgress(const QString &text);

    // Grows the fixed panels and the bar's height by multiplier / divisor.
    void scaleBy(int multiplier, int divisor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QString caretText(const QString &line, const QString &column);
    static QString countsText(const QString &lines, const QString &chars);

    void StatusBar1Resize();
    void placePanels();
    // The width panel `index` needs to show `text` whole; 0 for no text.
    int widthFor(int index, const QString &text) const;
    int fixedPanelWidth(int index) const;
    void updateMinimumWidth();
    // Writes each panel's index, its width shown inside the window, the width its text needs
    // and the text, a line each, to the file named by $BREVLIN_STATUS_REPORT.
    void writeReport() const;

    QWidget *m_panelHost = nullptr;
    std::array<QLabel *, 5> m_panels = {};
    std::array<int, 5> m_panelWidths = {50, 50, 50, 50, 10};
    std::array<int, 5> m_fixedWidths = {0, 0, 50, 50, 10}; // panels 2 to 4 at the current scale
    QString m_reportPath;
};

} // namespace brevlin
