#include "commands/checkasyoutype.h"

#include "check/errormarks.h"
#include "check/xmlcheck.h"
#include "document/documentfile.h"
#include "editor/documenteditor.h"
#include "errorhint.h"
#include "text/codec.h"
#include "text/trim.h"

#include <QTextDocument>

#include <algorithm>

namespace brevlin {

namespace {

// What a check found, and the encoding its bytes were in.
struct Checked
{
    XmlCheckResult result;
    Encoding encoding;
};

} // namespace

CheckAsYouType::CheckAsYouType(DocumentContext &context) : m_context(context)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(Delay);
    connect(&m_delay, &QTimer::timeout, this, &CheckAsYouType::check);
    // The keystroke's whole cost here: a counter and a timer restarted.
    connect(context.editor(), &DocumentEditor::textModified, this, &CheckAsYouType::edited);
    // A check that ran out of memory says so rather than leave an older outcome standing.
    connect(&m_worker, &CommandRunner::failed, this, [this] {
        m_pending = false;
        if (m_on)
            m_context.showErrorLine(QStringLiteral("ERROR:  ") +
                                    tr("The document is too large to check as you type."));
    });
    connect(&context.runner(), &CommandRunner::busyChanged, this, [this](bool busy) {
        if (busy) {
            // The command replaces the document or shows its own outcome.
            ++m_generation;
            m_markedDocument = nullptr;
            m_markedColour = -1;
        } else if (m_pending) {
            m_pending = false;
            m_delay.start();
        }
    });
}

// The worker's own runner waits for its check, which owns all it uses.
CheckAsYouType::~CheckAsYouType() = default;

void CheckAsYouType::setOn(bool on)
{
    m_on = on;
    if (!on) {
        m_copy = std::make_shared<std::u16string>();
        ++m_generation;
        m_pending = false;
        m_delay.stop();
    }
}

void CheckAsYouType::edited()
{
    ++m_generation;
    if (m_on)
        m_delay.start();
}

void CheckAsYouType::check()
{
    if (!m_on || !m_context.document().isOpen())
        return;
    if (m_worker.isBusy() || m_context.runner().isBusy()) {
        m_pending = true;
        return;
    }
    // The worker reads a copy of the text, made here: sharing the editor's own text would make
    // the next edit copy all of it on this thread, into fresh memory (10 MB: 100 to 350 ms of
    // page faults on the build machine), while a copy into memory faulted in before takes a few
    // milliseconds. That memory is faulted in on the worker, the first time and whenever the
    // text outgrows it.
    const std::u16string_view text = m_context.editor()->textView();
    if (m_copy->capacity() < text.size()) {
        m_worker.start(
            [copy = m_copy, size = text.size() + text.size() / 4](std::stop_token,
                                                                  ProgressCounter &) {
                copy->resize(size);
                return true;
            },
            [this](bool) {
                // An edit meanwhile has its own delay to wait for.
                m_pending = false;
                if (!m_delay.isActive())
                    check();
            });
        return;
    }
    m_copy->assign(text);
    const quint64 generation = m_generation;
    m_worker.start(
        [copy = m_copy, encoding = m_context.document().encoding()](std::stop_token stop,
                                                                    ProgressCounter &) {
            Checked checked{{}, encoding};
            // The bytes Syntax Check would write, so both find the same error at the same place.
            const std::string bytes = DocumentBytes(*copy, checked.encoding);
            checked.result = CheckXmlBytes(bytes, stop);
            return checked;
        },
        [this, generation](const Checked &checked) {
            if (generation == m_generation && m_on)
                show(checked.result, checked.encoding);
            if (m_pending) {
                m_pending = false;
                check();
            }
        });
}

namespace {

// The most characters of marks compared before marking again.
constexpr std::size_t kMostCompared = 100000;

// The characters `marks` cover, each counted once.
std::size_t coveredLength(const ErrorMarks &marks)
{
    std::size_t length = 0;
    for (const auto &range : {marks.startTag, marks.source})
        length += range ? range->length : 0;
    if (marks.startTag && marks.source) {
        const TextRange &a = *marks.startTag;
        const TextRange &b = *marks.source;
        const std::size_t start = std::max(a.start, b.start);
        const std::size_t end = std::min(a.start + a.length, b.start + b.length);
        length -= end > start ? end - start : 0;
    }
    return length;
}

} // namespace

bool CheckAsYouType::marksStand(const ErrorMarks &marks) const
{
    // The last marks moved along with the edits since, and an edit inside them recoloured what
    // it touched; so when every character of the new marks is in the error colour and they are
    // as many as the last marks were, they are the last marks and nothing else is marked.
    const ProgramState &state = m_context.state();
    const DocumentEditor *editor = m_context.editor();
    const std::size_t length = coveredLength(marks);
    if (!m_markedDocument || m_markedDocument != editor->document() || length != m_markedLength ||
        length > kMostCompared || state.ErrorColor == state.TextColor ||
        state.ErrorColor == state.TagColor)
        return false;
    for (const auto &range : {marks.startTag, marks.source}) {
        for (std::size_t i = 0; range && i < range->length; ++i) {
            if (editor->colourAt(int(range->start + i)) != state.ErrorColor)
                return false;
        }
    }
    return true;
}

void CheckAsYouType::show(const XmlCheckResult &result, Encoding encoding)
{
    DocumentEditor *editor = m_context.editor();
    const ProgramState &state = m_context.state();
    ErrorMarks marks;
    m_context.showErrorLine(QString::fromStdString(ErrorListLine(result)));
    if (result.status == XmlCheckResult::NotWellFormed) {
        const std::u16string line = Decode(result.sourceLine, encoding);
        marks = LocateErrorMarks(QString::fromStdString(result.reason).toStdU16String(),
                                 TrimBlanks<char16_t>(line), editor->textView());
        m_context.explainErrorLine(result.line, result.column, ErrorHint(result));
    }
    // Recolouring 10 MB costs 40 to 140 ms, and typing away from an error keeps its marks.
    if (marksStand(marks))
        return;
    editor->beginUpdate();
    // The old marks go; the colours are painted, so the caret, the view and the history stay.
    // Recolouring only the marks in the error colour spares the pass over the whole text, where
    // the last marks were in that colour and no text or tag takes it.
    editor->setTagColours(state.TextColor, state.TagColor);
    if (m_markedColour != state.ErrorColor || m_markedColour == state.TextColor ||
        m_markedColour == state.TagColor)
        editor->recolourWholeText();
    else
        editor->clearColour(m_markedColour);
    for (const auto &range : {marks.startTag, marks.source}) {
        if (range)
            editor->setColour(int(range->start), int(range->length), state.ErrorColor);
    }
    editor->endUpdate();
    m_markedDocument = editor->document();
    m_markedLength = coveredLength(marks);
    m_markedColour = state.ErrorColor;
}

} // namespace brevlin
