// Reader styles: the look of preference controls, dialogue history lists and save-slot grids.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/json/schema.hpp"

namespace sorvel::model {

// Text size, colours, corner radius and font of a reader-facing control.
struct ReaderStyle {
    float size = 26.0F;
    std::array<std::uint8_t, 4> color{236, 240, 250, 255};
    std::array<std::uint8_t, 4> fill{30, 40, 59, 245};
    std::array<std::uint8_t, 4> accent{166, 147, 255, 255};
    std::uint8_t radius = 8;
    std::optional<std::string> font;  // font asset id
    bool operator==(const ReaderStyle&) const = default;
};

// Look and paging of a dialogue history list.
struct HistoryStyle {
    ReaderStyle appearance;
    std::array<std::uint8_t, 4> name_color{166, 147, 255, 255};
    float spacing = 20.0F;
    bool show_names = true;
    bool show_search = true;
    std::uint32_t page_size = 40;
    bool operator==(const HistoryStyle&) const = default;
};

// Layout and look of a grid of save slots; its defaults are its own, not those of ReaderStyle.
struct SaveSlotStyle {
    bool show_modes = true;
    std::uint32_t columns = 3;
    std::uint32_t rows = 2;
    float spacing = 20.0F;
    float size = 22.0F;
    std::array<std::uint8_t, 4> color{235, 240, 250, 255};
    std::array<std::uint8_t, 4> fill{30, 38, 58, 245};
    std::array<std::uint8_t, 4> accent{165, 145, 255, 255};
    std::uint8_t radius = 10;
    std::optional<std::string> font;          // font asset id
    std::optional<std::string> sprite;        // sprite id
    std::optional<std::string> hover_sprite;  // sprite id under the pointer
    bool operator==(const SaveSlotStyle&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::ReaderStyle> {
    using T = model::ReaderStyle;
    static constexpr std::string_view name = "ReaderStyle";
    static constexpr auto fields = std::tuple{
        field("size", &T::size, defaulted),     field("color", &T::color, defaulted),
        field("fill", &T::fill, defaulted),     field("accent", &T::accent, defaulted),
        field("radius", &T::radius, defaulted), field("font", &T::font, defaulted),
    };
};

template <>
struct Schema<model::HistoryStyle> {
    using T = model::HistoryStyle;
    static constexpr std::string_view name = "HistoryStyle";
    static constexpr auto fields = std::tuple{
        field("appearance", &T::appearance, defaulted),
        field("name_color", &T::name_color, defaulted),
        field("spacing", &T::spacing, defaulted),
        field("show_names", &T::show_names, defaulted),
        field("show_search", &T::show_search, defaulted),
        field("page_size", &T::page_size, defaulted),
    };
};

template <>
struct Schema<model::SaveSlotStyle> {
    using T = model::SaveSlotStyle;
    static constexpr std::string_view name = "SaveSlotStyle";
    static constexpr auto fields = std::tuple{
        field("show_modes", &T::show_modes, defaulted),
        field("columns", &T::columns, defaulted),
        field("rows", &T::rows, defaulted),
        field("spacing", &T::spacing, defaulted),
        field("size", &T::size, defaulted),
        field("color", &T::color, defaulted),
        field("fill", &T::fill, defaulted),
        field("accent", &T::accent, defaulted),
        field("radius", &T::radius, defaulted),
        field("font", &T::font, defaulted),
        field("sprite", &T::sprite, defaulted),
        field("hover_sprite", &T::hover_sprite, defaulted),
    };
};

}  // namespace sorvel::json
