// Real runs of the delivery program against the loopback HTTPS server: addresses, redirects,
// status codes, announced and counted lengths, trust, progress texts and a stalled body.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "editors/delivery/script_messages.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/delivery_run.hpp"
#include "worker/fetch.hpp"

namespace sorvel::worker::testing {
namespace {

// These tests set up answers on a loopback HTTPS server, fetch from it and check the outcome by
// exit code, error text and the files left behind. The earlier tests start the delivery program
// through the job, so they see what a caller of the program would see. The tests at the end call
// fetch directly, which lets them pass short time bounds of their own. A route must be in place
// before the run that asks for it, and the job's files describe the latest run, so they are
// checked before the next one starts.
class WorkerHttpsRun : public ::testing::Test {
protected:
    // The server and the job are members, so they already exist here; trust is set up before a
    // test body can start a run.
    WorkerHttpsRun() { trust_test_authority(); }

    // Kept apart from the envelope because a catalogue job's result is compared with the bare
    // payload, not with the signed text that was served.
    const std::string payload = catalog_json({});
    // Built from payload, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::string signed_envelope = envelope(payload, test_pki().publisher_key.get());

    // Runs a catalogue job on `path` of the server.
    int catalog_from(const std::string& address) {
        // A catalogue job names no version, hence the empty optional.
        job.write_request("catalog", address, std::nullopt);
        return job.run();
    }
    // Callers pass the run itself as the first argument, so it has ended by the time the error
    // file is read here.
    void expect_failure(int code, std::string_view message) {
        EXPECT_EQ(code, exit_failure);
        // An absent error file fails this too, since an empty optional equals no string.
        EXPECT_EQ(job.error(), std::string(message));
    }

