/*
 * Forwards each editing command to the editor the context hands out at that moment; cut and paste
 * then have the context deal with a document without a name.
 */
#include "commands/editcommands.h"

#include "documentcontext.h"
#include "editor/documenteditor.h"

namespace brevlin {

EditCommands::EditCommands(DocumentContext &context) : m_context(context) {}

void EditCommands::undo()
{
    m_context.editor()->undo();
}

void EditCommands::redo()
{
    m_context.editor()->redo();
}

void EditCommands::cut()
{
    m_context.editor()->cut();
    m_context.nameUntitledDocument();
}

void EditCommands::copy()
{
    m_context.editor()->copy();
}

void EditCommands::paste()
{
    m_context.editor()->paste();
    m_context.nameUntitledDocument();
}

void EditCommands::selectAll()
{
    m_context.editor()->selectAll();
}

void EditCommands::deleteSelection()
{
    // The cursor is a copy, yet removing through it edits the document.
    m_context.editor()->textCursor().removeSelectedText();
}

} // namespace brevlin
