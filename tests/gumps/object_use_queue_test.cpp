// The object-use queue's turn: one object every three seconds of the seconds clock, used while it exists
// within the player's update range, dropped otherwise.
#include "gumps/object_use_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/container.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The serials name what the fixture sets up. kFar is created and then left out of range, while
// kGone is never created, so the two drop reasons are tested apart.
constexpr uint32_t kNear = 0x40000101;
constexpr uint32_t kFar = 0x40000102;
constexpr uint32_t kInPack = 0x40000103;
constexpr uint32_t kPack = 0x40000104;
constexpr uint32_t kGone = 0x40000199;
constexpr uint16_t kPlain = 0x0F00;
constexpr uint16_t kBag = 0x0E75;
constexpr uint32_t kStart = 1'000'000;

// The expected packet is the byte 0x06 followed by the serial, highest byte first: kNear gives 06
// 40 00 01 01.
Bytes UseRequest(uint32_t serial) {
    return {0x06, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}

class ObjectUseQueueTurn : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The queue is shared between tests, so each one starts with a fresh queue, with no
        // serials and no last turn.
        GetObjectUseQueue() = ObjectUseQueue();
        SetTile(kBag, kTileFlagContainer);
        Ground(kNear, 1003, 1000);
        Ground(kFar, 1017, 1000);
        CItem* pack = Ground(kPack, 1000, 1001);
        CItem* inPack = Ground(kInPack, 1000, 1001);
        // The item is made on the ground and then moved into the pack, which lies 5 tiles from the
        // player's final place at 995.
        AddToContainer(inPack, pack, 10, 10, 0);
        // The player steps back: the far object now lies 22 tiles away, beyond the update range of 18.
        PutPlayerAt(995, 1000);
        // The far object must still exist after the move; otherwise its case would only repeat the
        // one for a missing object.
        ASSERT_NE(FindObjBySerial(kFar), nullptr);
    }
    void TearDown() override {
        GetObjectUseQueue() = ObjectUseQueue();
        WorldFixture::TearDown();
    }
    static CItem* Ground(uint32_t serial, int x, int y) {
        CItem* item = UpdateWorldObject(serial, serial == kPack ? kBag : kPlain, 0, 1, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        return item;
    }
    /// Queues the serials and runs the turn at each second; the requests that went out.
    std::vector<Bytes> Run(std::vector<uint32_t> serials, std::vector<uint32_t> seconds) {
        // Serials are added behind whatever an earlier call left, and the last turn's time carries
        // over too. A caller that wants independent runs resets the queue first.
        for (uint32_t serial : serials) GetObjectUseQueue().serials.push_back(serial);
        sent_.packets.clear();
        for (uint32_t at : seconds) ObjectUseQueueTick(at);
        return sent_.packets;
    }

    WorldTest::PacketCatcher sent_;
};

TEST_F(ObjectUseQueueTurn, StartsPausedAndAnEmptyQueueTakesNoTurn) {
    EXPECT_TRUE(ObjectUseQueuePaused) << "the world tick leaves the queue alone until the pause is lifted";
    EXPECT_TRUE(Run({}, {kStart, kStart + 3, kStart + 100}).empty());
    // Had the empty tick at kStart + 100 counted as a turn, the object queued for kStart + 101
    // would still be waiting.
    EXPECT_EQ(GetObjectUseQueue().lastTurnSeconds, 0u) << "no turn was taken";
    // So the first object queued later is used at once.
    EXPECT_EQ(Run({kNear}, {kStart + 101}), std::vector<Bytes>{UseRequest(kNear)});
}

TEST_F(ObjectUseQueueTurn, OneObjectEveryThreeSecondsUsedWhenNearElseDropped) {
    // Each case lists the ticks, the requests expected in order and the serials still queued. In
    // the wrapping case the unsigned difference 1 - 0xFFFFFFFE is 3, so the second object is due.
    struct Case {
        const char* name;
        std::vector<uint32_t> queued;
        std::vector<uint32_t> seconds;
        std::vector<Bytes> sent;
        size_t left;
    } const cases[] = {
        {"a near object is used", {kNear}, {kStart}, {UseRequest(kNear)}, 0},
        {"one in a container near the player is used", {kInPack}, {kStart}, {UseRequest(kInPack)}, 0},
        {"one beyond the update range is dropped", {kFar}, {kStart}, {}, 0},
        {"one gone from the world is dropped", {kGone}, {kStart}, {}, 0},
        {"the second waits three seconds", {kNear, kInPack}, {kStart, kStart + 2}, {UseRequest(kNear)}, 1},
        {"and then comes", {kNear, kInPack}, {kStart, kStart + 3}, {UseRequest(kNear), UseRequest(kInPack)}, 0},
        {"a dropped one takes its turn too", {kGone, kNear}, {kStart, kStart + 2}, {}, 1},
        {"oldest first", {kInPack, kNear}, {kStart, kStart + 3}, {UseRequest(kInPack), UseRequest(kNear)}, 0},
        {"the clock wrapping past 2^32", {kNear, kInPack}, {0xFFFFFFFEu, 1u}, {UseRequest(kNear), UseRequest(kInPack)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetObjectUseQueue() = ObjectUseQueue();
        EXPECT_EQ(Run(c.queued, c.seconds), c.sent);
        // The count left tells a dropped object from a waiting one, since neither sends a request.
        EXPECT_EQ(GetObjectUseQueue().serials.size(), c.left);
    }
}

}  // namespace
