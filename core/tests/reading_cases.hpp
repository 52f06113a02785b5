// Table helpers for the model's reading tests: documents that must read to a value, and documents
// that must fail with an exact error text.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace sorvel::test {

// The error text of reading `text` as one T, or "(accepted)".
template <class T>
std::string reading_error(std::string_view text) {
    auto result = json::parse_document<T>(text);
    return result ? std::string("(accepted)") : result.error();
}

struct RefusedCase {
    std::string_view text;
    std::string_view error;
};

template <class T>
void expect_refused(std::span<const RefusedCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(reading_error<T>(c.text), c.error) << c.text;
}

template <class T>
struct ReadCase {
    std::string_view text;
    T value;
};

template <class T>
void expect_read(std::span<const ReadCase<T>> cases) {
    for (const auto& c : cases) {
        auto result = json::parse_document<T>(c.text);
        if (!result) {
            ADD_FAILURE() << c.text << ": " << result.error();
            continue;
        }
        EXPECT_TRUE(*result == c.value) << c.text;
    }
}

}  // namespace sorvel::test
