// The player record's JSON: read, or refused with FormatError; a record that reads writes a text that
// reads back to the same text.
#include "FuzzInput.h"
#include "core/Errors.h"
#include "host/JsonPlayerDataSerializer.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Runtime::JsonPlayerDataSerializer serializer;
    std::optional<Save::PlayerData> record;
    try {
        record = serializer.Deserialize(text);
    } catch (const FormatError&) {
        return 0;
    }
    if (!record) return 0;
    const std::string written = serializer.Serialize(*record);
    const auto again = serializer.Deserialize(written);
    Fuzz::Expect(again.has_value() && serializer.Serialize(*again) == written);
    return 0;
}
