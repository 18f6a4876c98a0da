#pragma once

#include "colour/coloureditor.h"

#include <QString>

#include <functional>

namespace brevlin {

class DocumentEditor;

// The editor operations of the colouring and the error marking, over a DocumentEditor. The
// selection is kept here while an update runs and handed to the editor once at its end, so a
// run that selects each tag in turn costs no cursor moves and no scrolling.
class ColourEditorAdapter : public ColourEditor
{
public:
    using StatusFunction = std::function<void()>;

    // `updateStatus` rewrites the status bar; it may be empty. The runs over this adapter (the
    // local run, the error marking) are short and show no progress.
    explicit ColourEditorAdapter(DocumentEditor &editor, StatusFunction updateStatus = {});
    ~ColourEditorAdapter() override;

    std::u16string_view text() override;
    std::ptrdiff_t selectionStart() override { return m_start; }
    std::ptrdiff_t selectionLength() override { return m_length; }
    void setSelectionStart(std::ptrdiff_t start) override;
    void setSelectionLength(std::ptrdiff_t length) override;
    void selectAll() override;
    int selectionColour() override;
    void setSelectionColour(int colour) override;
    void beginUpdate() override;
    void endUpdate() override;
    void repaint() override;
    void showProgress(const std::string &text) override;
    void updateStatus() override;

private:
    std::ptrdiff_t textLength() const;
    // Moves the editor's selection to the one kept here, outside updates.
    void applySelection();

    DocumentEditor &m_editor;
    StatusFunction m_updateStatus;
    std::ptrdiff_t m_start = 0;
    std::ptrdiff_t m_length = 0;
    bool m_scrollToCaret = false;
    int m_depth = 0;
};

} // namespace brevlin
