// Host name lookup through the system resolver (getaddrinfo), IPv4 only.
#include "platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace Platform {

// Asks the resolver for a name's IPv4 addresses and returns them without duplicates in the
// resolver's order; an empty result stands for a missing name, a failed lookup and a host with no
// such address alike.
std::vector<uint32_t> LookupHostIPv4(const char* name) {
    std::vector<uint32_t> addresses;
    if (name == nullptr || name[0] == '\0') return addresses;
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    // Without a socket type the resolver would list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) return addresses;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
        sockaddr_in address;
        std::memcpy(&address, entry->ai_addr, sizeof address);
        const uint32_t value = ntohl(address.sin_addr.s_addr);
        bool seen = false;
        for (uint32_t known : addresses) seen = seen || known == value;
        if (!seen) addresses.push_back(value);
    }
    freeaddrinfo(list);
    return addresses;
}

}  // namespace Platform
