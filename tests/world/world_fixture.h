// Test fixtures of the world model: a clean world with a player, and a fixture facet on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/packet_codec.h"
#include "support/facet_files.h"
#include "support/index_file_writer.h"
#include "support/map_writer.h"
#include "support/test_support.h"
#include "support/tiledata_writer.h"
#include "world/fwd.h"
#include "world/world_boundary.h"

namespace WorldTest {

inline constexpr uint32_t kPlayerSerial = 0x00000ABC;

/// Packets the world sends, caught as the main connection would queue them.
class PacketCatcher : public PacketSendTarget {
public:
    PacketCatcher() { SetMainPacketTarget(this); }
    ~PacketCatcher() override { SetMainPacketTarget(nullptr); }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// A clean world for each test: empty lists and grid, zero tile data, facet 0 without map files (every
/// tile reads as missing), the update range 18 everywhere, and the player in the world at (1000, 1000)
/// with the view centred on it. The tear-down checks the lists, then releases everything.
class WorldFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Puts the player in the world at a position and the view centre there (which loads the view).
    void PutPlayerAt(int32_t x, int32_t y, int32_t z = 0);
    /// Sets a static tile record's flags (and height).
    static void SetTile(uint32_t graphic, uint64_t flags, uint8_t height = 0);

    static int32_t s_updateRange;
};

/// A world fixture whose data files hold a fixture facet: the map package and statics pair of one facet,
/// tile data and any further files, written into a temporary folder that becomes the current folder.
class FacetFixture : public WorldFixture {
protected:
    void TearDown() override;

    /// Writes the install and opens the data files, with the facet's map and statics, then makes the facet
    /// current.
    void OpenFacet(int facet, const TestSupport::MapPackageWriter& map,
                   const TestSupport::IndexFileWriter& statics,
                   const TestSupport::TileDataWriter* tiles = nullptr,
                   std::map<std::string, std::string> extraFiles = {});
    /// Facet 0 of grass around the player (the land of a missing block holds nobody up), the view reloaded
    /// at the player's place: for tests that walk.
    void StandOnGrass();

    TestSupport::FacetFiles files_;
};

}  // namespace WorldTest
