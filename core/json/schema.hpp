// Records and enumerations described once, as tables, and the generic readers and writers that
// follow them.
//
// A record type T is described by specialising Schema<T>:
//   template <> struct Schema<Character> {
//       static constexpr std::string_view name = "Character";
//       static constexpr auto fields = std::tuple{
//           field("id", &Character::id),
//           field("player", &Character::player, defaulted),
//           field<Usize>("max_chars", &TextInput::max_chars),   // codec named where types agree
//       };
//   };
// The body of a record-shaped enumeration variant adds `static constexpr bool variant_body = true;`
// and is named "Enum::Variant". A field's default is its member initialiser: a value-initialised
// record holds every default.
//
// A record skips keys that are not its fields, unless its schema refuses them with "unknown field":
//   static constexpr bool refuse_unknown_keys = true;
// A record whose missing fields take values known only when reading (not member initialisers)
// gives its starting value, which every read begins from:
//   static Preferences initial() { return make_default_preferences(); }
//
// A record is written as an object with its fields in table order. Every field is written (an
// absent optional value as null) unless its entry says `omit_default`, which leaves it out while
// it equals its default:
//   field("screens", &Project::screens, defaulted, omit_default),
//
// An enumeration with content is a std::variant of one struct per variant, in declaration order:
//   template <> struct Schema<UiAction> {
//       static constexpr std::string_view name = "UiAction";
//       static constexpr auto variants = std::tuple{
//           unit<ui_action::Continue>("Continue"),
//           newtype<ui_action::Jump>("Jump", &ui_action::Jump::label),
//           struct_variant<ui_kind::Text>("Text"),
//       };
//   };
// Written externally tagged: a unit variant as its name, a newtype or record variant as an object
// whose one key is its name.
// An enumeration without content is an `enum class` with values 0..N-1 and a name table:
//   template <> struct Schema<AssetKind> {
//       static constexpr std::string_view name = "AssetKind";
//       static constexpr std::array<std::string_view, 4> names{"image", "font", "audio", "video"};
//   };
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "core/json/codecs.hpp"

