// Test helpers: read one document of a model type and give its value or its error text.
#pragma once

#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace sorvel::test {

// The error text of reading `text` as one T, or "(accepted)" when it reads.
template <class T>
std::string error_of(std::string_view text) {
    auto result = json::parse_document<T>(text);
    return result ? std::string("(accepted)") : result.error();
}

// One document and the exact error text it gives.
struct ErrorCase {
    std::string_view text;
    std::string_view error;
};

}  // namespace sorvel::test
