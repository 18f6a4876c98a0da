/*
 * Turns settings content into lines, looks values up in them, and builds the lines that are
 * written back. ReadSettingsFile feeds SplitSettingsLines, whose result the Load functions query
 * through ReadSettingsValue and ReadSettingsInteger; the Save functions produce lines that
 * WriteSettingsFile joins and stores. The functions share no state: the caller holds the lines
 * between calls. Both file functions report failure as a message, with an empty string meaning
 * success.
 */
#include "settingsfile.h"

#include "file/fileio.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevlin {

namespace {

char foldAscii(char c)
{
    // Folds A to Z alone, independent of the locale; bytes of accented letters must match exactly.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldAscii(x) == foldAscii(y);
           });
}

// The name of a "Name=Value" line, or nothing for a line without "=".
std::optional<std::string_view> lineName(std::string_view line)
{
    // The first "=" ends the name, so a value may hold more of them: "SourcePath=/a=b/" has the
    // value "/a=b/".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

// Orders lines by their names (a line without "=" by the whole line) without regard to case;
// lines of one name are equivalent, so a stable sort keeps the first of them first.
bool nameLessIgnoringCase(const std::string &a, const std::string &b)
{
    const std::string_view x = lineName(a).value_or(a), y = lineName(b).value_or(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
        // Compared as unsigned bytes so that those from 0x80 up sort after ASCII whether or not
        // char is signed.
        return static_cast<unsigned char>(foldAscii(l)) < static_cast<unsigned char>(foldAscii(r));
    });
}