namespace sorvel::json {

template <class T>
struct Schema;

enum class Presence : std::uint8_t {
    required,   // a missing key or array element is an error
    optional,   // a missing key gives none; the array element must be present (null for none)
    defaulted,  // a missing key or trailing array element keeps the member's initial value
};
inline constexpr Presence required = Presence::required;
inline constexpr Presence optional = Presence::optional;
inline constexpr Presence defaulted = Presence::defaulted;

// Whether a field is left out of the written object.
enum class Omit : std::uint8_t {
    never,       // always written; an absent optional value as null
    if_default,  // left out when it equals the member of a value-initialised record
};
inline constexpr Omit omit_default = Omit::if_default;

template <class T>
concept RecordType = requires {
    Schema<T>::fields;
};
template <class T>
concept VariantEnumType = requires {
    Schema<T>::variants;
};
template <class T>
concept UnitEnumType = std::is_enum_v<T> && requires {
    Schema<T>::names;
};

template <class T>
struct Record;
template <class T>
struct Enum;

// The codec that a member type implies when the field names none.
struct Deduce {};

template <class V>
struct DefaultCodec;
template <>
struct DefaultCodec<std::string> {
    using type = Text;
};
template <>
struct DefaultCodec<bool> {
    using type = Bool;
};
template <>
struct DefaultCodec<std::uint8_t> {
    using type = U8;
};
template <>
struct DefaultCodec<std::uint32_t> {
    using type = U32;
};
template <>
struct DefaultCodec<std::int64_t> {
    using type = I64;
};
template <>
struct DefaultCodec<float> {
    using type = F32;
};
template <>
struct DefaultCodec<std::array<std::uint8_t, 3>> {
    using type = Rgb;
};
template <>
struct DefaultCodec<std::array<std::uint8_t, 4>> {
    using type = Rgba;
};
template <>
struct DefaultCodec<std::array<float, 2>> {
    using type = FloatPair;
};
template <>
struct DefaultCodec<std::array<float, 4>> {
    using type = FloatQuad;
};
template <>
struct DefaultCodec<std::array<std::uint32_t, 4>> {
    using type = PixelRect;
};
// std::uint64_t has no default codec: name U64 or Usize.
template <class V>
struct DefaultCodec<std::optional<V>> {
    using type = Optional<typename DefaultCodec<V>::type>;
};
template <class V>
struct DefaultCodec<std::vector<V>> {
    using type = List<typename DefaultCodec<V>::type>;
};
template <class V>
struct DefaultCodec<std::map<std::string, V>> {
    using type = Map<typename DefaultCodec<V>::type>;
};
template <RecordType V>
struct DefaultCodec<V> {
    using type = Record<V>;
};
template <class V>
requires VariantEnumType<V> || UnitEnumType<V>
struct DefaultCodec<V> {
    using type = Enum<V>;
};

template <class C, class V>
struct CodecChoice {
    using type = C;
};
template <class V>
struct CodecChoice<Deduce, V> {
    using type = typename DefaultCodec<V>::type;
};
// The named codec, or the member type's default codec. A recursive type names its codec
// (List<Record<Node>>), since its own schema is incomplete while its fields are declared.
template <class C, class V>
using CodecFor = typename CodecChoice<C, V>::type;

// One field of a record: its JSON name, its member, its presence, its codec and whether writing
// leaves it out.
template <class Owner, class Member, class Codec>
struct Field {
    using owner_type = Owner;
    using member_type = Member;
    using codec = Codec;
    std::string_view key;
    Member Owner::*member;
    Presence presence = Presence::required;
    Omit omit = Omit::never;
};

template <class Codec = Deduce, class Owner, class Member>
constexpr auto field(std::string_view key, Member Owner::*member, Presence presence = required,
                     Omit omit = Omit::never) {
    return Field<Owner, Member, CodecFor<Codec, Member>>{key, member, presence, omit};
}

// Variant descriptors of an enumeration with content. `Alt` is the variant's own struct.
enum class VariantShape : std::uint8_t { unit, newtype, record };

template <class Alt>
struct UnitVariant {
    static constexpr VariantShape shape = VariantShape::unit;
    using alternative = Alt;
    std::string_view name;
};
template <class Alt, class Member, class Codec>
struct NewtypeVariant {
    static constexpr VariantShape shape = VariantShape::newtype;
    using alternative = Alt;
    using codec = Codec;
    std::string_view name;
    Member Alt::*member;
};
template <class Alt>
struct RecordVariant {
    static constexpr VariantShape shape = VariantShape::record;
    using alternative = Alt;
    std::string_view name;
};

template <class Alt>
constexpr auto unit(std::string_view name) {
    return UnitVariant<Alt>{name};
}
template <class Alt, class Codec = Deduce, class Member>
constexpr auto newtype(std::string_view name, Member Alt::*member) {
    return NewtypeVariant<Alt, Member, CodecFor<Codec, Member>>{name, member};
}
template <class Alt>
constexpr auto struct_variant(std::string_view name) {
    return RecordVariant<Alt>{name};
}

namespace detail {

template <class T>
constexpr std::size_t field_count =
    std::tuple_size_v<std::remove_cvref_t<decltype(Schema<T>::fields)>>;

template <class T>
constexpr bool is_variant_body() {
    if constexpr (requires { Schema<T>::variant_body; }) {
        return Schema<T>::variant_body;
    } else {
        return false;
    }
}

template <class T>
constexpr bool refuses_unknown_keys() {
    if constexpr (requires { Schema<T>::refuse_unknown_keys; }) {
        return Schema<T>::refuse_unknown_keys;
    } else {
        return false;
    }
}

template <class T>
concept HasInitialValue = requires {
    { Schema<T>::initial() } -> std::same_as<T>;
};

// "struct T" or "struct variant E::V".
template <class T>
std::string record_expecting() {
    return std::string(is_variant_body<T>() ? "struct variant " : "struct ") +
           std::string(Schema<T>::name);
}

template <class T>
constexpr auto field_keys() {
    return std::apply(
        [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; },
        Schema<T>::fields);
}
template <class T>
constexpr auto field_key_patterns() {
    return std::apply(
        [](const auto&... f) {
            return std::array<KeyPattern, sizeof...(f)>{key_pattern(f.key)...};
        },
        Schema<T>::fields);
}
template <class T>
constexpr auto field_presences() {
    return std::apply(
        [](const auto&... f) { return std::array<Presence, sizeof...(f)>{f.presence...}; },
        Schema<T>::fields);
}

template <class T, std::size_t I>
bool read_field(TextReader& r, T& out) {
    constexpr const auto& f = std::get<I>(Schema<T>::fields);
    using Codec = typename std::remove_cvref_t<decltype(f)>::codec;
    return Codec::read(r, out.*(f.member));
}

template <class T>
using FieldReader = bool (*)(TextReader&, T&);

// The value-initialised record, the reference for fields left out when default.
template <class T>
const T& default_record() {
    static const T value{};
    return value;
}

template <class T, std::size_t I>
void write_field(TextWriter& w, const T& value) {
    constexpr const auto& f = std::get<I>(Schema<T>::fields);
    using Codec = typename std::remove_cvref_t<decltype(f)>::codec;
    if constexpr (f.omit == Omit::if_default) {
        if (value.*(f.member) == default_record<T>().*(f.member)) return;
    }
    static constexpr auto key = prepare_key([] { return std::get<I>(Schema<T>::fields).key; });
    w.key(key);
    Codec::write(w, value.*(f.member));
}

template <class T>
constexpr auto field_readers() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<FieldReader<T>, sizeof...(I)>{&read_field<T, I>...};
    }
    (std::make_index_sequence<field_count<T>>{});
}

