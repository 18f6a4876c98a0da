#include "statusbar.h"

#include "editor/documenteditor.h"
#include "keyboardindicators.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTextStream>

namespace brevlin {

namespace {

constexpr int kStatusBarHeight = 19;
// Room beside a panel's text, inside its frame.
constexpr int kTextMargin = 8;

} // namespace

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    setFixedHeight(std::max(kStatusBarHeight, fontMetrics().height() + 4));
    // The panels are placed by hand: in a layout, widths derived from the bar's own width
    // would feed back into its minimum size and grow the window.
    m_panelHost = new QWidget(this);
    m_panelHost->setMinimumSize(0, 0);
    addWidget(m_panelHost, 1);
    const QString startTexts[5] = {QStringLiteral("1:1"), tr("Lines: Chars:"), tr("CAPS"),
                                   tr("NUM"), QString()};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(startTexts[i], m_panelHost);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(i == 4 ? QFrame::NoFrame : QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        m_panels[i] = panel;
    }
    m_panelHost->installEventFilter(this);
    // The desktop tests compare the panels with their texts through the program's own
    // measures; a picture of the screen cannot tell a cut text from a short one.
    m_reportPath = qEnvironmentVariable("BREVLIN_STATUS_REPORT");
    updateMinimumWidth();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_panelHost)
        StatusBar1Resize();
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::changeEvent(QEvent *event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMinimumWidth();
        placePanels();
    }
}

int StatusBar::widthFor(int index, const QString &text) const
{
    const QLabel *panel = m_panels[index];
    return text.isEmpty() ? 0
                          : panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() +
                                kTextMargin;
}

void StatusBar::updateMinimumWidth()
{
    // The widest counts of a document of up to 100 MB: 9 digits each, and a caret at most 8
    // digits into both its line and its column. Digits of the widest one in the font.
    QChar widest = QLatin1Char('0');
    const QFontMetrics metrics = m_panels[1]->fontMetrics();
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    const QString nine(9, widest);
    const QString eight(8, widest);
    int width = widthFor(0, caretText(eight, eight)) + widthFor(1, countsText(nine, nine));
    for (int i = 2; i < 5; ++i)
        width += fixedPanelWidth(i);
    m_panelHost->setMinimumWidth(width);
}

int StatusBar::fixedPanelWidth(int index) const
{
    const QString text = index == 2 ? tr("CAPS") : index == 3 ? tr("NUM") : QString();
    return std::max(m_fixedWidths[index], widthFor(index, text));
}

void StatusBar::StatusBar1Resize()
{
    placePanels();
}

void StatusBar::placePanels()
{
    // The panels share what the bar leaves them, not the bar's whole width, so the last ones
    // are never cut off; a fixed panel is at least as wide as its text.
    int fixed = 0;
    for (int i = 2; i < 5; ++i) {
        m_panelWidths[i] = fixedPanelWidth(i);
        fixed += m_panelWidths[i];
    }
    // Panels 0 and 1 share the rest evenly, unless the text of one needs more than half of it:
    // that one gets what its text needs and the other the rest.
    const int room = std::max(0, m_panelHost->width() - fixed);
    const int need0 = widthFor(0, m_panels[0]->text());
    const int need1 = widthFor(1, m_panels[1]->text());
    int width0 = room / 2;
    int width1 = room / 2;
    if (need0 > width0) {
        width0 = std::min(need0, room);
        width1 = room - width0;
    } else if (need1 > width1) {
        width1 = std::min(need1, room);
        width0 = room - width1;
    }
    m_panelWidths[0] = width0;
    m_panelWidths[1] = width1;
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        m_panels[i]->setGeometry(x, 0, m_panelWidths[i], m_panelHost->height());
        x += m_panelWidths[i];
    }
    if (!m_reportPath.isEmpty())
        writeReport();
}

void StatusBar::writeReport() const
{
    QFile report(m_reportPath);
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QWidget *top = window();
    QTextStream out(&report);
    for (int i = 0; i < 5; ++i) {
        const QLabel *panel = m_panels[i];
        const QRect onWindow(panel->mapTo(top, QPoint(0, 0)), panel->size());
        out << i << '\t' << onWindow.intersected(top->rect()).width() << '\t'
            << widthFor(i, panel->text()) << '\t' << panel->text() << '\n';
    }
}

void StatusBar::scaleBy(int multiplier, int divisor)
{
    const auto scaled = [&](int v) { return v * multiplier / divisor; };
    setFixedHeight(std::max(scaled(kStatusBarHeight), fontMetrics().height() + 4));
    for (int i = 2; i < 5; ++i)
        m_fixedWidths[i] = scaled(i == 4 ? 10 : 50);
    updateMinimumWidth();
    placePanels();
}

void StatusBar::UpdateStatus(const DocumentEditor &editor)
{
    showPosition(editor);
    const LockKeys locks = lockKeyState();
    m_panels[2]->setText(locks.capsLock ? tr("CAPS") : QString());
    m_panels[3]->setText(locks.numLock ? tr("NUM") : QString());
}

void StatusBar::showPosition(const DocumentEditor &editor)
{
    m_panels[0]->setText(caretText(QString::number(editor.caretLine() + 1),
                                   QString::number(editor.caretColumn() + 1)));

    const QString text = editor.text();
    const int breaks = editor.lineCount() - 1;
    const int lines = text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
    // The text has each line break once; a break counts as two.
    const qint64 chars = qint64(text.size()) + breaks;
    m_panels[1]->setText(countsText(QString::number(lines), QString::number(chars)));
    placePanels();
}

void StatusBar::showProgress(const QString &text)
{
    m_panels[0]->setText(text);
    placePanels();
    repaint();
}

QString StatusBar::caretText(const QString &line, const QString &column)
{
    return QStringLiteral("%1 : %2").arg(line, column);
}

QString StatusBar::countsText(const QString &lines, const QString &chars)
{
    return tr("Lines: %1     Chars: %2").arg(lines, chars);
}

} // namespace brevlin
