#pragma once
// The working memory of the password hashes (Argon2id, 64 MiB each) of the calling thread.
// Mapping and unmapping 64 MiB takes the process's memory-map lock, which every other
// thread also needs whenever its own heap grows or shrinks: with a few hashes a second, the
// HTTP loop and the workers queued behind it for hundreds of milliseconds. So a thread that
// hashes one password after another (the hashing pool during a burst) keeps its region and
// hashes in it again; any other thread, or one told to Release, gives it back after each
// hash. The hash wipes the region before it is kept. Thread-local; Allocate and Free are the
// hash function's memory callbacks.
#include <cstddef>
#include <cstdint>

namespace server {

class HashMemory {
public:
  // From now on this thread keeps its region between hashes (until Release).
  static void Keep();
  // Gives this thread's region back and stops keeping it.
  static void Release();

  // 0 and the memory, or the hash function's out-of-memory code.
  static int Allocate(std::uint8_t** memory, std::size_t bytes);
  static void Free(std::uint8_t* memory, std::size_t bytes);
};

}  // namespace server
