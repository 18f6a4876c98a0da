#pragma once

#include <QDialog>

namespace brevlin {

// The About window: the program's picture, the product as its heading (and in the title), the
// description and the notice in a read-only text, and a button that opens the product's web
// page. It has no title bar and so no close box under any window manager; Close and Escape
// close it.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    AboutBox(const QString &product, const QString &description, const QString &notice,
             const QString &webPage, QWidget *parent = nullptr);

private:
    void btnWebpageClick();

    QString AboutWebPage;
};

// Shows the About window modally, centred over `owner`, titled "About " + `product`; returns
// when the user has closed it.
void ShowAboutBox(QWidget *owner, const QString &product, const QString &description,
                  const QString &notice, const QString &webPage);

} // namespace brevlin
