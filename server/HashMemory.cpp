/*
 * Lends libargon2 one memory region per thread. After Keep the region stays mapped between hashes
 * for reuse; otherwise Free unmaps it.
 */
#include "server/HashMemory.h"

#include <argon2.h>
#include <sys/mman.h>

namespace server {

namespace {

struct Region {
  void* base = nullptr;
  std::size_t size = 0;
  bool keep = false;
  bool lent = false;

  void Unmap()
  {
    if (base != nullptr) {
      munmap(base, size);
    }
    base = nullptr;
    size = 0;
  }
  ~Region() { Unmap(); }
};

thread_local Region tRegion;

}  // namespace

void HashMemory::Keep()
{
  tRegion.keep = true;
}

void HashMemory::Release()
{
  tRegion.keep = false;
  // A region on loan stays mapped here; with `keep` now false, Free unmaps it when the hash ends.
  if (!tRegion.lent) {
    tRegion.Unmap();
  }
}

int HashMemory::Allocate(std::uint8_t** memory, std::size_t bytes)
{
  if (tRegion.lent || bytes == 0) {
    return ARGON2_MEMORY_ALLOCATION_ERROR;
  }
  // A larger region serves smaller requests. Unmap resets the size to 0, so a failed mmap leaves
  // an empty region, not a stale pointer.
  if (tRegion.size < bytes) {
    tRegion.Unmap();
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
      return ARGON2_MEMORY_ALLOCATION_ERROR;
    }
    tRegion.base = base;
    tRegion.size = bytes;
  }
  tRegion.lent = true;
  *memory = static_cast<std::uint8_t*>(tRegion.base);
  return ARGON2_OK;
}

void HashMemory::Free(std::uint8_t*, std::size_t)
{
  tRegion.lent = false;
  if (!tRegion.keep) {
    tRegion.Unmap();
  }
}

}  // namespace server
