/*
 * Checks the fixed tables of tags, attributes and entities and the lookups that read them. The
 * tests pin rows at the ends of the tables, make sure that no row is empty, and look up names with
 * and without a row. The check for empty rows matters to the lookups, where an empty answer stands
 * for no row.
 */
#include "optimize/readerentities.h"
#include "optimize/readertags.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace brevlin {
namespace {

TEST(ReaderTables, HoldTheirRowsInStoredOrder)
{
    EXPECT_EQ(ReaderTagAttributes.front().key, "a");
    EXPECT_EQ(ReaderTagAttributes.front().value, "class|href|id|lang|name|style");
    EXPECT_EQ(ReaderTagAttributes.back().key, "xmp");
    EXPECT_EQ(ReaderKeptTags.front(), "?xml");
    EXPECT_EQ(ReaderKeptTags.back(), "title");
    EXPECT_EQ(ReaderTagReplacements.front().key, "b");
    EXPECT_EQ(ReaderTagReplacements.back().key, "/u");
    EXPECT_EQ(ReaderDroppedTags.back(), "/thead");
    EXPECT_EQ(ReaderEmptyTags.front(), "base");
    EXPECT_EQ(ReaderEntities.front().key, "nbsp");
    EXPECT_EQ(ReaderEntities.back().key, "zwsp");
}

// The arrays' sizes are the row counts; a row left out would stay empty.
template <typename Table> bool everyRowFilled(const Table &table)
{
    for (const auto &row : table) {
        // The branch must be chosen at compile time, since a plain string row has no key to read.
        // decay_t strips the const reference from decltype(row); with it left on, the comparison
        // would be false for both kinds of row.
        if constexpr (std::is_same_v<std::decay_t<decltype(row)>, ReaderRow>) {
            if (row.key.empty() || row.value.empty())
                return false;
        } else if (row.empty()) {
            return false;
        }
    }
    return true;
}

TEST(ReaderTables, EveryCountedRowIsFilled)
{
    EXPECT_TRUE(everyRowFilled(ReaderTagAttributes));   // 49
    EXPECT_TRUE(everyRowFilled(ReaderKeptTags));        // 8
    EXPECT_TRUE(everyRowFilled(ReaderTagReplacements)); // 16
    EXPECT_TRUE(everyRowFilled(ReaderDroppedTags));     // 6
    EXPECT_TRUE(everyRowFilled(ReaderEmptyTags));       // 5
    EXPECT_TRUE(everyRowFilled(ReaderEntities));        // 266
}

TEST(ReaderTables, TagLookupsAnswerRowsAndMembership)
{
    // An attribute list is one string joined by bars and compared whole, so the order within a row
    // counts.
    EXPECT_EQ(ReaderTagAttributesOf("tr"), "bgcolor|valign");
    EXPECT_EQ(ReaderTagAttributesOf("td"),
              "class|id|lang|style|align|bgcolor|colspan|height|nowrap|rowspan|valign|width");
    EXPECT_EQ(ReaderTagAttributesOf("caption"), "class|id|lang|style");
    EXPECT_EQ(ReaderTagAttributesOf("th"), "");
    EXPECT_EQ(ReaderTagAttributesOf("A"), ""); // keys are lower case and matched exactly

    // Opening and closing tags are separate keys: /font has a row and font has none, while
    // plaintext is the other way round. The answer comes without angle brackets.
    EXPECT_EQ(ReaderTagReplacementOf("plaintext"), "span style=\"font-family:'monospace';\"");
    EXPECT_EQ(ReaderTagReplacementOf("/font"), "/span");
    EXPECT_EQ(ReaderTagReplacementOf("font"), "");
    EXPECT_EQ(ReaderTagReplacementOf("/plaintext"), "");

    EXPECT_TRUE(IsReaderKeptTag("!--"));
    EXPECT_TRUE(IsReaderKeptTag("?xml-stylesheet"));
    EXPECT_FALSE(IsReaderKeptTag("/html"));
    EXPECT_TRUE(IsReaderDroppedTag("/tfoot"));
    EXPECT_FALSE(IsReaderDroppedTag("table"));
    EXPECT_TRUE(IsReaderEmptyTag("link"));
    EXPECT_FALSE(IsReaderEmptyTag("a"));
}

struct EntityCase
{
    const char *name;
    // Empty when the name has no row.
    const char *code;
};

// Case tells names apart: Eacute is 201, eacute is 233 and EACUTE has no row. Codes are compared
// as text, so the leading zero of #0203 counts.
const EntityCase kEntityCases[] = {
    {"nbsp", "#160"},
    {"yuml", "#255"},
    {"AElig", "#198"},
    {"Eacute", "#201"},
    {"eacute", "#233"},
    {"EACUTE", ""},
    {"fnof", "#402"},
    {"Omega", "#937"},
    {"sigmaf", "#962"},
    {"thetasym", "#977"},
    {"piv", "#982"},
    {"image", "#8465"},
    {"weierp", "#8472"},
    {"crarr", "#8629"},
    {"sdot", "#8901"},
    {"lang", "#9001"},
    {"diams", "#9830"},
    {"OElig", "#338"},
    {"Yuml", "#376"},
    {"tilde", "#732"},
    {"rlm", "#8207"},
    {"Dagger", "#8225"},
    {"rsaquo", "#8250"},
    {"AMP", "#38"},
    {"TRADE", "#8482"},
    {"iss", "#8298"},
    {"nods", "#8303"},
    {"zwsp", "#0203"},
    // no row: these references stay as written
    {"quot", ""},
    {"amp", ""},
    {"lt", ""},
    {"gt", ""},
    {"euro", ""},
    {"Copy", ""},
    {"#233", ""},
    {"", ""},
};

TEST(ReaderTables, EntityCodesMatchNamesExactly)
{
    for (const auto &c : kEntityCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReaderEntityCodeOf(c.name), c.code);
    }
}

TEST(ReaderTables, EveryEntityValueIsANumberSignAndDigits)
{
    for (const ReaderRow &row : ReaderEntities) {
        SCOPED_TRACE(std::string(row.key));
        // An empty value could not be indexed, and a lone number sign would pass the digit check,
        // which starts at index 1.
        ASSERT_GE(row.value.size(), 2u);
        EXPECT_EQ(row.value[0], '#');
        EXPECT_EQ(row.value.find_first_not_of("0123456789", 1), std::string_view::npos);
        // Two rows with the same key but different values would fail here, since the lookup gives
        // one answer for both.
        EXPECT_EQ(ReaderEntityCodeOf(row.key), row.value);
    }
}

} // namespace
} // namespace brevlin
