#include "editor/linenumbergutter.h"

#include "editor/documenteditor.h"

#include <QEvent>
#include <QPainter>
#include <QTextBlock>

namespace brevlin {

namespace {

constexpr int kPadding = 4; // pixels each side of the numbers

// A colour between `from` and `to`: numbers that stand back from the text yet stay readable
// on whatever background the user's colours give.
QColor blend(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

LineNumberGutter::LineNumberGutter(DocumentEditor *editor) : QWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("lineNumbers"));
    connect(editor, &QPlainTextEdit::blockCountChanged, this, &LineNumberGutter::updateWidth);
    // A document swapped in (an opened one, Optimize's result) may bring another line count:
    // the width is set before it is laid out, or it would be laid out twice. Every keystroke
    // passes here too: the width is measured again only for another count.
    const auto followLineCount = [this] {
        if (m_editor->lineCount() != m_lineCount)
            updateWidth();
    };
    connect(editor, &DocumentEditor::aboutToShowDocument, this, followLineCount);
    connect(editor, &DocumentEditor::textModified, this, followLineCount);
    connect(editor, &QPlainTextEdit::updateRequest, this, &LineNumberGutter::follow);
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = m_editor->caretLine();
        if (line != m_currentLine) {
            m_currentLine = line;
            update();
        }
    });
    editor->installEventFilter(this);
    updateWidth();
}

int LineNumberGutter::widthNeeded() const
{
    int digits = 1;
    for (int count = std::max(1, m_editor->lineCount()); count >= 10; count /= 10)
        ++digits;
    QFont bold = m_editor->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(QLatin1Char('9')) * digits + 2 * kPadding;
}

void LineNumberGutter::setShown(bool shown)
{
    setVisible(shown);
    updateWidth();
}

void LineNumberGutter::updateWidth()
{
    m_lineCount = m_editor->lineCount();
    const int margin = isVisibleTo(m_editor) ? widthNeeded() : 0;
    // Setting the margins lays the viewport out anew: only when they change.
    if (margin != m_margin) {
        m_margin = margin;
        m_editor->setViewportMargins(margin, 0, 0, 0);
    }
    place();
}

void LineNumberGutter::place()
{
    const QRect area = m_editor->contentsRect();
    setGeometry(area.left(), area.top(), widthNeeded(), area.height());
}

void LineNumberGutter::follow(const QRect &rect, int dy)
{
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), width(), rect.height());
}

bool LineNumberGutter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        updateWidth();
    return QWidget::eventFilter(watched, event);
}

void LineNumberGutter::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &pal = m_editor->palette();
    painter.fillRect(event->rect(), pal.color(QPalette::AlternateBase));
    const QColor text = pal.color(QPalette::Text);
    const QColor faint = blend(text, pal.color(QPalette::AlternateBase), 0.4);
    QFont plain = m_editor->font();
    QFont bold = plain;
    bold.setBold(true);
    const int current = m_editor->caretLine();
    const int right = width() - kPadding;

    QTextBlock block = m_editor->firstVisibleBlock();
    int number = m_editor->lineOf(block);
    qreal top = m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset()).top();
    const int lineHeight = m_editor->fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = m_editor->blockBoundingRect(block).height();
        // A piece of a long line goes on from the block before: it has no number of its own.
        const bool continues = m_editor->continuesLine(block);
        if (block.isVisible() && !continues && top + height >= event->rect().top()) {
            const bool isCurrent = number == current;
            painter.setFont(isCurrent ? bold : plain);
            painter.setPen(isCurrent ? text : faint);
            painter.drawText(QRectF(0, top, right, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number + 1));
        }
        top += height;
        block = block.next();
        if (block.isValid() && !m_editor->continuesLine(block))
            ++number;
    }
}

} // namespace brevlin
