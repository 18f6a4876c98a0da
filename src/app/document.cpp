/*
 * Stores a new value before signalling it, and signals only real changes, so setting the same
 * value again notifies nobody.
 */
#include "document.h"

namespace brevlin {

void Document::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void Document::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(m_modified);
}

} // namespace brevlin
