#pragma once

// Find Next, Replace and Replace All of the find and replace dialogs, over the text and the
// selection of the document editor. Offsets are the editor's 0-based cursor positions (a line
// break counts one). The search runs toward the end of the text only and never wraps.

#include "text/editorsearch.h"

#include <QString>

namespace brevlin {

class DocumentEditor;

// Where Find Next of the Find dialog starts: the end of a non-empty selection, else 0.
int findDialogStart(const DocumentEditor *editor);

// Where Find Next and Replace of the Replace dialog start: the start of a non-empty
// selection, else 0 - but the end of the selection when it is exactly `search` (letter case
// included), so that Find Next moves on from a found match.
int replaceDialogStart(const DocumentEditor *editor, const QString &search);

// Selects the first match of `search` at or after `start` and gives the editor the focus.
// Returns false, and changes nothing, when there is none.
bool selectNextMatch(DocumentEditor *editor, const QString &search, int start, FindOptions options);

// Replaces the first match at or after the start of a non-empty selection (else the start of
// the text) by `replacement`; with `all`, also every later match, searching on behind each
// inserted text. All of it is one step of the editor's undo. The caret ends behind the last
// inserted text. Returns the number of replacements; 0 leaves the editor as it was.
int replaceMatches(DocumentEditor *editor, const QString &search, const QString &replacement,
                   FindOptions options, bool all);

} // namespace brevlin
