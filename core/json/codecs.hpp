// Value codecs: how each kind of value is read and written (text, booleans, integers, floats,
// fixed-length arrays, optional values, lists and maps). Records and enumerations are in
// schema.hpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/text_reader.hpp"
#include "core/json/text_writer.hpp"

namespace sorvel::json {

// A codec is a type with `using Value`, `static constexpr std::string_view expecting`,
//   static bool read(TextReader&, Value& out);
// which reads one value at the cursor (whitespace allowed before it) into `out`, replacing what
// `out` held, or gives false with the first error held by the reader, and
//   static void write(TextWriter&, const Value&);
// which writes one value where the writer stands (after a key, an element start, or at the top).

// Reads into a value that was just value-initialised; codecs that would first reset their value
// (records) skip that step here.
template <class Codec>
bool read_fresh(TextReader& r, typename Codec::Value& out) {
    if constexpr (requires { Codec::read_fresh(r, out); }) {
        return Codec::read_fresh(r, out);
    } else {
        return Codec::read(r, out);
    }
}

namespace detail {

// Reads a bracketed container: refuses anything but `open` with `expecting`, takes one from the
// nesting budget, runs `body` after the bracket, then the closing step. An unpositioned error of
// the body takes the cursor after the closing step.
template <class Body>
[[gnu::always_inline]] inline bool read_bracketed(TextReader& r, char open,
                                                  std::string_view expecting, Body&& body) {
    if (r.peek_value() != open) return r.refuse(expecting);
    if (!r.enter()) return false;
    r.take();
    const bool read = body();
    r.leave();
    if (!read) return r.close_after_error(open);
    return open == '[' ? r.close_array() : r.close_object();
}

// Refuses a number that an integer codec does not take: a float by its type, an integer out of
// range by its value. Gives false.
[[gnu::cold, gnu::noinline]] bool refuse_number(TextReader& r, const Number& number,
                                                std::string_view expecting);

std::string invalid_value(const Number& number, std::string_view kind);
std::string invalid_length(std::size_t index, std::string_view expecting);

// Writes a JSON array of the elements of a range.
template <class Element, class Range>
void write_elements(TextWriter& w, const Range& elements) {
    w.begin_array();
    for (const auto& element : elements) {
        w.element();
        Element::write(w, element);
    }
    w.end_array();
}

}  // namespace detail

struct Text {
    using Value = std::string;
    static constexpr std::string_view expecting = "a string";
    static bool read(TextReader& r, Value& out) {
        if (r.peek_value() != '"') return r.refuse(expecting);
        std::string_view token;
        if (!r.short_string_token(token)) return false;
        out.assign(token.data(), token.size());
        return true;
    }
    static void write(TextWriter& w, const Value& value) { w.string(value); }
};

struct Bool {
    using Value = bool;
    static constexpr std::string_view expecting = "a boolean";
    static bool read(TextReader& r, Value& out) {
        const int c = r.peek_value();
        if (c != 't' && c != 'f') return r.refuse(expecting);
        r.take();
        out = c == 't';
        return out ? r.literal_rest("rue") : r.literal_rest("alse");
    }
    static void write(TextWriter& w, Value value) { w.boolean(value); }
};

// The content of a unit variant written in the object form: only `null`.
struct Null {
    struct Value {};
    static constexpr std::string_view expecting = "unit";
    static bool read(TextReader& r, Value&) {
        if (r.peek_value() != 'n') return r.refuse(expecting);
        r.take();
        return r.literal_rest("ull");
    }
    static void write(TextWriter& w, Value) { w.null(); }
};

// Reads a number token at the cursor and gives it to `take(const Number&)`, or refuses a value
// that is not a number with `expecting`.
template <class Take>
[[gnu::always_inline]] inline bool read_number(TextReader& r, std::string_view expecting,
                                               Take&& take) {
    const int c = r.peek_value();
    if (c != '-' && (c < '0' || c > '9')) return r.refuse(expecting);
    return r.visit_number(take);
}

template <class Int, const std::string_view& Kind>
struct Integer {
    using Value = Int;
    static constexpr std::string_view expecting = Kind;
    static bool read(TextReader& r, Value& out) {
        return read_number(r, expecting, [&](const Number& number) {
            switch (number.kind) {
                case NumberKind::unsigned_integer:
                    if (number.unsigned_value <=
                        static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                        out = static_cast<Int>(number.unsigned_value);
                        return true;
                    }
                    break;
                case NumberKind::signed_integer:
                    if constexpr (std::is_signed_v<Int>) {
                        out = static_cast<Int>(number.signed_value);
                        return true;
                    }
                    break;
                case NumberKind::floating:
                    break;
            }
            return detail::refuse_number(r, number, expecting);
        });
    }
    static void write(TextWriter& w, Value value) { w.integer(value); }
};

inline constexpr std::string_view u8_kind = "u8";
inline constexpr std::string_view u32_kind = "u32";
inline constexpr std::string_view u64_kind = "u64";
inline constexpr std::string_view usize_kind = "usize";
inline constexpr std::string_view i64_kind = "i64";

using U8 = Integer<std::uint8_t, u8_kind>;
using U32 = Integer<std::uint32_t, u32_kind>;
using U64 = Integer<std::uint64_t, u64_kind>;
using Usize = Integer<std::uint64_t, usize_kind>;
using I64 = Integer<std::int64_t, i64_kind>;

struct F32 {
    using Value = float;
    static constexpr std::string_view expecting = "f32";
    static bool read(TextReader& r, Value& out) {
        return read_number(r, expecting, [&](const Number& number) {
            switch (number.kind) {
                case NumberKind::unsigned_integer:
                    out = static_cast<float>(number.unsigned_value);
                    break;
                case NumberKind::signed_integer:
                    out = static_cast<float>(number.signed_value);
                    break;
                case NumberKind::floating:
                    out = static_cast<float>(number.float_value);
                    break;
            }
            return true;
        });
    }
    // A float that is not finite is written as null, which this codec does not read back.
    static void write(TextWriter& w, Value value) { w.f32(value); }
};

inline constexpr std::string_view length_2 = "an array of length 2";
inline constexpr std::string_view length_3 = "an array of length 3";
inline constexpr std::string_view length_4 = "an array of length 4";

// Exactly N elements in a JSON array.
template <class Element, std::size_t N, const std::string_view& Expecting>
struct FixedArray {
    using Value = std::array<typename Element::Value, N>;
    static constexpr std::string_view expecting = Expecting;
    static bool read(TextReader& r, Value& out) {
        using V = typename Element::Value;
        if constexpr (std::is_same_v<V, float> || std::is_same_v<V, std::uint8_t> ||
                      std::is_same_v<V, std::uint32_t>) {
            if (r.peek_value() == '[' && r.short_number_row(out.data(), N)) return true;
        }
        return detail::read_bracketed(r, '[', expecting, [&] {
            for (std::size_t i = 0; i < N; ++i) {
                if (!r.next_element(i == 0)) {
                    if (r.failed()) return false;
                    return r.fail_unpositioned(detail::invalid_length(i, expecting));
                }
                if (!Element::read(r, out[i])) return false;
            }
            return true;
        });
    }
    static void write(TextWriter& w, const Value& value) {
        detail::write_elements<Element>(w, value);
    }
};

using Rgb = FixedArray<U8, 3, length_3>;
using Rgba = FixedArray<U8, 4, length_4>;
using FloatPair = FixedArray<F32, 2, length_2>;
using FloatQuad = FixedArray<F32, 4, length_4>;
using PixelRect = FixedArray<U32, 4, length_4>;

// `null` gives none; anything else is read by the inner codec.
template <class Inner>
struct Optional {
    using Value = std::optional<typename Inner::Value>;
    static constexpr std::string_view expecting = Inner::expecting;
    static bool read(TextReader& r, Value& out) {
        if (r.peek_value() == 'n') {
            r.take();
            out.reset();
            return r.literal_rest("ull");
        }
        if (!out) return read_fresh<Inner>(r, out.emplace());
        return Inner::read(r, *out);
    }
    static void write(TextWriter& w, const Value& value) {
        if (value) {
            Inner::write(w, *value);
        } else {
            w.null();
        }
    }
};

template <class Element>
struct List {
    using Value = std::vector<typename Element::Value>;
    static constexpr std::string_view expecting = "a sequence";

