// The install action, steps in the script's order.
#include "worker/install.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "core/platform/files.hpp"
#include "core/platform/held_folder.hpp"
#include "core/storage/file_io.hpp"
#include "editors/delivery/package.hpp"
#include "editors/delivery/script_messages.hpp"
#include "worker/download_sink.hpp"
#include "worker/fetch.hpp"
#include "worker/loose_object.hpp"
#include "worker/staging_folder.hpp"
#include "worker/unpack.hpp"
#include "worker/version_form.hpp"

namespace sorvel::worker {

namespace {

// A failure with one of the script's messages.
std::unexpected<std::string> refuse(std::string_view message) {
    return std::unexpected(std::string(message));
}

bool is_hex_digest(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// Whether anything, a dangling link included, stands at `path`.
bool entry_exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The one release of the requested version, or none.
const LooseObject* unique_release(const LooseObject& catalog, std::string_view version) {
    const LooseObject* found = nullptr;
    for (const auto& release : catalog.objects("releases")) {
        const auto release_version = release.text("version");
        if (!release_version || !equals_ignoring_ascii_case(*release_version, version)) continue;
        if (found) return nullptr;
        found = &release;
    }
    return found;
}

// The staging folder: made in the installation folder and held open from then on.
[[nodiscard]] std::expected<platform::HeldFolder, std::string> make_staging_folder(
    const std::string& base) {
    // The installation folder may not exist yet on a new machine; "" is the root.
    const std::string folder = base.empty() ? "/" : base;
    if (auto made = platform::create_folders(folder); !made) {
        return std::unexpected(made.error().text + " at path " + platform::quoted_path(folder));
    }
    std::array<std::uint8_t, 16> random{};
    if (auto drawn = platform::random_bytes(random); !drawn) {
        return std::unexpected(drawn.error().text);
    }
    const std::string staging = base + "/.install-" + hex(random);
    if (auto made = platform::create_folder(staging); !made) {
        return std::unexpected(made.error().text + " at path " + platform::quoted_path(staging));
    }
    return hold_staging_folder(staging);
}

// The package's version record, read through the staging folder's own handle.
[[nodiscard]] std::expected<std::string, std::string> read_version_record(
    const platform::HeldFolder& staging) {
    constexpr std::string_view name = "editor-version.json";
    const std::string path = staging.path() + "/" + std::string(name);
    auto opened = platform::open_regular_in(staging, name);
    if (!opened) return std::unexpected(storage::failed_at(path, opened.error()));
    return storage::read_open_file_limited(opened->file, path, opened->metadata.size,
                                           storage::editor_version_limit);
}

// The required files and the version record of what was unpacked, looked at through the
// staging folder's handle, so that they are the files that were unpacked whatever the folder's
// name comes to stand for.
[[nodiscard]] std::expected<void, std::string> check_unpacked(const platform::HeldFolder& staging,
                                                              std::string_view version) {
    for (const std::string_view name : delivery::required_package_files) {
        if (!platform::open_regular_in(staging, name)) {
            return std::unexpected(std::string(delivery::script_message::package_missing) +
                                   std::string(name));
        }
    }
    const auto text = read_version_record(staging);
    if (!text) return std::unexpected(text.error());
    const auto record = parse_loose_members(*text);
    if (!record) return std::unexpected(record.error());
    const auto recorded_version = record->text("version");
    if (!record->is_one("schema") || !recorded_version ||
        !equals_ignoring_ascii_case(*recorded_version, version) ||
        !record->is_one("project_format")) {
        return refuse(delivery::script_message::metadata_mismatch);
    }
    return {};
}

// Unpacks into the held staging folder, checks what was unpacked and moves that very folder to
// `target`. A staging folder whose name no longer stands for it is never moved.
[[nodiscard]] std::expected<void, std::string> install_staged(platform::HeldFolder& staging,
                                                              const InstallPlan& plan,
                                                              const std::string& target) {
    if (auto unpacked = unpack_package(plan.package_path, staging); !unpacked) return unpacked;
    if (auto checked = check_unpacked(staging, plan.version); !checked) return checked;
    if (auto moved = platform::move_held_folder_no_replace(staging, target); !moved) {
        if (moved.error().kind == platform::ErrorKind::replaced) {
            return refuse(delivery::script_message::entry_escapes);
        }
        return std::unexpected(moved.error().text);
    }
    return {};
}

}  // namespace

std::optional<std::string> full_install_root(std::string_view install_root) {
    if (install_root.empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::string(install_root), error);
    if (error) return std::nullopt;
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (text == "/") text.clear();  // the root: its children begin with the separator alone
    return text;
}

std::expected<std::string, std::string> install_release(const LooseObject& catalog,
                                                        const InstallPlan& plan) {
    if (!is_version_form(plan.version)) return refuse(delivery::script_message::invalid_version);
    const LooseObject* release = unique_release(catalog, plan.version);
    if (!release) return refuse(delivery::script_message::version_not_unique);
    const auto bytes = release->unsigned_integer("bytes");
    const auto sha256 = release->text("sha256");
    if (!release->is_one("project_format") || !bytes || *bytes < 1 || *bytes > max_package_bytes ||
        !sha256 || !is_hex_digest(*sha256)) {
        return refuse(delivery::script_message::bad_package_description);
    }
    const std::string url = release->text("url").value_or("");

    const auto base = full_install_root(plan.install_root);
    if (!base) return refuse(delivery::script_message::destination_taken);
    const std::string target = *base + "/" + plan.version;
    const std::string prefix = *base + "/";
    if (!equals_ignoring_ascii_case(std::string_view(target).substr(0, prefix.size()), prefix) ||
        entry_exists(target)) {
        return refuse(delivery::script_message::destination_taken);
    }

    const auto package =
        plan.fixture_package.empty()
            ? fetch(url, plan.package_path, *bytes, plan.progress_path, plan.timeouts)
            : copy_file(plan.fixture_package, plan.package_path);
    if (!package) return std::unexpected(package.error());
    if (package->bytes != *bytes || !equals_ignoring_ascii_case(hex(package->digest), *sha256)) {
        return refuse(delivery::script_message::package_mismatch);
    }

    auto staging = make_staging_folder(*base);
    if (!staging) return std::unexpected(staging.error());
    if (auto installed = install_staged(*staging, plan, target); !installed) {
        // A failed install leaves no staging folder behind (only a killed run does).
        platform::remove_held_folder(std::move(*staging));
        return std::unexpected(installed.error());
    }
    return target;
}

}  // namespace sorvel::worker
