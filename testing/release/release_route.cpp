// A loopback release service of one release.
#include "testing/release/release_route.hpp"

#include "testing/release/delivery_job.hpp"
#include "testing/release/test_pki.hpp"

namespace sorvel::worker::testing {

// Builds the catalogue from the very bytes it routes and from the server's own address, so a
// client that starts at the catalogue is led to a package whose size and hash match it.
void serve_one_release(HttpsServer& server, const std::string& package,
                       const std::string& version) {
    Response zip;
    zip.body = package;
    server.route("/editor.zip", zip);
    Response catalog;
    catalog.body = envelope(catalog_json({release_of(package, version, server.url("/editor.zip"))}),
                            test_pki().publisher_key.get());
    server.route("/catalog.json", catalog);
}

}  // namespace sorvel::worker::testing