// Byte equality for short names, without a library call.
constexpr bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Index of the name equal to `key`, searching from `hint` round the table; -1 when none is.
template <std::size_t N>
int match_name(const std::array<std::string_view, N>& names, std::string_view key,
               std::size_t hint = 0) {
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t i = (hint + k) % N;
        if (same_text(names[i], key)) return static_cast<int>(i);
    }
    return -1;
}

std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
// "unknown field `{key}`, expected {names}".
std::string unknown_field(std::string_view key, const std::string_view* names, std::size_t count);
std::string record_length_text(std::string expecting, std::size_t count);
// "unknown variant `{name}`, expected {names}".
std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count);

}  // namespace detail

// The key of a record: the field's index, or -1 for a key the record does not know.
template <RecordType T>
int match_key(std::string_view key) {
    static constexpr auto keys = detail::field_keys<T>();
    return detail::match_name(keys, key);
}

template <class T>
struct Record {
    using Value = T;
    static constexpr std::size_t count = detail::field_count<T>;
    static_assert(count <= 64, "a record has at most 64 fields");
    static constexpr auto keys = detail::field_keys<T>();
    static constexpr auto presences = detail::field_presences<T>();
    static constexpr auto readers = detail::field_readers<T>();
    static constexpr auto key_patterns = detail::field_key_patterns<T>();

    static bool read(TextReader& r, T& out) {
        if constexpr (!detail::HasInitialValue<T>) out = T{};
        return read_fresh(r, out);
    }

    // Reads into a value-initialised record (a record with a starting value of its own first
    // takes that value).
    static bool read_fresh(TextReader& r, T& out) {
        if constexpr (detail::HasInitialValue<T>) out = Schema<T>::initial();
        const int c = r.peek_value();
        if (c != '{' && c != '[') return r.refuse(detail::record_expecting<T>());
        if (c == '{')
            return detail::read_bracketed(r, '{', {}, [&] { return read_object(r, out); });
        return detail::read_bracketed(r, '[', {}, [&] { return read_array(r, out); });
    }

    // An object with the fields in table order, each written unless its rule leaves it out.
    static void write(TextWriter& w, const T& value) {
        w.begin_object();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (detail::write_field<T, I>(w, value), ...);
        }
        (std::make_index_sequence<count>{});
        w.end_object();
    }

