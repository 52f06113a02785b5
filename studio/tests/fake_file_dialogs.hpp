// File dialogs for tests: each answers with the next scripted choice and records how it was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "studio/file_dialogs.hpp"

namespace sorvel::test {

class FakeFileDialogs : public studio::FileDialogs {
public:
    // The answers, in order; none is a cancelled dialog. A dialog with no answer left cancels.
    std::deque<std::optional<std::string>> answers;

    // How each dialog was opened: "open", "save" or "folder".
    std::vector<std::string> opened;
    std::vector<std::optional<studio::FileFilter>> open_filters;
    std::vector<std::string> save_names;
    std::vector<std::string> titles;  // of every open and folder dialog, in order

    std::optional<std::string> open_file(const std::optional<studio::FileFilter>& filter,
                                         std::string_view title) override {
        opened.emplace_back("open");
        titles.emplace_back(title);
        open_filters.push_back(filter);
        return next();
    }
    std::optional<std::string> save_file(std::string_view default_name) override {
        opened.emplace_back("save");
        save_names.emplace_back(default_name);
        return next();
    }
    std::optional<std::string> pick_folder(std::string_view title) override {
        opened.emplace_back("folder");
        titles.emplace_back(title);
        return next();
    }

private:
    std::optional<std::string> next() {
        if (answers.empty()) return std::nullopt;
        auto answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace sorvel::test
