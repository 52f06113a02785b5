// Readers and writers of the library and editor-version documents.
#include "studio/library.hpp"

#include "studio/documents.hpp"

namespace sorvel::studio {

// Binds the generic document reader and writer to the library and editor-version records, passing
// their errors on unchanged.
std::expected<Library, std::string> parse_library_json(std::string_view bytes) {
    return read_document<Library>(bytes);
}

std::expected<EditorVersion, std::string> parse_editor_version_json(std::string_view bytes) {
    return read_document<EditorVersion>(bytes);
}

std::expected<std::string, std::string> write_library_pretty(const Library& library) {
    return write_document(library, json::Layout::indented);
}

// Bypasses the studio's write_document: this record has no path field, so there is no UTF-8 check
// that could fail.
std::string write_editor_version_pretty(const EditorVersion& version) {
    return json::write_document(version, json::Layout::indented);
}

}  // namespace sorvel::studio
