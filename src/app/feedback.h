#pragma once

#include "dialogs/filedialog.h"

#include <QMessageBox>

#include <functional>
#include <memory>

class QWidget;

namespace brevlin {

// Everything the program asks of the user or tells the user while a command runs. Each has a
// working default over a parent window (standardFeedback); the tests answer them in code.
struct Feedback
{
    // Runs the file dialog over the record: mrCancel, or mrOk with FileName the choice.
    std::function<ModalResult(FileDialogInfo &)> fileDialog;
    // Asks "Save current document?"; answers Yes, No or Cancel.
    std::function<QMessageBox::StandardButton()> savePrompt;
    // Tells the user something went wrong (Warning) or what was done (Information).
    std::function<void(QMessageBox::Icon, const QString &)> message;
    // Asks a question that Yes or No answers; true for Yes.
    std::function<bool(const QString &)> question;
};

// The program's own file dialog and message boxes, shown over `parent`.
Feedback standardFeedback(QWidget *parent);

// The box that asks "Save current document?": Yes, No and Cancel, with the information icon.
std::unique_ptr<QMessageBox> savePromptBox(QWidget *parent);

} // namespace brevlin
