// Exported C arrays whose entries are computed while compiling.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace vorlex {

// The entries of an array of any rank, in memory order.
template <class Array>
constexpr auto tabulate(auto entry) {
  using Entry = std::remove_cv_t<std::remove_all_extents_t<Array>>;
  std::array<Entry, sizeof(Array) / sizeof(Entry)> table = {};
  for (size_t i = 0; i < table.size(); ++i) table[i] = entry(static_cast<int>(i));
  return table;
}

}  // namespace vorlex

// Defines the C array `name`, whose entry `i` is the last argument. Only a std::array can be computed while compiling.
#define VORLEX_TABLE(name, ...)                                                                                  \
  extern "C" constexpr auto name##_values = vorlex::tabulate<decltype(name)>([](int i) { return __VA_ARGS__; }); \
  extern "C" decltype(name) name __attribute__((alias(#name "_values")))
