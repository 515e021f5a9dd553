#include "controls/controls_module.h"

void RegisterControlsComponents(engine::TypeRegistry&) {}