private:
    // Expanded in read_fresh(), its only caller, so that reading a record is one call.
    [[gnu::always_inline]] static bool read_object(TextReader& r, T& out) {
        std::uint64_t seen = 0;
        std::size_t hint = 0;
        for (bool first = true; r.next_member(first); first = false) {
            int index;
            bool on_colon = false;
            // Members mostly come in table order: the field after the last one read is tried
            // first, on the bytes themselves.
            if (hint < count && r.take_key(key_patterns[hint])) {
                index = static_cast<int>(hint);
                on_colon = true;
            } else {
                std::string_view key;
                if (!r.string_token(key)) return false;
                index = detail::match_name(keys, key, hint);
                if constexpr (detail::refuses_unknown_keys<T>()) {
                    if (index < 0) {
                        return r.fail_unpositioned(
                            detail::unknown_field(key, keys.data(), keys.size()));
                    }
                }
            }
            if (index < 0) {
                if (!r.colon() || !r.skip_value()) return false;
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << index;
            if (seen & bit) {
                return r.fail_unpositioned(
                    detail::duplicate_field(keys[static_cast<std::size_t>(index)]));
            }
            seen |= bit;
            hint = static_cast<std::size_t>(index) + 1;
            if (on_colon) {
                r.take();
            } else if (!r.colon()) {
                return false;
            }
            if (!read_field_at(static_cast<std::size_t>(index), r, out)) return false;
        }
        if (r.failed()) return false;
        if ((seen & required_fields) != required_fields) return missing_fields(r, seen);
        return true;
    }

    // The fields that an object must hold, as bits.
    static constexpr std::uint64_t required_fields = [] {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (presences[i] == Presence::required) bits |= std::uint64_t{1} << i;
        }
        return bits;
    }();

    // Refuses an object that lacks a required field, naming the first in table order.
    [[gnu::cold, gnu::noinline]] static bool missing_fields(TextReader& r, std::uint64_t seen) {
        const auto first = static_cast<std::size_t>(std::countr_zero(required_fields & ~seen));
        return r.fail_unpositioned(detail::missing_field(keys[first]));
    }

    // Reads field `index`, its reader expanded in place rather than called through the table; the
    // field is found by halving the range [Lo, Hi), in about log2(count) comparisons.
    template <std::size_t Lo = 0, std::size_t Hi = count>
    static bool read_field_at(std::size_t index, TextReader& r, T& out) {
        if constexpr (Hi == Lo) {
            return true;  // a record without fields matches no key, so nothing calls this
        } else if constexpr (Hi - Lo == 1) {
            return detail::read_field<T, Lo>(r, out);
        } else {
            constexpr std::size_t middle = Lo + (Hi - Lo) / 2;
            if (index < middle) return read_field_at<Lo, middle>(index, r, out);
            return read_field_at<middle, Hi>(index, r, out);
        }
    }

    static bool read_array(TextReader& r, T& out) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!r.next_element(i == 0)) return !r.failed() && missing_elements(r, i);
            if (!readers[i](r, out)) return false;
        }
        return true;
    }

    // The array ended before field `from`: every later field keeps its default, unless one of
    // them has none.
    static bool missing_elements(TextReader& r, std::size_t from) {
        for (std::size_t i = from; i < count; ++i) {
            if (presences[i] != Presence::defaulted) {
                return r.fail_unpositioned(detail::invalid_length(
                    i, detail::record_length_text(detail::record_expecting<T>(), count)));
            }
        }
        return true;
    }
};

