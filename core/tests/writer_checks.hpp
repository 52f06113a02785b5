// Test helpers for written JSON texts: a table of expected texts, and the round-trip property.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "testing/documents/round_trip.hpp"

namespace sorvel::test {

inline constexpr json::Layout indented = json::Layout::indented;
inline constexpr json::Layout compact = json::Layout::compact;

struct TextCase {
    std::string name;
    std::string actual;
    std::string_view expected;
};

inline void expect_texts(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

template <class T>
std::string write(const T& value, json::Layout layout) {
    return json::write_document(value, layout);
}

}  // namespace sorvel::test
