#pragma once
// Asserts that a call raises exactly the error kind `E` with the full message (both lines of an argument
// error). The logic layers promise their English texts byte for byte, so tests compare whole strings.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>

namespace Brimwell::Testing {

template <typename E, typename F>
::testing::AssertionResult ThrowsWithMessage(F&& call, std::string_view expected) {
    try {
        call();
    } catch (const E& e) {
        if (std::string_view(e.what()) == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message was \"" << e.what() << "\", expected \"" << expected << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "raised another kind of error: " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing was raised, expected \"" << expected << "\"";
}

}  // namespace Brimwell::Testing
