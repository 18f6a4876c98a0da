#include "commands/editcommands.h"

#include "documentcontext.h"
#include "editor/documenteditor.h"

namespace brevlin {

EditCommands::EditCommands(DocumentContext &context) : m_context(context) {}

void EditCommands::sbUndoClick()
{
    m_context.editor()->undo();
}

void EditCommands::sbRedoClick()
{
    m_context.editor()->redo();
}

void EditCommands::sbCutClick()
{
    m_context.editor()->cut();
    m_context.nameUntitledDocument();
    m_context.UpdateCaption();
}

void EditCommands::sbCopyClick()
{
    m_context.editor()->copy();
}

void EditCommands::sbPasteClick()
{
    m_context.editor()->paste();
    m_context.nameUntitledDocument();
    m_context.UpdateCaption();
}

void EditCommands::sbSelectAllClick()
{
    m_context.editor()->selectAll();
}

void EditCommands::sbDeleteClick()
{
    m_context.editor()->textCursor().removeSelectedText();
}

} // namespace brevlin
