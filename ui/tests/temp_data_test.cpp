// Temporary data: values by id and type.
#include "ui/temp_data.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sorvel::ui {
namespace {

TEST(TempData, KeepsOneValuePerIdAndType) {
    TempData data;
    const Id palette = Id::of("palette");
    // A missing value is null, not a default one, so a stored 0 can be told from none.
    EXPECT_EQ(data.get<int>(palette), nullptr);
    data.insert<int>(palette, 7);
    // Same id, other type: this must not replace the 7.
    data.insert<std::string>(palette, "seven");
    data.insert<int>(Id::of("other"), 9);
    ASSERT_NE(data.get<int>(palette), nullptr);
    EXPECT_EQ(*data.get<int>(palette), 7);
    EXPECT_EQ(*data.get<std::string>(palette), "seven");
    data.insert<int>(palette, 8);
    EXPECT_EQ(*data.get<int>(palette), 8);
    // Tells whether there was a value to remove, hence false the second time; the string under the
    // same id stays.
    EXPECT_TRUE(data.remove<int>(palette));
    EXPECT_FALSE(data.remove<int>(palette));
    EXPECT_EQ(data.get<int>(palette), nullptr);
    EXPECT_EQ(*data.get<std::string>(palette), "seven");
    EXPECT_EQ(*data.get<int>(Id::of("other")), 9);
}

TEST(TempData, MakesAMissingValueOnce) {
    TempData data;
    int made = 0;
    // Returns a new number on each call, so a second call would show in the value as well as in
    // the count.
    auto make = [&] { return ++made; };
    EXPECT_EQ(data.get_or_insert_with<int>(Id{1}, make), 1);
    EXPECT_EQ(data.get_or_insert_with<int>(Id{1}, make), 1);
    EXPECT_EQ(made, 1);
    EXPECT_NE(Id::of("a"), Id::of("b"));
}

}  // namespace
}  // namespace sorvel::ui
