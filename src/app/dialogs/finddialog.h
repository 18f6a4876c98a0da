#pragma once

#include "text/editorsearch.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brevlin {

// The modeless Find dialog: a search text, "Match whole word only", "Match case" and Find
// Next. The search always runs down the text, so the direction is shown fixed. The dialog
// only hides when closed, so its texts and boxes are kept for the next opening.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString findText() const;
    FindOptions options() const;
    // The search text is a regular expression.
    bool isRegularExpression() const;

    // Shows the dialog, or brings it to the front when it is showing already.
    void showAndRaise();

signals:
    // Find Next was pressed.
    void find();

protected:
    // For the Replace dialog: no direction box, one more text field and more buttons.
    FindDialog(bool replacing, QWidget *parent);

    // Adds a button to the column on the right, below the ones already there.
    QPushButton *addButton(const QString &text, const QString &name);

    QGridLayout *m_fields = nullptr; // label and text rows on the left
    QLineEdit *m_findText = nullptr;

private:
    void updateButtons();

    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_regularExpression = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace brevlin
