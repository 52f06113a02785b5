// The delivery program's main sequence: envelope, catalogue, then the action.
#include "worker/delivery_run.hpp"

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "editors/delivery/request.hpp"
#include "editors/delivery/script_messages.hpp"
#include "worker/download_sink.hpp"
#include "worker/fetch.hpp"
#include "worker/install.hpp"
#include "worker/loose_object.hpp"
#include "worker/signed_catalog.hpp"

namespace sorvel::worker {

namespace {

// The request is a few paths; a larger file is not one.
constexpr std::uint64_t max_request_bytes = 1'048'576;

// Decimal digits from 1 to 2,147,483,647 (the largest [int] of the script's parameter).
std::optional<std::int64_t> positive_count(std::string_view text) {
    // Ten characters hold the largest count allowed, and ten digits cannot overflow the 64-bit
    // value. Leading zeros use up the length too: "00000000001" is refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Ten digits can still exceed the bound, as 9,999,999,999 does, so the range is checked on the
    // finished value.
    if (value < 1 || value > 2'147'483'647) return std::nullopt;
    return value;
}

// Gives the text that run_delivery writes to the result file, or the message for the error file.
// The envelope is obtained and read before the action is looked at, so an unknown action is
// reported only once the catalogue has been accepted.
[[nodiscard]] std::expected<std::string, std::string> run_action(
    const delivery::DeliveryRequest& request, const std::string& job_folder,
    const Invocation& invocation) {
    const std::string& fixtures = invocation.fixture_directory;
    const FetchTimeouts timeouts{.headers = invocation.header_timeout,
                                 .stall = invocation.stall_timeout};
    const std::string envelope_path = platform::join_path(job_folder, "catalog.signed.json");
    // Either source fills the same path, so a fixture goes through read_signed_catalog with the
    // request's certificate just as a download does.
    const auto envelope =
        fixtures.empty()
            ? fetch(request.url, envelope_path, max_envelope_bytes, request.progress, timeouts)
            : copy_file(platform::join_path(fixtures, "catalog.json"), envelope_path);
    if (!envelope) return std::unexpected(envelope.error());
    auto signed_catalog = read_signed_catalog(envelope_path, request.certificate);
    if (!signed_catalog) return std::unexpected(signed_catalog.error());

    if (equals_ignoring_ascii_case(request.action, "catalog")) return signed_catalog->payload;
    if (equals_ignoring_ascii_case(request.action, "install")) {
        // A request without a version passes an empty one on to install_release. The fixture path
        // stays empty unless a fixture directory was given; joining it regardless would make a
        // plain run look like a fixture run.
        const InstallPlan plan{
            .version = request.version.value_or(""),
            .install_root = request.install_root,
            .package_path = platform::join_path(job_folder, "editor.zip"),
            .progress_path = request.progress,
            .fixture_package =
                fixtures.empty() ? std::string() : platform::join_path(fixtures, "editor.zip"),
            .timeouts = timeouts,
        };
        return install_release(signed_catalog->catalog, plan);
    }
    return std::unexpected(std::string(delivery::script_message::unknown_action));
}

}  // namespace

// Reads the arguments as pairs of name and value, starting from the defaults of Invocation. The
// first pair that does not fit ends the parsing with none, so a partly filled invocation never
// reaches the caller.
std::optional<Invocation> parse_arguments(std::span<const std::string_view> arguments) {
    Invocation invocation;
    bool has_request = false;
    bool has_stall = false;
    bool has_header = false;
    // A count parameter given once: false when it is repeated or its count is not one.
    const auto take_count = [](std::string_view text, bool& given,
                               std::chrono::milliseconds& bound) {
        // The bound already holds a default, so its value cannot tell whether the parameter was
        // given; the separate flag does. Both are left alone when the count is refused.
        const auto count = positive_count(text);
        if (given || !count) return false;
        bound = std::chrono::milliseconds(*count);
        given = true;
        return true;
    };
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        // An odd number of arguments leaves a last name without its value.
        if (i + 1 >= arguments.size()) return std::nullopt;
        // A second -Request fails this condition, matches no other name and ends in the final
        // branch, which refuses it.
        if (equals_ignoring_ascii_case(arguments[i], "-Request") && !has_request) {
            invocation.request = arguments[i + 1];
            has_request = true;
        } else if (equals_ignoring_ascii_case(arguments[i], "-FixtureDirectory") &&
                   invocation.fixture_directory.empty()) {
            invocation.fixture_directory = arguments[i + 1];
        } else if (equals_ignoring_ascii_case(arguments[i], "-StallMilliseconds")) {
            if (!take_count(arguments[i + 1], has_stall, invocation.stall_timeout)) {
                return std::nullopt;
            }
        } else if (equals_ignoring_ascii_case(arguments[i], "-HeaderMilliseconds")) {
            if (!take_count(arguments[i + 1], has_header, invocation.header_timeout)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // The flag alone is not enough, since -Request may come with an empty value.
    if (!has_request || invocation.request.empty()) return std::nullopt;
    return invocation;
}

// Failures before run_action give exit_setup_failure, because the path of the error file is known
// only from the parsed request. After that, `done` carries the first failure, whether from the
// action or from writing its outcome, to the single place that reports it.
int run_delivery(const Invocation& invocation) {
    // Set-up: a request that cannot be read ends the run before any error file exists.
    const auto request_path = platform::absolute_path(invocation.request);
    if (!request_path) return exit_setup_failure;
    const auto text = storage::read_file_limited(*request_path, max_request_bytes);
    if (!text) return exit_setup_failure;
    const auto object = parse_loose_object(*text);
    if (!object) return exit_setup_failure;
    const auto request = loose_record<delivery::DeliveryRequest>(*object);
    if (!request) return exit_setup_failure;
    // The path was made absolute above, so even a bare file name has a folder to take. run_action
    // puts the envelope and the package there, beside the request.
    const auto job_folder = platform::parent_path(*request_path);
    if (!job_folder) return exit_setup_failure;

    // The one handler: any failure from here on goes to the error file.
    std::expected<void, std::string> done;
    if (auto result = run_action(*request, *job_folder, invocation); !result) {
        done = std::unexpected(result.error());
    } else if (done = write_text_file(request->result, *result); done) {
        // The completion text follows only a result that was written, so whoever sees it in the
        // progress file can already read the result. A failure of this write counts as a failed
        // run, although the result file exists by then.
        done = write_text_file(request->progress, delivery::progress_complete);
    }
    if (!done) {
        // exit_failure promises a message in the error file. Without a path for it, or when
        // writing it fails, the code falls back to exit_setup_failure.
        if (request->error.empty() || !write_text_file(request->error, done.error())) {
            return exit_setup_failure;
        }
        return exit_failure;
    }
    return exit_success;
}

}  // namespace sorvel::worker
