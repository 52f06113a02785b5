// Writing the request of a delivery job.
#include "editors/delivery/request.hpp"

#include "studio/documents.hpp"

namespace sorvel::delivery {

std::expected<std::string, std::string> write_delivery_request(const DeliveryRequest& request) {
    return studio::write_document(request, json::Layout::compact);
}

}  // namespace sorvel::delivery
