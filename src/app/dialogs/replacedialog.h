#pragma once

#include "dialogs/finddialog.h"

namespace brevlin {

// The modeless Replace dialog: the Find dialog's search text and boxes plus a replacement
// text, Replace and Replace All. Like the Find dialog it keeps its contents between openings.
class ReplaceDialog : public FindDialog
{
    Q_OBJECT

public:
    explicit ReplaceDialog(QWidget *parent = nullptr);

    QString replaceText() const;

signals:
    // Replace (all = false) or Replace All (all = true) was pressed.
    void replace(bool all);

private:
    QLineEdit *m_replaceText = nullptr;
};

} // namespace brevlin
