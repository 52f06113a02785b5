// Helpers of the reading tests: the error text of a refused document and tables of error cases.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace sorvel::test {

// The error text of reading `text` as a T, or "(accepted)".
template <class T>
std::string error_of(std::string_view text) {
    auto result = json::parse_document<T>(text);
    return result ? std::string("(accepted)") : result.error();
}

// A document and the exact error text that reading it gives.
struct ErrorCase {
    std::string_view text;
    std::string_view error;
};

template <class T>
void expect_errors(std::span<const ErrorCase> cases) {
    for (const ErrorCase& c : cases) EXPECT_EQ(error_of<T>(c.text), c.error) << c.text;
}

// Reads `text` as a T, failing the test (and giving a default T) when it is refused.
template <class T>
T read_ok(std::string_view text) {
    auto result = json::parse_document<T>(text);
    EXPECT_TRUE(result) << text << "\n" << (result ? "" : result.error());
    return result ? *result : T{};
}

}  // namespace sorvel::test
