#include "services/services_module.h"

void RegisterServicesComponents(engine::TypeRegistry&) {}
