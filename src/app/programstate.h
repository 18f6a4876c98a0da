#pragma once

#include "text/codec.h"

#include <QString>

namespace brevlin {

// The state of the one open document and the editor colours, owned by the main window.
struct ProgramState
{
    QString ProgramFolder; // where Brevlin.ini and the temporary source document live; ends in "/"
    QString SourcePath;    // folder of the current or last document; ends in "/"
    QString DocumentName;  // file name without folder; empty when no document is open
    bool Modified = false; // the editor text changed since the last open or save
    int TextColor = 0;     // colours are 0x00BBGGRR, red in the low byte
    int TagColor = 8388736;
    int ErrorColor = 255;
    Encoding encoding; // the encoding the open document was read in
};

inline const QString TemporaryDocumentName =
    QStringLiteral("Temporary Brevlin Source Document.htm");
inline const QString SettingsFileName = QStringLiteral("Brevlin.ini");

} // namespace brevlin
