// The delivery jobs as the hub uses them.
#pragma once

#include "editors/delivery/job.hpp"
