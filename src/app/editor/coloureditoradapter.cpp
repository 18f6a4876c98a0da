/*
 * Lets a colouring run select and colour stretches of a DocumentEditor through a selection kept in
 * m_start and m_length. Colours go to the editor at once, at the kept positions, while the
 * editor's real selection moves only when no update is open. Each beginUpdate needs its endUpdate;
 * the destructor closes those left open.
 */
#include "editor/coloureditoradapter.h"

#include "editor/documenteditor.h"

#include <algorithm>

namespace brevlin {

ColourEditorAdapter::ColourEditorAdapter(DocumentEditor &editor, StatusFunction updateStatus)
    : m_editor(editor), m_updateStatus(std::move(updateStatus))
{
    m_start = editor.selectionStart();
    m_length = editor.selectionEnd() - m_start;
}

ColourEditorAdapter::~ColourEditorAdapter()
{
    // An update left open would keep the editor's painting switched off after the adapter is gone.
    while (m_depth > 0)
        endUpdate();
}

std::u16string_view ColourEditorAdapter::text()
{
    return m_editor.textView();
}

std::ptrdiff_t ColourEditorAdapter::textLength() const
{
    return std::ptrdiff_t(m_editor.textView().size());
}

void ColourEditorAdapter::setSelectionStart(std::ptrdiff_t start)
{
    m_start = std::clamp<std::ptrdiff_t>(start, 0, textLength());
    // A new start empties the selection, so the length has to be set after it.
    m_length = 0;
    applySelection();
}

void ColourEditorAdapter::setSelectionLength(std::ptrdiff_t length)
{
    // Cut off at the end of the text: with 10 characters and a start of 8, a length of 5 becomes
    // 2.
    m_length = std::clamp<std::ptrdiff_t>(length, 0, textLength() - m_start);
    m_scrollToCaret = true;
    applySelection();
}

void ColourEditorAdapter::selectAll()
{
    m_start = 0;
    m_length = textLength();
    applySelection();
}

int ColourEditorAdapter::selectionColour()
{
    return m_length > 0 ? m_editor.colourAt(int(m_start)) : m_editor.typingColour(int(m_start));
}

void ColourEditorAdapter::setSelectionColour(int colour)
{
    m_editor.setColour(int(m_start), int(m_length), colour);
}

void ColourEditorAdapter::beginUpdate()
{
    ++m_depth;
    m_editor.beginUpdate();
}

void ColourEditorAdapter::endUpdate()
{
    if (m_depth == 0)
        return;
    // The selection is handed over before the editor's own endUpdate, while its painting is still
    // off.
    if (--m_depth == 0)
        applySelection();
    m_editor.endUpdate();
}

void ColourEditorAdapter::repaint()
{
    m_editor.viewport()->update();
}

void ColourEditorAdapter::showProgress(const std::string &) {}

void ColourEditorAdapter::updateStatus()
{
    if (m_updateStatus)
        m_updateStatus();
}

void ColourEditorAdapter::applySelection()
{
    if (m_depth > 0)
        return;
    if (m_editor.selectionStart() != m_start || m_editor.selectionEnd() != m_start + m_length)
        m_editor.select(int(m_start), int(m_length));
    if (m_scrollToCaret)
        m_editor.ensureCursorVisible();
    m_scrollToCaret = false;
}

} // namespace brevlin
