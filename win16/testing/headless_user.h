// USER started afresh on a headless screen of its own, for a test to script
// and read.
#pragma once

#include "testing/scripted_presentation.h"

namespace win16::testing {

// Starts USER (dropping whatever ran before) on a new scripted presentation
// and hands that presentation back; it lives until USER stops.
ScriptedPresentation& StartHeadlessUser();

}  // namespace win16::testing
