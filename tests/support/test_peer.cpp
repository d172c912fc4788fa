// The scripted loopback server of the connection tests.
#include "support/test_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sys/socket.h>

#include "net/game_connection.h"
#include "net/packet_codec.h"

namespace TestSupport {

// Plays a fixed list of server steps against one client, on a thread of its own. The builder
// methods only append to script_; Start launches Run, which hands each step to RunStep until one
// fails. Steps read through ReceiveMore and ReadPacket and write through SendAll, with wire_ doing
// the decoding and encoding. Only the failure text and release flag are under mutex_, so the
// script is built before Start and the results are read after the end. A port_ left at 0 marks a
// listener that could not be opened, which Run reports.
TestPeer::TestPeer(Role role) : wire_(role) {
    if (listener_.OpenTcp() && listener_.Listen(Platform::kLoopbackAddress, 0)) port_ = listener_.LocalPort();
}

TestPeer::~TestPeer() {
    // A script still waiting for the client stops at its next look at the clock.
    stopping_ = true;
    // WaitForRelease watches only the release flag, not stopping_, so without this the join could
    // last a whole step time-out.
    Release();
    // The thread uses the members, so it must end before they are destroyed. It is not joinable
    // when Start was never called or Wait has already joined it.
    if (thread_.joinable()) thread_.join();
}

// Destruction counts as a time-out, so the polling loops need just this one check.
bool TestPeer::TimedOut(Clock::time_point deadline) const { return stopping_.load() || Clock::now() >= deadline; }

TestPeer& TestPeer::Accept() {
    script_.push_back({StepKind::Accept, {}});
    return *this;
}
TestPeer& TestPeer::ReadPreamble() {
    script_.push_back({StepKind::ReadPreamble, {}});
    return *this;
}
TestPeer& TestPeer::Expect(std::vector<uint8_t> packet) {
    script_.push_back({StepKind::Expect, std::move(packet)});
    return *this;
}
TestPeer& TestPeer::AnswerWalk(WalkAnswer answer) {
    // The answer travels as the step's single byte, and RunStep casts it back.
    script_.push_back({StepKind::AnswerWalk, {static_cast<uint8_t>(answer)}});
    return *this;
}
TestPeer& TestPeer::ReleaseHeldWalks(bool reorder) {
    script_.push_back({StepKind::ReleaseHeldWalks, {static_cast<uint8_t>(reorder ? 1 : 0)}});
    return *this;
}
void TestPeer::SetRefusalPosition(uint16_t x, uint16_t y, uint8_t direction, int8_t z) {
    // High byte first: x 0x1234 becomes 12 34, and z -1 becomes FF. The peer's thread reads this
    // without a lock, so set it before Start.
    refusal_ = {static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
                static_cast<uint8_t>(y), direction, static_cast<uint8_t>(z)};
}
TestPeer& TestPeer::ExpectAny() {
    script_.push_back({StepKind::ExpectAny, {}});
    return *this;
}
TestPeer& TestPeer::Send(std::vector<uint8_t> packet) {
    script_.push_back({StepKind::Send, std::move(packet)});
    return *this;
}
TestPeer& TestPeer::SendRaw(std::vector<uint8_t> bytes, bool masked) {
    script_.push_back({StepKind::SendRaw, std::move(bytes), masked});
    return *this;
}
TestPeer& TestPeer::WaitForRelease() {
    script_.push_back({StepKind::WaitForRelease, {}});
    return *this;
}
TestPeer& TestPeer::SwitchToGameLink() {
    script_.push_back({StepKind::SwitchToGameLink, {}});
    return *this;
}
TestPeer& TestPeer::ExpectEndOfStream() {
    script_.push_back({StepKind::ExpectEnd, {}});
    return *this;
}
TestPeer& TestPeer::CloseLink() {
    script_.push_back({StepKind::Close, {}});
    return *this;
}

TestPeer& TestPeer::ResetLink() {
    script_.push_back({StepKind::Reset, {}});
    return *this;
}

void TestPeer::Start() {
    finished_ = false;
    // Assigning over a thread that is still joinable ends the program, so a second Start needs a
    // successful Wait before it.
    thread_ = std::thread([this] { Run(); });
}

void TestPeer::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag stays set when no step is waiting yet, so an early Release is not lost. It holds
    // one release only: two calls before a wait count as one.
    releaseFlag_ = true;
    released_.notify_all();
}

bool TestPeer::Wait(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // std::thread has no join with a time limit, so this polls the flag and joins only once the
    // script has ended. Without a Start it runs into the time-out.
    while (!finished_.load()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (thread_.joinable()) thread_.join();
    return true;
}

std::string TestPeer::Failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

bool TestPeer::Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first text wins, so a general message added further up cannot hide the exact cause. The
    // result is false in every case, which lets a step return the call directly.
    if (failure_.empty()) failure_ = what;
    return false;
}

