#pragma once

#include <QtGlobal>

namespace brevlin {

class DocumentContext;

// The editing commands over the editor's own undo, clipboard and selection. Modified follows
// the editor's text. Each entry point is shared by the command's tool button, its entry in the
// context menu and its key: one action runs it from all three.
class EditCommands
{
public:
    explicit EditCommands(DocumentContext &context);
    Q_DISABLE_COPY_MOVE(EditCommands)

    // sbUndoClick.
    void undo();
    // sbRedoClick. Redoes what undo took back, an Optimize or a Replace All included.
    void redo();
    // sbCutClick. Cut and Paste into an editor without a document name it "Untitled.html".
    void cut();
    // sbCopyClick.
    void copy();
    // sbPasteClick.
    void paste();
    // sbSelectAllClick.
    void selectAll();
    // sbDeleteClick. Deletes the selection; does nothing without one.
    void deleteSelection();

private:
    DocumentContext &m_context;
};

} // namespace brevlin
