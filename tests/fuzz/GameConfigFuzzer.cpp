// The configuration asset's text: refused with FormatError or read with warnings, never raising
// anything else or running out of stack; what reads writes a text that reads back, with no warning, to
// the same text.
#include "FuzzInput.h"
#include "core/Errors.h"
#include "host/GameConfigJson.h"

#include <optional>

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    std::optional<Runtime::GameConfigAsset> asset;
    try {
        asset = Runtime::GameConfigJson::Read(text, warnings);
    } catch (const FormatError& e) {
        Fuzz::Expect(*e.what() != '\0');
        return 0;
    }
    const std::string written = Runtime::GameConfigJson::Write(*asset);
    std::vector<std::string> again;
    const Runtime::GameConfigAsset reread = Runtime::GameConfigJson::Read(written, again);
    Fuzz::Expect(again.empty());
    Fuzz::Expect(Runtime::GameConfigJson::Write(reread) == written);
    return 0;
}
