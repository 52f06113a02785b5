// Builds the benchmark manifest text with a small indenting emitter.
#include "bench/manifest_generator.hpp"

#include <string_view>

namespace sorvel::bench {
namespace {

// Emits indented JSON: two spaces per level, one member or element per line.
class Emitter {
public:
    // Grows with each call; generate_manifest reads its size between screens to decide when to
    // stop.
    std::string text;

    // Starts an object or array one level deeper, with no child written yet. Each call needs a
    // matching close, because depth_ sets the indentation of everything after it. The key is empty
    // for array elements and for the root.
    void open(std::string_view key, char bracket) {
        member(key);
        text += bracket;
        ++depth_;
        first_ = true;
    }
    // The caller passes the bracket that fits the matching open; nothing here checks it.
    void close(char bracket) {
        --depth_;
        // An empty container closes on the same line, as in "requires": [].
        if (!first_) newline();
        text += bracket;
        // The container just closed is itself an item of its parent, so the next sibling needs a
        // comma.
        first_ = false;
    }
    // Writes the value as it stands, so it must already be valid JSON: a number, null, true or an
    // array on one line.
    void raw(std::string_view key, std::string_view value) {
        member(key);
        text += value;
        first_ = false;
    }
    // Puts quotes around the value but escapes nothing, so neither key nor value may hold a quote,
    // a backslash or a control character.
    void str(std::string_view key, std::string_view value) {
        member(key);
        text += '"';
        text += value;
        text += '"';
        first_ = false;
    }
    void num(std::string_view key, long long value) { raw(key, std::to_string(value)); }

private:
    void newline() {
        text += '\n';
        text.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    // Does the separating for every item: a comma after an earlier sibling, a new line with
    // indentation, then the key if there is one. Callers set first_ again once their value or
    // bracket is written.
    void member(std::string_view key) {
        // The root has no sibling and starts the text, so it gets neither comma nor new line.
        if (depth_ > 0) {
            if (!first_) text += ',';
            newline();
        }
        first_ = true;
        if (!key.empty()) {
            text += '"';
            text += key;
            text += "\": ";
        }
    }
    int depth_ = 0;
    // True while the innermost open container has no item yet; it decides both the comma and
    // whether close starts a new line.
    bool first_ = true;
};

std::string id(std::string_view prefix, std::size_t n) {
    return std::string(prefix) + "-" + std::to_string(n);
}

// Writes one component as an object whose single key names its type. Any kind is accepted, since
// only its remainder by 6 counts: 13 gives Text, and 5 falls to the default, Animation.
void component(Emitter& e, std::size_t screen, std::size_t node, std::size_t kind) {
    e.open("", '{');
    switch (kind % 6) {
        case 0:
            e.open("Image", '{');
            // The remainder keeps the reference within the 16 images that generate_manifest lists
            // under assets; node 20 uses image-4.
            e.str("asset", id("image", node % 16));
            e.raw("sprite", "null");
            e.str("mode", "Sliced");
            e.raw("tint", "[255, 255, 255, 255]");
            e.raw("border", "[4.0, 4.0, 4.0, 4.0]");
            e.raw("hover_sprite", "null");
            e.raw("pressed_sprite", "null");
            e.close('}');
            break;
        case 1:
            e.open("Text", '{');
            // The name in braces matches a key that generate_manifest writes under values, where
            // flag-1 holds the text "value 1".
            e.str("text", "Hello {flag-1}, this is screen " + std::to_string(screen) + " node " +
                              std::to_string(node) + ".");
            e.raw("size", "18.5");
            e.raw("color", "[240, 236, 228, 255]");
            e.raw("center", "true");
            e.raw("font", "null");
            e.close('}');
            break;
        case 2:
            e.open("Shape", '{');
            e.str("kind", "Rectangle");
            e.raw("color", "[20, 24, 32, 230]");
            e.raw("end_color", "[40, 44, 52, 230]");
            e.raw("gradient", "true");
            e.raw("vertical", "false");
            e.raw("radius", "[6.0, 6.0, 6.0, 6.0]");
            e.raw("stroke", "[90, 120, 200, 255]");
            e.raw("width", "1.5");
            e.close('}');
            break;
        case 3:
            e.open("Layout", '{');
            e.str("kind", "Vertical");
            e.raw("padding", "[8.0, 8.0, 8.0, 8.0]");
            e.raw("spacing", "[4.0, 4.0]");
            e.raw("cell", "[120.0, 32.0]");
            e.num("columns", 2);
            e.close('}');
            break;
        case 4:
            e.open("Group", '{');
            e.raw("opacity", "0.875");
            e.raw("clip", "false");
            e.raw("interactable", "true");
            e.raw("visible", "true");
            e.close('}');
            break;
        default:
            e.open("Animation", '{');
            e.raw("duration", "0.35");
            e.raw("looping", "false");
            e.raw("ping_pong", "false");
            e.open("keys", '[');
            for (int k = 0; k < 2; ++k) {
                e.open("", '{');
                e.raw("reveal", "1.0");
                // The second key's time equals the duration above, so the two keys span the whole
                // animation; change them together.
                e.raw("time", k == 0 ? "0.0" : "0.35");
                e.raw("position", "[0.0, 12.5]");
                e.raw("scale", "[1.0, 1.0]");
                e.raw("rotation", "0.0");
                e.raw("opacity", k == 0 ? "0.0" : "1.0");
                e.close('}');
            }
            e.close(']');
            e.close('}');
    }
    e.close('}');
}

// The node number alone decides the variation. Node 9, for example, gets a condition (divisible by
// 3), is a button (remainder 1 by 4) with an effect (remainder 1 by 8), and carries Layout, Group
// and Animation before its Button.
void ui_node(Emitter& e, std::size_t screen, std::size_t node) {
    e.open("", '{');
    // Ids stay unique across screens while a screen has at most 1,000 nodes: node 5 of screen 2 is
    // node-2005.
    e.str("id", id("node", screen * 1000 + node));
    e.str("name", "Node " + std::to_string(node));
    e.raw("rect", "[0.125, 0.25, 0.5, 0.0625]");
    e.raw("color", "[255, 255, 255, 255]");
    e.raw("text_size", "16.0");
    e.str("kind", "Entity");
    e.open("visible_when", '[');
    if (node % 3 == 0) {
        e.open("", '{');
        e.str("variable", "courage");
        e.str("comparator", ">=");
        e.num("value", 2);
        e.close('}');
    }
    e.close(']');
    e.open("requires", '[');
    e.close(']');
    e.open("effects", '[');
    const bool button = node % 4 == 1;
    // Every other button gets an effect: nodes 1, 9 and 17 do, nodes 5 and 13 do not.
    if (button && node % 8 == 1) {
        e.open("", '{');
        e.open("Add", '{');
        e.str("variable", "courage");
        e.num("value", 1);
        e.close('}');
        e.close('}');
    }
    e.close(']');
    if (node == 0) {
        e.raw("parent", "null");
    } else {
        // Every other node hangs directly under node 0 of its own screen, so the tree is two
        // levels deep.
        e.str("parent", id("node", screen * 1000));
    }
    e.open("transform", '{');
    e.raw("anchor_min", "[0.0, 0.0]");
    e.raw("anchor_max", "[1.0, 1.0]");
    e.raw("pivot", "[0.5, 0.5]");
    e.raw("position", "[0.0, 0.0]");
    e.raw("size", "[320.0, 48.0]");
    e.raw("scale", "[1.0, 1.0]");
    e.raw("rotation", "0.0");
    e.close('}');
    e.open("components", '[');
    // Three consecutive kinds starting at the node's number, so neighbouring nodes differ and six
    // nodes in a row use each kind three times.
    for (std::size_t k = 0; k < 3; ++k) component(e, screen, node, node + k);
    if (button) {
        e.open("", '{');
        e.open("Control", '{');
        e.open("Button", '{');
        e.str("label", "Continue");
        e.str("action", "Continue");
        e.close('}');
        e.close('}');
        e.close('}');
    }
    e.close(']');
    e.close('}');
}

}  // namespace

// Writes the fixed sections first, then whole screens until the target is reached. The same target
// gives the same text, as nothing here depends on time or chance.
std::string generate_manifest(std::size_t target_bytes) {
    constexpr std::size_t nodes_per_screen = 40;
    constexpr std::size_t images = 16;
    Emitter e;
    // An eighth of headroom for the last screen and the closing brackets, which go past the
    // target: 8,000,000 reserves 9,000,000.
    e.text.reserve(target_bytes + target_bytes / 8);
    e.open("", '{');
    e.num("format_version", 1);
    e.str("id", "benchmark-novel");
    e.str("title", "Benchmark Novel");
    e.str("story", "story/main.sorvel");
    e.str("entry", "start");
    e.open("characters", '[');
    for (std::size_t c = 0; c < 8; ++c) {
        e.open("", '{');
        e.str("id", id("character", c));
        e.str("name", "Character " + std::to_string(c));
        e.raw("color", "[200, 120, 80]");
        e.close('}');
    }
    e.close(']');
    e.open("scenes", '[');
    for (std::size_t s = 0; s < 8; ++s) {
        e.open("", '{');
        e.str("id", id("scene", s));
        e.str("name", "Scene " + std::to_string(s));
        e.raw("background", "[12, 14, 20]");
        e.open("objects", '[');
        e.open("", '{');
        e.str("id", id("object", s));
        e.str("name", "Prop");
        e.raw("rect", "[0.1, 0.1, 0.2, 0.3]");
        e.raw("color", "[255, 255, 255, 255]");
        // There are 8 scenes and 16 images, so each scene's number is also a listed image.
        e.str("asset", id("image", s));
        e.raw("visible", "true");
        e.close('}');
        e.close(']');
        e.close('}');
    }
    e.close(']');
    e.open("assets", '[');
    for (std::size_t a = 0; a < images; ++a) {
        e.open("", '{');
        e.str("id", id("image", a));
        e.str("name", "Image " + std::to_string(a));
        e.str("path", "assets/images/image-" + std::to_string(a) + ".png");
        e.str("kind", "image");
        e.close('}');
    }
    e.close(']');
    e.open("dialogue_ui", '{');
    e.raw("rect", "[0.05, 0.7, 0.9, 0.25]");
    e.raw("panel_color", "[10, 12, 18, 220]");
    e.raw("text_size", "22.0");
    e.raw("accent", "[120, 160, 255]");
    e.close('}');
    e.open("world", '{');
    e.open("slots", '[');
    e.str("", "morning");
    e.str("", "evening");
    e.close(']');
    e.open("locations", '[');
    e.close(']');
    e.close('}');
    e.open("values", '{');
    for (std::size_t v = 0; v < 256; ++v) {
        e.open(id("flag", v), '{');
        // Even flags are Bool and odd ones Text, which gives 128 of each.
        if (v % 2 == 0) {
            e.raw("Bool", "true");
        } else {
            e.str("Text", "value " + std::to_string(v));
        }
        e.close('}');
    }
    e.close('}');
    e.open("sprites", '[');
    for (std::size_t s = 0; s < 256; ++s) {
        e.open("", '{');
        e.str("id", id("sprite", s));
        e.str("name", "Sprite " + std::to_string(s));
        // The 256 sprites share the 16 images in turn; sprite 17 uses image-1.
        e.str("asset", id("image", s % images));
        e.raw("rect", "[0, 0, 64, 64]");
        e.raw("border", "[0.0, 0.0, 0.0, 0.0]");
        e.raw("pivot", "[0.5, 0.5]");
        e.close('}');
    }
    e.close(']');
    e.open("screens", '[');
    // The size is checked only between screens, so the result is never shorter than the target and
    // may exceed it by up to a screen and the closing brackets. A target the fixed sections
    // already meet gives an empty screens array.
    for (std::size_t screen = 0; e.text.size() < target_bytes; ++screen) {
        e.open("", '{');
        e.str("id", id("screen", screen));
        e.str("name", "Screen " + std::to_string(screen));
        e.raw("background", "[8, 10, 14, 255]");
        e.open("nodes", '[');
        for (std::size_t node = 0; node < nodes_per_screen; ++node) ui_node(e, screen, node);
        e.close(']');
        e.raw("canvas", "null");
        e.close('}');
    }
    e.close(']');
    e.close('}');
    return e.text;
}

}  // namespace sorvel::bench
