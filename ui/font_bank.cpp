// Baking the registered font families into the toolkit's atlas for each size asked for.
#include "ui/font_bank.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/default_font_files.hpp"

namespace sorvel::ui {

namespace {

// Baked at every size from the start: Basic Latin (the interface's own texts are mostly in it).
constexpr ImWchar first_printable = 0x20, last_ascii = 0x7E;
// What the toolkit draws for bytes that are not UTF-8 and, once baked, for a character without a
// glyph (before, it draws "?"). Baked only once needed: the toolkit's per-size lookup tables
// reach up to the highest character baked, and their size is most of a bake's cost.
constexpr ImWchar replacement_character = 0xFFFD;

}  // namespace

FontDefinitions FontDefinitions::defaults() {
    FontDefinitions definitions;
    definitions.faces.emplace(std::string(builtin_face), FontFace{});
    definitions.faces.emplace(std::string(emoji_face), FontFace{.data = emoji_font_file()});
    definitions.faces.emplace(std::string(symbol_face), FontFace{.data = symbol_font_file()});
    const std::vector<std::string> faces{std::string(builtin_face), std::string(emoji_face),
                                         std::string(symbol_face)};
    definitions.families.emplace(std::string(proportional_family), faces);
    definitions.families.emplace(std::string(monospace_family), faces);
    return definitions;
}

FontBank::FontBank() : definitions_(FontDefinitions::defaults()) {
    requests_.insert(default_);
}

void FontBank::set_definitions(FontDefinitions definitions) {
    // The toolkit reads ranges up to a terminating zero.
    for (auto& [name, face] : definitions.faces) {
        if (!face.glyph_ranges.empty() && face.glyph_ranges.back() != 0) {
            face.glyph_ranges.push_back(0);
        }
    }
    pending_ = std::move(definitions);
    dirty_ = true;
}

void FontBank::set_default_font(FontRequest request) {
    default_ = request;
    prepare(std::move(request));
}

void FontBank::prepare(FontRequest request) {
    if (requests_.insert(std::move(request)).second) dirty_ = true;
}

void FontBank::cover(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // Basic Latin is always baked (control characters are not drawn).
        if (static_cast<unsigned char>(*at) < 0x80) {
            ++at;
            continue;
        }
        // Decoded as the toolkit decodes what it draws.
        unsigned int character = 0;
        at += ImTextCharFromUtf8(&character, at, end);
        if (characters_.insert(character).second) dirty_ = true;
    }
}

bool FontBank::covers(char32_t character) const {
    return (character >= first_printable && character <= last_ascii) ||
           characters_.contains(character);
}

std::vector<ImWchar> FontBank::character_ranges() const {
    std::vector<ImWchar> ranges{first_printable, last_ascii};
    auto add = [&ranges](ImWchar character) {
        if (character == ranges.back() + 1) {
            ranges.back() = character;
        } else {
            ranges.insert(ranges.end(), {character, character});
        }
    };
    for (char32_t character : characters_) add(static_cast<ImWchar>(character));
    ranges.push_back(0);
    return ranges;
}

ImFont* FontBank::font(std::string_view family, float points) {
    FontRequest wanted{std::string(family), points};
    if (auto found = baked_.find(wanted); found != baked_.end()) return found->second;
    prepare(wanted);
    // Stand-in: the nearest baked size of the family, else the default font.
    ImFont* nearest = nullptr;
    float best = 0.0f;
    for (const auto& [request, font] : baked_) {
        if (request.family != family) continue;
        const float distance = std::fabs(request.points - points);
        if (!nearest || distance < best) nearest = font, best = distance;
    }
    if (nearest) return nearest;
    auto fallback = baked_.find(default_);
    return fallback != baked_.end() ? fallback->second : nullptr;
}

void FontBank::note_pixels_per_point(float pixels_per_point, Clock::time_point now) {
    if (pixels_per_point != current_ppp_) {
        current_ppp_ = pixels_per_point;
        ppp_since_ = now;
    }
}

bool FontBank::bake_due(Clock::time_point now) const {
    if (dirty_ || baked_ppp_ == 0.0f) return true;
    return current_ppp_ != baked_ppp_ && now - ppp_since_ >= rebake_delay;
}

std::optional<FontBank::Clock::time_point> FontBank::next_bake_time() const {
    if (dirty_ || baked_ppp_ == 0.0f) return Clock::time_point::min();
    if (current_ppp_ != baked_ppp_) return ppp_since_ + rebake_delay;
    return std::nullopt;
}

const std::vector<std::string>* FontBank::family_faces(std::string_view family) const {
    auto found = definitions_.families.find(family);
    if (found == definitions_.families.end() || found->second.empty()) {
        found = definitions_.families.find(proportional_family);
    }
    return found == definitions_.families.end() || found->second.empty() ? nullptr : &found->second;
}

void FontBank::bake(ImFontAtlas& atlas, ImGuiIO& io) {
    if (pending_) definitions_ = *std::exchange(pending_, std::nullopt);
    atlas.Clear();
    baked_.clear();
    baked_ranges_ = character_ranges();
    const float ppp = current_ppp_;
    for (const FontRequest& request : requests_) {
        const std::vector<std::string>* faces = family_faces(request.family);
        ImFont* font = nullptr;
        if (faces) {
            for (const std::string& name : *faces) {
                auto face = definitions_.faces.find(name);
                if (face == definitions_.faces.end()) continue;
                const FontFace& f = face->second;
                ImFontConfig config;
                config.MergeMode = font != nullptr;
                config.SizePixels = std::max(1.0f, request.points * ppp * f.scale);
                config.GlyphOffset.y = f.y_offset * ppp;
                config.FontNo = f.index;
                // Each character comes from the first face of the family that has it: the
                // toolkit skips what an earlier face of the font already drew.
                config.GlyphRanges =
                    f.glyph_ranges.empty() ? baked_ranges_.data() : f.glyph_ranges.data();
                ImFont* added = nullptr;
                if (f.data.empty()) {
                    added = atlas.AddFontDefault(&config);
                } else {
                    // The toolkit copies bytes that it does not own, at every size (tens of
                    // megabytes for a large face): it is handed them as its own, so it keeps the
                    // pointer, and takes back at once that it owns them, so it never frees them.
                    config.FontData = const_cast<char*>(f.data.data());
                    config.FontDataSize = static_cast<int>(f.data.size());
                    config.FontDataOwnedByAtlas = true;
                    added = atlas.AddFont(&config);
                    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
                }
                if (!font) font = added;
            }
        }
        if (!font) {
            // A family without a usable face draws with the built-in one.
            ImFontConfig config;
            config.SizePixels = std::max(1.0f, request.points * ppp);
            config.GlyphRanges = baked_ranges_.data();
            font = atlas.AddFontDefault(&config);
        }
        baked_.emplace(request, font);
    }
    atlas.Build();
    io.FontDefault = baked_.at(default_);
    io.FontGlobalScale = 1.0f / ppp;
    baked_ppp_ = ppp;
    dirty_ = false;
    ask_for_replacement_where_missing();
}

void FontBank::ask_for_replacement_where_missing() {
    if (characters_.contains(replacement_character)) return;
    for (const auto& [request, font] : baked_) {
        for (char32_t character : characters_) {
            if (!font->FindGlyphNoFallback(static_cast<ImWchar>(character))) {
                characters_.insert(replacement_character);
                dirty_ = true;
                return;
            }
        }
    }
}

}  // namespace sorvel::ui
