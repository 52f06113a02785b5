// The world of a project: its time slots, and its locations with the activities offered there.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::model {

// Something to do at a location. Stats are named numeric story variables.
struct Activity {
    std::string id;
    std::string name;
    std::uint32_t time_cost = 0;
    // JSON `requires` (a keyword here): stat name to the amount the activity requires.
    std::map<std::string, std::int64_t> requires_;
    // Stat name to the signed amount the activity changes it by.
    std::map<std::string, std::int64_t> effects;
    bool operator==(const Activity&) const = default;
};

struct Location {
    std::string id;
    std::string name;
    std::string description;
    std::vector<Activity> activities;
    bool operator==(const Location&) const = default;
};

struct World {
    // Names of the time slots of a day, in order.
    std::vector<std::string> slots;
    std::vector<Location> locations;
    bool operator==(const World&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::Activity> {
    static constexpr std::string_view name = "Activity";
    static constexpr auto fields = std::tuple{
        field("id", &model::Activity::id),
        field("name", &model::Activity::name),
        field("time_cost", &model::Activity::time_cost),
        field("requires", &model::Activity::requires_),
        field("effects", &model::Activity::effects),
    };
};

template <>
struct Schema<model::Location> {
    static constexpr std::string_view name = "Location";
    static constexpr auto fields = std::tuple{
        field("id", &model::Location::id),
        field("name", &model::Location::name),
        field("description", &model::Location::description),
        field("activities", &model::Location::activities),
    };
};

template <>
struct Schema<model::World> {
    static constexpr std::string_view name = "World";
    static constexpr auto fields = std::tuple{
        field("slots", &model::World::slots),
        field("locations", &model::World::locations),
    };
};

}  // namespace sorvel::json
