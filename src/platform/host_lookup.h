// Host name lookup: the IPv4 addresses of a name.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

/// The IPv4 addresses of a host name in the resolver's order, each in host byte order (the first part
/// of the dotted form in the top byte); empty when the name does not resolve. Blocks while it asks.
std::vector<uint32_t> LookupHostIPv4(const char* name);

}  // namespace Platform
