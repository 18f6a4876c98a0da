#pragma once

#include "commands/commandrunner.h"
#include "documentcontext.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <string>

namespace brevlin {

struct ErrorMarks;
struct XmlCheckResult;

// Check As You Type: a moment after the last edit the editor's text is checked off the
// window's thread, and the outcome is shown as the Syntax Check shows it (the error list's
// line with its place and hint, the error marked), but without moving the caret, the selection
// or the view and without the undo history or `Modified` noticing.
//
// One check runs at a time, on a runner of its own: the context's runner is for the long
// commands that hold the document, which a check the user did not ask for must never do. A
// result counts only for the text it was taken from: an edit, a long command starting (Open,
// Optimize, Replace All, the Syntax Check) or the switch turned off drops the one on its way,
// and the text is checked again once the edits pause.
class CheckAsYouType : public QObject
{
    Q_OBJECT

public:
    // How long the text must rest after an edit before it is checked.
    static constexpr int Delay = 600;

    explicit CheckAsYouType(DocumentContext &context);
    ~CheckAsYouType() override;
    Q_DISABLE_COPY_MOVE(CheckAsYouType)

    // Turning it on waits for the next edit; turning it off drops the check on its way.
    void setOn(bool on);
    // Whether a check is running.
    bool isChecking() const { return m_worker.isBusy(); }

private:
    // The editor's text changed: what is being checked is out of date.
    void edited();
    // Checks a snapshot of the text, or, while a check runs, once it has ended.
    void check();
    void show(const XmlCheckResult &result, Encoding encoding);
    // Whether `marks` are what the last outcome marked, still standing.
    bool marksStand(const ErrorMarks &marks) const;

    DocumentContext &m_context;
    CommandRunner m_worker;
    QTimer m_delay;
    bool m_on = false;
    // Counts the changes that make a result out of date; a result is shown only when the count
    // is what it was when its snapshot was taken.
    quint64 m_generation = 0;
    bool m_pending = false; // the delay ran out while a check or a long command ran
    // The copy of the text the worker checks, kept from one check to the next while the switch
    // is on; only the window's thread writes it, and only while no check runs.
    std::shared_ptr<std::u16string> m_copy = std::make_shared<std::u16string>();
    // The document the last outcome marked, how many characters and in which colour (-1 for
    // none): none after a long command, which may recolour it.
    QPointer<QTextDocument> m_markedDocument;
    std::size_t m_markedLength = 0;
    int m_markedColour = -1;
};

} // namespace brevlin
