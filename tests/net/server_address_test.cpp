// Server addresses given by name: a host name and its port resolve; a missing name gives zeros.
#include "net/server_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerAddress, HostNamesResolveWithTheirPort) {
    uint8_t address[4] = {9, 9, 9, 9};
    uint16_t port = 9;
    ASSERT_TRUE(ResolveServerAddress("localhost,2593", address, port));
    EXPECT_EQ(address[0], 127);
    EXPECT_EQ(port, 2593);
    EXPECT_FALSE(ResolveServerAddress(",2593", address, port));
    EXPECT_EQ(address[0] | address[1] | address[2] | address[3], 0);
    EXPECT_EQ(port, 0);
}

}  // namespace
