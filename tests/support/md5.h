#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlex::test {

// The digest of RFC 1321 in lowercase hexadecimal.
std::string md5(std::vector<uint8_t> message);

}  // namespace vorlex::test
