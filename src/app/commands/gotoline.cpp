/*
 * Takes one request from prompt to caret: the typed text is parsed, the entry is looked up in the
 * editor's text, and only a place found there reaches placeCaret(). Each failure returns early, so
 * the caret stays put.
 */
#include "commands/gotoline.h"

#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "text/lineplace.h"

namespace brevlin {

GoToLine::GoToLine(DocumentContext &context) : m_context(context) {}

void GoToLine::run()
{
    const int lines = m_context.editor()->lineCount();
    const QString typed = m_context.feedback().askText(
        tr("Go to Line"), tr("Line, or line:column (1 to %1):").arg(lines));
    // A null string stands for Cancel; an empty one that is not null goes on to the parser.
    if (typed.isNull())
        return;
    const auto entry = ParseLineEntry(typed.toStdU16String());
    if (!entry) {
        m_context.feedback().message(
            QMessageBox::Warning,
            tr("\"%1\" is not a line. Enter a line number, such as 12, or a line and a column, "
               "such as 12:5.")
                .arg(typed));
        return;
    }
    const LinePlace place = FindLinePlace(m_context.editor()->textView(), *entry);
    switch (place.outcome) {
    case LinePlace::NoSuchLine:
        m_context.feedback().message(
            QMessageBox::Warning,
            place.lineCount == 1
                ? tr("There is no line %1: the document has 1 line.").arg(entry->line)
                : tr("There is no line %1: the document has %2 lines.")
                      .arg(entry->line)
                      .arg(place.lineCount));
        return;
    case LinePlace::NoSuchColumn:
        // The place behind the last character counts as a column too: with a columnCount of 5 the
        // message gives 1 to 6.
        m_context.feedback().message(QMessageBox::Warning,
                                     tr("Line %1 has no column %2: its columns run from 1 to %3.")
                                         .arg(entry->line)
                                         .arg(entry->column)
                                         .arg(place.columnCount + 1));
        return;
    case LinePlace::Found:
        break;
    }
    m_context.placeCaret(place.position);
}

} // namespace brevlin
