/*
 * Checks the regular expression engine behind search and replace without any window. A RegexSearch
 * is built from a pattern and its options; the tests then ask it for errors, for single matches by
 * offset, or for a text with the matches replaced. Invalid patterns and patterns that take too
 * long are ordinary results here, told by an error text or a runaway flag. A progress sink can
 * follow a long replacement from match to match.
 */
#include "regexsearch.h"

#include <QTest>

#include <vector>

using namespace brevlin;

class TestRegexSearch : public QObject
{
    Q_OBJECT

private slots:
    void replaceAllFollowsThePatternAndTheReplacement_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        // Returns the row by reference so that the columns can be streamed into it in the order
        // declared above.
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("captures, backslash") << "(\\w+)@(\\w+)" << false << false << "me@here, you@there"
                                   << "\\2 at \\1"
                                   << "here at me, there at you" << 2;
        // The closing tags stay as they are, because a slash follows their opening bracket and the
        // pattern wants b or i there.
        row("captures, dollar") << "<(b|i)>" << false << false << "<b>x</b><i>y</i>"
                                << "<$1 class=\"k\">"
                                << "<b class=\"k\">x</b><i class=\"k\">y</i>" << 2;
        row("whole match") << "\\d+" << false << false << "p 12, p 7"
                           << "[\\0]"
                           << "p [12], p [7]" << 2;
        // In "ab" the group takes no part in the match, so \1 puts in nothing, while "axb" gives
        // x.
        row("an unmatched capture is empty") << "a(x)?b" << false << false << "ab axb"
                                             << "<\\1>"
                                             << "<> <x>" << 2;
        // Unescaped for C++, the replacement is \\\$\n\t$ and yields a backslash, a dollar, a line
        // break and a tab. The last dollar has no digit after it and stays a dollar.
        row("escapes in the replacement") << "," << false << false << "a,b"
                                          << "\\\\\\$\\n\\t$"
                                          << "a\\$\n\t$b" << 1;
        row("^ and $ at every line") << "^(.*)$" << false << false << "one\ntwo\n"
                                     << "<p>\\1</p>"
                                     << "<p>one</p>\n<p>two</p>\n"
                                     << 2; // as in Perl: not after the last
        row("a match spans line breaks")
            << "</p>\\s*<p>" << false << false << "<p>a</p>\n\n<p>b</p>"
            << " "
            << "<p>a b</p>" << 1;
        row("case off") << "CAT" << false << false << "Cat cat"
                        << "dog"
                        << "dog dog" << 2;
        row("case on") << "CAT" << true << false << "Cat cat CAT"
                       << "dog"
                       << "Cat cat dog" << 1;
        // The underscore and the é count as word characters, so cat_1 and caté are left alone,
        // while the full stop ends a word.
        row("whole word") << "cat" << false << true << "cat concat cat_1 caté cat."
                          << "dog"
                          << "dog concat cat_1 caté dog." << 2;
        // Restricting matches to whole words must not shift the group numbers: \1 is still the c.
        row("whole word keeps the captures") << "(c)at" << false << true << "cat scat"
                                             << "\\1"
                                             << "c scat" << 1;
        // The emoji is two UTF-16 units, yet no match may fall between them. The four empty
        // matches stand before a, before b, before the emoji and at the end.
        row("empty matches move on by one character") << "x*" << false << false << "ab\U0001F600"
                                                      << "-"
                                                      << "-a-b-\U0001F600-" << 4;
        // The matches are the empty one before b, then aaa, then an empty one right after it, and
        // the last at the end of the text.
        row("empty match after a match") << "a*" << false << false << "baaac"
                                         << "X"
                                         << "XbXXcX" << 4;
        // The digit lies before the match, so the engine must see the text to the left of where it
        // searches. The x after the space has no digit before it and stays.
        row("lookbehind sees before each match") << "(?<=\\d)x" << false << false << "1x x2x"
                                                 << "*"
                                                 << "1* x2*" << 2;
        row("nothing matches") << "z+" << false << false << "abc"
                               << "y"
                               << "abc" << 0;
    }
    void replaceAllFollowsThePatternAndTheReplacement()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const RegexSearch search(pattern, {matchCase, wholeWord});
        // An invalid pattern finds nothing, so its error is ruled out first; otherwise the failure
        // would look like a wrong replacement.
        QVERIFY(search.patternError().isEmpty());
        QVERIFY(search.replacementError(replacement).isEmpty());
        const RegexSearch::ReplaceAllResult result = search.replaceAll(text, replacement, 0);
        QVERIFY(!result.runaway);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.count, count);
    }

    void errorsNameTheEngineMessageAndThePlace_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("error");
        // Characters are counted from 1. The pattern has three, so a parenthesis missing at its
        // end is reported at character 4.
        QTest::newRow("unclosed group")
            << "a(b"
            << ""
            << "missing closing parenthesis at character 4 of the pattern";
        QTest::newRow("nothing to repeat")
            << "x|*"
            << ""
            << "quantifier does not follow a repeatable item at character 3";
        QTest::newRow("a capture the pattern lacks")
            << "(a)"
            << "\\2"
            << "refers to capture 2, but the pattern has 1 capture";
    }
    void errorsNameTheEngineMessageAndThePlace()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, error);
        const RegexSearch search(pattern, {});
        // A replacement is looked at just when the pattern itself is valid, as in the last row.
        const QString found = search.patternError().isEmpty() ? search.replacementError(replacement)
                                                              : search.patternError();
        QVERIFY2(found.contains(error), qPrintable(found));
        if (!search.patternError().isEmpty()) {
            // The text contains the patterns letter for letter, so this also shows that a broken
            // pattern is not searched for as plain text.
            QCOMPARE(search.find("a(b x|* (a)", 0).start, -1); // finds nothing
            QCOMPARE(search.replaceAll("a(b", "z", 0).count, 0);
        }
    }

    void aRunawayPatternStopsAndChangesNothing()
    {
        // The run of x can be split between the two x+ and the outer repeat in exponentially many
        // ways, and the z after it makes them all fail. An engine may give up early when a letter
        // the pattern needs is nowhere in the text; the y at the end prevents that.
        const RegexSearch search("(x+x+)+y", {});
        const QString text = "ok\n" + QString(30, 'x') + "z y";
        QVERIFY(search.find(text, 0).runaway);
        const RegexSearch::ReplaceAllResult result = search.replaceAll(text, "-", 0);
        QVERIFY(result.runaway);
        QCOMPARE(result.count, 0);
        // The place given is 0, although the run of x begins at 3.
        QCOMPARE(result.runawayAt, 0);
    }

    void replaceAllReportsHowFarItHasCome()
    {
        // A sink that keeps every position it is told, to see the count move between matches.
        struct Positions : ProgressSink
        {
            Pos largest = -1;
            std::vector<Pos> steps;
            void begin(Pos all) override { largest = all; }
            void step(Pos position) override { steps.push_back(position); }
            void end() override {}
        } positions;
        const QString text = "a1 a2 a3";
        QCOMPARE(RegexSearch("a\\d", {}).replaceAll(text, "b", 0, &positions).count, 3);
        QCOMPARE(positions.largest, Pos(text.size()));
        // Each step is the end of a match: a1 ends at 2, a2 at 5 and a3 at 8, which is also the
        // length of the text.
        QCOMPARE(positions.steps, (std::vector<Pos>{2, 5, 8}));
    }

    void findStartsAtTheOffsetAndTellsAnExactMatch()
    {
        const RegexSearch search("b+", {});
        // Positions count from the start of the text, not from the offset: from 1 the match is bb
        // at 1, and from 3 it is the b at 5.
        const RegexSearch::Match found = search.find("abba b", 1);
        QCOMPARE(found.start, 1);
        QCOMPARE(found.length, 2);
        QCOMPARE(search.find("abba b", 3).start, 5);
        // The given range must be just what the pattern matches there. One b at 1 is too short,
        // since b+ takes both, and the range from 0 begins with an a.
        QVERIFY(search.matchesExactly("abba b", 1, 2));
        QVERIFY(!search.matchesExactly("abba b", 1, 1));
        QVERIFY(!search.matchesExactly("abba b", 0, 2));
    }
};

// No widgets are used, so an application without a GUI is enough and no display is needed.
QTEST_GUILESS_MAIN(TestRegexSearch)
#include "tst_regexsearch.moc"
