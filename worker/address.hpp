// Download addresses: which ones a fetch may use, and where a redirect leads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvel::worker {

// True for an absolute address whose scheme is https (in any case) and which carries no user
// information (no user name or password, not even an empty one before an '@').
bool is_https_without_credentials(std::string_view address);

// The `Location` of a redirect resolved against the address that answered with it (a relative
// reference follows the current address, an absolute one stands alone); none when either cannot
// be read as an address.
std::optional<std::string> resolve_location(std::string_view current, std::string_view location);

}  // namespace sorvel::worker
