#pragma once

#include <QString>

#include <string_view>

namespace brevlin {

// The UTF-16 units of `text` as the core's text routines take them; valid while `text` lives
// unchanged.
inline std::u16string_view viewOf(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

} // namespace brevlin
