// The glTF reader's one implementation unit.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
