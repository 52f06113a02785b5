// Temporary data of a user-interface context: values of any type kept under an id until removed
// or until the context ends. Never persisted.
#pragma once

#include <any>
#include <compare>
#include <cstdint>
#include <map>
#include <string_view>
#include <typeindex>
#include <utility>

namespace sorvel::ui {

// An identifier for temporary data: a 64-bit hash of a name (FNV-1a), or any number.
struct Id {
    std::uint64_t value = 0;

    static constexpr Id of(std::string_view name) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        return Id{hash};
    }
    friend constexpr auto operator<=>(Id, Id) = default;
};

// One value per (id, type): the same id can hold values of different types side by side.
class TempData {
public:
    // The value of type T under `id`, or null. Valid until that entry is replaced or removed.
    template <class T>
    T* get(Id id) {
        auto found = entries_.find(key<T>(id));
        return found == entries_.end() ? nullptr : std::any_cast<T>(&found->second);
    }
    template <class T>
    const T* get(Id id) const {
        auto found = entries_.find(key<T>(id));
        return found == entries_.end() ? nullptr : std::any_cast<T>(&found->second);
    }

    // Stores `value` under `id`, replacing the value of that type stored there before.
    template <class T>
    T& insert(Id id, T value) {
        std::any& slot = entries_[key<T>(id)];
        return slot.emplace<T>(std::move(value));
    }

    // The value under `id`, made by `make()` first when there is none.
    template <class T, class Make>
    T& get_or_insert_with(Id id, Make&& make) {
        if (T* found = get<T>(id)) return *found;
        return insert<T>(id, std::forward<Make>(make)());
    }

    // Removes the value of type T under `id`; true when there was one.
    template <class T>
    bool remove(Id id) {
        return entries_.erase(key<T>(id)) != 0;
    }

    void clear() { entries_.clear(); }

private:
    using Key = std::pair<std::uint64_t, std::type_index>;
    template <class T>
    static Key key(Id id) {
        return {id.value, std::type_index(typeid(T))};
    }

    std::map<Key, std::any> entries_;
};

}  // namespace sorvel::ui
