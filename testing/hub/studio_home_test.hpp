// The hub tests' fixture: a studio home of the test's own and the stand-ins.
#pragma once

#include <gtest/gtest.h>

#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"

namespace sorvel::hub::fixtures {

// A test with a studio home of its own and the stand-ins: StandIns, or a class derived from it
// that overrides the operations the test needs.
template <class Operations = StandIns>
class StudioHomeTest : public testing::Test {
protected:
    sorvel::test::ScratchFolder home;
    sorvel::test::ScopedEnvironment environment;
    Operations stand_ins;

    void SetUp() override { environment.set("SORVEL_STUDIO_HOME", home.path()); }
};

}  // namespace sorvel::hub::fixtures
