#pragma once

// An editor that keeps a colour per character, for the colouring's tests and its fuzz target.

#include "colour/coloureditor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brevlin {

constexpr int kText = 0;      // black
constexpr int kTag = 8388736; // purple
constexpr int kError = 255;   // red
constexpr int kOther = 0x00FF00;

// Colours spelt one letter per character: "." text, "T" tag, "E" error, "?" anything else.
inline char letter(int colour)
{
    return colour == kText ? '.' : colour == kTag ? 'T' : colour == kError ? 'E' : '?';
}
inline int colourOf(char letter)
{
    return letter == '.' ? kText : letter == 'T' ? kTag : letter == 'E' ? kError : kOther;
}

// An editor that keeps a colour per character and records what the runs ask of it.
class FakeEditor : public ColourEditor
{
public:
    // `colours` spelt one letter per character, as `letter` spells them.
    FakeEditor(const std::string &text, const std::string &colours)
        : m_text(text.begin(), text.end())
    {
        for (char c : colours)
            m_colours.push_back(colourOf(c));
        m_colours.resize(m_text.size(), kOther);
    }
    FakeEditor(std::u16string text, std::vector<int> colours)
        : m_text(std::move(text)), m_colours(std::move(colours))
    {
    }

    std::u16string_view text() override { return m_text; }
    std::ptrdiff_t selectionStart() override { return m_start; }
    std::ptrdiff_t selectionLength() override { return m_length; }
    void setSelectionStart(std::ptrdiff_t start) override
    {
        m_start = std::clamp<std::ptrdiff_t>(start, 0, size());
        m_length = 0;
    }
    void setSelectionLength(std::ptrdiff_t length) override
    {
        m_length = std::clamp<std::ptrdiff_t>(length, 0, size() - m_start);
    }
    void selectAll() override
    {
        m_start = 0;
        m_length = size();
    }
    int selectionColour() override
    {
        if (m_length > 0)
            return m_colours[std::size_t(m_start)];
        return typingColour();
    }
    void setSelectionColour(int colour) override
    {
        if (m_length == 0) {
            m_typingAt = m_start;
            m_typingColour = colour;
        }
        std::fill_n(m_colours.begin() + m_start, m_length, colour);
    }
    void beginUpdate() override { ++depth; }
    void endUpdate() override { --depth; }
    void repaint() override { repaintedInUpdate = repaintedInUpdate || depth > 0; }
    void showProgress(const std::string &text) override
    {
        progress.push_back(text);
        progressInUpdate = progressInUpdate && depth > 0;
    }
    void updateStatus() override { ++statusUpdates; }

    int colourAt(std::size_t i) const { return m_colours[i]; }
    std::string colours() const
    {
        std::string s;
        for (int c : m_colours)
            s += letter(c);
        return s;
    }
    void select(std::ptrdiff_t start, std::ptrdiff_t length)
    {
        m_start = start;
        m_length = length;
    }
    // Types one character at the caret the way an editor does: it takes the colour text typed
    // there takes, and the caret moves past it.
    void type(char c)
    {
        const int colour = typingColour();
        m_text.insert(std::size_t(m_start), 1, char16_t(c));
        m_colours.insert(m_colours.begin() + m_start, colour);
        m_typingAt = -1;
        ++m_start;
        m_length = 0;
    }

    int depth = 0;
    int statusUpdates = 0;
    bool repaintedInUpdate = false;
    bool progressInUpdate = true;
    std::vector<std::string> progress;

private:
    std::ptrdiff_t size() const { return std::ptrdiff_t(m_text.size()); }
    int typingColour() const
    {
        if (m_start == m_typingAt)
            return m_typingColour;
        if (m_text.empty())
            return kText;
        return m_colours[std::size_t(m_start > 0 ? m_start - 1 : 0)];
    }

    std::u16string m_text;
    std::vector<int> m_colours;
    std::ptrdiff_t m_start = 0;
    std::ptrdiff_t m_length = 0;
    std::ptrdiff_t m_typingAt = -1;
    int m_typingColour = kText;
};

} // namespace brevlin
