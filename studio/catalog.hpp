// The release catalogue document: the installable editor releases and the studio's news. The hub
// only reads it; values (schema, product, addresses, digests) are judged by the callers.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::studio {

struct Release {
    std::string version;
    std::string channel;
    std::string url;  // HTTPS address of the ZIP package
    std::uint64_t bytes = 0;
    std::string sha256;  // 64 hexadecimal digits
    std::uint32_t project_format = 0;
    std::string notes;

    bool operator==(const Release&) const = default;
};

struct News {
    std::string title;
    std::string date;
    std::string body;
    std::optional<std::string> url;

    bool operator==(const News&) const = default;
};

struct Catalog {
    std::uint32_t schema = 0;  // only 1 is supported
    std::string product;       // only "SorvelEditor" is supported
    std::vector<Release> releases;
    std::vector<News> news;

    bool operator==(const Catalog&) const = default;
};

// The catalogue's JSON text as a Catalog; the error is the reader's message with
// " at line L column C".
[[nodiscard]] std::expected<Catalog, std::string> parse_catalog_json(std::string_view bytes);

}  // namespace sorvel::studio

namespace sorvel::json {

template <>
struct Schema<studio::Release> {
    static constexpr std::string_view name = "Release";
    static constexpr auto fields = std::tuple{
        field("version", &studio::Release::version),
        field("channel", &studio::Release::channel),
        field("url", &studio::Release::url),
        field<U64>("bytes", &studio::Release::bytes),
        field("sha256", &studio::Release::sha256),
        field("project_format", &studio::Release::project_format),
        field("notes", &studio::Release::notes, defaulted),
    };
};

template <>
struct Schema<studio::News> {
    static constexpr std::string_view name = "News";
    static constexpr auto fields = std::tuple{
        field("title", &studio::News::title),
        field("date", &studio::News::date),
        field("body", &studio::News::body),
        field("url", &studio::News::url, defaulted),
    };
};

template <>
struct Schema<studio::Catalog> {
    static constexpr std::string_view name = "Catalog";
    static constexpr auto fields = std::tuple{
        field("schema", &studio::Catalog::schema),
        field("product", &studio::Catalog::product),
        field("releases", &studio::Catalog::releases, defaulted),
        field("news", &studio::Catalog::news, defaulted),
    };
};

}  // namespace sorvel::json
