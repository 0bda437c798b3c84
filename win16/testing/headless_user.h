// USER started afresh on a headless screen of its own, for a test to script
// and read.
#pragma once

#include "backend/headless/headless_presentation.h"

namespace win16::testing {

// Starts USER (dropping whatever ran before) on a new headless presentation
// and hands that presentation back; it lives until USER stops.
headless::HeadlessPresentation& StartHeadlessUser();

}  // namespace win16::testing
