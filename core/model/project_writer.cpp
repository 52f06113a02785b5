// The project writers, one instance of the generic record writer for both layouts.
#include "core/model/project_writer.hpp"

#include "core/json/document.hpp"

namespace sorvel::model {

std::string write_project_pretty(const Project& project) {
    return json::write_document(project, json::Layout::indented);
}

std::string write_project_compact(const Project& project) {
    return json::write_document(project, json::Layout::compact);
}

}  // namespace sorvel::model
