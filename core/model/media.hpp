// Media records of a project: sprites cut from image assets, and videos converted to frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/json/schema.hpp"

namespace sorvel::model {

// A named rectangle of an image asset.
struct Sprite {
    std::string id;
    std::string name;
    // Id of the image asset.
    std::string asset;
    // Source pixels: x, y, width, height.
    std::array<std::uint32_t, 4> rect{};
    // Borders in pixels: the first and third across the width, the second and fourth across the
    // height.
    std::array<float, 4> border{};
    std::array<float, 2> pivot{};
    bool operator==(const Sprite&) const = default;
};

// A video asset converted into frames; the video asset's id also names the converted video.
struct VideoClip {
    std::string asset;
    // Project-relative path of the frames.
    std::string frames;
    std::uint32_t fps = 0;
    std::uint32_t frame_count = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Id of the audio asset that goes with the video.
    std::optional<std::string> audio;
    bool operator==(const VideoClip&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::Sprite> {
    static constexpr std::string_view name = "Sprite";
    static constexpr auto fields = std::tuple{
        field("id", &model::Sprite::id),         field("name", &model::Sprite::name),
        field("asset", &model::Sprite::asset),   field("rect", &model::Sprite::rect),
        field("border", &model::Sprite::border), field("pivot", &model::Sprite::pivot),
    };
};

template <>
struct Schema<model::VideoClip> {
    static constexpr std::string_view name = "VideoClip";
    static constexpr auto fields = std::tuple{
        field("asset", &model::VideoClip::asset),
        field("frames", &model::VideoClip::frames),
        field("fps", &model::VideoClip::fps),
        field("frame_count", &model::VideoClip::frame_count),
        field("width", &model::VideoClip::width),
        field("height", &model::VideoClip::height),
        field("audio", &model::VideoClip::audio, optional),
    };
};

}  // namespace sorvel::json
