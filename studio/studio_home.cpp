// Finding the studio home from the environment and the user's folders.
#include "studio/studio_home.hpp"

#include "core/platform/environment.hpp"
#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"

namespace sorvel::studio {

std::string resolve_studio_home() {
    if (auto home = platform::environment_variable(studio_home_variable)) return std::move(*home);
    const auto local = platform::local_app_data_folder();
    // The roaming folder only has to be known; its value is not part of the result, which is built
    // under the local folder alone. The variable's value, when set, is returned without joining
    // anything to it.
    if (!local || !platform::roaming_app_data_folder()) return std::string(fallback_studio_home);
    std::string home = platform::join_path(*local, maker_folder);
    home = platform::join_path(home, product_folder);
    return platform::join_path(home, data_folder);
}

}  // namespace sorvel::studio
