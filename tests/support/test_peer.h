// A scripted login or game server on loopback that speaks the client's wire format, for tests.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "support/server_wire.h"

namespace TestSupport {

/// Listens on 127.0.0.1 (an ephemeral port) and, once started, runs its script on a thread of its own:
/// accepting one client, reading its preamble, expecting packets and sending packets.
///
/// What it does with the bytes depends on its role, as `ServerLink` describes: a login server (login
/// preamble, login cipher, plain answers), a game server (key preamble, keystream, Huffman-coded and
/// padded answers) or a direct server (nothing masked). A login server can turn its link into a game link
/// in place (`SwitchToGameLink`), as a relay to the client's own address does.
class TestPeer {
public:
    using Role = ServerLink::Role;

    explicit TestPeer(Role role);
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    uint32_t Address() const { return Platform::kLoopbackAddress; }
    uint16_t Port() const { return port_; }
    bool Listening() const { return port_ != 0; }

    // ---- The script, built before Start. Every step that waits gives up after the step time-out. ----
    TestPeer& Accept();
    /// Reads the role's preamble and sets up the ciphers from its seed.
    TestPeer& ReadPreamble();
    /// Reads one packet and compares it with the bytes.
    TestPeer& Expect(std::vector<uint8_t> packet);
    /// Reads one packet of whatever content and keeps it (see Received).
    TestPeer& ExpectAny();
    /// Encodes and sends one packet as the role requires.
    TestPeer& Send(std::vector<uint8_t> packet);
    /// Sends bytes exactly as given (after the pad on a game link when masked is true).
    TestPeer& SendRaw(std::vector<uint8_t> bytes, bool masked);
    /// Waits until the test calls Release (the peer reads nothing meanwhile); each Release lets one wait go on.
    TestPeer& WaitForRelease();
    /// A login link becomes a game link without a new connect (see above).
    TestPeer& SwitchToGameLink();
    /// Waits until the client ends the stream.
    TestPeer& ExpectEndOfStream();
    /// Closes the client's link in order.
    TestPeer& CloseLink();
    /// Breaks the client's link off (a reset, as a server that dies or closes with bytes unread does): what
    /// was sent before still reaches the client, followed by an error instead of the end of the stream.
    TestPeer& ResetLink();

    // ---- Walking: the answer to each walk request ----
    enum class WalkAnswer : uint8_t {
        Acknowledge,  ///< 0x22 with the request's sequence and notoriety 1
        Refuse,       ///< 0x21 with the sequence and the refusal position
        Hold,         ///< no answer now; kept for ReleaseHeldWalks
    };
    /// Reads one packet, which must be a walk request (0x02), and answers it as told.
    TestPeer& AnswerWalk(WalkAnswer answer);
    /// Acknowledges every held request, in the order they came or, with `reorder`, newest first.
    TestPeer& ReleaseHeldWalks(bool reorder);
    /// The position a refusal puts the player at (x, y, direction, z).
    void SetRefusalPosition(uint16_t x, uint16_t y, uint8_t direction, int8_t z);

    /// Runs the script on the peer's thread.
    void Start();
    /// Lets a WaitForRelease step go on.
    void Release();
    /// True once the script ended (successfully or not).
    bool Finished() const { return finished_.load(); }
    /// Waits for the end of the script; false on time-out.
    bool Wait(int timeoutMs);
    /// Empty when every step succeeded, else what went wrong first.
    std::string Failure() const;

    /// The preamble bytes as received, the seed taken from them, and every packet read (unmasked).
    /// Read these after Finished.
    const std::vector<uint8_t>& Preamble() const { return wire_.Preamble(); }
    uint32_t Seed() const { return wire_.Seed(); }
    const std::vector<std::vector<uint8_t>>& Received() const { return received_; }

    void SetStepTimeoutMs(int ms) { stepTimeoutMs_ = ms; }

private:
    enum class StepKind {
        Accept,
        ReadPreamble,
        Expect,
        ExpectAny,
        Send,
        SendRaw,
        WaitForRelease,
        SwitchToGameLink,
        ExpectEnd,
        Close,
        Reset,
        AnswerWalk,
        ReleaseHeldWalks
    };
    struct Step {
        StepKind kind;
        std::vector<uint8_t> bytes;
        bool masked = false;
    };

    using Clock = std::chrono::steady_clock;

    void Run();
    bool TimedOut(Clock::time_point deadline) const;
    bool RunStep(const Step& step);
    bool Fail(const std::string& what);
    // Waits for more of the client's bytes and hands them to the link; false (noted) on time-out or an end.
    bool ReceiveMore(Clock::time_point deadline);
    bool ReadPacket(std::vector<uint8_t>& packet);
    bool SendAll(const std::vector<uint8_t>& bytes);

    Platform::Socket listener_;
    Platform::Socket link_;
    uint16_t port_ = 0;
    int stepTimeoutMs_ = 10000;

    std::vector<Step> script_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releaseFlag_ = false;
    std::string failure_;

    ServerLink wire_;
    std::vector<std::vector<uint8_t>> received_;
    std::vector<uint8_t> heldWalks_;  // sequences held, peer thread only
    std::vector<uint8_t> refusal_ = {0, 0, 0, 0, 0, 0};  // x, y, direction, z of a refusal
};

/// Runs the client's network poll until the condition holds; false on time-out.
bool PumpNetworkUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// Pumps until the peer has played its whole script, then checks that it ended without a failure.
void FinishPeer(TestPeer& peer);

/// Readies the client's game socket for a test against a game-server peer: no capture target, the key
/// handshake and compression on, and a connection record holding the socket, so that the network poll
/// serves it. The test shuts it down with `ShutdownClientSocket`.
void OpenGameSocketForPeer();
/// Starts the peer and connects the game socket to it; false when the connect fails.
bool ConnectGameSocketToPeer(TestPeer& peer);

}  // namespace TestSupport
