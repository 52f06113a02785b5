// The studio settings window as the hub uses it.
#pragma once

#include "hub/stand_in/settings_window.hpp"
