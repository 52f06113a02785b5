// The default gameplay and motion library are the value-initialised records.
#include "core/model/defaults.hpp"

namespace sorvel::model {

bool is_default_gameplay(const Gameplay& gameplay) {
    return gameplay == Gameplay{};
}

bool is_default_motion_library(const MotionLibrary& library) {
    return library == MotionLibrary{};
}

}  // namespace sorvel::model
