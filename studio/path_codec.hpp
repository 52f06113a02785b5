// Paths inside the studio documents: JSON strings read unchanged, and written only when every
// path of the record is valid UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/schema.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::studio {

// A file-system path held as text. Reading accepts any JSON string (expecting "path string").
struct PathCodec {
    using Value = std::string;
    static constexpr std::string_view expecting = "path string";
    static bool read(json::TextReader& r, Value& out) {
        if (r.peek() != '"') return r.refuse(expecting);
        std::string_view token;
        if (!r.string_token(token)) return false;
        out.assign(token.data(), token.size());
        return true;
    }
    static void write(json::TextWriter& w, const Value& value) { w.string(value); }
};

// The message of a write that meets a path that is not valid UTF-8.
inline constexpr std::string_view invalid_path_message = "path contains invalid UTF-8 characters";

using text::is_valid_utf8;

namespace detail {

// Whether every path that the codec `Codec` would write from `value` is valid UTF-8.
template <class Codec>
struct PathCheck {
    static bool valid(const typename Codec::Value&) { return true; }
};
template <>
struct PathCheck<PathCodec> {
    static bool valid(const std::string& value) { return is_valid_utf8(value); }
};
template <class Inner>
struct PathCheck<json::Optional<Inner>> {
    static bool valid(const typename json::Optional<Inner>::Value& value) {
        return !value || PathCheck<Inner>::valid(*value);
    }
};
template <class Element>
struct PathCheck<json::List<Element>> {
    static bool valid(const typename json::List<Element>::Value& value) {
        for (const auto& element : value) {
            if (!PathCheck<Element>::valid(element)) return false;
        }
        return true;
    }
};
template <class Element>
struct PathCheck<json::Map<Element>> {
    static bool valid(const typename json::Map<Element>::Value& value) {
        for (const auto& [key, element] : value) {
            if (!PathCheck<Element>::valid(element)) return false;
        }
        return true;
    }
};
template <class T>
struct PathCheck<json::Record<T>> {
    static bool valid(const T& value) {
        return std::apply(
            [&](const auto&... field) {
                return (PathCheck<typename std::remove_cvref_t<decltype(field)>::codec>::valid(
                            value.*(field.member)) &&
                        ...);
            },
            json::Schema<T>::fields);
    }
};

}  // namespace detail

// Whether every path field of the record, at any depth, is valid UTF-8.
template <json::RecordType T>
bool paths_are_utf8(const T& value) {
    return detail::PathCheck<json::Record<T>>::valid(value);
}

}  // namespace sorvel::studio
