// Reader of the release catalogue.
#include "studio/catalog.hpp"

#include "studio/documents.hpp"

namespace sorvel::studio {

std::expected<Catalog, std::string> parse_catalog_json(std::string_view bytes) {
    return read_document<Catalog>(bytes);
}

}  // namespace sorvel::studio
