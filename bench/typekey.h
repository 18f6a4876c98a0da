#pragma once

#include "editor/documenteditor.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Types the `index`-th key of an "x", backspace, "x", ... row at the caret, pressed and
// released, so that the text keeps its size.
inline void typeKey(brevlin::DocumentEditor *editor, int index)
{
    const Qt::Key key = index % 2 ? Qt::Key_Backspace : Qt::Key_X;
    const QString text = index % 2 ? QString() : QStringLiteral("x");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
}
