#include "classic/classic_module.h"

void RegisterClassicComponents(engine::TypeRegistry&) {}
