// Generates a large, valid project manifest (indented JSON) for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace sorvel::bench {

// A manifest of about `target_bytes` bytes: many screens with nodes and components, story values,
// sprites, assets and scenes, every reference pointing at something that exists.
std::string generate_manifest(std::size_t target_bytes);

}  // namespace sorvel::bench
