#pragma once

#include <QPlainTextEdit>

namespace brevlin {

// Placeholder editor; the real one keeps tag colours beside the text.
class DocumentEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DocumentEditor(QWidget *parent = nullptr);

    // The whole text with "\n" line breaks; no-break spaces are kept.
    QString text() const;
    void setText(const QString &text);

signals:
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace brevlin
