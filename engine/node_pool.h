#pragma once
// The memory of display nodes and of their own lists (children, frame scripts): blocks
// freed by discarded nodes are kept by size and handed out again, so that the clips
// and pictures a playing timeline creates on its frames cost no heap allocation once
// the pool holds what one loop of the animation frees. One pool per thread.

#include <cstddef>

namespace pomrin {

// A block of at least size bytes (aligned as operator new aligns).
void* poolAllocate(std::size_t size);
// Gives back a block of poolAllocate with the same size.
void poolFree(void* p, std::size_t size) noexcept;

// An allocator for the standard containers that a node owns.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { poolFree(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) {
    return true;
  }
};

}  // namespace pomrin
