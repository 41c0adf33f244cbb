// How the counted program tells the counting plugin where the counted part starts and ends: it closes a descriptor
// that no process can have, which costs one system call and changes nothing.
#pragma once

namespace vorlex::bench {

inline constexpr int kMarkDescriptor = -0x564c58;

}  // namespace vorlex::bench
