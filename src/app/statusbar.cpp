#include "statusbar.h"

#include "editor/documenteditor.h"
#include "keyboardindicators.h"

#include <QEvent>
#include <QLabel>
#include <QTextBlock>

namespace brevlin {

namespace {

constexpr int kStatusBarHeight = 19;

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
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_panelHost)
        StatusBar1Resize();
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::StatusBar1Resize()
{
    // The panels share what the bar leaves them, not the bar's whole width, so the last ones
    // are never cut off; a fixed panel is at least as wide as its text.
    int fixed = 0;
    for (int i = 2; i < 5; ++i) {
        const QLabel *panel = m_panels[i];
        const QString text = i == 2 ? tr("CAPS") : i == 3 ? tr("NUM") : QString();
        m_panelWidths[i] = std::max(m_fixedWidths[i],
                                    text.isEmpty() ? 0
                                                   : panel->fontMetrics().horizontalAdvance(text) +
                                                         2 * panel->frameWidth() + 8);
        fixed += m_panelWidths[i];
    }
    const int shared = std::max(0, (m_panelHost->width() - fixed) / 2);
    m_panelWidths[0] = shared;
    m_panelWidths[1] = shared;
    placePanels();
}

void StatusBar::placePanels()
{
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        m_panels[i]->setGeometry(x, 0, m_panelWidths[i], m_panelHost->height());
        x += m_panelWidths[i];
    }
}

void StatusBar::scaleBy(int multiplier, int divisor)
{
    const auto scaled = [&](int v) { return v * multiplier / divisor; };
    setFixedHeight(std::max(scaled(kStatusBarHeight), fontMetrics().height() + 4));
    for (int i = 2; i < 5; ++i)
        m_fixedWidths[i] = scaled(i == 4 ? 10 : 50);
    StatusBar1Resize();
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
    const QTextCursor cursor = editor.textCursor();
    m_panels[0]->setText(
        QStringLiteral("%1 : %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));

    const QTextDocument *doc = editor.document();
    const int blocks = doc->blockCount();
    const int lines = doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
    // characterCount() counts each line break once plus a final separator; a break counts as two.
    const qint64 chars = qint64(doc->characterCount() - 1) + (blocks - 1);
    m_panels[1]->setText(tr("Lines: %1     Chars: %2").arg(lines).arg(chars));
}

void StatusBar::showProgress(const QString &text)
{
    m_panels[0]->setText(text);
    repaint();
}

} // namespace brevlin
