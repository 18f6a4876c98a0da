#pragma once

#include "settings/settingsfile.h"
#include "text/codec.h"

#include <QString>

namespace brevlin {

// The state of the one open document with the settings the program keeps: the three editor
// colours (0x00BBGGRR) and SourcePath, the folder of the current or last document (ends in
// "/", UTF-8 as the settings file holds it).
struct ProgramState : EditorSettings
{
    QString ProgramFolder; // where Brevlin.ini and the temporary source document live; ends in "/"
    QString DocumentName;  // file name without folder; empty when no document is open
    bool Modified = false; // the editor text changed since the last open or save
    Encoding encoding;     // the encoding the open document was read in

    QString sourcePath() const { return QString::fromStdString(SourcePath); }
    void setSourcePath(const QString &folder) { SourcePath = folder.toStdString(); }
};

inline const QString ProgramName = QStringLiteral("Brevlin");
inline const QString ProgramVersion = QStringLiteral(BREVLIN_VERSION);
inline const QString TemporaryDocumentName =
    QStringLiteral("Temporary Brevlin Source Document.htm");
inline const QString SettingsFileName = QStringLiteral("Brevlin.ini");
// The program's options (ProgramOptions), beside the settings file.
inline const QString OptionsFileName = QStringLiteral("Brevlin Options.ini");
// The name a document takes when text is pasted or cut into an editor without one.
inline const QString UntitledDocumentName = QStringLiteral("Untitled.html");

} // namespace brevlin
