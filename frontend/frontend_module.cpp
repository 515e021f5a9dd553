#include "frontend/frontend_module.h"

void RegisterFrontendComponents(engine::TypeRegistry&) {}
