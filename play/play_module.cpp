#include "play/play_module.h"

void RegisterPlayComponents(engine::TypeRegistry&) {}
