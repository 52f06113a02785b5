// Reader and writers of the release catalogue.
#include "studio/catalog.hpp"

#include "studio/documents.hpp"

namespace sorvel::studio {

std::expected<Catalog, std::string> parse_catalog_json(std::string_view bytes) {
    return read_document<Catalog>(bytes);
}

std::string write_catalog_pretty(const Catalog& catalog) {
    return json::write_document(catalog, json::Layout::indented);
}

std::string write_catalog_compact(const Catalog& catalog) {
    return json::write_document(catalog, json::Layout::compact);
}

}  // namespace sorvel::studio
