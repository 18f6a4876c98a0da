#include "dialogs/aboutbox.h"

#include "windowposition.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace brevlin {

AboutBox::AboutBox(const QString &product, const QString &description, const QString &notice,
                   const QString &webPage, QWidget *parent)
    // No title bar: some window managers (openbox) give every titled window a close box
    // whatever the window asks for, so only an undecorated window has none everywhere.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), AboutWebPage(webPage)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About ") + product);
    setFixedSize(381, 191);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap(QStringLiteral(":/about.jpg")));
    image->setGeometry(0, 0, 100, 191);

    // Without a title bar the title is never seen, so the product heads the text instead.
    auto *heading = new QLabel(product, this);
    heading->setObjectName(QStringLiteral("lbProduct"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    const int headingHeight = heading->fontMetrics().height();
    heading->setGeometry(112, 8, 261, headingHeight);

    // Read-only and never focused: the text shows no caret and Enter cannot reach it.
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("reProduct"));
    const int textTop = 8 + headingHeight + 4;
    text->setGeometry(108, textTop, 265, 141 - textTop);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->viewport()->setCursor(Qt::ArrowCursor);
    text->setBackgroundVisible(false);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    text->setPalette(palette);
    text->setPlainText(description + QStringLiteral("\n\n") + notice + QStringLiteral("\n\n"));

    // Neither button is a default button: Enter does nothing, only a click or Escape acts.
    auto *webpage = new QPushButton(tr("Webpage"), this);
    webpage->setObjectName(QStringLiteral("btnWebpage"));
    webpage->setGeometry(156, 156, 75, 25);
    webpage->setAutoDefault(false);
    connect(webpage, &QPushButton::clicked, this, &AboutBox::btnWebpageClick);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setGeometry(252, 156, 75, 25);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // With no frame from the window manager, a line of its own sets the window off from what
    // lies behind it; drawn over the picture too, and transparent for the mouse.
    auto *edge = new QFrame(this);
    edge->setFrameStyle(QFrame::Box | QFrame::Plain);
    edge->setGeometry(rect());
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AboutBox::btnWebpageClick()
{
    // Whether a browser could be started is not reported; the window stays open.
    QDesktopServices::openUrl(QUrl(AboutWebPage));
}

void ShowAboutBox(QWidget *owner, const QString &product, const QString &description,
                  const QString &notice, const QString &webPage)
{
    AboutBox box(product, description, notice, webPage, owner);
    if (owner)
        CenterFormOver(owner, &box);
    box.exec();
}

} // namespace brevlin
