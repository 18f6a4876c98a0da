#pragma once

#include "settings/settingsfile.h"

#include <QString>

namespace brevlin {

// The settings the program keeps: the three editor colours (0x00BBGGRR) and SourcePath, the
// folder of the current or last document (ends in "/", UTF-8 as the settings file holds it),
// with the folder of the program's own files. The document itself is a Document.
struct ProgramState : EditorSettings
{
    QString ProgramFolder; // where Brevlin.ini and the temporary source document live; ends in "/"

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
