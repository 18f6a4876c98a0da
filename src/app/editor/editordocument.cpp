#include "editor/editordocument.h"

#include "stringview.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace brevlin {

QString withNewlines(const QString &text)
{
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text; // shared, not copied
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == 0xFDD0 ||
            c == 0xFDD1) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

EditorDocument::EditorDocument() : m_document(std::make_unique<QTextDocument>()) {}

EditorDocument::~EditorDocument() = default;

std::unique_ptr<EditorDocument> EditorDocument::build(const QString &text, const Settings &settings)
{
    std::unique_ptr<EditorDocument> state(new EditorDocument);
    QTextDocument *document = state->document();
    document->setDefaultFont(settings.font);
    document->setDefaultTextOption(settings.option);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    state->text = withNewlines(text);
    document->setUndoRedoEnabled(false);
    document->setPlainText(state->text);
    document->setUndoRedoEnabled(true);
    if (state->text.size() != document->characterCount() - 1) {
        // Characters the document does not keep as they are: take its own text.
        state->text = document->toRawText();
        state->text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    // The editor lays out every line when it takes a document; made here, off its thread, the
    // lines' layouts cost it nothing then.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        block.layout();
        block.setLineCount(1);
    }
    state->textColour = settings.textColour;
    state->tagColour = settings.tagColour;
    state->colours = ColourRuns(settings.textColour);
    state->brackets.reset(viewOf(state->text), state->colours, settings.textColour,
                          settings.tagColour);
    return state;
}

void EditorDocument::moveToThread(QThread *thread)
{
    m_document->moveToThread(thread);
}

} // namespace brevlin
