/*
 * Builds the widgets of the search dialog and reports what the user set in them; pressing Find
 * Next emits find() and the searching is left to whoever listens. The protected constructor does
 * the whole layout for both forms of the dialog, and a derived dialog extends it through m_fields
 * and addButton(). updateButtons() ties the text to the buttons: it runs on each change of the
 * text and after each added button.
 */
#include "dialogs/finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevlin {

FindDialog::FindDialog(QWidget *parent) : FindDialog(false, parent) {}

FindDialog::FindDialog(bool replacing, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    setModal(false);

    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("findText"));
    auto *findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(m_findText);
    m_fields = new QGridLayout;
    m_fields->addWidget(findLabel, 0, 0);
    m_fields->addWidget(m_findText, 0, 1);
    m_fields->setColumnMinimumWidth(1, 200);

    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_regularExpression = new QCheckBox(tr("Regular e&xpression"), this);
    m_regularExpression->setObjectName(QStringLiteral("regularExpression"));
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(m_wholeWord);
    boxes->addWidget(m_matchCase);
    boxes->addWidget(m_regularExpression);
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addLayout(boxes);
    if (!replacing) {
        // The search only runs down the text; the choice is shown but fixed.
        auto *direction = new QGroupBox(tr("Direction"), this);
        auto *up = new QRadioButton(tr("&Up"), direction);
        auto *down = new QRadioButton(tr("&Down"), direction);
        down->setChecked(true);
        auto *directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(up);
        directionLayout->addWidget(down);
        direction->setEnabled(false);
        optionsRow->addWidget(direction);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(m_fields);
    left->addLayout(optionsRow);
    left->addStretch();

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a QDialog are auto-default, so a focused Cancel would otherwise take Enter
    // away from Find Next.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_buttons = new QVBoxLayout;
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch();

    auto *outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addLayout(m_buttons);
    // The window follows its layout's size hint, so it grows when a derived dialog adds rows or
    // buttons, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // This needs m_findText, m_cancel and m_buttons to exist already: addButton() looks up
    // Cancel's place and reads the text.
    QPushButton *findNext = addButton(tr("&Find Next"), QStringLiteral("findNext"));
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &FindDialog::find);
    connect(m_findText, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    updateButtons();
}

QPushButton *FindDialog::addButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // Inserting at Cancel's index pushes Cancel and the stretch down: with Find Next at 0 and
    // Cancel at 1, the next button takes 1 and Cancel moves to 2.
    m_buttons->insertWidget(m_buttons->indexOf(m_cancel), button);
    // The text may be empty now, and textChanged would not reach the new button until the next
    // edit.
    updateButtons();
    return button;
}

void FindDialog::updateButtons()
{
    // Every button but Cancel searches, and an empty search text finds nothing.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button != m_cancel)
            button->setEnabled(!m_findText->text().isEmpty());
    }
}

QString FindDialog::findText() const
{
    return m_findText->text();
}

FindOptions FindDialog::options() const
{
    // The values are given by position, case before whole word; both are bools, so a swap would
    // compile unnoticed.
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

bool FindDialog::isRegularExpression() const
{
    return m_regularExpression->isChecked();
}

void FindDialog::showAndRaise()
{
    show();
    raise();
    activateWindow();
    // The old text is still there, so it is selected and typing replaces it.
    m_findText->setFocus();
    m_findText->selectAll();
}

} // namespace brevlin
