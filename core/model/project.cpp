// The two document entries: a project manifest and an interrupted-save journal.
#include "core/model/project.hpp"

#include "core/json/document.hpp"

namespace sorvel::model {

std::expected<Project, std::string> parse_project_json(std::string_view text) {
    return json::parse_document<Project>(text);
}

std::expected<PendingSave, std::string> parse_pending_save_json(std::string_view text) {
    return json::parse_document<PendingSave>(text);
}

}  // namespace sorvel::model
