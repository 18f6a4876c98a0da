/*
 * Turns the result of an XML check into advice for the user, chosen by libxml2's error code and
 * filled with the names and line numbers from the result. Several codes share one hint where the
 * remedy is the same, and a code without its own hint falls back to the reason text. The function
 * keeps no state, and its texts pass through Qt's translation under one context.
 */
#include "errorhint.h"

#include <QCoreApplication>

#include <libxml/xmlerror.h>

namespace brevlin {

namespace {

QString tr(const char *text)
{
    // A text with no translation under this context comes back unchanged, so the hints then show
    // in English.
    return QCoreApplication::translate("brevlin::ErrorHint", text);
}

QString name(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

QString ErrorHint(const XmlCheckResult &result)
{
    if (result.status != XmlCheckResult::NotWellFormed)
        return QString();
    const XmlErrorDetail &d = result.detail;
    switch (d.code) {
    case XML_ERR_NAME_REQUIRED:
        // libxml2 uses the one code for a nameless "&" and for a nameless "<".
        if (result.reason.rfind("xmlParseEntityRef", 0) != 0)
            return tr("A \"<\" stands in the running text, where it would start a tag. Write "
                      "\"&lt;\" for a \"<\" that is meant as text.");
        [[fallthrough]];
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return tr("An \"&\" starts no reference here. Write \"&amp;\" for an \"&\" that is meant "
                  "as text, and end every reference with \";\".");
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return tr("The entity \"&%1;\" is not defined. Write the character itself, or a "
                  "numeric reference such as \"&#160;\" for a no-break space.")
            .arg(name(d.name));
    case XML_ERR_TAG_NAME_MISMATCH:
        return tr("The end tag </%1> on line %2 does not match the start tag <%3> on line %4, "
                  "which is still open. Close <%3> with </%3> first, or remove the stray </%1>.")
            .arg(name(d.endTag))
            .arg(result.line)
            .arg(name(d.name))
            .arg(d.startTagLine);
    case XML_ERR_TAG_NOT_FINISHED:
        return tr("The start tag <%1> on line %2 is never closed: the document ends first. Add "
                  "</%1> where the element ends.")
            .arg(name(d.name))
            .arg(d.startTagLine);
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return tr("The attribute \"%1\" has no value. Give it one in quotes, such as "
                  "%1=\"%1\", or remove it.")
            .arg(name(d.name));
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        return tr("An attribute's value is not in quotes. Put it in double quotes, such as "
                  "width=\"100\".");
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return tr("The attribute \"%1\" appears twice in the same tag. Keep only one of them.")
            .arg(name(d.name));
    case XML_ERR_LT_IN_ATTRIBUTE:
        return tr("A \"<\" stands inside an attribute's value, or the value's closing quote is "
                  "missing. Write \"&lt;\" in a value, and close every value with its quote.");
    case XML_ERR_INVALID_CHAR:
    case XML_I18N_CONV_FAILED:
        return tr("The document holds a character or a byte its encoding does not allow. "
                  "Remove it, or save the document in the encoding it declares.");
    case XML_ERR_DOCUMENT_END:
        return tr("There is text or markup after the end of the root element (the last end "
                  "tag, normally </html>). Remove it, or move it inside the root element.");
    case XML_ERR_DOCUMENT_EMPTY:
        return tr("The document has no root element. All of its text and tags must stand in "
                  "one element, normally <html> ... </html>.");
    default:
        return QString::fromStdString(result.reason);
    }
}

} // namespace brevlin