bool fitsOnOneLine(std::string_view value)
{
    // A break inside a value would end its line early and turn the remainder into a line of its
    // own at the next read.
    return value.find_first_of("\r\n") == std::string_view::npos;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Cuts at each break and keeps empty lines between breaks: "a\r\n\nb" gives "a", "" and "b".
SettingsLines SplitSettingsLines(std::string_view content)
{
    SettingsLines lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n')
            continue;
        lines.emplace_back(content.substr(start, i - start));
        // Takes CR LF as a single break; otherwise the LF would add an empty line after each such
        // line.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Holds only when the last line has no break, since a final break leaves start equal to the
    // size.
    if (start < content.size())
        lines.emplace_back(content.substr(start));
    return lines;
}

std::string JoinSettingsLines(const SettingsLines &lines)
{
    std::string out;
    for (const auto &line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string ReadSettingsValue(const SettingsLines &lines, std::string_view name)
{
    for (const auto &line : lines) {
        const auto lname = lineName(line);
        // The offset skips the name and its "=". For "Name=" it equals the line's length, which
        // substr accepts and answers with an empty string, the same result as for a missing name.
        if (lname && equalsIgnoringCase(*lname, name))
            return line.substr(lname->size() + 1);
    }
    return {};
}

std::optional<std::int32_t> ParseSettingsInteger(std::string_view value)
{
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    // The sign is already consumed here, so it can precede hex digits too: "-$10" gives -16.
    const std::string_view rest = value.substr(i);
    std::uint64_t magnitude = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X") || rest.starts_with("$") ||
        rest.starts_with("x") || rest.starts_with("X")) {
        // Drops two characters for "0x" or "0X" and one for "$", "x" or "X"; a bare prefix is no
        // number.
        const std::string_view digits = rest.substr(rest[0] == '0' ? 2 : 1);
        if (digits.empty())
            return std::nullopt;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            magnitude = magnitude * 16 + std::uint64_t(d);
            // Checked after each digit, so magnitude never exceeds 32 bits before the next
            // multiplication and the 64-bit sum cannot overflow, however long the input.
            if (magnitude > 0xFFFFFFFFull)
                return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(magnitude);
        // Unsigned negation wraps modulo 2^32, so "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (rest.empty())
        return std::nullopt;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + std::uint64_t(c - '0');
        // One more than the largest positive value passes here because "-2147483648" is valid; the
        // check after the loop refuses it without the minus sign.
        if (magnitude > 2147483648ull)
            return std::nullopt;
    }
    if (!negative && magnitude > 2147483647ull)
        return std::nullopt;
    // Negated in 64 bits, as 2147483648 has no 32-bit signed form before the sign is applied.
    return static_cast<std::int32_t>(negative ? -std::int64_t(magnitude) : std::int64_t(magnitude));
}

std::int32_t ReadSettingsInteger(const SettingsLines &lines, std::string_view name,
                                 std::int32_t fallback)
{
    // A missing key reads as an empty string, which does not parse, so it takes the fallback just
    // like "Name=".
    return ParseSettingsInteger(ReadSettingsValue(lines, name)).value_or(fallback);
}

EditorSettings LoadSettings(const SettingsLines &lines)
{
    EditorSettings s;
    // The fallback here is a separate constant, not the member's initial value as for the other
    // two colours.
    s.ErrorColor = ReadSettingsInteger(lines, "ErrorColor", kErrorColourWhenUnreadable);
    s.SourcePath = ReadSettingsValue(lines, "SourcePath");
    s.TagColor = ReadSettingsInteger(lines, "TagColor", s.TagColor);
    s.TextColor = ReadSettingsInteger(lines, "TextColor", s.TextColor);
    return s;
}

SettingsLines SaveSettings(const EditorSettings &s)
{
    SettingsLines lines{"ErrorColor=" + std::to_string(s.ErrorColor)};
    if (fitsOnOneLine(s.SourcePath))
        lines.push_back("SourcePath=" + s.SourcePath);
    lines.push_back("TagColor=" + std::to_string(s.TagColor));
    lines.push_back("TextColor=" + std::to_string(s.TextColor));
    return lines;
}

WindowBounds LoadFormPosition(const SettingsLines &lines, std::string_view prefix,
                              WindowBounds current)
{
    // Copied into a std::string so that the key words can be appended with "+".
    const std::string p(prefix);
    current.height = ReadSettingsInteger(lines, p + "Height", current.height);
    current.left = ReadSettingsInteger(lines, p + "Left", current.left);
    current.top = ReadSettingsInteger(lines, p + "Top", current.top);
    current.width = ReadSettingsInteger(lines, p + "Width", current.width);
    return current;
}

SettingsLines SaveFormPosition(SettingsLines lines, std::string_view prefix,
                               const WindowBounds &bounds)
{
    const std::string p(prefix);
    const std::pair<const char *, int> keys[] = {{"Height", bounds.height},
                                                 {"Left", bounds.left},
                                                 {"Top", bounds.top},
                                                 {"Width", bounds.width}};
    for (const auto &[word, value] : keys) {
        // The prefix is part of the key, so windows with different prefixes can share one list of
        // lines.
        const std::string name = p + word;
        std::string line = name + "=" + std::to_string(value);
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
            const auto lname = lineName(l);
            return lname && equalsIgnoringCase(*lname, name);
        });
        // The first line of a name is the one read back, so it takes the new value in place.
        if (it != lines.end())
            *it = std::move(line);
        else
            lines.push_back(std::move(line));
    }
    // Stability matters when a name occurs twice: storing 7 over "Top=5", "Top=9" gives "Top=7",
    // "Top=9", and swapping those would make the old 9 the value read back.
    std::stable_sort(lines.begin(), lines.end(), nameLessIgnoringCase);
    return lines;
}

std::string ReadSettingsFile(const std::string &path, SettingsLines &lines)
{
    std::string content;
    std::string error = ReadRegularFile(path, content, kSettingsFileLimit);
    // Lines from an earlier read are dropped on failure, so the Load functions then give their
    // fallbacks instead of stale values.
    lines = error.empty() ? SplitSettingsLines(content) : SettingsLines{};
    return error;
}

std::string WriteSettingsFile(const std::string &path, const SettingsLines &lines)
{
    // Opened without truncating, so nothing is lost before the file is known to be regular;
    // without O_NONBLOCK a named pipe would wait for a reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return std::generic_category().message(errno);
    std::string error;
    struct stat info;
    // The checks use the open descriptor rather than the path, so they concern the very file that
    // is then emptied and written.
    if (::fstat(fd, &info) != 0)
        error = std::generic_category().message(errno);
    else if (!S_ISREG(info.st_mode))
        error = "not a regular file";
    else if (::ftruncate(fd, 0) != 0)
        error = std::generic_category().message(errno);
    else
        error = WriteAll(fd, JoinSettingsLines(lines));
    // Closed on success and failure alike. An error from close counts, since a write may be
    // reported as failed only then, but it does not replace an earlier reason.
    if (::close(fd) != 0 && error.empty())
        error = std::generic_category().message(errno);
    return error;
}

} // namespace brevlin
