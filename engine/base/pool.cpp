/*
 * Serves small blocks from per-size free lists and chunks, under one mutex. PoolAllocate reuses
 * the block of that class freed last, or else cuts the next one from the class's chunk; PoolFree
 * pushes a block back on its list. No block records its size, so PoolFree must be given the size
 * that was allocated. Under the address or thread sanitizer both are plain operator new and
 * delete.
 */
#include "engine/base/pool.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_POOL_DISABLED 1
#endif

namespace engine::detail {

#ifdef ENGINE_POOL_DISABLED

void* PoolAllocate(std::size_t size) {
    return ::operator new(size);
}
void PoolFree(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {
constexpr std::size_t kGranule = 8;
constexpr std::size_t kMaxPooled = 1024; // larger blocks go to the global allocator
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;

// Written over the first bytes of a freed block, so the lists need no memory of their own; the
// smallest block must therefore have room for a pointer.
struct FreeBlock {
    FreeBlock* next;
};

// Each size class carves its own chunks, so that blocks of one class keep their alignment (a
// 64-byte component then sits in one cache line).
struct Pool {
    std::mutex mutex;
    FreeBlock* freeLists[kClasses] = {};
    char* cursor[kClasses] = {};
    std::size_t left[kClasses] = {};
    std::vector<void*> chunks;
    ~Pool() {
        for (void* c : chunks) {
            std::free(c);
        }
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool(); // never destroyed: components may outlive static destruction
    return *pool;
}
} // namespace

void* PoolAllocate(std::size_t size) {
    if (size > kMaxPooled) {
        return ::operator new(size);
    }
    // Classes count from 1, hence the cls - 1 indexes: size 20 gives class 3 and 24 bytes, and
    // 1024 gives class 128, the last.
    std::size_t cls = (size + kGranule - 1) / kGranule;
    std::size_t rounded = cls * kGranule;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (FreeBlock* b = pool.freeLists[cls - 1]) {
        pool.freeLists[cls - 1] = b->next;
        return b;
    }
    // Also true for a class with no chunk yet, whose count is 0. A tail too short for one more
    // block stays unused: 24-byte blocks fill a chunk 2730 times and leave 16 bytes.
    if (pool.left[cls - 1] < rounded) {
        void* chunk = std::aligned_alloc(64, kChunkBytes);
        if (!chunk) {
            throw std::bad_alloc();
        }
        pool.chunks.push_back(chunk);
        pool.cursor[cls - 1] = static_cast<char*>(chunk);
        pool.left[cls - 1] = kChunkBytes;
    }
    void* block = pool.cursor[cls - 1];
    pool.cursor[cls - 1] += rounded;
    pool.left[cls - 1] -= rounded;
    return block;
}

void PoolFree(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (size > kMaxPooled) {
        ::operator delete(block);
        return;
    }
    std::size_t cls = (size + kGranule - 1) / kGranule;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.freeLists[cls - 1];
    pool.freeLists[cls - 1] = b;
}

#endif

} // namespace engine::detail
