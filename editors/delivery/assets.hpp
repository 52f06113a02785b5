// The files every delivery job folder receives, compiled into the program from data/delivery.
#pragma once

#include <string_view>

namespace sorvel::data {

// "Delivery.ps1": the delivery script, ASCII text, written unchanged.
std::string_view delivery_script();
// "Wrenmoor-LTD.cer": the publisher certificate (X.509, DER) whose RSA key verifies the
// catalogue's signature.
std::string_view publisher_certificate();

}  // namespace sorvel::data

namespace sorvel::delivery {

inline constexpr std::string_view script_file_name = "Delivery.ps1";
inline constexpr std::string_view certificate_file_name = "Wrenmoor-LTD.cer";

}  // namespace sorvel::delivery
