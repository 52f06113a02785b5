// Environment variables changed for one test and restored when it ends.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/environment.hpp"

namespace sorvel::test {

// Remembers what each variable held before its first change here and puts that back on
// destruction, removing those that were absent.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                (void)platform::set_environment_variable(name, *value);
            } else {
                (void)platform::unset_environment_variable(name);
            }
        }
    }

    // Sets the variable, or removes it for none.
    void set(const std::string& name, std::optional<std::string_view> value) {
        // Saves before changing, and once per name: after A is set to "1" and then "2", the map
        // still holds what A had before both.
        if (!saved_.contains(name)) saved_[name] = platform::environment_variable(name);
        if (value) {
            (void)platform::set_environment_variable(name, *value);
        } else {
            (void)platform::unset_environment_variable(name);
        }
    }
    void unset(const std::string& name) { set(name, std::nullopt); }

private:
    // None records a variable that was absent, which the destructor removes instead of setting it
    // to empty text.
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace sorvel::test
