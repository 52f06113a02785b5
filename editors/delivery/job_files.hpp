// The files of a delivery job folder besides the script and the certificate, and how the hub
// reads those that the job writes.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::delivery {

inline constexpr std::string_view request_file_name = "request.json";
inline constexpr std::string_view progress_file_name = "progress.txt";
inline constexpr std::string_view result_file_name = "result.json";
inline constexpr std::string_view error_file_name = "error.txt";

// The whole file, as bytes; the error is the system's.
[[nodiscard]] platform::OsResult<std::string> read_job_file(const std::string& path);

}  // namespace sorvel::delivery
