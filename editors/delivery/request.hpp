// The request of a delivery job ("request.json"): what the job's process is asked to do and the
// paths of its files.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <tuple>

#include "core/json/schema.hpp"
#include "studio/path_codec.hpp"

namespace sorvel::delivery {

// The two actions of a job: fetch the catalogue, or also install one version.
inline constexpr std::string_view catalog_action = "catalog";
inline constexpr std::string_view install_action = "install";

// Fields in the order they are written, which is also the byte order of their keys. Paths are
// full paths, UTF-8.
struct DeliveryRequest {
    std::string action;                  // catalog_action or install_action
    std::string certificate;             // the publisher certificate in the job folder
    std::string error;                   // "error.txt" in the job folder
    std::string install_root;            // the preferences' installation folder, unchanged
    std::string progress;                // "progress.txt" in the job folder
    std::string result;                  // "result.json" in the job folder
    std::string url;                     // the preferences' catalogue address, unchanged
    std::optional<std::string> version;  // the version to install; none (null) for the catalogue

    bool operator==(const DeliveryRequest&) const = default;
};

// The request as one compact JSON object, without a final line break. Fails with "path contains
// invalid UTF-8 characters" when one of its paths is not valid UTF-8.
[[nodiscard]] std::expected<std::string, std::string> write_delivery_request(
    const DeliveryRequest& request);

}  // namespace sorvel::delivery

namespace sorvel::json {

template <>
struct Schema<delivery::DeliveryRequest> {
    using R = delivery::DeliveryRequest;
    static constexpr std::string_view name = "DeliveryRequest";
    using Path = studio::PathCodec;
    static constexpr auto fields = std::tuple{
        field("action", &R::action),
        field<Path>("certificate", &R::certificate),
        field<Path>("error", &R::error),
        field<Path>("install_root", &R::install_root),
        field<Path>("progress", &R::progress),
        field<Path>("result", &R::result),
        field("url", &R::url),
        field("version", &R::version, optional),
    };
};

}  // namespace sorvel::json
