// Aligned blocks and their owner. Allocation never throws: it answers false or null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace vorlex {

// No block is larger, so that any offset into one fits an int32_t.
inline constexpr int32_t kMaxAllocation = INT32_MAX - 64;

// An uninitialised block of `size` bytes at a multiple of 32, or null; null for a size below 0 or above the maximum.
[[nodiscard]] void* aligned_allocate(int32_t size);

// Ignores null.
void aligned_free(void* block);

// A 32-byte-aligned array of plain records.
template <class T>
class Buffer {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 32);

 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  Buffer& operator=(Buffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~Buffer() { reset(); }

  // Makes room for `count` uninitialised elements; a block of that size already is kept as it is. Take care to form
  // the count in 64 bits. After a failure the buffer is empty.
  [[nodiscard]] bool allocate(int64_t count) {
    if (data_ != nullptr && count == static_cast<int64_t>(size_)) return true;
    reset();
    if (count < 0 || count > kMaxAllocation / static_cast<int64_t>(sizeof(T))) return false;
    data_ = static_cast<T*>(aligned_allocate(static_cast<int32_t>(count * sizeof(T))));
    size_ = data_ != nullptr ? static_cast<size_t>(count) : 0;
    return data_ != nullptr;
  }

  [[nodiscard]] bool allocate_zeroed(int64_t count) {
    if (!allocate(count)) return false;
    std::memset(static_cast<void*>(data_), 0, size_ * sizeof(T));
    return true;
  }

  void reset() {
    aligned_free(std::exchange(data_, nullptr));
    size_ = 0;
  }

  T* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<T> span() const { return {data_, size_}; }
  T& operator[](size_t index) const { return data_[index]; }

 private:
  T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vorlex
