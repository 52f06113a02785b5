// The native file dialogs without showing one: zenity's arguments and the reading of its answer,
// and the program run whose output comes through a pipe.
#include <gtest/gtest.h>

#include "core/platform/file_dialogs.hpp"
#include "core/platform/process.hpp"
#include "testing/processes/process_support.hpp"

namespace sorvel::test {
namespace {

using platform::DialogFilter;

TEST(ZenityDialogs, ArgumentsOfEachDialog) {
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::zenity_open_arguments(0, DialogFilter{"Theme", {"json"}}, ""),
              (V{"--file-selection", "--file-filter=Theme | *.json"}));
    EXPECT_EQ(platform::zenity_open_arguments(0, DialogFilter{"Sorvel project", {"json"}},
                                              "Locate project.sorvel.json"),
              (V{"--file-selection", "--title=Locate project.sorvel.json",
                 "--file-filter=Sorvel project | *.json"}));
    EXPECT_EQ(platform::zenity_open_arguments(0, std::nullopt, ""), (V{"--file-selection"}));
    EXPECT_EQ(platform::zenity_save_arguments(0, "Studio.sorveltheme.json", ""),
              (V{"--file-selection", "--save", "--confirm-overwrite",
                 "--filename=Studio.sorveltheme.json"}));
    EXPECT_EQ(platform::zenity_folder_arguments(0, ""), (V{"--file-selection", "--directory"}));
    EXPECT_EQ(platform::zenity_folder_arguments(0, "Choose a trusted Sorvel Editor installation"),
              (V{"--file-selection", "--directory",
                 "--title=Choose a trusted Sorvel Editor installation"}));
}

// With an owner window each dialog is modal to it and attached to it by its id, in decimal.
TEST(ZenityDialogs, AttachedToTheOwnerWindow) {
    using V = std::vector<std::string>;
    const platform::DialogOwner owner = 0x2600007;
    EXPECT_EQ(platform::zenity_open_arguments(owner, std::nullopt, "Locate FFmpeg"),
              (V{"--modal", "--attach=39845895", "--file-selection", "--title=Locate FFmpeg"}));
    EXPECT_EQ(platform::zenity_save_arguments(owner, "Studio.sorveltheme.json", "Export"),
              (V{"--modal", "--attach=39845895", "--file-selection", "--title=Export", "--save",
                 "--confirm-overwrite", "--filename=Studio.sorveltheme.json"}));
    EXPECT_EQ(
        platform::zenity_folder_arguments(owner, "Pick"),
        (V{"--modal", "--attach=39845895", "--file-selection", "--directory", "--title=Pick"}));
}

// A dialog program that cannot start is a failure that names the program by its file name and
// gives the system's text, not a cancel.
TEST(ZenityDialogs, AProgramThatCannotStartIsNamedWithTheSystemsText) {
    const auto shown = platform::run_dialog_program("/no such folder/zenity", {});
    ASSERT_FALSE(shown);
#ifndef _WIN32
    EXPECT_EQ(shown.error().text,
              "Could not start the file dialog (zenity): No such file or directory (os error 2)");
#else
    EXPECT_EQ(shown.error().text, "Could not start the file dialog (zenity): " +
                                      platform::os_error(shown.error().code).text);
#endif
    const std::vector<std::string> cancel{"--print", "", "1"};
    EXPECT_EQ(platform::run_dialog_program(recorder_program(), cancel), std::nullopt);
    const std::vector<std::string> chosen{"--print", "/home/ana/a.json\n", "0"};
    EXPECT_EQ(platform::run_dialog_program(recorder_program(), chosen), "/home/ana/a.json");
}

// The same wording for every dialog that cannot be started (on Windows, named by its interface);
// the system error's kind and code are kept.
TEST(FileDialogs, StartFailureNamesTheDialog) {
    const platform::OsError system = platform::os_error(2);
    const platform::OsError failure = platform::dialog_start_failure("IFileOpenDialog", system);
    EXPECT_EQ(failure.text, "Could not start the file dialog (IFileOpenDialog): " + system.text);
    EXPECT_EQ(failure.code, 2u);
    EXPECT_EQ(failure.kind, system.kind);
}

TEST(ProgramFileExtensions, OnlyWindowsNamesThem) {
#ifdef _WIN32
    EXPECT_EQ(platform::program_file_extensions(), std::vector<std::string>{"exe"});
#else
    EXPECT_TRUE(platform::program_file_extensions().empty());
#endif
}

TEST(ZenityDialogs, AnswerLosesOneFinalLineFeed) {
    struct Case {
        std::uint32_t code;
        std::string output;
        std::optional<std::string> choice;
    };
    const Case cases[] = {
        {0, "/home/ana/Theme.json\n", "/home/ana/Theme.json"},
        {0, "/home/ana/name ends in a line feed\n\n", "/home/ana/name ends in a line feed\n"},
        {0, "/home/ana/no line feed", "/home/ana/no line feed"},
        {0, "/home/ana/\xff\xfe bytes\n", "/home/ana/\xff\xfe bytes"},
        {1, "", std::nullopt},      // cancelled
        {1, "/x\n", std::nullopt},  // cancelled, whatever it wrote
        {5, "/x\n", std::nullopt},  // timed out
        {0, "\n", std::nullopt},    // no path
        {0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::zenity_choice(c.code, c.output), c.choice) << c.output;
    }
}

TEST(RunForOutput, ReadsTheWholeOutputAndTheExitCode) {
    const std::vector<std::string> small{"--print", "chosen path\n", "0"};
    auto ran = platform::run_for_output(recorder_program(), small);
    ASSERT_TRUE(ran) << ran.error().error.text;
    EXPECT_EQ(ran->output, "chosen path\n");
    EXPECT_EQ(ran->exit_code, 0u);

    // More than a pipe holds at once, and a code other than 0.
    const std::vector<std::string> big{"--print", "big", "1"};
    ran = platform::run_for_output(recorder_program(), big);
    ASSERT_TRUE(ran) << ran.error().error.text;
    EXPECT_EQ(ran->output.size(), 100001u);
    EXPECT_EQ(ran->exit_code, 1u);
}

TEST(RunForOutput, MissingProgramFails) {
    const auto ran = platform::run_for_output(
#ifdef _WIN32
        "C:\\no such folder\\program.exe",
#else
        "/no such folder/program",
#endif
        {});
    ASSERT_FALSE(ran);
    EXPECT_FALSE(ran.error().started);
}

}  // namespace
}  // namespace sorvel::test
