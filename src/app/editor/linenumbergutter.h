#pragma once

#include <QWidget>

namespace brevlin {

class DocumentEditor;

// The strip at the editor's left that shows the number of each line on screen, the caret's
// line in bold. Its width follows the digits of the last line's number; its colours come from
// the editor's palette. Only the lines on screen are painted, so its cost does not grow with
// the document.
class LineNumberGutter : public QWidget
{
    Q_OBJECT

public:
    // Made as a child of `editor`, whose viewport it narrows while it shows.
    explicit LineNumberGutter(DocumentEditor *editor);

    // Shows or hides the gutter, giving the editor's viewport its room back when hidden.
    void setShown(bool shown);
    // The width the gutter takes while shown.
    int widthNeeded() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateWidth();
    void follow(const QRect &rect, int dy);
    void place();

    DocumentEditor *m_editor;
    int m_currentLine = -1;
    int m_margin = -1;    // the viewport's left margin as last set
    int m_lineCount = -1; // the editor's line count when the width was last set
};

} // namespace brevlin
