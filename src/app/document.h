#pragma once

#include "text/codec.h"

#include <QObject>
#include <QString>

namespace brevlin {

// The one open document as the window knows it: its file name, the encoding it was read in
// and whether its text changed since it was opened or saved. The title follows nameChanged;
// Modified follows the editor's edits through one connection (DocumentContext).
class Document : public QObject
{
    Q_OBJECT
    // File name without folder; empty when no document is open.
    Q_PROPERTY(QString DocumentName READ name WRITE setName NOTIFY nameChanged)
    // The editor text changed since the last open or save.
    Q_PROPERTY(bool Modified READ isModified WRITE setModified NOTIFY modifiedChanged)

public:
    explicit Document(QObject *parent = nullptr) : QObject(parent) {}

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool isOpen() const { return !m_name.isEmpty(); }

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // The encoding the document was read in, or the one it was last saved in.
    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding encoding) { m_encoding = encoding; }

signals:
    void nameChanged(const QString &name);
    void modifiedChanged(bool modified);

private:
    QString m_name;
    bool m_modified = false;
    Encoding m_encoding;
};

} // namespace brevlin
