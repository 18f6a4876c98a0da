/*
 * Compiles a pattern once and runs every search through that one expression, giving back offsets
 * or a rebuilt text. Both searches and Replace All end in the private find, which tells a match,
 * no match and an engine that gave up apart. A replacement is first cut into pieces, each a
 * literal followed by at most one capture, and expand joins them with the captures of one match.
 * Replace All cuts it just once and reuses the pieces for each match. Nothing changes after the
 * constructor, so calls may come in any order.
 */
#include "regexsearch.h"

namespace brevlin {

namespace {

// The word test of the plain search: a match may neither follow nor precede a letter, digit or
// "_". The pattern goes inside a group without a capture, so its captures keep their numbers.
const QString WholeWordBefore = QStringLiteral("(?<![\\p{L}\\p{N}_\\p{Mn}])(?:");
// The group also holds alternatives together: without it, "cat|dog" would test only the front of
// "cat" and only the end of "dog".
const QString WholeWordAfter = QStringLiteral(")(?![\\p{L}\\p{N}_\\p{Mn}])");

// Counts UTF-16 units, so that a step past a character never lands inside a surrogate pair. The
// length test comes first because text[at + 1] must exist; a lone surrogate counts as 1.
int characterLength(const QString &text, int at)
{
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

} // namespace

RegexSearch::RegexSearch(const QString &pattern, FindOptions options)
{
    QRegularExpression::PatternOptions flags =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    // Checked alone first, so that an error's position is one in the user's pattern.
    m_expression = QRegularExpression(pattern, flags);
    if (!m_expression.isValid()) {
        m_error = tr("%1 at character %2 of the pattern")
                      .arg(m_expression.errorString())
                      .arg(m_expression.patternErrorOffset() + 1);
        return;
    }
    if (options.wholeWord)
        m_expression = QRegularExpression(WholeWordBefore + pattern + WholeWordAfter, flags);
    m_expression.optimize();
}

RegexSearch::Match RegexSearch::find(const QString &text, int start) const
{
    return find(text, start, QRegularExpression::NoMatchOption);
}

RegexSearch::Match RegexSearch::find(const QString &text, int start,
                                     QRegularExpression::MatchOptions options) const
{
    Match found;
    // After a pattern error the search finds nothing instead of running an invalid expression.
    if (!m_error.isEmpty() || start < 0 || start > text.size())
        return found;
    found.captures = m_expression.match(text, start, QRegularExpression::NormalMatch, options);
    // This must be asked before hasMatch(), which is false both for no match and for a search that
    // was given up.
    if (!found.captures.isValid()) {
        found.runaway = true;
    } else if (found.captures.hasMatch()) {
        found.start = int(found.captures.capturedStart());
        found.length = int(found.captures.capturedLength());
    }
    return found;
}

bool RegexSearch::matchesExactly(const QString &text, int start, int length) const
{
    // The whole text is passed, not a cut-out, so lookbehind and the whole-word test still see
    // what surrounds the match. The engine's first choice counts: "a|ab" at "ab" matches 1 unit,
    // so a length of 2 gives false.
    if (!m_error.isEmpty() || start < 0 || start > text.size())
        return false;
    const QRegularExpressionMatch match =
        m_expression.match(text, start, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() && match.capturedLength() == length;
}

std::vector<RegexSearch::Piece> RegexSearch::parseReplacement(const QString &replacement,
                                                              int *badGroup) const
{
    // Starts with one open piece so that back() is valid; each capture closes it and opens the
    // next. "a$1b" becomes "a" with group 1, then "b" with group -1.
    std::vector<Piece> pieces(1);
    const int groups = m_expression.captureCount();
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        // isDigit() also accepts digits of other scripts, for which the subtraction below would go
        // wrong. One digit is taken: "$12" is capture 1, then the text "2".
        if ((c == u'\\' || c == u'$') && next.isDigit() && next.unicode() < 0x80) {
            const int group = next.unicode() - u'0';
            if (group > groups && badGroup && *badGroup < 0)
                *badGroup = group;
            pieces.back().group = group;
            pieces.emplace_back();
            ++i;
        } else if (c == u'\\' && (next == u'n' || next == u't' || next == u'\\' || next == u'$')) {
            pieces.back().literal += next == u'n'   ? QChar(u'\n')
                                     : next == u't' ? QChar(u'\t')
                                                    : next;
            ++i;
        } else {
            pieces.back().literal += c;
        }
    }
    return pieces;
}

QString RegexSearch::replacementError(const QString &replacement) const
{
    int badGroup = -1;
    parseReplacement(replacement, &badGroup);
    if (badGroup < 0)
        return QString();
    const int groups = m_expression.captureCount();
    if (groups == 1)
        return tr("The replacement refers to capture %1, but the pattern has 1 capture")
            .arg(badGroup);
    return tr("The replacement refers to capture %1, but the pattern has %2 captures")
        .arg(badGroup)
        .arg(groups);
}

QString RegexSearch::expand(const std::vector<Piece> &pieces,
                            const QRegularExpressionMatch &match) const
{
    QString out;
    for (const Piece &piece : pieces) {
        out += piece.literal;
        if (piece.group >= 0)
            out += match.capturedView(piece.group);
    }
    return out;
}

QString RegexSearch::expand(const QString &replacement, const QRegularExpressionMatch &match) const
{
    return expand(parseReplacement(replacement, nullptr), match);
}

RegexSearch::ReplaceAllResult RegexSearch::replaceAll(const QString &text,
                                                      const QString &replacement, int start,
                                                      ProgressSink *progress) const
{
    if (progress)
        progress->begin(text.size());
    ReplaceAllResult result;
    const std::vector<Piece> pieces = parseReplacement(replacement, nullptr);
    QString &out = result.text;
    out.reserve(text.size());
    // The engine checks the whole text's UTF-16 before every match unless told not to, which
    // makes a Replace All quadratic; the text is checked once here instead.
    const QRegularExpression::MatchOptions options =
        QStringView(text).isValidUtf16() ? QRegularExpression::DontCheckSubjectStringMatchOption
                                         : QRegularExpression::NoMatchOption;
    // Everything before `copied` is already in `out`. Replacing "a" by "oo" in "cat" appends "c"
    // and "oo", sets it to 2, and the tail "t" follows after the loop.
    int copied = 0;
    int at = start;
    while (at <= text.size()) {
        const Match match = find(text, at, options);
        if (match.runaway) {
            // Drops the half-built text and the count, so only the failure and its position go
            // back.
            result = ReplaceAllResult{};
            result.runaway = true;
            result.runawayAt = at;
            return result;
        }
        if (match.start < 0)
            break;
        out += QStringView(text).mid(copied, match.start - copied);
        out += expand(pieces, match.captures);
        copied = match.start + match.length;
        ++result.count;
        result.caret = int(out.size());
        // An empty match leaves `copied` behind, so the character stepped over is still copied
        // later. An empty pattern with "-" turns "ab" into "-a-b-"; the match at the end stops the
        // loop.
        if (match.length > 0)
            at = copied;
        else if (match.start < text.size())
            at = match.start + characterLength(text, match.start);
        else
            break;
        if (progress)
            progress->step(at);
    }
    out += QStringView(text).mid(copied);
    if (progress)
        progress->end();
    return result;
}

} // namespace brevlin
