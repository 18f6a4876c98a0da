#include "documenteditor.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace brevlin {

DocumentEditor::DocumentEditor(QWidget *parent) : QPlainTextEdit(parent) {}

QString DocumentEditor::text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void DocumentEditor::setText(const QString &text)
{
    setPlainText(text);
}

void DocumentEditor::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit keyReleased(event->key(), event->modifiers());
}

} // namespace brevlin
