// UTF-8 decoding and encoding, and the escaping of quoted input: decoding is stable through a round
// trip, and an escaped text is well-formed and holds no control character.
#include "FuzzInput.h"
#include "core/Text.h"
#include "core/Utf8.h"

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::u32string decoded = Utf8::Decode(text);
    const std::string encoded = Utf8::Encode(decoded);
    Fuzz::Expect(Utf8::Decode(encoded) == decoded);
    const std::string escaped = Text::EscapeControls(text);
    for (const char32_t c : Utf8::Decode(escaped)) {
        Fuzz::Expect(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029 &&
                     c != Utf8::ReplacementCharacter);
    }
    Fuzz::Expect(Text::EscapeControls(escaped) == escaped);
    return 0;
}
