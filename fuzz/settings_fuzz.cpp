// libFuzzer target over the settings file: what is saved is what is read back. The input gives
// the four editor settings, the window bounds and the lines the file held before.

#include "require.h"
#include "settings/settingsfile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace brevlin;

namespace {

bool sameSettings(const EditorSettings &a, const EditorSettings &b)
{
    return a.ErrorColor == b.ErrorColor && a.TagColor == b.TagColor && a.TextColor == b.TextColor &&
           a.SourcePath == b.SourcePath;
}

SettingsLines reread(const SettingsLines &lines)
{
    return SplitSettingsLines(JoinSettingsLines(lines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    EditorSettings settings;
    settings.ErrorColor = input.ConsumeIntegral<std::int32_t>();
    settings.TagColor = input.ConsumeIntegral<std::int32_t>();
    settings.TextColor = input.ConsumeIntegral<std::int32_t>();
    settings.SourcePath = input.ConsumeRandomLengthString(256);
    const WindowBounds bounds{input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                              input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()};
    const WindowBounds other{input.ConsumeIntegral<int>(), 0, 0, 0};
    const SettingsLines before = SplitSettingsLines(input.ConsumeRemainingBytesAsString());

    for (std::int32_t value : {settings.ErrorColor, settings.TagColor, settings.TextColor})
        require(ParseSettingsInteger(std::to_string(value)) == value);

    // A close: the settings written anew, then the window's bounds.
    EditorSettings expected = settings;
    if (settings.SourcePath.find_first_of("\r\n") != std::string::npos)
        expected.SourcePath.clear();
    const SettingsLines closed = reread(SaveFormPosition(SaveSettings(settings), "Form", bounds));
    require(sameSettings(LoadSettings(closed), expected));
    require(LoadFormPosition(closed, "Form", other) == bounds);

    // The bounds stored into whatever the file held read back, and nothing else changes.
    const SettingsLines after = reread(SaveFormPosition(before, "Form", bounds));
    require(LoadFormPosition(after, "Form", other) == bounds);
    require(sameSettings(LoadSettings(after), LoadSettings(before)));
    require(after.size() >= before.size() && after.size() <= before.size() + 4);
    return 0;
}
