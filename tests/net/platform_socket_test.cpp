// Tests of the platform sockets over loopback: connect, would-block, orderly close, select, datagrams.
#include "platform/socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Platform::IoStatus;
using Platform::kLoopbackAddress;
using Platform::Socket;

// A connected pair: a client socket and the server side accepted from a listener.
struct LoopbackPair {
    // Stays open as long as the pair, though the tests talk through the other two sockets.
    Socket listener;
    Socket client;
    Socket server;

    // The listener must be listening before the client connects. Port 0 lets the system pick a
    // free port, which LocalPort then reports. One thread is enough, as the system completes the
    // connection before Accept takes it. The checks are EXPECTs because an ASSERT cannot be used
    // in a constructor, so a failed step does not stop the test.
    LoopbackPair() {
        EXPECT_TRUE(listener.OpenTcp());
        EXPECT_TRUE(listener.Listen(kLoopbackAddress, 0));
        EXPECT_TRUE(client.OpenTcp());
        EXPECT_TRUE(client.Connect(kLoopbackAddress, listener.LocalPort(), 2000));
        EXPECT_TRUE(listener.Accept(server));
    }
};

// A view of the text without its terminating NUL: "hello" gives 5 bytes. It owns nothing, so the
// text must outlive it, as literals do.
std::span<const uint8_t> Bytes(const char* text) {
    return {reinterpret_cast<const uint8_t*>(text), std::strlen(text)};
}

TEST(PlatformSocket, ConnectedPairMovesBytesBothWays) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.IsOpen());
    auto sent = pair.client.Send(Bytes("hello"));
    EXPECT_EQ(sent.status, IoStatus::Done);
    EXPECT_EQ(sent.bytes, 5u);
    uint8_t buffer[16] = {};
    auto got = pair.server.Recv(buffer);
    ASSERT_EQ(got.status, IoStatus::Done);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got.bytes), "hello");
}

TEST(PlatformSocket, EmptyNonBlockingReceiveIsWouldBlockAndOrderlyCloseIsClosed) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.client.SetBlocking(false));
    uint8_t buffer[16];
    // Nothing has been sent yet, so a blocking socket would hang here.
    EXPECT_EQ(pair.client.Recv(buffer).status, IoStatus::WouldBlock);
    pair.server.Close();
    // The end of the stream is its own result, not an error and not a would-block.
    Platform::SocketHandle read[1] = {pair.client.Handle()};
    Platform::SocketSets sets{read, {}, {}};
    // Waits until the peer's close has arrived. Without this the next receive could still report
    // WouldBlock.
    EXPECT_EQ(Platform::Select(sets, 2000), 1);
    EXPECT_EQ(pair.client.Recv(buffer).status, IoStatus::Closed);
}

TEST(PlatformSocket, FullSendBufferReportsWouldBlockNotError) {
    LoopbackPair pair;
    // A blocking send would wait forever once the buffers are full, since nobody reads.
    ASSERT_TRUE(pair.client.SetBlocking(false));
    std::vector<uint8_t> chunk(65536, 0xAB);
    Platform::IoResult result;
    size_t total = 0;
    // The peer never reads, so the system's buffers fill up after some megabytes at most.
    for (int i = 0; i < 4096; ++i) {
        result = pair.client.Send(chunk);
        if (result.status != IoStatus::Done) break;
        // A send may take less than the whole chunk, so the bytes actually taken are added up. The
        // loop's ceiling is 4096 * 65536 bytes, or 256 MiB.
        total += result.bytes;
    }
    EXPECT_EQ(result.status, IoStatus::WouldBlock);
    EXPECT_GT(total, 0u);
    // Not writable now; readable on the other side.
    Platform::SocketHandle write[1] = {pair.client.Handle()};
    Platform::SocketHandle read[1] = {pair.server.Handle()};
    Platform::SocketSets sets{read, write, {}};
    // Just one of the two handles is ready. Select overwrites the entry that is not ready with
    // kInvalidSocket and leaves the ready one, so the arrays must be filled again before another
    // call.
    EXPECT_EQ(Platform::Select(sets, 0), 1);
    EXPECT_EQ(write[0], Platform::kInvalidSocket);
    EXPECT_EQ(read[0], pair.server.Handle());
}

TEST(PlatformSocket, SelectTimesOutWithNothingReadyAndIgnoresClosedEntries) {
    LoopbackPair pair;
    Platform::SocketHandle read[2] = {pair.client.Handle(), Platform::kInvalidSocket};
    Platform::SocketSets sets{read, {}, {}};
    // The invalid second entry must neither make the call fail nor count as ready.
    EXPECT_EQ(Platform::Select(sets, 1), 0);
    EXPECT_EQ(read[0], Platform::kInvalidSocket);
}

TEST(PlatformSocket, ConnectToAPortWithNoListenerFails) {
    Socket listener;
    ASSERT_TRUE(listener.OpenTcp());
    ASSERT_TRUE(listener.Listen(kLoopbackAddress, 0));
    const uint16_t port = listener.LocalPort();
    // Listening and then closing yields a port that was free a moment ago and has no listener now.
    listener.Close();
    Socket client;
    ASSERT_TRUE(client.OpenTcp());
    EXPECT_FALSE(client.Connect(kLoopbackAddress, port, 2000));
}

// On POSIX systems a write to a broken connection raises SIGPIPE by default, which would end the
// whole test program. Reaching the last check shows that the failure came back as a status.
TEST(PlatformSocket, SendOnAClosedLinkIsAnErrorNotASignal) {
    LoopbackPair pair;
    pair.server.Close();
    std::vector<uint8_t> chunk(4096, 1);
    Platform::IoResult result{IoStatus::Done, 0};
    // The first send may still be taken; a later one sees the reset.
    for (int i = 0; i < 50 && result.status == IoStatus::Done; ++i) result = pair.client.Send(chunk);
    EXPECT_EQ(result.status, IoStatus::Error);
}

TEST(PlatformSocket, DatagramsCarryTheirSender) {
    Socket a;
    Socket b;
    ASSERT_TRUE(a.OpenUdp());
    ASSERT_TRUE(b.OpenUdp());
    // Both sockets are bound so that each has a port to be addressed by; a's port is also what the
    // receiver should see as the sender.
    ASSERT_TRUE(a.Bind(kLoopbackAddress, 0));
    ASSERT_TRUE(b.Bind(kLoopbackAddress, 0));
    EXPECT_EQ(a.SendTo(Bytes("ping"), kLoopbackAddress, b.LocalPort()).bytes, 4u);
    uint8_t buffer[40] = {};
    uint32_t from = 0;
    uint16_t fromPort = 0;
    auto got = b.RecvFrom(buffer, &from, &fromPort);
    ASSERT_EQ(got.status, IoStatus::Done);
    EXPECT_EQ(got.bytes, 4u);
    EXPECT_EQ(from, kLoopbackAddress);
    EXPECT_EQ(fromPort, a.LocalPort());
}

}  // namespace
