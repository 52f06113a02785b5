// Interrupted-save recovery: the journal's checks in their order, and its checksum.
#include "core/storage/pending_save.hpp"

#include "core/json/text_writer.hpp"
#include "core/model/project_writer.hpp"
#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "core/storage/messages.hpp"
#include "core/storage/project_folder.hpp"
#include "core/validate/validate.hpp"

namespace sorvel::storage {
namespace {

namespace fs = platform;

// Ends the message when the journal fails to parse or fails the version, project id or checksum
// check. It begins with its own "; ", so it is joined straight onto the reason. The later
// refusals, for an invalid project or an oversized story, do not carry it.
constexpr std::string_view intact = "; source files were left intact";

// High half of each byte first, leading zeros kept: 0xA7 gives "a7" and 0x05 gives "05". The
// lower-case alphabet matters, because the result is compared with the journal's checksum as plain
// text.
std::string hex_digits(const fs::Sha256Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

std::unexpected<std::string> refused(std::string_view reason) {
    return std::unexpected(std::string(reason) + std::string(intact));
}

}  // namespace

// Works from the parsed project, written out again, so spacing in the journal file has no effect
// on the result. Any change to the compact writer's output changes the checksum, and journals
// saved before it would then be refused.
std::expected<std::string, std::string> compute_pending_save_checksum(const model::Project& project,
                                                                      std::string_view source) {
    std::string input = "[";
    input += model::write_project_compact(project);
    input += ',';
    // The 2 counts the enclosing quotes: 10 bytes with nothing to escape become 12. Escapes make
    // the text longer.
    json::TextWriter story(json::Layout::compact, source.size() + 2);
    story.string(source);
    input += story.text();
    input += ']';
    auto digest = fs::sha256(input);
    if (!digest) return std::unexpected(std::move(digest.error()));
    return hex_digits(*digest);
}

std::expected<std::optional<RecoveredSave>, std::string> recover_pending_save(
    std::string_view root, std::string_view manifest_id) {
    // An absent journal is the normal case and gives none, but a failed lookup is an error, so a
    // journal that cannot be examined is not mistaken for no journal.
    auto present = fs::exists(fs::join_path(root, pending_save_file));
    if (!present) return std::unexpected(std::move(present.error().text));
    if (!*present) return std::nullopt;

    auto bytes = read_project_file(root, pending_save_file, pending_save_limit);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto journal = model::parse_pending_save_json(*bytes);
    if (!journal) {
        return std::unexpected("Interrupted-save journal is invalid" + std::string(intact) + ": " +
                               journal.error());
    }
    if (journal->format_version != supported_format_version) {
        return refused("Unsupported interrupted-save journal version");
    }
    if (journal->project.id != manifest_id) {
        return refused("Interrupted-save journal belongs to a different project");
    }
    auto checksum = compute_pending_save_checksum(journal->project, journal->source);
    if (!checksum) return std::unexpected(std::move(checksum.error()));
    if (*checksum != journal->checksum) return refused("Interrupted-save journal checksum failed");
    // A matching checksum shows only that the content is what was saved, not that it obeys the
    // project rules. open_project returns a recovered project without validating it again, so it
    // has to happen here.
    if (const auto messages = validate::validate_project(journal->project); !messages.empty()) {
        return std::unexpected("Interrupted-save project is invalid: " +
                               join_messages(messages, "; "));
    }
    // The journal may be 67,108,864 bytes, four times the story limit, so a story can fit in it
    // and still be too large. A story of exactly 16,777,216 bytes passes.
    if (journal->source.size() > story_script_limit) {
        return std::unexpected(std::string("Interrupted story exceeds the source size limit"));
    }
    return RecoveredSave{std::move(journal->project), std::move(journal->source)};
}

}  // namespace sorvel::storage
