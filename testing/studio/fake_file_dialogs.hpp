// File dialogs for tests: each answers with the next scripted choice and records how it was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "studio/file_dialogs.hpp"
#include "studio/native_file_dialogs.hpp"

namespace sorvel::test {

// The answer of a dialog whose program cannot be started, as the platform's dialogs give it: the
// dialog program run from a folder that does not exist.
[[nodiscard]] inline studio::DialogChoice unstartable_dialog() {
    return studio::choice_of(platform::run_dialog_program("/no such folder/zenity", {}));
}

class FakeFileDialogs : public studio::FileDialogs {
public:
    // The answers, in order; none is a cancelled dialog, an error one that could not be shown. A
    // dialog with no answer left cancels.
    std::deque<studio::DialogChoice> answers;
    std::uintptr_t owner = 0;  // the window the dialogs were attached to

    // How each dialog was opened: "open", "save" or "folder".
    std::vector<std::string> opened;
    std::vector<std::optional<studio::FileFilter>> open_filters;
    std::vector<std::string> save_names;
    std::vector<std::string> titles;  // of every dialog, in order

    [[nodiscard]] studio::DialogChoice open_file(const std::optional<studio::FileFilter>& filter,
                                                 std::string_view title) override {
        opened.emplace_back("open");
        titles.emplace_back(title);
        open_filters.push_back(filter);
        return next();
    }
    [[nodiscard]] studio::DialogChoice save_file(std::string_view default_name,
                                                 std::string_view title) override {
        opened.emplace_back("save");
        titles.emplace_back(title);
        save_names.emplace_back(default_name);
        return next();
    }
    [[nodiscard]] studio::DialogChoice pick_folder(std::string_view title) override {
        opened.emplace_back("folder");
        titles.emplace_back(title);
        return next();
    }

    void attach_to(std::uintptr_t window) override { owner = window; }

private:
    [[nodiscard]] studio::DialogChoice next() {
        if (answers.empty()) return std::optional<std::string>();
        auto answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace sorvel::test
