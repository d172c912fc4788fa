// Server addresses given by name.
#include "net/server_address.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_lookup.h"

namespace {

// Process-wide: host lookups hand out a host's addresses in turn.
size_t g_nextHostAddress = 0;

/// The decimal value as the runtime's atoi reads it (blanks, a sign, digits), held to 32 bits.
int32_t ParseDecimal(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

}  // namespace

bool ResolveServerAddress(const char* text, uint8_t address[4], uint16_t& port) {
    std::fill(address, address + 4, uint8_t{0});
    port = 0;
    if (text == nullptr) return false;
    const std::string_view whole = text;
    const size_t comma = whole.find(',');
    const std::string name(whole.substr(0, comma));
    const std::vector<uint32_t> addresses = Platform::LookupHostIPv4(name.c_str());
    if (addresses.empty()) return false;
    if (g_nextHostAddress >= addresses.size()) g_nextHostAddress = 0;
    const uint32_t found = addresses[g_nextHostAddress++];
    for (int i = 0; i < 4; ++i) address[i] = static_cast<uint8_t>(found >> (24 - 8 * i));
    if (comma != std::string_view::npos) port = static_cast<uint16_t>(ParseDecimal(text + comma + 1));
    return true;
}

void ResetServerAddressRotation() { g_nextHostAddress = 0; }
