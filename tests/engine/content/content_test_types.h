#pragma once
// Component types for the scene file and content tests: the shared probes (tests/support).

#include "tests/support/probe_components.h"

namespace contenttest {

using enginetest::Marker;
using enginetest::Mood;
using enginetest::Probe;
using enginetest::SpecialProbe;

inline void RegisterTestTypes(engine::TypeRegistry& types) {
    enginetest::RegisterProbeTypes(types);
}

} // namespace contenttest
