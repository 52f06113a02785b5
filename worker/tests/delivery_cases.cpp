// The delivery cases: catalogue and install jobs against the loopback release service, with
// the packages, envelopes and redirects each needs.
#include "worker/tests/delivery_cases.hpp"

#include <cctype>
#include <string_view>

#include "editors/delivery/script_messages.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/test_pki.hpp"
#include "worker/tests/archiver_packages.hpp"
#include "worker/unpack.hpp"

namespace sorvel::worker::testing {

namespace message = delivery::script_message;
using namespace std::chrono_literals;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

namespace {

JobSetup catalogue_job(std::string url, std::string action = "catalog") {
    JobSetup setup;
    setup.action = std::move(action);
    setup.url = std::move(url);
    setup.version = std::nullopt;
    return setup;
}

JobSetup install_job(std::string url, std::string version = "1.2.3") {
    JobSetup setup;
    setup.url = std::move(url);
    setup.version = std::move(version);
    return setup;
}

EVP_PKEY* publisher() {
    return test_pki().publisher_key.get();
}

std::string signed_catalog(const std::vector<TestRelease>& releases, std::uint32_t schema = 1,
                           const std::string& product = "SorvelEditor") {
    return envelope(catalog_json(releases, schema, product), publisher());
}

// A catalogue job on "/catalog.json", which serves `envelope_text`.
std::function<JobSetup(HttpsServer&)> catalogue_of(std::string envelope_text,
                                                   std::string action = "catalog") {
    return [=](HttpsServer& server) {
        server.route("/catalog.json", body_of(envelope_text));
        return catalogue_job(server.url("/catalog.json"), action);
    };
}

// A catalogue job on `path` after `routes` were added.
std::function<JobSetup(HttpsServer&)> catalogue_at(
    std::string path, std::function<void(HttpsServer&, const std::string& envelope)> routes) {
    return [=](HttpsServer& server) {
        const std::string envelope_text = signed_catalog({});
        server.route("/catalog.json", body_of(envelope_text));
        routes(server, envelope_text);
        return catalogue_job(server.url(path));
    };
}

// An install job from a catalogue written out, in which "URL", "BYTES" and "SHA" stand for the
// address, size and SHA-256 of the package that `entries` make (served at "/editor.zip").
std::function<JobSetup(HttpsServer&)> install_from_text(std::string catalogue_text,
                                                        std::vector<ZipEntry> entries) {
    return [=](HttpsServer& server) {
        const std::string package = zip_archive(entries);
        server.route("/editor.zip", body_of(package));
        std::string text = catalogue_text;
        replace_all(text, "URL", server.url("/editor.zip"));
        replace_all(text, "BYTES", std::to_string(package.size()));
        replace_all(text, "SHA", sha256_hex(package));
        server.route("/catalog.json", body_of(envelope(text, publisher())));
        return install_job(server.url("/catalog.json"));
    };
}

// An install job of "1.2.3" whose package, described truthfully, is the one `make` makes when
// the case runs.
std::function<JobSetup(HttpsServer&)> install_of_made(std::function<std::string()> make) {
    return [=](HttpsServer& server) {
        const std::string package = make();
        server.route("/editor.zip", body_of(package));
        server.route(
            "/catalog.json",
            body_of(signed_catalog({release_of(package, "1.2.3", server.url("/editor.zip"))})));
        return install_job(server.url("/catalog.json"));
    };
}

// An install job of "1.2.3" whose package, described truthfully, is `package`.
std::function<JobSetup(HttpsServer&)> install_of_archive(std::string package) {
    return install_of_made([package] { return package; });
}

// A catalogue of schema 1 for "SorvelEditor" whose releases are `releases` (JSON text).
std::string catalogue_with(const std::string& releases) {
    return R"({"schema":1,"product":"SorvelEditor","releases":)" + releases + "}";
}

// A release of "1.2.3" without its channel and notes, the package's values to be filled in.
constexpr std::string_view bare_release =
    R"({"version":"1.2.3","url":"URL","bytes":BYTES,"sha256":"SHA","project_format":1})";

// The good package with `entry` inserted after its first entry.
std::vector<ZipEntry> with_entry(ZipEntry entry, std::size_t at = 1) {
    auto entries = good_package();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return entries;
}

std::vector<ZipEntry> without(const std::string& name) {
    auto entries = good_package();
    std::erase_if(entries, [&](const ZipEntry& e) { return e.name == name; });
    return entries;
}

std::vector<ZipEntry> with_version_record(std::string record) {
    auto entries = good_package();
    entries[3].data = std::move(record);
    return entries;
}

// One stored entry that makes the archive exactly `size` bytes long (its name is 10 bytes:
// headers and end record take 118).
std::vector<ZipEntry> archive_of_size(std::size_t size) {
    return {ZipEntry("filler.bin", std::string(size - 118, 'f'))};
}

// Base64 text in lines of 76 characters, as mail encoders write it (a JSON string's "\r\n").
std::string in_lines(const std::string& text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size(); at += 76) {
        if (at > 0) lines += "\\r\\n";
        lines += text.substr(at, 76);
    }
    return lines;
}

// Base64 text of a padded last group with the bits that no byte takes set: the same bytes.
std::string with_unused_bits(std::string text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t last = text.find_last_not_of('=');
    const std::size_t unused = text.size() - 1 - last == 1 ? 0b11 : 0b1111;
    text[last] = alphabet[alphabet.find(text[last]) | unused];
    return text;
}

// The good package with `entry` at its end.
std::vector<ZipEntry> with_lying_entry(ZipEntry entry) {
    auto entries = good_package();
    entries.push_back(std::move(entry));
    return entries;
}

// An install job of the good package with its end records changed by `end`.
std::function<JobSetup(HttpsServer&)> good_package_ending(const ArchiveEnd& end) {
    return install_of_archive(with_end(zip_archive(good_package()), end));
}

// The good package and empty files "f0", "f1", ... after it, `entries` in all.
std::vector<ZipEntry> with_empty_files(std::size_t entries) {
    auto package = good_package();
    for (std::size_t i = 0; package.size() < entries; ++i) {
        package.push_back(ZipEntry("f" + std::to_string(i)));
    }
    return package;
}

std::string damaged(const std::string& name) {
    return std::string(damaged_entry) + name;
}

std::string port_of(const HttpsServer& server) {
    return std::to_string(server.port());
}

std::string with_missing(std::string_view file) {
    return std::string(message::package_missing) + std::string(file);
}

}  // namespace