    HttpsServer server{test_pki().trusted_server};
    DeliveryJob job;
};

TEST_F(WorkerHttpsRun, CatalogueOverHttps) {
    server.route("/catalog.json", body_of(signed_envelope));
    EXPECT_EQ(catalog_from(server.url("/catalog.json")), exit_success) << job.error().value_or("");
    // The result is the payload taken out of its envelope, byte for byte.
    EXPECT_EQ(job.result(), payload);
    EXPECT_EQ(job.progress(), "Complete");
    // The certificate names localhost as well.
    const std::string by_name =
        "https://localhost:" + std::to_string(server.port()) + "/catalog.json";
    EXPECT_EQ(catalog_from(by_name), exit_success) << job.error().value_or("");
}

TEST_F(WorkerHttpsRun, AddressesMustBeHttpsWithoutCredentials) {
    // The catalogue is really there, so a run that wrongly accepted one of these addresses would
    // reach something to fetch.
    server.route("/catalog.json", body_of(signed_envelope));
    const std::string port = std::to_string(server.port());
    expect_failure(catalog_from("http://127.0.0.1:" + port + "/catalog.json"),
                   delivery::script_message::insecure_address);
    expect_failure(catalog_from("https://user@127.0.0.1:" + port + "/catalog.json"),
                   delivery::script_message::insecure_address);
    expect_failure(catalog_from("https://user:pw@127.0.0.1:" + port + "/catalog.json"),
                   delivery::script_message::insecure_address);
    // A bare path has neither scheme nor host and gets the same message as a plain http address.
    expect_failure(catalog_from("/catalog.json"), delivery::script_message::insecure_address);
    // Still empty after four runs: the addresses were refused before a request reached the server.
    EXPECT_EQ(server.requested(), std::vector<std::string>{});
}

TEST_F(WorkerHttpsRun, StatusCodesGiveTheClientsMessage) {
    Response server_error;
    server_error.status = 500;
    // Deliberately not the standard phrase for 500, so a program that filled in its own wording
    // would fail the check below.
    server_error.reason = "Broken";
    server.route("/broken", server_error);
    // Nothing is routed at this path, so the server itself answers 404.
    expect_failure(catalog_from(server.url("/missing")),
                   "Response status code does not indicate success: 404 (Not Found).");
    // The reason phrase is the response's own.
    expect_failure(catalog_from(server.url("/broken")),
                   "Response status code does not indicate success: 500 (Broken).");
}

TEST_F(WorkerHttpsRun, RedirectChains) {
    server.route("/catalog.json", body_of(signed_envelope));
    // /hop/N redirects to /hop/N-1 by a relative address; /hop/0 to the catalogue.
    server.route("/hop/0", redirect_to("../catalog.json"));
    // The target is a bare number resolved against the current path: /hop/3 answers "2", which
    // leads to /hop/2. From /hop/0, "../catalog.json" leads to /catalog.json.
    for (int n = 1; n <= 5; ++n)
        server.route("/hop/" + std::to_string(n), redirect_to(std::to_string(n - 1)));
    // Hops 4, 3, 2, 1 and 0 make five redirects, the most that is followed.
    EXPECT_EQ(catalog_from(server.url("/hop/4")), exit_success) << job.error().value_or("");
    EXPECT_EQ(server.requested().size(), 6u);  // five redirects, then the catalogue
    // Starting one hop higher makes six redirects, one too many, although the chain would end at a
    // good catalogue.
    expect_failure(catalog_from(server.url("/hop/5")),
                   delivery::script_message::too_many_redirects);

    server.route("/absolute", redirect_to(server.url("/catalog.json"), 301));
    EXPECT_EQ(catalog_from(server.url("/absolute")), exit_success);
    // A redirect target must meet the same demands as the first address, https and no user name,
    // but breaking them gives the redirect's own message.
    server.route("/to-http", redirect_to("http://127.0.0.1:" + std::to_string(server.port()) +
                                         "/catalog.json"));
    expect_failure(catalog_from(server.url("/to-http")), delivery::script_message::unsafe_redirect);
    server.route("/to-user", redirect_to("https://user@127.0.0.1:" + std::to_string(server.port()) +
                                         "/catalog.json"));
    expect_failure(catalog_from(server.url("/to-user")), delivery::script_message::unsafe_redirect);
    // A redirect status without a Location has nowhere to go; it is reported as an unsafe
    // redirect, not as a bad status code.
    Response no_location;
    no_location.status = 302;
    server.route("/nowhere", no_location);
    expect_failure(catalog_from(server.url("/nowhere")), delivery::script_message::unsafe_redirect);
}

TEST_F(WorkerHttpsRun, EnvelopeLengthsAnnouncedAndCounted) {
    // Spaces after a JSON document are harmless, so padding reaches the limit of 262,144 bytes
    // without spoiling the envelope. The envelope must be shorter than that, or the unsigned
    // subtraction would wrap round.
    const std::string exact = signed_envelope + std::string(262'144 - signed_envelope.size(), ' ');
    server.route("/exact", body_of(exact));
    EXPECT_EQ(catalog_from(server.url("/exact")), exit_success) << job.error().value_or("");
    // The file keeps the served bytes, padding included.
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), exact);

