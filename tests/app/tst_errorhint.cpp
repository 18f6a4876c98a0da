/*
 * Feeds small XML documents through CheckXmlBytes, hands the result to ErrorHint and compares the
 * complete English text that comes back. QtTest calls the function ending in _data first and then
 * runs the test of the same name once for each row, so a new case needs just a new row. A row
 * holds the document, the libxml2 code it must produce and the exact hint. Since the parser really
 * runs, a row also fails when libxml2 reports another code for its document.
 */
#include "errorhint.h"

#include <QTest>

#include <libxml/xmlerror.h>

using namespace brevlin;

// Each error a book meets, checked for real, gives its libxml2 code and the hint for it; the
// hint names the tags, lines and names of that very document.
class TestErrorHint : public QObject
{
    Q_OBJECT

private slots:
    void everyCommonErrorCodeHasItsHint_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("hint");

        QTest::newRow("& alone") << QByteArray("<p>Q & A</p>") << int(XML_ERR_NAME_REQUIRED)
                                 << "An \"&\" starts no reference here. Write \"&amp;\" for an "
                                    "\"&\" that is meant as text, and end every reference with "
                                    "\";\".";
        // The "T" after the "&" is read as a name, so the parser misses the ";" and not the name
        // as in the row above. The codes differ, but both lead to the same hint.
        QTest::newRow("& without ;")
            << QByteArray("<p>AT&T</p>") << int(XML_ERR_ENTITYREF_SEMICOL_MISSING)
            << "An \"&\" starts no reference here. Write \"&amp;\" for "
               "an \"&\" that is meant as text, and end every reference "
               "with \";\".";
        QTest::newRow("undefined entity")
            << QByteArray("<p>&eacute;</p>") << int(XML_ERR_UNDECLARED_ENTITY)
            << "The entity \"&eacute;\" is not defined. Write the character itself, or a numeric "
               "reference such as \"&#160;\" for a no-break space.";
        QTest::newRow("mismatched end tag")
            << QByteArray("<div>\n<p>\n<b>x</p>\n</div>") << int(XML_ERR_TAG_NAME_MISMATCH)
            << "The end tag </p> on line 3 does not match the start tag <b> on line 3, which is "
               "still open. Close <b> with </b> first, or remove the stray </p>.";
        QTest::newRow("start tag never closed")
            << QByteArray("<html>\n<body>\n<p>x</p>\n</body>\n") << int(XML_ERR_TAG_NOT_FINISHED)
            << "The start tag <html> on line 1 is never closed: the document ends first. Add "
               "</html> where the element ends.";
        QTest::newRow("attribute without value")
            << QByteArray("<td nowrap>x</td>") << int(XML_ERR_ATTRIBUTE_WITHOUT_VALUE)
            << "The attribute \"nowrap\" has no value. Give it one in quotes, such as "
               "nowrap=\"nowrap\", or remove it.";
        // Here the "=" is present and the quote is missing, which gives another code than the bare
        // "nowrap" above. The example in the hint is built from the document's own name and value.
        QTest::newRow("attribute without quotes")
            << QByteArray("<td width=100>x</td>") << int(XML_ERR_ATTRIBUTE_NOT_STARTED)
            << "An attribute's value is not in quotes. Put it in double quotes, such as "
               "width=\"100\".";
        QTest::newRow("duplicated attribute")
            << QByteArray("<p class=\"a\" class=\"b\">x</p>") << int(XML_ERR_ATTRIBUTE_REDEFINED)
            << "The attribute \"class\" appears twice in the same tag. Keep only one of them.";
        // The code is the same as for "& alone", yet the hint differs, so the code by itself does
        // not settle which hint is right.
        QTest::newRow("< in running text")
            << QByteArray("<p>1 < 2</p>") << int(XML_ERR_NAME_REQUIRED)
            << "A \"<\" stands in the running text, where it would start a tag. Write \"&lt;\" "
               "for a \"<\" that is meant as text.";
        QTest::newRow("control character")
            << QByteArray("<p>\x01</p>") << int(XML_ERR_INVALID_CHAR)
            << "The document holds a character or a byte its encoding does not allow. Remove it, "
               "or save the document in the encoding it declares.";
        // Without a declaration the document is read as UTF-8, where the byte E9 cannot be
        // followed by "<". The hex escape ends at the "<"; a hex digit in that place would become
        // part of it.
        QTest::newRow("byte the encoding lacks")
            << QByteArray("<p>caf\xE9</p>") << int(XML_ERR_INVALID_CHAR)
            << "The document holds a character or a byte its encoding does not allow. Remove it, "
               "or save the document in the encoding it declares.";
        QTest::newRow("text after the root element")
            << QByteArray("<p>x</p>\n<p>y</p>") << int(XML_ERR_DOCUMENT_END)
            << "There is text or markup after the end of the root element (the last end tag, "
               "normally </html>). Remove it, or move it inside the root element.";
        QTest::newRow("no root element")
            << QByteArray("just text") << int(XML_ERR_DOCUMENT_EMPTY)
            << "The document has no root element. All of its text and tags must stand in one "
               "element, normally <html> ... </html>.";
        QTest::newRow("< in an attribute value")
            << QByteArray("<a title=\"a<b\">x</a>") << int(XML_ERR_LT_IN_ATTRIBUTE)
            << "A \"<\" stands inside an attribute's value, or the value's closing quote is "
               "missing. Write \"&lt;\" in a value, and close every value with its quote.";
        // A code without a hint of its own falls back to the parser's message with its position.
        // "<!-- open" has nine characters, so column 10 is just past the end.
        QTest::newRow("unknown: libxml2's words")
            << QByteArray("<!-- open") << int(XML_ERR_COMMENT_NOT_FINISHED)
            << "Comment not terminated (line 1, column 10)";
    }
    void everyCommonErrorCodeHasItsHint()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, code);
        QFETCH(QString, hint);
        const XmlCheckResult result =
            CheckXmlBytes(std::string_view(document.constData(), std::size_t(document.size())));
        // QCOMPARE leaves the test at the first mismatch. Checking status, then code, then text
        // shows whether the parser's answer or the wording changed.
        QCOMPARE(result.status, XmlCheckResult::NotWellFormed);
        QCOMPARE(result.detail.code, code);
        QCOMPARE(ErrorHint(result), hint);
    }

    void aWellFormedDocumentHasNoHint() { QVERIFY(ErrorHint(CheckXmlBytes("<p>x</p>")).isEmpty()); }
};

// This main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestErrorHint)
#include "tst_errorhint.moc"
