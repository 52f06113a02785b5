// The project writers, one instance of the generic record writer for both layouts.
#include "core/model/project_writer.hpp"

#include "core/json/document.hpp"

namespace sorvel::model {

void write_project_pretty(const Project& project, std::string& out) {
    json::write_document(project, json::Layout::indented, out);
}

void write_project_compact(const Project& project, std::string& out) {
    json::write_document(project, json::Layout::compact, out);
}

std::string write_project_pretty(const Project& project) {
    std::string text;
    write_project_pretty(project, text);
    return text;
}

std::string write_project_compact(const Project& project) {
    std::string text;
    write_project_compact(project, text);
    return text;
}

}  // namespace sorvel::model
