// Reading an object of loosely named members with the project's JSON text reader.
#include "worker/loose_object.hpp"

#include "core/json/error.hpp"

namespace sorvel::worker {

namespace {

// Turns one JSON text into a flat list of named members and answers lookups on it without regard
// to ASCII case. The two parse functions drive a text reader through a pair of mutually recursive
// helpers, one for the members of an object and one for a single value. A flag passed down the
// recursion limits what is kept: it is true for the outermost object and false below it. Failures
// stay in the reader while the helpers return false, and the parse function turns them into text
// at the end.
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Declared ahead because arrays and object values read their inner objects through it, while it
// reads each value through them.
bool read_members(json::TextReader& r, LooseObject& object, bool keep_objects);

// The objects of an array: each element that is an object, its own members read over.
bool read_array_objects(json::TextReader& r, LooseValue& value) {
    return json::detail::read_bracketed(r, '[', "a sequence", [&] {
        for (bool first = true; r.next_element(first); first = false) {
            if (r.peek() != '{') {
                if (!r.skip_value()) return false;
                continue;
            }
            // The inner members are read with the flag off. For
            // {"releases":[{"version":"1","files":[{"a":1}]}]}, "releases" holds one object, whose
            // "files" has the kind array but an empty object list.
            LooseObject element;
            if (!json::detail::read_bracketed(r, '{', "a map",
                                              [&] { return read_members(r, element, false); })) {
                return false;
            }
            value.objects.push_back(std::move(element));
        }
        return !r.failed();
    });
}

// Chooses the kind by the next character alone, which is peeked and not consumed, so strings,
// numbers and brackets are still whole when their own readers start.
bool read_member_value(json::TextReader& r, LooseValue& value, bool keep_objects) {
    const int c = r.peek();
    switch (c) {
        case '"': {
            std::string_view token;
            if (!r.string_token(token)) return false;
            value.kind = LooseValue::Kind::text;
            value.text.assign(token.data(), token.size());
            return true;
        }
        case 'n':
            r.take();
            value.kind = LooseValue::Kind::null;
            // The first letter is already taken, so only the rest of the word is required here.
            return r.literal_rest("ull");
        case 't':
        case 'f':
            r.take();
            value.kind = LooseValue::Kind::boolean;
            // The word is kept as text, yet LooseObject::text still gives none for it because that
            // checks the kind.
            value.text = c == 't' ? "true" : "false";
            return r.literal_rest(c == 't' ? "rue" : "alse");
        case '[':
            value.kind = LooseValue::Kind::array;
            return keep_objects ? read_array_objects(r, value) : r.skip_value();
        case '{': {
            value.kind = LooseValue::Kind::object;
            if (!keep_objects) return r.skip_value();
            LooseObject object;
            if (!json::detail::read_bracketed(r, '{', "a map",
                                              [&] { return read_members(r, object, false); })) {
                return false;
            }
            // A single object is stored as a list of one, so callers can treat it like an array
            // with one element.
            value.objects.push_back(std::move(object));
            return true;
        }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                value.kind = LooseValue::Kind::number;
                return r.number_token(value.number);
            }
            return r.refuse("a value");
    }
}

bool read_members(json::TextReader& r, LooseObject& object, bool keep_objects) {
    for (bool first = true; r.next_member(first); first = false) {
        std::string_view key;
        if (!r.string_token(key)) return false;
        std::string name(key);
        // The lookup ignores case, so "url" followed by "URL" is refused. This keeps every name
        // unique, and find can stop at its first match. The check compares against all earlier
        // members, so its cost grows with the square of their number.
        if (object.find(name)) return r.fail_at_cursor("duplicate field `" + name + "`");
        if (!r.colon()) return false;
        LooseValue value;
        if (!read_member_value(r, value, keep_objects)) return false;
        object.members.emplace_back(std::move(name), std::move(value));
    }
    // The loop ends at the closing bracket and also on an error, and only the reader's state tells
    // the two apart.
    return !r.failed();
}

}  // namespace

// Only A to Z are folded; bytes outside ASCII must be identical, so the result does not depend on
// the locale.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

// The pointer leads into the member list and is good only while this object lives and its list is
// not changed.
const LooseValue* LooseObject::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (equals_ignoring_ascii_case(name, key)) return &value;
    }
    return nullptr;
}

std::optional<std::string> LooseObject::text(std::string_view key) const {
    const LooseValue* value = find(key);
    if (!value || value->kind != LooseValue::Kind::text) return std::nullopt;
    return value->text;
}

bool LooseObject::is_one(std::string_view key) const {
    const LooseValue* value = find(key);
    return value && value->kind == LooseValue::Kind::number &&
           value->number.kind == json::NumberKind::unsigned_integer &&
           value->number.unsigned_value == 1;
}

std::optional<std::uint64_t> LooseObject::unsigned_integer(std::string_view key) const {
    const LooseValue* value = find(key);
    if (!value || value->kind != LooseValue::Kind::number ||
        value->number.kind != json::NumberKind::unsigned_integer) {
        return std::nullopt;
    }
    return value->number.unsigned_value;
}

const std::vector<LooseObject>& LooseObject::objects(std::string_view key) const {
    // A shared empty list gives the returned reference something lasting to refer to when the
    // member is missing.
    static const std::vector<LooseObject> none;
    const LooseValue* value = find(key);
    return value ? value->objects : none;
}

std::expected<LooseObject, std::string> parse_loose_object(std::string_view text) {
    json::TextReader r(text);
    LooseObject object;
    bool read = json::detail::read_bracketed(r, '{', "a map",
                                             [&] { return read_members(r, object, true); });
    // The reader stops after the closing bracket, so text such as {} x is caught only by this
    // check.
    if (read && r.peek() != json::TextReader::end_of_text)
        read = r.fail_at_byte("trailing characters");
    if (!read) return std::unexpected(json::error_text(text, r.take_error()));
    return object;
}

std::expected<LooseObject, std::string> parse_loose_members(std::string_view text) {
    json::TextReader r(text);
    // An object is parsed afresh from the start of the text, since this reader has only looked at
    // the first character.
    if (r.peek() == '{') return parse_loose_object(text);
    // A value of another kind is still read to its end, so malformed JSON remains an error and
    // does not pass as an object without members.
    bool read = r.skip_value();
    if (read && r.peek() != json::TextReader::end_of_text)
        read = r.fail_at_byte("trailing characters");
    if (!read) return std::unexpected(json::error_text(text, r.take_error()));
    return LooseObject{};
}

}  // namespace sorvel::worker
