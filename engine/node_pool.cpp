// The node pool: freed blocks are kept in lists by size class (16-byte steps up to
// 1 KiB) and handed out again; larger blocks go to the heap directly. Under
// AddressSanitizer the pool is off, so that a use of a freed node is still reported.
#include "engine/node_pool.h"

#include <new>

#include "engine/node.h"

namespace pomrin {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB

struct FreeBlock {
  FreeBlock* next;
};

// One pool per thread: the stage runs on one thread, tests may run stages on others.
struct Pool {
  FreeBlock* lists[kClasses] = {};
  ~Pool() {
    for (FreeBlock*& head : lists) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(static_cast<void*>(head));
        head = next;
      }
    }
  }
};

thread_local Pool gPool;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* poolAllocate(std::size_t size) {
  const std::size_t c = classOf(size);
  if (!kPooled || c >= kClasses) return ::operator new(size);
  if (FreeBlock* b = gPool.lists[c]) {
    gPool.lists[c] = b->next;
    return b;
  }
  return ::operator new(c* kGrain);
}

void poolFree(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = classOf(size);
  if (!kPooled || c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = gPool.lists[c];
  gPool.lists[c] = b;
}

void* Node::operator new(std::size_t size) { return poolAllocate(size); }
void Node::operator delete(void* p, std::size_t size) noexcept { poolFree(p, size); }

}  // namespace pomrin
