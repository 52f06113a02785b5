// The window's file dialogs: attached to the context's window, and each one's closing told to the
// context whatever it gave.
#include "kit/window_file_dialogs.hpp"

#include <gtest/gtest.h>

#include "testing/studio/fake_file_dialogs.hpp"

namespace sorvel::studio_ui {
namespace {

TEST(WindowFileDialogs, AttachToTheWindowAndTellTheContextWhenEachCloses) {
    ui::Context context;
    context.set_native_window(0x2600007);
    auto fake = std::make_shared<sorvel::test::FakeFileDialogs>();
    fake->answers = {"/a/theme.json", std::nullopt, std::unexpected("no dialog")};
    WindowFileDialogs dialogs(context, fake);
    EXPECT_EQ(fake->owner, 0x2600007u);
    EXPECT_FALSE(context.take_modal_dialog_closed());

    EXPECT_EQ(dialogs.open_file(std::nullopt, "Open"), "/a/theme.json");
    EXPECT_TRUE(context.take_modal_dialog_closed());
    EXPECT_FALSE(context.take_modal_dialog_closed());
    EXPECT_EQ(dialogs.save_file("Studio.sorveltheme.json", "Save"), std::nullopt);
    EXPECT_TRUE(context.take_modal_dialog_closed());
    EXPECT_EQ(dialogs.pick_folder("Pick").error(), "no dialog");
    EXPECT_TRUE(context.take_modal_dialog_closed());
    EXPECT_EQ(fake->titles, (std::vector<std::string>{"Open", "Save", "Pick"}));
}

}  // namespace
}  // namespace sorvel::studio_ui
