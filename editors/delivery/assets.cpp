// The delivery job's files, linked into read-only data by the build (cmake/embed.cmake).
#include "editors/delivery/assets.hpp"

#include "core/text/linked_bytes.hpp"

extern "C" {
extern const char sorvel_delivery_script[];
extern const char sorvel_delivery_script_end[];
extern const char sorvel_publisher_certificate[];
extern const char sorvel_publisher_certificate_end[];
}

namespace sorvel::data {

std::string_view delivery_script() {
    return text::linked_bytes(sorvel_delivery_script, sorvel_delivery_script_end);
}

std::string_view publisher_certificate() {
    return text::linked_bytes(sorvel_publisher_certificate, sorvel_publisher_certificate_end);
}

}  // namespace sorvel::data