    // One byte more, announced truthfully: refused at the headers, before the file is made.
    ::unlink(job.path("catalog.signed.json").c_str());
    // 262,145 bytes.
    server.route("/over", body_of(exact + " "));
    expect_failure(catalog_from(server.url("/over")), delivery::script_message::download_too_large);
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), std::nullopt);

    // Announced falsely small... the server says a huge length but sends a little.
    Response announced = body_of(signed_envelope);
    announced.length = Response::Length::announced;
    // The body itself would fit, so only the announced length can cause the refusal.
    announced.announced = 1'000'000'000;
    server.route("/announced", announced);
    expect_failure(catalog_from(server.url("/announced")),
                   delivery::script_message::download_too_large);
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), std::nullopt);

    // No length at all: the count stops it, and the part written stays in the job folder.
    Response absent = body_of(exact + std::string(100'000, ' '));
    // The body has 362,144 bytes and no header says so, which leaves counting as the only way to
    // notice.
    absent.length = Response::Length::absent;
    server.route("/absent", absent);
    expect_failure(catalog_from(server.url("/absent")),
                   delivery::script_message::download_too_large);
    const auto partial = read_file(job.path("catalog.signed.json"));
    ASSERT_TRUE(partial);
    // Only an upper bound is checked, because how much was written before the count stopped it
    // depends on the sizes of the reads.
    EXPECT_LE(partial->size(), 262'144u);
    EXPECT_EQ(*partial, exact.substr(0, partial->size()));

    Response absent_fits = body_of(signed_envelope);
    absent_fits.length = Response::Length::absent;
    server.route("/absent-fits", absent_fits);
    // A missing length is no fault in itself: a body within the limit is accepted.
    EXPECT_EQ(catalog_from(server.url("/absent-fits")), exit_success) << job.error().value_or("");
}

TEST_F(WorkerHttpsRun, AnUntrustedServerCertificateFails) {
    HttpsServer impostor(untrusted_server());
    // The envelope is signed with the right key, so the server's certificate is the only reason
    // left to fail.
    impostor.route("/catalog.json", body_of(signed_envelope));
    EXPECT_EQ(catalog_from(impostor.url("/catalog.json")), exit_failure);
    // The wording belongs to the TLS library and is not pinned; some text must be there.
    EXPECT_NE(job.error().value_or(""), "");
    EXPECT_EQ(job.result(), std::nullopt);
}

class WorkerHttpsInstall : public WorkerHttpsRun {
protected:
    const std::string package = zip_archive(package_entries("1.2.3"));

    // Publishes a catalogue that describes `package` at the given address, then starts the install
    // without waiting, so a test can watch it run. The caller routes the package beforehand and
    // must wait for the returned process.
    pid_t start_install(const std::string& package_address) {
        server.route("/catalog.json",
                     body_of(envelope(catalog_json({release_of(package, "1.2.3", package_address)}),
                                      test_pki().publisher_key.get())));
        job.write_request("install", server.url("/catalog.json"), "1.2.3");
        return job.start();
    }
};

TEST_F(WorkerHttpsInstall, PackageOverHttps) {
    server.route("/editor.zip", body_of(package));
    EXPECT_EQ(DeliveryJob::wait(start_install(server.url("/editor.zip"))), exit_success)
        << job.error().value_or("");
    EXPECT_EQ(job.result(), job.install_root() + "/1.2.3");
    // The downloaded archive stays in the job folder after the install.
    EXPECT_EQ(read_file(job.path("editor.zip")), package);
}

TEST_F(WorkerHttpsInstall, APlainHttpPackageAddressFailsAfterTheCatalogue) {
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/editor.zip";
    EXPECT_EQ(DeliveryJob::wait(start_install(address)), exit_failure);
    EXPECT_EQ(job.error(), std::string(delivery::script_message::insecure_address));
    // The catalogue was fetched, but the package address was refused before a request for it
    // arrived.
    EXPECT_EQ(server.requested(), std::vector<std::string>{"/catalog.json"});
}

TEST_F(WorkerHttpsInstall, ProgressAfterAQuarterAndAWholeMebibyte) {
    // 262,144 bytes are 0.25 of a mebibyte and show as 0.2, not 0.3; a whole mebibyte shows as 1,
    // without a decimal.
    for (const auto& [bytes, text] :
         {std::pair<std::size_t, std::string>{262'144, "Downloaded 0.2 MB"},
          {1'048'576, "Downloaded 1 MB"}}) {
        // A package large enough to pause inside it.
        const std::string large =
            zip_archive({ZipEntry("filler.bin", std::string(1'200'000, 'f'))});
        // Both pauses must fall inside the body, so the archive has to stay above 1,048,576 bytes;
        // the 1,200,000 filler bytes serve that only while they are stored without shrinking.
        Response paused = body_of(large);
        paused.pause_after = bytes;
        HttpsServer pausing(test_pki().trusted_server);
        pausing.route("/editor.zip", paused);
        server.route(
            "/catalog.json",
            body_of(envelope(catalog_json({release_of(large, "1.2.3", pausing.url("/editor.zip"))}),
                             test_pki().publisher_key.get())));
        job.write_request("install", server.url("/catalog.json"), "1.2.3");
        const pid_t pid = job.start();
        // An expectation rather than an assertion, so that a miss still releases the pause and
        // waits for the process.
        EXPECT_TRUE(progress_reaches(job, text)) << job.progress().value_or("(none)");
        // Must come before the wait: until then the rest of the package is held back and the run
        // cannot get to unpacking.
        pausing.release_pause();
        // The package lacks the editor's files: the run ends after unpacking.
        EXPECT_EQ(DeliveryJob::wait(pid), exit_failure);
        EXPECT_EQ(job.error(),
                  std::string(delivery::script_message::package_missing) + "Sorvel Editor.exe");
    }
}

TEST_F(WorkerHttpsInstall, APackageLargerThanDescribedStopsAtTheLimit) {
    Response longer = body_of(package + std::string(300'000, 'x'));
    // Without a length, the size given in the catalogue is the only limit that can stop the extra
    // 300,000 bytes.
    longer.length = Response::Length::absent;
    server.route("/editor.zip", longer);
    EXPECT_EQ(DeliveryJob::wait(start_install(server.url("/editor.zip"))), exit_failure);
    EXPECT_EQ(job.error(), std::string(delivery::script_message::download_too_large));
    EXPECT_LE(read_file(job.path("editor.zip")).value_or("").size(), package.size());
    EXPECT_EQ(folder_names(job.sandbox()), std::vector<std::string>{});
}

// A body that stops sending fails the run once the stall bound has passed, before anything is
// unpacked; the bound is the program's -StallMilliseconds.
TEST_F(WorkerHttpsInstall, AStalledBodyFailsAfterTheStallBound) {
    Response stalled = body_of(package);
    stalled.stall_after = 100;
    server.route("/editor.zip", stalled);
    // Set before start_install, which starts the program.
    job.extra_arguments = {"-StallMilliseconds", "300"};
    const pid_t pid = start_install(server.url("/editor.zip"));
    // 100 bytes round to 0 MB; seeing this text shows that the body had begun before it stalled.
    EXPECT_TRUE(progress_reaches(job, "Downloaded 0 MB"));
    EXPECT_EQ(DeliveryJob::wait(pid), exit_failure);
    EXPECT_EQ(job.error(), std::string(delivery::script_message::download_stalled));
    EXPECT_EQ(folder_names(job.install_root()), std::vector<std::string>{});
}

}  // namespace
}  // namespace sorvel::worker::testing

namespace sorvel::worker::testing {
namespace {

TEST_F(WorkerHttpsRun, HeadersThatNeverArriveTimeOut) {
    Response silent;
    silent.hold_headers = true;
    server.route("/silent", silent);
    const auto result =
        fetch(server.url("/silent"), job.path("catalog.signed.json"), 100, job.path("progress.txt"),
              {.headers = std::chrono::milliseconds(300)});
    // An assertion, because the error read next exists only in a failed result.
    ASSERT_FALSE(result);
    // The wording .NET uses for a request that timed out.
    EXPECT_EQ(result.error(), "A task was canceled.");
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), std::nullopt);
}

// The headers' time-out ends with the headers: a body that keeps trickling, never stalling,
// arrives whole however long it takes in all.
TEST_F(WorkerHttpsRun, ABodyThatTricklesPastTheHeaderTimeOutArrives) {
    // At 50 ms a byte the 20 bytes take about 1,000 ms, more than three times the header bound of
    // 300 ms.
    Response trickling = body_of(std::string(20, 'x'));
    trickling.trickle = std::chrono::milliseconds(50);
    server.route("/trickle", trickling);
    // The stall bound is set far above the gaps, so only a header bound that wrongly ran on could
    // end this fetch.
    const auto result = fetch(
        server.url("/trickle"), job.path("catalog.signed.json"), 2000, job.path("progress.txt"),
        {.headers = std::chrono::milliseconds(300), .stall = std::chrono::milliseconds(10'000)});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), std::string(20, 'x'));
}

// The stall bound restarts with every read: a body slower than the bound in total but never
// silent for that long arrives whole.
TEST_F(WorkerHttpsRun, ASlowBodyThatNeverStallsArrives) {
    Response trickling = body_of(std::string(20, 'x'));
    trickling.trickle = std::chrono::milliseconds(50);
    server.route("/trickle", trickling);
    // 500 ms is ten times the gap between bytes but about half the whole transfer, so a bound that
    // did not restart would fail here.
    const auto result = fetch(server.url("/trickle"), job.path("catalog.signed.json"), 2000,
                              job.path("progress.txt"), {.stall = std::chrono::milliseconds(500)});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(read_file(job.path("catalog.signed.json")), std::string(20, 'x'));
}

}  // namespace
}  // namespace sorvel::worker::testing
