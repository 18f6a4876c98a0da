#pragma once

namespace brevlin {

class DocumentContext;

// The editing commands of the tool bar, the context menu and their keys, over the editor's own
// undo, clipboard and selection. Modified follows the editor's text.
class EditCommands
{
public:
    explicit EditCommands(DocumentContext &context);

    void sbUndoClick();
    // Redoes what undo took back, an Optimize or a Replace All included.
    void sbRedoClick();
    // Cut and Paste into an editor without a document name it "Untitled.html".
    void sbCutClick();
    void sbCopyClick();
    void sbPasteClick();
    void sbSelectAllClick();
    // Deletes the selection; does nothing without one.
    void sbDeleteClick();

private:
    DocumentContext &m_context;
};

} // namespace brevlin
