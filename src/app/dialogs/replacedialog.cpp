/*
 * Adds a replacement row and two buttons to the dialog FindDialog builds; the buttons only emit
 * replace(), so whoever is connected does the replacing and reads replaceText().
 */
#include "dialogs/replacedialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brevlin {

ReplaceDialog::ReplaceDialog(QWidget *parent) : FindDialog(true, parent)
{
    m_replaceText = new QLineEdit(this);
    m_replaceText->setObjectName(QStringLiteral("replaceText"));
    auto *label = new QLabel(tr("Re&place with:"), this);
    label->setBuddy(m_replaceText);
    m_fields->addWidget(label, 1, 0);
    m_fields->addWidget(m_replaceText, 1, 1);
    // Qt's tab order follows creation, and the base class made its widgets first; without this,
    // Tab would not go straight from the search text to its replacement.
    setTabOrder(m_findText, m_replaceText);

    QPushButton *replaceOne = addButton(tr("&Replace"), QStringLiteral("replace"));
    connect(replaceOne, &QPushButton::clicked, this, [this] { emit replace(false); });
    QPushButton *replaceAll = addButton(tr("Replace &All"), QStringLiteral("replaceAll"));
    connect(replaceAll, &QPushButton::clicked, this, [this] { emit replace(true); });
}

QString ReplaceDialog::replaceText() const
{
    return m_replaceText->text();
}

} // namespace brevlin
