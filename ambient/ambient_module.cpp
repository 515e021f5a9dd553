#include "ambient/ambient_module.h"

void RegisterAmbientComponents(engine::TypeRegistry&) {}
