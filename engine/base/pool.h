#pragma once
// A size-class pool for components: components created one after another sit next to each other
// in memory, so the update pass walks them like an array instead of hopping across the heap.
// Freed blocks are reused; memory goes back to the system only at exit. Under AddressSanitizer
// the pool steps aside, so that a use after free is still caught.

#include <cstddef>

namespace engine::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;

} // namespace engine::detail
