// A loopback release service of one release: the package and the signed catalogue that lists it.
#pragma once

#include <string>

#include "testing/release/https_server.hpp"

namespace sorvel::worker::testing {

// Routes "/editor.zip" to `package` and "/catalog.json" to a catalogue signed with the test
// publisher's key, listing one release of `version` that describes the package truthfully.
void serve_one_release(HttpsServer& server, const std::string& package, const std::string& version);

}  // namespace sorvel::worker::testing