std::vector<ZipEntry> good_package() {
    return package_entries("1.2.3");
}

std::function<JobSetup(HttpsServer&)> install_of(
    std::vector<ZipEntry> entries, std::function<void(TestRelease&, HttpsServer&)> change,
    std::string requested, std::function<Response(const std::string& package)> response) {
    return [=](HttpsServer& server) {
        const std::string package = zip_archive(entries);
        server.route("/editor.zip", response ? response(package) : body_of(package));
        TestRelease release = release_of(package, "1.2.3", server.url("/editor.zip"));
        if (change) change(release, server);
        server.route("/catalog.json", body_of(signed_catalog({release})));
        return install_job(server.url("/catalog.json"), requested);
    };
}

std::vector<Case> delivery_cases() {
    const std::string damaged_archive(message::damaged_archive);
    std::vector<Case> table{
        // The catalogue action.
        {"CatalogueAction",
         catalogue_of(signed_catalog({release_of("x", "1.2.3", "https://127.0.0.1:1/x.zip")})), ""},
        // The result is the payload as signed, dates and all.
        {"CatalogueKeepsItsTexts",
         catalogue_of(envelope(
             "{\"schema\":1,\"product\":\"SorvelEditor\",\"news\":[{\"title\":\"T\","
             "\"date\":\"2026-01-01T10:00:00+02:00\",\"body\":\"\\u00e9 <&>\",\"url\":null},"
             "{\"title\":\"T\",\"date\":\"\\/Date(1234)\\/\",\"body\":\"\"}],\"extra\":1.50}",
             publisher())),
         ""},
        {"CatalogueActionInAnyCase", catalogue_of(signed_catalog({}), "CATALOG"), ""},
        {"ProductInAnyCase", catalogue_of(signed_catalog({}, 1, "sorveleditor")), ""},
        {"UnknownAction", catalogue_of(signed_catalog({}), "uninstall"),
         std::string(message::unknown_action)},

        // Addresses and redirects.
        {"PlainHttpCatalogueAddress",
         [](HttpsServer& server) {
             return catalogue_job("http://127.0.0.1:" + port_of(server) + "/catalog.json");
         },
         std::string(message::insecure_address)},
        {"CredentialsInTheCatalogueAddress",
         [](HttpsServer& server) {
             return catalogue_job("https://user:pw@127.0.0.1:" + port_of(server) + "/catalog.json");
         },
         std::string(message::insecure_address)},
        {"RelativeCatalogueAddress", [](HttpsServer&) { return catalogue_job("/catalog.json"); },
         std::string(message::insecure_address)},
        {"FiveRedirectsThenTheCatalogue",
         catalogue_at("/hop/4",
                      [](HttpsServer& server, const std::string&) {
                          server.route("/hop/0", redirect_to("../catalog.json"));
                          for (int n = 1; n <= 5; ++n)
                              server.route("/hop/" + std::to_string(n),
                                           redirect_to(std::to_string(n - 1), 301 + n % 3));
                      }),
         ""},
        {"SixRedirects",
         catalogue_at("/hop/5",
                      [](HttpsServer& server, const std::string&) {
                          server.route("/hop/0", redirect_to("../catalog.json"));
                          for (int n = 1; n <= 5; ++n)
                              server.route("/hop/" + std::to_string(n),
                                           redirect_to(std::to_string(n - 1)));
                      }),
         std::string(message::too_many_redirects)},
        {"RedirectToPlainHttp",
         catalogue_at("/to-http",
                      [](HttpsServer& server, const std::string&) {
                          server.route(
                              "/to-http",
                              redirect_to("http://127.0.0.1:" + port_of(server) + "/catalog.json"));
                      }),
         std::string(message::unsafe_redirect)},
        {"RedirectWithCredentials",
         catalogue_at("/to-user",
                      [](HttpsServer& server, const std::string&) {
                          server.route("/to-user", redirect_to("https://user@127.0.0.1:" +
                                                               port_of(server) + "/catalog.json"));
                      }),
         std::string(message::unsafe_redirect)},
        {"RedirectWithoutLocation",
         catalogue_at("/nowhere",
                      [](HttpsServer& server, const std::string&) {
                          Response no_location;
                          no_location.status = 302;
                          server.route("/nowhere", no_location);
                      }),
         std::string(message::unsafe_redirect)},
        {"NotModifiedWithoutLocation",
         catalogue_at("/not-modified",
                      [](HttpsServer& server, const std::string&) {
                          Response not_modified;
                          not_modified.status = 304;
                          not_modified.reason = "Not Modified";
                          server.route("/not-modified", not_modified);
                      }),
         std::string(message::unsafe_redirect)},
        {"RedirectOfStatus399",
         catalogue_at("/odd",
                      [](HttpsServer& server, const std::string&) {
                          server.route("/odd", redirect_to("/catalog.json", 399));
                      }),
         ""},
        {"PartialContentIsASuccess",
         catalogue_at("/partial",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          Response partial = body_of(envelope_text);
                          partial.status = 206;
                          partial.reason = "Partial Content";
                          server.route("/partial", partial);
                      }),
         ""},
        {"InformationalStatusRefused",
         catalogue_at("/early",
                      [](HttpsServer& server, const std::string&) {
                          Response early;
                          early.status = 199;
                          early.reason = "Early";
                          server.route("/early", early);
                      }),
         "", Allowed::system_message},
        {"EnvelopeBodyStalls",
         [](HttpsServer& server) {
             JobSetup setup = catalogue_at("/stalls", [](HttpsServer& on, const std::string& text) {
                 Response stalled = body_of(text);
                 stalled.stall_after = 10;
                 on.route("/stalls", stalled);
             })(server);
             setup.extra_arguments = {"-StallMilliseconds", "300"};
             return setup;
         },
         std::string(message::download_stalled)},
        {"PackageBodyStalls",
         [](HttpsServer& server) {
             JobSetup setup = install_of(good_package(), {}, "1.2.3", [](const std::string& package) {
                 Response stalled = body_of(package);
                 stalled.stall_after = 100;
                 return stalled;
             })(server);
             setup.extra_arguments = {"-StallMilliseconds", "300"};
             return setup;
         },
         std::string(message::download_stalled)},
        // The header time-out (shortened by -HeaderMilliseconds) ends with the headers: a body
        // that takes longer in all but never stalls arrives; headers that never come time out.
        {"BodySlowerThanTheHeaderTimeOut",
         [](HttpsServer& server) {
             JobSetup setup =
                 catalogue_at("/slow", [](HttpsServer& on, const std::string& text) {
                     // About 16 s for the body, twice the time the headers may take; that time
                     // leaves a loaded machine room for the program's start and handshake.
                     Response slow = body_of(text);
                     slow.trickle = std::chrono::milliseconds(16'000 / text.size() + 1);
                     on.route("/slow", slow);
                 })(server);
             setup.extra_arguments = {"-HeaderMilliseconds", "8000"};
             return setup;
         },
         ""},
        {"HeadersLaterThanTheHeaderTimeOut",
         [](HttpsServer& server) {
             JobSetup setup = catalogue_at("/silent", [](HttpsServer& on, const std::string&) {
                 Response silent;
                 silent.hold_headers = true;
                 on.route("/silent", silent);
             })(server);
             setup.extra_arguments = {"-HeaderMilliseconds", "1000"};
             return setup;
         },
         "", Allowed::system_message},
        {"NotFound", catalogue_at("/missing", [](HttpsServer&, const std::string&) {}),
         "Response status code does not indicate success: 404 (Not Found)."},
        {"ServerError",
         catalogue_at("/broken",
                      [](HttpsServer& server, const std::string&) {
                          Response broken;
                          broken.status = 500;
                          broken.reason = "Broken";
                          server.route("/broken", broken);
                      }),
         "Response status code does not indicate success: 500 (Broken)."},
        {"ServiceUnavailableWithoutReason",
         catalogue_at("/busy",
                      [](HttpsServer& server, const std::string&) {
                          Response busy;
                          busy.status = 503;
                          busy.reason = "";
                          server.route("/busy", busy);
                      }),
         // .NET (PowerShell 7) leaves out " ()" for a blank reason phrase; the .NET Framework of
         // Windows PowerShell 5.1 writes it, as the native program does.
         "", Allowed::system_message},

        // Lengths of the envelope.
        {"EnvelopeOfExactlyTheLimit",
         catalogue_at("/exact",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          server.route("/exact",
                                       body_of(envelope_text +
                                               std::string(262'144 - envelope_text.size(), ' ')));
                      }),
         ""},
        {"EnvelopeAnnouncedOneByteTooLong",
         catalogue_at("/over",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          server.route("/over",
                                       body_of(envelope_text +
                                               std::string(262'145 - envelope_text.size(), ' ')));
                      }),
         std::string(message::download_too_large)},
        {"EnvelopeAnnouncedHuge",
         catalogue_at("/announced",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          Response announced = body_of(envelope_text);
                          announced.length = Response::Length::announced;
                          announced.announced = 1'000'000'000;
                          server.route("/announced", announced);
                      }),
         std::string(message::download_too_large)},
        {"EnvelopeWithoutLengthTooLong",
         catalogue_at("/absent",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          Response absent = body_of(envelope_text + std::string(400'000, ' '));
                          absent.length = Response::Length::absent;
                          server.route("/absent", absent);
                      }),
         std::string(message::download_too_large)},
        {"EnvelopeWithoutLength",
         catalogue_at("/absent-fits",
                      [](HttpsServer& server, const std::string& envelope_text) {
                          Response absent = body_of(envelope_text);
                          absent.length = Response::Length::absent;
                          server.route("/absent-fits", absent);
                      }),
         ""},
        {"EnvelopeFileAboveTheLimit",
         [](HttpsServer&) {
             const std::string exact = signed_catalog({});
             JobSetup setup = catalogue_job("https://127.0.0.1:1/catalog.json");
             setup.fixtures =
                 std::pair{exact + std::string(262'145 - exact.size(), ' '), std::string()};
             return setup;
         },
         std::string(message::catalog_too_large)},

        // The signature and the catalogue.
        {"PayloadChangedAfterSigning",
         catalogue_of("{\"Payload\":\"" + base64(catalog_json({}, 1, "SorvelEditorX")) +
                      "\",\"Signature\":\"" + base64(sign(publisher(), catalog_json({}))) + "\"}"),
         std::string(message::bad_signature)},
        {"SignedByAnotherKey", catalogue_of(envelope(catalog_json({}), impostor_key())),
         std::string(message::bad_signature)},
        {"EnvelopeWithoutSignature",
         catalogue_of("{\"payload\":\"" + base64(catalog_json({})) + "\"}"),
         std::string(message::bad_signature)},
        {"EnvelopeNamesInAnyCase",
         catalogue_of("{\"PAYLOAD\":\"" + base64(catalog_json({})) + "\",\"signature\":\"" +
                      base64(sign(publisher(), catalog_json({}))) + "\"}"),
         ""},
        {"EnvelopeBase64InLinesOf76",
         catalogue_of("{\"Payload\":\"" + in_lines(base64(catalog_json({}))) +
                      "\",\"Signature\":\"" + in_lines(base64(sign(publisher(), catalog_json({})))) +
                      "\"}"),
         ""},
        {"SignatureWithUnusedBitsSet",
         catalogue_of("{\"Payload\":\"" + base64(catalog_json({})) + "\",\"Signature\":\"" +
                      with_unused_bits(base64(sign(publisher(), catalog_json({})))) + "\"}"),
         ""},
        {"PayloadNotBase64", catalogue_of("{\"Payload\":\"@@@@\",\"Signature\":\"\"}"),
         "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
         "than two padding characters, or an illegal character among the padding characters."},
        // .NET gives the text above for a length that is not a multiple of 4 as well; the .NET
        // Framework of Windows PowerShell 5.1 has a text of its own, which the native program
        // writes.
        {"PayloadOfABadLength", catalogue_of("{\"Payload\":\"Zg=\",\"Signature\":\"\"}"), "",
         Allowed::system_message},
        {"EnvelopeThatIsAnArray", catalogue_of("[1]"), std::string(message::bad_signature)},
        {"EnvelopeThatIsNull", catalogue_of(" null "), std::string(message::bad_signature)},
        {"EnvelopeNotJson", catalogue_of("{\"Payload\":"), "", Allowed::system_message},
        {"CatalogueOfSchemaTwo", catalogue_of(signed_catalog({}, 2)),
         std::string(message::unsupported_catalog)},
        {"CatalogueOfAnotherProduct", catalogue_of(signed_catalog({}, 1, "OtherEditor")),
         std::string(message::unsupported_catalog)},

        // Choosing the release.
        {"InstallsTheRelease", install_of(good_package()), ""},
        {"VersionInAnyCaseAndDigestInCapitals",
         install_of(
             package_entries("1.2.3-BETA"),
             [](TestRelease& release, HttpsServer&) {
                 release.version = "1.2.3-BETA";
                 for (char& c : release.sha256) c = static_cast<char>(std::toupper(c));
             },
             "1.2.3-beta"),
         ""},
        {"InstallActionInAnyCase",
         [](HttpsServer& server) {
             JobSetup setup = install_of(good_package())(server);
             setup.action = "Install";
             return setup;
         },
         ""},
        {"InstallWithoutVersion",
         [](HttpsServer& server) {
             JobSetup setup = install_of(good_package())(server);
             setup.version = std::nullopt;
             return setup;
         },
         std::string(message::invalid_version)},
        {"InvalidVersion", install_of(good_package(), {}, "1.2"),
         std::string(message::invalid_version)},
        {"VersionNotInTheCatalogue",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) { release.version = "1.2.4"; }),
         std::string(message::version_not_unique)},
        {"VersionListedTwice",
         [](HttpsServer& server) {
             const std::string package = zip_archive(good_package());
             server.route("/editor.zip", body_of(package));
             const TestRelease release = release_of(package, "1.2.3", server.url("/editor.zip"));
             server.route("/catalog.json", body_of(signed_catalog({release, release})));
             return install_job(server.url("/catalog.json"));
         },
         std::string(message::version_not_unique)},
        {"PackageOfNoBytes",
         install_of(good_package(), [](TestRelease& release, HttpsServer&) { release.bytes = 0; }),
         std::string(message::bad_package_description)},
        {"PackageAboveTwoGibibytes",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) { release.bytes = 2'147'483'649; }),
         std::string(message::bad_package_description)},
        {"ProjectFormatTwo",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) { release.project_format = 2; }),
         std::string(message::bad_package_description)},
        {"DigestOneDigitShort",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) { release.sha256.pop_back(); }),
         std::string(message::bad_package_description)},
        {"DigestNotHexadecimal",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) { release.sha256[0] = 'g'; }),
         std::string(message::bad_package_description)},
        {"VersionAlreadyInstalled",
         [](HttpsServer& server) {
             JobSetup setup = install_of(good_package())(server);
             setup.existing_folders = {"1.2.3"};
             return setup;
         },
         std::string(message::destination_taken)},
        {"VersionFolderADanglingLink",
         [](HttpsServer& server) {
             JobSetup setup = install_of(good_package())(server);
             setup.dangling_links = {"1.2.3"};
             return setup;
         },
         std::string(message::destination_taken)},

        // Downloading the package.
        {"PlainHttpPackageAddress",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer& server) {
                        release.url = "http://127.0.0.1:" + port_of(server) + "/editor.zip";
                    }),
         std::string(message::insecure_address)},
        {"PackageAddressWithCredentials",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer& server) {
                        release.url = "https://user@127.0.0.1:" + port_of(server) + "/editor.zip";
                    }),
         std::string(message::insecure_address)},
        {"PackageLongerThanDescribed",
         install_of(good_package(), {}, "1.2.3",
                    [](const std::string& package) {
                        Response longer = body_of(package + std::string(300'000, 'x'));
                        longer.length = Response::Length::absent;
                        return longer;
                    }),
         std::string(message::download_too_large)},
        {"PackageAnnouncedLongerThanDescribed",
         install_of(good_package(), {}, "1.2.3",
                    [](const std::string& package) { return body_of(package + "x"); }),
         std::string(message::download_too_large)},
        {"PackageShorterThanDescribed",
         install_of(good_package(), [](TestRelease& release, HttpsServer&) { release.bytes += 1; }),
         std::string(message::package_mismatch)},
        {"PackageOfAnotherDigest",
         install_of(good_package(),
                    [](TestRelease& release, HttpsServer&) {
                        release.sha256 = sha256_hex("something else");
                    }),
         std::string(message::package_mismatch)},
        {"ProgressAfterAQuarterMebibyte", install_of(archive_of_size(262'144)),
         with_missing("Sorvel Editor.exe")},
        {"ProgressAfterAWholeMebibyte", install_of(archive_of_size(1'048'576)),
         with_missing("Sorvel Editor.exe")},

        // Unpacking.
        {"TooManyEntries",
         [](HttpsServer& server) {
             std::vector<ZipEntry> entries(10'001);
             for (std::size_t i = 0; i < entries.size(); ++i)
                 entries[i].name = "f" + std::to_string(i);
             return install_of(entries)(server);
         },
         std::string(message::too_many_entries)},
        // The counts of the end records are refused before the central directory is read, and a
        // directory holding more records than its end record declares is refused by its records.
        {"EndRecordDeclaringTooMany",
         install_of_archive(declaring_entries(zip_archive(good_package()), 10'001)),
         std::string(message::too_many_entries)},
        {"Zip64EndRecordDeclaringTooMany",
         install_of_archive(with_end(zip_archive(good_package()),
                                     ArchiveEnd{.zip64_entries = 10'001, .plain_entries = 6})),
         std::string(message::too_many_entries)},
        {"EntryCountThatWrapped", install_of_archive(repeated_records(65'536 + 4)),
         std::string(message::too_many_entries)},
        {"DeclaredSizesAboveFourGibibytes", install_of([] {
             auto entries = good_package();
             entries.insert(entries.begin(),
                            {ZipEntry("a/").declaring(0xFFFFFFFEu), ZipEntry("b/").declaring(3)});
             return entries;
         }()),
         std::string(message::expanded_too_large)},
        // An entry whose data is longer or shorter than it declares is refused; the data
        // written never exceeds the declared size (and the 4 GiB total with it). The entry is
        // named below the staging folder without empty segments.
        {"StoredEntryLongerThanDeclared",
         install_of(with_lying_entry(
             ZipEntry("more//big.bin", std::string(1'000, 'z')).declaring(100))),
         damaged("more/big.bin")},
        {"StoredEntryDeclaringNothing",
         install_of(with_lying_entry(ZipEntry("big.bin", std::string(1'000, 'z')).declaring(0))),
         damaged("big.bin")},
        {"EntryShorterThanDeclared",
         install_of(with_lying_entry(
             ZipEntry("big.bin", std::string(1'000, 'z')).deflated().declaring(5'000))),
         damaged("big.bin")},
        {"EmptyEntryName", install_of(with_entry(ZipEntry("", "x"), 6)),
         std::string(message::entry_escapes)},
        {"BackslashesReadAsSlashes",
         install_of(with_entry(ZipEntry("resources\\more\\notes.txt", "notes"), 6)), ""},
        {"NotAnArchive", install_of_archive("not an archive"), damaged_archive},
        {"PackageWithoutTheCommandLineTool", install_of(without("sorvel-cli.exe")),
         with_missing("sorvel-cli.exe")},
        {"RequiredFileThatIsAFolder", install_of([] {
             auto entries = without("sorvel-player.exe");
             entries.push_back(ZipEntry("sorvel-player.exe/"));
             return entries;
         }()),
         with_missing("sorvel-player.exe")},
        {"EntryOverAnEarlierOne", install_of(with_entry(ZipEntry("resources/readme.txt/"), 6)), "",
         Allowed::system_message},
        {"RecordOfAnotherVersion",
         install_of(with_version_record(R"({"schema":1,"version":"1.2.4","project_format":1})")),
         std::string(message::metadata_mismatch)},
        {"RecordWithSchemaAsText",
         install_of(with_version_record(R"({"schema":"1","version":"1.2.3","project_format":1})")),
         std::string(message::metadata_mismatch)},
        {"RecordWithFractionalFormat",
         install_of(with_version_record(R"({"schema":1,"version":"1.2.3","project_format":1.0})")),
         std::string(message::metadata_mismatch)},
        {"RecordWithoutFormat",
         install_of(with_version_record(R"({"schema":1,"version":"1.2.3"})")),
         std::string(message::metadata_mismatch)},
        {"RecordThatIsAnArray", install_of(with_version_record("[]")),
         std::string(message::metadata_mismatch)},
        {"RecordThatIsANumber", install_of(with_version_record("1")),
         std::string(message::metadata_mismatch)},
        // The record is read with the hub's own limit for "editor-version.json" (which
        // registering the folder applies too), never whole: the package comes from the network.
        {"RecordAboveFourKibibytes",
         install_of(with_version_record(R"({"schema":1,"version":"1.2.3","project_format":1})" +
                                        std::string(4'096 - 48, ' '))),
         "<install>/.install-*/editor-version.json exceeds the 4096-byte limit"},
        {"RecordOfFourKibibytes",
         install_of(with_version_record(R"({"schema":1,"version":"1.2.3","project_format":1})" +
                                        std::string(4'096 - 49, ' '))),
         ""},
        {"RecordNamesInAnyCase",
         install_of(with_version_record(R"({"SCHEMA":1,"Version":"1.2.3","Project_Format":1})")),
         ""},

        // Trust and the network.
        {"UntrustedServerCertificate",
         [](HttpsServer&) {
             static HttpsServer impostor(untrusted_server(), 600s);
             impostor.route("/catalog.json", body_of(signed_catalog({})));
             return catalogue_job(impostor.url("/catalog.json"));
         },
         "", Allowed::system_message},
        {"NothingListening", [](HttpsServer&) { return catalogue_job("https://127.0.0.1:1/c"); },
         "", Allowed::system_message},
    };

    // The catalogue as the script reads it: only what its checks look at.
    const std::string bare(bare_release);
    table.insert(
        table.end(),
        {
            {"ReleaseWithoutChannelOrNotes",
             install_from_text(catalogue_with("[" + bare + "]"), good_package()), ""},
            {"ReleasesAsOneObject", install_from_text(catalogue_with(bare), good_package()), ""},
            {"ReleasesAmongOtherValues",
             install_from_text(
                 catalogue_with("[\"1.2.3\",5,null,{\"version\":\"1.2.4\"}," + bare + "]"),
                 good_package()),
             ""},
            {"CatalogueWithoutReleases",
             install_from_text(R"({"schema":1,"product":"SorvelEditor"})", good_package()),
             std::string(message::version_not_unique)},
            {"SchemaAsText",
             install_from_text(R"({"schema":"1","product":"SorvelEditor","releases":[]})",
                               good_package()),
             std::string(message::unsupported_catalog)},
            {"PayloadThatIsAnArray", catalogue_of(envelope("[]", publisher())),
             std::string(message::unsupported_catalog)},
            {"BytesAsText",
             install_from_text(catalogue_with(R"([{"version":"1.2.3","url":"URL","bytes":"BYTES",)"
                                              R"("sha256":"SHA","project_format":1}])"),
                               good_package()),
             std::string(message::bad_package_description)},
            {"ReleaseWithoutAddress",
             install_from_text(catalogue_with(R"([{"version":"1.2.3","bytes":BYTES,"sha256":"SHA",)"
                                              R"("project_format":1}])"),
                               good_package()),
             std::string(message::insecure_address)},
            {"CatalogueActionOnAnIncompleteRelease",
             catalogue_of(envelope(catalogue_with(R"([{"version":"1.2.3"}])"), publisher())), ""},
            {"RedirectToItsOwnFragment",
             catalogue_at("/loop",
                          [](HttpsServer& server, const std::string&) {
                              server.route("/loop", redirect_to("#part"));
                          }),
             std::string(message::too_many_redirects)},
            {"BodyCutShort",
             catalogue_at("/cut",
                          [](HttpsServer& server, const std::string& envelope_text) {
                              Response cut = body_of(envelope_text);
                              cut.length = Response::Length::announced;
                              cut.announced = envelope_text.size() + 10;
                              server.route("/cut", cut);
                          }),
             "", Allowed::system_message},
            {"PayloadNotUtf8",
             catalogue_of(envelope(R"({"schema":1,"product":"SorvelEditor","x":")"
                                   "\xFF\"}",
                                   publisher())),
             "", Allowed::system_message},
            {"NonAsciiEntryName",
             install_of(with_entry(ZipEntry("r\xC3\xA9sum\xC3\xA9.txt", "a"), 6)), ""},
            {"FolderByItsAttributesOnly",
             install_of(with_entry(ZipEntry("folder", "").with_attributes(040755u << 16), 6)), ""},
            {"SetUserIdBitsAreNotKept",
             install_of(with_entry(ZipEntry("tool", "a").with_attributes(0104777u << 16), 6)), ""},
            {"DoubleSlashInAName", install_of(with_entry(ZipEntry("resources//more.txt", "a"), 6)),
             ""},

            {"FolderEntryAfterItsFiles", install_of([] {
                 auto entries = good_package();
                 entries.push_back(ZipEntry("more/notes.txt", "notes"));
                 entries.push_back(ZipEntry("more/"));
                 return entries;
             }()),
             ""},
            // .NET's ordinal comparison without regard to case maps each character to its
            // simple upper case: "résumé.txt" repeats "RÉSUMÉ.txt".
            {"RepeatInAnotherCaseBeyondAscii", install_of([] {
                 auto entries = good_package();
                 entries.push_back(ZipEntry("R\xC3\x89SUM\xC3\x89.txt", "upper"));
                 entries.push_back(ZipEntry("r\xC3\xA9sum\xC3\xA9.txt", "lower"));
                 return entries;
             }()),
             std::string(message::unsafe_entry)},
            // Upper case by the simple mapping only: the Kelvin sign and the letter K, sharp s
            // and capital sharp s stay apart.
            {"KelvinSignAndTheLetterK", install_of([] {
                 auto entries = good_package();
                 entries.push_back(ZipEntry("K.txt", "letter"));
                 entries.push_back(ZipEntry("\xE2\x84\xAA.txt", "sign"));
                 entries.push_back(ZipEntry("\xC3\x9F.txt", "sharp s"));
                 entries.push_back(ZipEntry("\xE1\xBA\x9E.txt", "capital sharp s"));
                 return entries;
             }()),
             ""},
            // Where PowerShell 7 and .NET have ways of their own.
            // .NET's text reading drops a UTF-8 byte-order mark; the native program reads JSON
            // as the hub's own reader does, which refuses it (as registering the folder would).
            {"RecordWithAByteOrderMark",
             install_of(with_version_record(
                 "\xEF\xBB\xBF{\"schema\":1,\"version\":\"1.2.3\",\"project_format\":1}")),
             "", Allowed::platform_behaviour, "expected value at line 1 column 1"},
            // PowerShell 7's ConvertFrom-Json refuses names that differ only in case with a
            // text of its own, as the native program refuses them with the reader's.
            {"NamesDifferingOnlyInCase",
             catalogue_of(
                 envelope(R"({"schema":1,"product":"SorvelEditor","Product":"x"})", publisher())),
             "", Allowed::system_message},
            // PowerShell 7's ConvertFrom-Json takes trailing commas; the native program reads
            // JSON as the hub does.
            {"TrailingComma",
             catalogue_of(envelope(R"({"schema":1,"product":"SorvelEditor",})", publisher())), "",
             Allowed::platform_behaviour, "trailing comma at line 1 column 38"},
            // .NET's text reading drops a byte-order mark before the envelope as well.
            {"EnvelopeWithAByteOrderMark", catalogue_of("\xEF\xBB\xBF" + signed_catalog({})), "",
             Allowed::platform_behaviour, "expected value at line 1 column 1"},
            // PowerShell finds a member of the objects inside an array (member enumeration):
            // a release inside a nested array is found by its version.
            {"ReleaseInsideANestedArray",
             install_from_text(catalogue_with("[[" + bare + "]]"), good_package()), "",
             Allowed::platform_behaviour, std::string(message::version_not_unique)},
            // An empty body reads in PowerShell 7 as null, which has no signature.
            {"EmptyEnvelope",
             catalogue_at("/empty",
                          [](HttpsServer& server, const std::string&) {
                              server.route("/empty", body_of(""));
                          }),
             std::string(message::bad_signature), Allowed::platform_behaviour,
             "EOF while parsing a value at line 1 column 0"},
            // .NET resolves "https:catalog.json" against an https address as a relative
            // reference (as browsers do); RFC 3986 reads it as an address without a host.
            {"LocationOfTheSameSchemeWithoutHost",
             catalogue_at("/same-scheme",
                          [](HttpsServer& server, const std::string&) {
                              server.route("/same-scheme", redirect_to("https:catalog.json"));
                          }),
             "", Allowed::platform_behaviour, std::string(message::unsafe_redirect)},
            // .NET's Uri decodes escaped unreserved characters before the request; the test
            // service matches paths byte for byte.
            {"LocationWithAnEscapedLetter",
             catalogue_at("/escaped",
                          [](HttpsServer& server, const std::string&) {
                              server.route("/escaped", redirect_to("/%63atalog.json"));
                          }),
             "", Allowed::platform_behaviour,
             "Response status code does not indicate success: 404 (Not Found)."},
            // .NET's stream of a deflated entry ends at the declared size: more data behind it
            // is never read, so nothing past the declared size is written, but the script
            // cannot tell that there was more and installs the cut file; the native program
            // refuses the entry. (The .NET Framework of Windows PowerShell 5.1 does not cut the
            // stream, so there the script refuses it too.)
            {"EntryLongerThanDeclared",
             install_of(with_lying_entry(
                 ZipEntry("big.bin", std::string(1'000'000, 'z')).deflated().declaring(100))),
             "", Allowed::platform_behaviour, damaged("big.bin")},
            // .NET checks no CRC-32 and offers no class to compute one, and a CRC computed in
            // PowerShell would take minutes for a package: the script writes the entry.
            {"EntryOfAnotherCrc",
             install_of(with_lying_entry(ZipEntry("big.bin", "content").with_crc(1234))), "",
             Allowed::platform_behaviour, damaged("big.bin") + " (CRC error)"},
            // .NET refuses a path with a NUL character; libzip ends the name at it.
            {"EntryNameWithANulCharacter",
             install_of(with_entry(ZipEntry(std::string("nul\0name", 8), "a"), 6)),
             "Null character in path. (Parameter 'path')", Allowed::platform_behaviour, ""},
        });

    // The entry limit, and end records laid out as ZIP64 writers lay them out: the end record's
    // count, directory size and offset hold the marks (all ones) that send a reader to the ZIP64
    // record, which holds the true values.
    table.insert(
        table.end(),
        {
            {"ExactlyTheEntryLimit", install_of(with_empty_files(10'000)), ""},
            {"Zip64MarksInTheEndRecord",
             install_of_archive(with_zip64_marks(zip_archive(good_package()), 6)), ""},
            {"Zip64MarksDeclaringTooMany",
             install_of_archive(with_zip64_marks(zip_archive(with_empty_files(10'001)), 10'001)),
             std::string(message::too_many_entries)},
            // Marks without a ZIP64 record send .NET looking for one and libzip to read them as
            // numbers.
            {"Zip64MarksWithoutAZip64Record",
             good_package_ending(ArchiveEnd{.plain_entries = 0xFFFF,
                                            .plain_directory_size = 0xFFFFFFFF,
                                            .plain_directory_offset = 0xFFFFFFFF}),
             damaged_archive},
            // Only the ZIP64 record tells where the directory is: the end record's offset is the
            // mark (as Info-ZIP writes it).
            {"Zip64OffsetMarkOnly",
             good_package_ending(ArchiveEnd{
                 .zip64_entries = 6, .plain_entries = 6, .plain_directory_offset = 0xFFFFFFFF}),
             ""},
            // An end record's field that is not a mark must be the ZIP64 record's: libzip takes
            // the ZIP64 record's, .NET the end record's whenever no mark sends it further.
            {"Zip64MarksAndAnEndRecordPointingElsewhere",
             good_package_ending(ArchiveEnd{.zip64_entries = 6,
                                            .plain_directory_size = 0xFFFFFFFF,
                                            .plain_directory_offset = 0}),
             damaged_archive},
        });

    // One reading of the package: end records and directories that libzip and .NET read
    // differently (or one of them not at all) are damaged in both programs, and packages that
    // real archivers write with ZIP64 end records install.
    table.insert(
        table.end(),
        {
            {"NoEndRecordInTheTail",
             good_package_ending(ArchiveEnd{.after_end = std::string(65'536, '\0')}),
             damaged_archive},
            // libzip reads the declared directory, .NET reads on into the records after it.
            {"TwoDirectoriesBackToBack", good_package_ending(ArchiveEnd{.second_directory = 6}),
             damaged_archive},
            {"DirectoryOfOneRecordMoreThanDeclared",
             good_package_ending(ArchiveEnd{.second_directory = 1}), damaged_archive},
            {"DirectoryOfOneRecordMoreThanTheZip64RecordDeclares",
             good_package_ending(ArchiveEnd{.zip64_entries = 6, .second_directory = 1}),
             damaged_archive},
            // .NET takes the last end record, libzip weighs every one it can read.
            {"EndRecordInTheCommentOfAnother",
             good_package_ending(ArchiveEnd{.second_directory = 5,
                                            .plain_declares = Declared::second,
                                            .end_in_comment = true}),
             damaged_archive},
            {"EndRecordInTheCommentOfAnotherTheOtherWayRound",
             good_package_ending(ArchiveEnd{.second_directory = 5, .end_in_comment = true}),
             damaged_archive},
            // libzip looks for end records one byte further back than .NET: the other end record
            // moved there, 65,558 bytes before the end.
            {"OtherEndRecordOneByteBeforeTheTailWindow", install_of_archive([] {
                 std::string package = with_end(zip_archive(good_package()),
                                                ArchiveEnd{.second_directory = 5,
                                                           .plain_declares = Declared::second,
                                                           .end_in_comment = true});
                 package.insert(package.size() - 22, std::string(65'514, '\0'));
                 return package;
             }()),
             damaged_archive},
            // libzip takes the ZIP64 record whenever its locator stands before the end record,
            // .NET only for a mark.
            {"Zip64AndEndRecordsDeclaringOtherDirectories",
             good_package_ending(ArchiveEnd{.zip64_entries = 6,
                                            .plain_entries = 5,
                                            .second_directory = 5,
                                            .plain_declares = Declared::second}),
             damaged_archive},
            {"Zip64RecordOfNoEntriesBehindAPlainCount",
             good_package_ending(ArchiveEnd{.zip64_entries = 0, .plain_entries = 6}),
             damaged_archive},
            {"CountMarkBesideANumber",
             good_package_ending(
                 ArchiveEnd{.zip64_entries = 6, .plain_entries = 6, .plain_disk_entries = 0xFFFF}),
             damaged_archive},
            {"EndRecordCountsThatDiffer", good_package_ending(ArchiveEnd{.plain_disk_entries = 5}),
             damaged_archive},
            // .NET refuses an entry on another disk, libzip does not look.
            {"DirectoryRecordOnDisk1",
             install_of(with_entry(ZipEntry("other-disk.txt", "x").on_disk(1), 6)),
             damaged_archive},
            {"OffsetMarkWithoutAZip64Record",
             good_package_ending(ArchiveEnd{.plain_directory_offset = 0xFFFFFFFF}),
             damaged_archive},
            {"Zip64LocatorTwentyFourBytesBeforeTheEndRecord",
             good_package_ending(ArchiveEnd{.zip64_entries = 6,
                                            .plain_directory_size = 0xFFFFFFFF,
                                            .plain_directory_offset = 0xFFFFFFFF,
                                            .before_end = "gap!"}),
             damaged_archive},
            // End-record signatures in an entry's data that no reader could take: text, and a
            // record on disk 0 whose directory offset holds a local header.
            {"EndRecordSignaturesInAnEntry",
             install_of(with_entry(
                 ZipEntry("stray.bin", std::string("PK\x05\x06", 4) + " text; " +
                                           std::string("PK\x05\x06\0\0\0\0\x01\0\x01\0\x2e\0\0\0"
                                                       "\0\0\0\0\0\0",
                                                       22)),
                 6)),
             ""},
            {"WrittenByInfoZipWithZip64",
             install_of_made([] { return info_zip_package(good_package()); }), ""},
            {"WrittenByPythonZipfileWithZip64",
             install_of_made([] { return python_zipfile_package(good_package()); }), ""},
        });

    // Entry names and kinds the script refuses.
    const struct {
        const char* name;
        const char* entry;
        std::uint32_t attributes = 0100644u << 16;
    } unsafe[] = {
        {"UnsafeParentSegment", "bin/../../escape.txt"},
        {"UnsafeDotSegment", "bin/./x.txt"},
        {"UnsafeDriveLetter", "C:/x.txt"},
        {"UnsafeStream", "x.txt:stream"},
        {"UnsafeRootedName", "/etc/x.txt"},
        {"UnsafeRootedBackslash", "\\x.txt"},
        {"UnsafeFolderEndingInADot", "folder./x.txt"},
        {"UnsafeNameEndingInASpace", "x.txt "},
        {"UnsafeRepeatInAnotherCase", "Sorvel editor.EXE"},
        {"UnsafeLink", "link", 0120777u << 16},
    };
    for (const auto& u : unsafe) {
        table.push_back(
            {u.name,
             install_of(with_entry(ZipEntry(u.entry, "../../etc").with_attributes(u.attributes))),
             std::string(message::unsafe_entry)});
    }
    return table;
}

}  // namespace sorvel::worker::testing