namespace detail {

template <class E>
constexpr auto variant_names() {
    if constexpr (UnitEnumType<E>) {
        return Schema<E>::names;
    } else {
        return std::apply(
            [](const auto&... v) { return std::array<std::string_view, sizeof...(v)>{v.name...}; },
            Schema<E>::variants);
    }
}

template <class E, std::size_t I>
bool read_variant(TextReader& r, E& out, bool object_form) {
    if constexpr (UnitEnumType<E>) {
        out = static_cast<E>(I);
        if (!object_form) return true;
        Null::Value unit_value;
        return Null::read(r, unit_value);
    } else {
        constexpr const auto& v = std::get<I>(Schema<E>::variants);
        using Variant = std::remove_cvref_t<decltype(v)>;
        using Alt = typename Variant::alternative;
        if constexpr (Variant::shape == VariantShape::unit) {
            out.template emplace<I>();
            if (!object_form) return true;
            Null::Value unit_value;
            return Null::read(r, unit_value);
        } else {
            if (!object_form) {
                return r.fail_unpositioned(
                    Variant::shape == VariantShape::newtype
                        ? "invalid type: unit variant, expected newtype variant"
                        : "invalid type: unit variant, expected struct variant");
            }
            Alt& alt = out.template emplace<I>();
            if constexpr (Variant::shape == VariantShape::newtype) {
                return read_fresh<typename Variant::codec>(r, alt.*(v.member));
            } else {
                return Record<Alt>::read_fresh(r, alt);
            }
        }
    }
}

template <class E>
using VariantReader = bool (*)(TextReader&, E&, bool);

// Writes the variant I of `value`, which holds that variant.
template <class E, std::size_t I>
void write_variant(TextWriter& w, const E& value) {
    constexpr const auto& v = std::get<I>(Schema<E>::variants);
    using Variant = std::remove_cvref_t<decltype(v)>;
    if constexpr (Variant::shape == VariantShape::unit) {
        w.string(v.name);
    } else {
        const auto& alt = std::get<I>(value);
        static constexpr auto key =
            prepare_key([] { return std::get<I>(Schema<E>::variants).name; });
        w.begin_object();
        w.key(key);
        if constexpr (Variant::shape == VariantShape::newtype) {
            Variant::codec::write(w, alt.*(v.member));
        } else {
            Record<typename Variant::alternative>::write(w, alt);
        }
        w.end_object();
    }
}

template <class E>
using VariantWriter = void (*)(TextWriter&, const E&);

template <class E>
constexpr auto variant_writers() {
    constexpr std::size_t n = variant_names<E>().size();
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<VariantWriter<E>, sizeof...(I)>{&write_variant<E, I>...};
    }
    (std::make_index_sequence<n>{});
}

template <class E>
constexpr auto variant_readers() {
    constexpr std::size_t n = variant_names<E>().size();
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<VariantReader<E>, sizeof...(I)>{&read_variant<E, I>...};
    }
    (std::make_index_sequence<n>{});
}

}  // namespace detail

// The variant name of an enumeration: the variant's index, or -1.
template <class E>
int match_name(std::string_view name) {
    static constexpr auto names = detail::variant_names<E>();
    return detail::match_name(names, name);
}

// An enumeration: a string naming a unit variant, or a one-member object {"Variant": content}.
template <class E>
struct Enum {
    using Value = E;
    static constexpr std::string_view expecting = "variant identifier";
    static constexpr auto names = detail::variant_names<E>();
    static constexpr auto readers = detail::variant_readers<E>();

    static bool read(TextReader& r, E& out) {
        const int c = r.peek_value();
        std::size_t index = 0;
        if (c == '"') return read_tag(r, index) && readers[index](r, out, false);
        if (c != '{') {
            return r.fail_at_byte(c == TextReader::end_of_text ? "EOF while parsing a value"
                                                               : "expected value");
        }
        if (!r.enter()) return false;
        r.take();
        if (r.peek() != '"') return r.refuse(expecting);
        if (!read_tag(r, index) || !r.colon() || !readers[index](r, out, true)) return false;
        r.leave();
        const int close = r.peek();
        if (close == '}') {
            r.take();
            return true;
        }
        return r.fail_at_cursor(close == TextReader::end_of_text ? "EOF while parsing an object"
                                                                 : "expected value");
    }

    // A unit variant as its name; a newtype or record variant as a one-key object.
    static void write(TextWriter& w, const E& value) {
        if constexpr (UnitEnumType<E>) {
            w.string(names[static_cast<std::size_t>(value)]);
        } else {
            static constexpr auto writers = detail::variant_writers<E>();
            writers[value.index()](w, value);
        }
    }

    // The variant name, a JSON string at the cursor, as its index.
    static bool read_tag(TextReader& r, std::size_t& index) {
        std::string_view name;
        if (!r.short_string_token(name)) return false;
        const int found = detail::match_name(names, name);
        if (found < 0) {
            return r.fail_at_cursor(detail::unknown_variant(name, names.data(), names.size()));
        }
        index = static_cast<std::size_t>(found);
        return true;
    }
};

// Reads one value of any described type.
template <class T>
bool read_value(TextReader& r, T& out) {
    return DefaultCodec<T>::type::read(r, out);
}

// Writes one value of any described type.
template <class T>
void write_value(TextWriter& w, const T& value) {
    DefaultCodec<T>::type::write(w, value);
}

}  // namespace sorvel::json
