/*
 * Builds the program's message boxes and bundles them with the file dialog into one set of
 * callbacks. Each callback keeps the parent pointer and opens its dialog only when called, so the
 * parent must outlive the set.
 */
#include "feedback.h"

#include "programstate.h"

#include <QCoreApplication>

namespace brevlin {

std::unique_ptr<QMessageBox> savePromptBox(QWidget *parent)
{
    return std::make_unique<QMessageBox>(
        QMessageBox::Information, QCoreApplication::translate("brevlin::Feedback", "Information"),
        QCoreApplication::translate("brevlin::Feedback", "Save current document?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
}

Feedback standardFeedback(QWidget *parent)
{
    Feedback feedback;
    feedback.fileDialog = [parent](FileDialogInfo &info) {
        return ExecuteFileDialog(info, parent);
    };
    feedback.savePrompt = [parent] {
        // The temporary box lives until exec() has returned; Escape counts as Cancel.
        return QMessageBox::StandardButton(savePromptBox(parent)->exec());
    };
    feedback.message = [parent](QMessageBox::Icon icon, const QString &text) {
        QMessageBox box(icon, ProgramName, text, QMessageBox::Ok, parent);
        box.exec();
    };
    feedback.question = [parent](const QString &text) {
        return QMessageBox::question(parent, ProgramName, text) == QMessageBox::Yes;
    };
    return feedback;
}

} // namespace brevlin
