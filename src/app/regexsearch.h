#pragma once

#include "optimize/progresssink.h"
#include "text/editorsearch.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

namespace brevlin {

// Find and Replace with a regular expression (Perl-compatible, QRegularExpression) over the
// editor's text: "^" and "$" match at every line, a match may span line breaks, the case
// option and whole word apply as in the plain search. Offsets are the editor's 0-based
// positions in UTF-16 code units.
//
// A pattern that backtracks without end makes the engine give up at its limit; every routine
// here then reports `runaway` instead of a match, so a caller stops and changes nothing.
class RegexSearch
{
    Q_DECLARE_TR_FUNCTIONS(brevlin::RegexSearch)

public:
    RegexSearch(const QString &pattern, FindOptions options);

    // Why the pattern cannot be used ("missing closing parenthesis at character 4 of the
    // pattern"); empty when it can.
    QString patternError() const { return m_error; }

    struct Match
    {
        int start = -1; // -1: no match
        int length = 0; // 0 for an empty match
        bool runaway = false;
        QRegularExpressionMatch captures;
    };
    // The first match that starts at or after `start` (0 <= start <= text length).
    Match find(const QString &text, int start) const;
    // Whether a match starts exactly at `start` and is `length` long.
    bool matchesExactly(const QString &text, int start, int length) const;

    // Why `replacement` cannot be used with this pattern (a capture it does not have); empty
    // when it can. The replacement takes \0 to \9 and $0 to $9 for the captures, "\n" and
    // "\t" for a line break and a tab, "\\" and "\$" for the characters themselves.
    QString replacementError(const QString &replacement) const;
    // `replacement` with the captures of `match` put in.
    QString expand(const QString &replacement, const QRegularExpressionMatch &match) const;

    struct ReplaceAllResult
    {
        QString text;  // the text after every replacement
        int count = 0; // the replacements made
        int caret = 0; // behind the last inserted text
        bool runaway = false;
        int runawayAt = 0; // where the engine gave up
    };
    // Replaces every match at or after `start`; an empty match moves the search on by one
    // character. `progress`, when given, follows the position reached.
    ReplaceAllResult replaceAll(const QString &text, const QString &replacement, int start,
                                ProgressSink *progress = nullptr) const;

private:
    Match find(const QString &text, int start, QRegularExpression::MatchOptions options) const;

    struct Piece
    {
        QString literal;
        int group = -1; // the capture put in after the literal; -1 none
    };
    std::vector<Piece> parseReplacement(const QString &replacement, int *badGroup) const;
    QString expand(const std::vector<Piece> &pieces, const QRegularExpressionMatch &match) const;

    QRegularExpression m_expression;
    QString m_error;
};

} // namespace brevlin