    // Its address names the lists of this element type to the reader.
    static constexpr char kind = 0;

    // The capacity a list takes at its first element: lists of one element type in a document
    // tend to have alike lengths, so the last one's length, at least 4 (most lists are short) and
    // at most 64 KiB of elements, saves the regrowths.
    static std::size_t first_capacity(const TextReader& r) {
        constexpr std::size_t most =
            std::max<std::size_t>(4, (64 << 10) / sizeof(typename Value::value_type));
        return std::clamp<std::size_t>(r.list_length_guess(&kind), 4, most);
    }
    static bool read(TextReader& r, Value& out) {
        out.clear();
        return detail::read_bracketed(r, '[', expecting, [&] {
            for (bool first = true; r.next_element(first); first = false) {
                if (first) out.reserve(first_capacity(r));
                if (!read_fresh<Element>(r, out.emplace_back())) return false;
            }
            r.remember_list_length(&kind, out.size());
            return !r.failed();
        });
    }
    static void write(TextWriter& w, const Value& value) {
        detail::write_elements<Element>(w, value);
    }
};

// A JSON object whose member names are the keys; a later value of a key replaces the earlier one.
template <class Element>
struct Map {
    using Value = std::map<std::string, typename Element::Value>;
    static constexpr std::string_view expecting = "a map";
    static bool read(TextReader& r, Value& out) {
        out.clear();
        return detail::read_bracketed(r, '{', expecting, [&] {
            for (bool first = true; r.next_member(first); first = false) {
                std::string_view key;
                if (!r.string_token(key)) return false;
                std::string name(key);
                if (!r.colon()) return false;
                typename Element::Value value{};
                if (!read_fresh<Element>(r, value)) return false;
                out.insert_or_assign(std::move(name), std::move(value));
            }
            return !r.failed();
        });
    }
    // Entries in ascending byte order of their keys (std::string compares bytes as unsigned).
    static void write(TextWriter& w, const Value& value) {
        w.begin_object();
        for (const auto& [key, element] : value) {
            w.key(key);
            Element::write(w, element);
        }
        w.end_object();
    }
};

}  // namespace sorvel::json
