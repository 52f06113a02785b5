// Writing the request of a delivery job.
#include "editors/delivery/request.hpp"

#include "core/json/document.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::delivery {

std::expected<std::string, std::string> write_delivery_request(const DeliveryRequest& request) {
    const bool valid =
        text::is_valid_utf8(request.action) && text::is_valid_utf8(request.certificate) &&
        text::is_valid_utf8(request.error) && text::is_valid_utf8(request.install_root) &&
        text::is_valid_utf8(request.progress) && text::is_valid_utf8(request.result) &&
        text::is_valid_utf8(request.url) && text::is_valid_utf8(request.version.value_or(""));
    if (!valid) return std::unexpected(std::string(invalid_utf8_path));
    return json::write_document(request, json::Layout::compact);
}

}  // namespace sorvel::delivery
