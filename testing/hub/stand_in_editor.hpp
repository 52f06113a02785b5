// A complete editor installation in a test's studio home whose editor is core's recorder program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editors/library_store.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/processes/process_support.hpp"

namespace sorvel::hub::fixtures {

// Writes the installation of `version` under "editors/<version>" of `home`, registers it in the
// library and saves the library.
inline void install_stand_in_editor(const sorvel::test::ScratchFolder& home,
                                    studio::Library& library, const std::string& version) {
    const std::string root = "editors/" + version;
    home.write(root + "/editor-version.json",
               "{\"schema\":1,\"version\":\"" + version +
                   "\",\"project_format\":1,\"channel\":\"preview\"}");
    for (const char* program : {"sorvel-player.exe", "sorvel-cli.exe"}) {
        home.write(root + "/" + program, "program");
    }
    std::filesystem::copy_file(sorvel::test::utf8_path(sorvel::test::recorder_program()),
                               sorvel::test::utf8_path(home.path(root + "/Sorvel Editor.exe")));
    library.installations.push_back({version, home.path(root), "preview"});
    ASSERT_TRUE(editors::save_library(library));
}

}  // namespace sorvel::hub::fixtures
