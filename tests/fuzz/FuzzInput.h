#pragma once
// Splits one fuzzer input into the pieces a target needs: leading bytes as small numbers, the rest as
// texts cut at a separator byte, so the fuzzer can grow each piece on its own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next byte (0 when none is left).
    std::uint8_t Byte()
    {
        if (rest_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    // The text up to the next '\x1F' (unit separator), which is consumed.
    std::string_view Piece()
    {
        const auto at = rest_.find('\x1F');
        const std::string_view piece = rest_.substr(0, at);
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return piece;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// A finding the sanitizers cannot see: a broken promise of the code under test.
inline void Expect(bool holds, std::source_location where = std::source_location::current())
{
    if (!holds) {
        std::fprintf(stderr, "broken promise at %s:%u\n", where.file_name(), static_cast<unsigned>(where.line()));
        std::abort();
    }
}

} // namespace Brimwell::Fuzz