void TestPeer::Run() {
    if (!Listening()) {
        Fail("peer: no listening socket");
    } else {
        for (size_t i = 0; i < script_.size(); ++i) {
            if (!RunStep(script_[i])) {
                // Steps count from 0. This text is kept only when the step noted none itself, as
                // when a WaitForRelease times out.
                Fail("peer: step " + std::to_string(i) + " failed");
                break;
            }
        }
    }
    // Set last on both paths: whoever sees it true also sees the failure text and the packets
    // written before it.
    finished_ = true;
}

bool TestPeer::RunStep(const Step& step) {
    switch (step.kind) {
        case StepKind::Accept: {
            const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
            for (;;) {
                if (TimedOut(deadline)) return Fail("peer: no client came");
                Platform::SocketHandle read[1] = {listener_.Handle()};
                Platform::SocketSets sets{read, {}, {}};
                if (Platform::Select(sets, 20) > 0) break;
            }
            if (!listener_.Accept(link_)) return Fail("peer: accept failed");
            // ReceiveMore, SendAll and ExpectEnd rely on WouldBlock to get back to their deadline
            // checks; a blocking call could hold the thread past them.
            return link_.SetBlocking(false);
        }
        case StepKind::ReadPreamble: {
            const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
            for (;;) {
                // Asked before any receive, because a direct server has no preamble and is done
                // without a byte.
                const ServerLink::Read read = wire_.ReadPreamble();
                if (read == ServerLink::Read::Done) return true;
                if (read == ServerLink::Read::Bad) return Fail("peer: " + wire_.Error());
                if (!ReceiveMore(deadline)) return Fail("peer: preamble incomplete");
            }
        }
        case StepKind::Expect: {
            std::vector<uint8_t> packet;
            if (!ReadPacket(packet)) return false;
            // Kept before the comparison, so a packet that does not match can still be looked at
            // in Received.
            received_.push_back(packet);
            if (packet != step.bytes) {
                return Fail("peer: expected " + HexBytes(step.bytes) + "\n            got " + HexBytes(packet));
            }
            return true;
        }
        case StepKind::ExpectAny: {
            std::vector<uint8_t> packet;
            if (!ReadPacket(packet)) return false;
            received_.push_back(std::move(packet));
            return true;
        }
        case StepKind::Send:
            return SendAll(wire_.Encode(step.bytes));
        case StepKind::SendRaw:
            return SendAll(wire_.EncodeRaw(step.bytes, step.masked));
        case StepKind::SwitchToGameLink:
            if (!wire_.SwitchToGameLink()) return Fail("peer: only an open login link becomes a game link");
            return true;
        case StepKind::WaitForRelease: {
            std::unique_lock<std::mutex> lock(mutex_);
            // The lock is given up while waiting, so Release can take it. The condition covers
            // both a Release that came earlier and a wake-up without one.
            if (!released_.wait_for(lock, std::chrono::milliseconds(stepTimeoutMs_), [this] { return releaseFlag_; }))
                return false;
            releaseFlag_ = false;  // one Release per wait, so that a script can wait more than once
            return true;
        }
        case StepKind::ExpectEnd: {
            const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
            uint8_t scratch[4096];
            while (!TimedOut(deadline)) {
                Platform::SocketHandle read[1] = {link_.Handle()};
                Platform::SocketSets sets{read, {}, {}};
                Platform::Select(sets, 20);
                // Bytes the client still sends are read and dropped here, since only the end of
                // the stream matters.
                const Platform::IoResult result = link_.Recv(scratch);
                // An error counts as an end too, so a client that resets the link also satisfies
                // this step.
                if (result.status == Platform::IoStatus::Closed || result.status == Platform::IoStatus::Error) return true;
            }
            return Fail("peer: the client did not close the link");
        }
        case StepKind::Close:
            link_.Close();
            return true;
        case StepKind::Reset: {
            // A close with a zero linger time sends a reset instead of the end of the stream.
            const linger abort{1, 0};
            ::setsockopt(link_.Handle(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            link_.Close();
            return true;
        }
        case StepKind::AnswerWalk: {
            std::vector<uint8_t> packet;
            if (!ReadPacket(packet)) return false;
            received_.push_back(packet);
            // The size is checked first, which keeps the reads of bytes 0 and 2 within the packet.
            if (packet.size() != 7 || packet[0] != 0x02) return Fail("peer: expected a walk request, got " + HexBytes(packet));
            const uint8_t sequence = packet[2];
            switch (static_cast<WalkAnswer>(step.bytes[0])) {
                case WalkAnswer::Acknowledge:
                    return SendAll(wire_.Encode(std::vector<uint8_t>{0x22, sequence, 0x01}));
                case WalkAnswer::Refuse: {
                    // Eight bytes in all: with sequence 5 and a refusal position of x 0x1234, y
                    // 0x0056, direction 2, z -1, the packet is 21 05 12 34 00 56 02 FF.
                    std::vector<uint8_t> refusal = {0x21, sequence};
                    refusal.insert(refusal.end(), refusal_.begin(), refusal_.end());
                    return SendAll(wire_.Encode(refusal));
                }
                case WalkAnswer::Hold:
                    // Only the sequence is kept; the acknowledgement is built when
                    // ReleaseHeldWalks runs.
                    heldWalks_.push_back(sequence);
                    return true;
            }
            return Fail("peer: unknown walk answer");
        }
        case StepKind::ReleaseHeldWalks: {
            std::vector<uint8_t> held = std::move(heldWalks_);
            // A moved-from vector has no promised content, so it is emptied explicitly; otherwise
            // a later release might acknowledge old requests again.
            heldWalks_.clear();
            // Held 1, 2, 3 are then acknowledged as 3, 2, 1. With nothing held the step sends
            // nothing and succeeds.
            if (step.bytes[0] != 0) std::reverse(held.begin(), held.end());
            for (const uint8_t sequence : held)
                if (!SendAll(wire_.Encode(std::vector<uint8_t>{0x22, sequence, 0x01}))) return false;
            return true;
        }
    }
    return false;
}

// Feeds whatever one receive brings, be it part of a packet or several. Bytes beyond the current
// packet stay in wire_ for later steps.
bool TestPeer::ReceiveMore(Clock::time_point deadline) {
    uint8_t scratch[65536];
    for (;;) {
        if (TimedOut(deadline)) return Fail("peer: timed out waiting for bytes");
        Platform::SocketHandle read[1] = {link_.Handle()};
        Platform::SocketSets sets{read, {}, {}};
        Platform::Select(sets, 20);
        const Platform::IoResult result = link_.Recv(scratch);
        if (result.status == Platform::IoStatus::WouldBlock) continue;
        // An orderly close fails here as well, because the caller still needs bytes; only
        // ExpectEnd welcomes it.
        if (result.status != Platform::IoStatus::Done) return Fail("peer: the link ended while reading");
        wire_.Feed({scratch, result.bytes});
        return true;
    }
}

bool TestPeer::ReadPacket(std::vector<uint8_t>& packet) {
    // One deadline covers the whole packet, so a client that sends it in small pieces does not
    // gain time with each piece.
    const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
    for (;;) {
        // The link is asked before the socket: an earlier receive may have brought this packet
        // already, and waiting for new bytes could then time out.
        const ServerLink::Read read = wire_.ReadPacket(packet);
        if (read == ServerLink::Read::Done) return true;
        if (read == ServerLink::Read::Bad) return Fail("peer: " + wire_.Error());
        if (!ReceiveMore(deadline)) return false;
    }
}

bool TestPeer::SendAll(const std::vector<uint8_t>& bytes) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
    std::span<const uint8_t> rest(bytes);
    while (!rest.empty()) {
        if (TimedOut(deadline)) return Fail("peer: timed out sending");
        const Platform::IoResult result = link_.Send(rest);
        if (result.status == Platform::IoStatus::Done) {
            // A send may take only part: if 4 of 10 bytes go out, the loop continues with the
            // other 6.
            rest = rest.subspan(result.bytes);
        } else if (result.status == Platform::IoStatus::WouldBlock) {
            // The socket's send buffer is full, so wait for room instead of spinning, then check
            // the deadline again.
            Platform::SocketHandle write[1] = {link_.Handle()};
            Platform::SocketSets sets{{}, write, {}};
            Platform::Select(sets, 20);
        } else {
            return Fail("peer: send failed");
        }
    }
    return true;
}

bool PumpNetworkUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so one that already holds needs no poll, and one
    // met by the last poll counts even past the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        PumpNetwork();
    }
    return true;
}

void FinishPeer(TestPeer& peer) {
    // The peer's steps depend on the client's traffic, so the client is pumped here; Wait alone
    // would not move it. A failure does not return, so the checks below still run.
    EXPECT_TRUE(PumpNetworkUntil([&] { return peer.Finished(); })) << "the peer did not finish its script";
    // Joins the thread before the failure text is judged. On a time-out this leaves only
    // FinishPeer, and the calling test goes on.
    ASSERT_TRUE(peer.Wait(10000));
    EXPECT_EQ(peer.Failure(), "");
}

void OpenGameSocketForPeer() {
    SetMainPacketTarget(nullptr);
    C2DClientSock* socket = CreateClientSocket();
    // Both settings match what a game-server peer speaks: a key preamble first, and Huffman-coded
    // answers.
    socket->keyHandshake = true;
    socket->compression = true;
    auto* record = new CConnectionRecord();
    record->socket = socket;
    AddConnectionRecord(record);
}

bool ConnectGameSocketToPeer(TestPeer& peer) {
    // The script must be complete by now, as it starts at once. The listener has been open since
    // the constructor, so the connect need not wait for the Accept step.
    peer.Start();
    return ConnectClientSocket(peer.Address(), peer.Port());
}

}  // namespace TestSupport
