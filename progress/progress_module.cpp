/*
 * Adds nothing to the registry it is given: the body is empty.
 */
#include "progress/progress_module.h"

void RegisterProgressComponents(engine::TypeRegistry&) {}
