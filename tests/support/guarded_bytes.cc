/*
 * Maps whole pages plus one without access, and places the bytes flush against that last page.
 */
#include "tests/support/guarded_bytes.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace vorlex::test {

GuardedBytes::GuardedBytes(size_t size, uint8_t fill) : mapping_(nullptr, Unmap{0}) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up past the size, so even 0 bytes get a page: with pages of 4096, 100 bytes start at
  // offset 3996, and 4096 bytes take two pages and start at 4096.
  const size_t usable = (size / page + 1) * page;
  void* mapping = mmap(nullptr, usable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) std::abort();
  mapping_ = {static_cast<uint8_t*>(mapping), Unmap{usable + page}};
  mprotect(mapping_.get() + usable, page, PROT_NONE);
  bytes_ = {mapping_.get() + usable - size, size};
  std::fill(bytes_.begin(), bytes_.end(), fill);
  ASAN_POISON_MEMORY_REGION(mapping, usable - size);
}

GuardedBytes::GuardedBytes(std::span<const uint8_t> content) : GuardedBytes(content.size()) {
  std::copy(content.begin(), content.end(), bytes_.begin());
}

void GuardedBytes::Unmap::operator()(uint8_t* mapping) const {
  // Lifted before unmapping, since a later mapping may reuse these addresses.
  ASAN_UNPOISON_MEMORY_REGION(mapping, size);
  munmap(mapping, size);
}

}  // namespace vorlex::test
