// The delivery jobs as the hub uses them.
#pragma once

#include "hub/stand_in/delivery_job.hpp"
