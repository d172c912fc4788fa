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

namespace TestSupport {

/// Listens on 127.0.0.1 (an ephemeral port) and, once started, runs its script on a thread of its own:
/// accepting one client, reading its preamble, expecting packets and sending packets.
///
/// What it does with the bytes depends on its role:
/// - login server: the preamble is 0xEF, the seed and four version numbers (21 bytes); what the client
///   sends is unmasked with the login cipher (written here from the protocol's description, not taken from
///   the client); what the peer sends goes plain.
/// - game server: the preamble is the 4-byte key; what the client sends is unmasked with the Twofish
///   keystream (nettle, used directly); what the peer sends is Huffman-coded and masked with the MD5 pad.
/// - direct server: no preamble and nothing masked in either direction.
/// A login server can turn its link into a game link in place (`SwitchToGameLink`), as a relay to the
/// client's own address does: from then on the client's bytes are unmasked with the keystream keyed as the
/// client keyed it at the connect, and the peer's bytes go Huffman-coded and masked with its pad.
/// Received bytes are unmasked only as packets are read, so that a switch of cipher between two packets
/// takes effect exactly there. They are cut into packets with the client's packet length table.
class TestPeer {
public:
    enum class Role { LoginServer, GameServer, DirectServer };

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
    /// Waits until the test calls Release (the peer reads nothing meanwhile).
    TestPeer& WaitForRelease();
    /// A login link becomes a game link without a new connect (see above).
    TestPeer& SwitchToGameLink();
    /// Waits until the client ends the stream.
    TestPeer& ExpectEndOfStream();
    /// Closes the client's link in order.
    TestPeer& CloseLink();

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
    const std::vector<uint8_t>& Preamble() const { return preamble_; }
    uint32_t Seed() const { return seed_; }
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
        Close
    };
    // What masks the bytes the client sends: nothing yet (or ever, direct), the login cipher, the keystream.
    enum class Incoming { Plain, LoginCipher, Keystream };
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
    // Reads until `n` unmasked bytes are available in the inbox, unmasking no more than that.
    bool Fill(size_t n);
    bool ReadPacket(std::vector<uint8_t>& packet);
    bool SendAll(const std::vector<uint8_t>& bytes);
    void SetUpCiphers();
    void StartGameCiphers(uint32_t keyWord);
    void UnmaskIncoming(uint8_t* bytes, size_t n);
    void MaskOutgoing(std::vector<uint8_t>& bytes);

    Role role_;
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

    std::vector<uint8_t> preamble_;
    uint32_t seed_ = 0;
    std::vector<std::vector<uint8_t>> received_;
    std::vector<uint8_t> raw_;    // bytes as they came, not unmasked yet
    std::vector<uint8_t> inbox_;  // unmasked bytes not yet cut into packets
    Incoming incoming_ = Incoming::Plain;
    bool gameOutgoing_ = false;   // the peer's bytes go Huffman-coded and masked with the pad

    // Login cipher registers (client to login server).
    uint32_t loginK_ = 0;
    uint32_t loginL_ = 0;
    // Keystream (client to game server) and pad (game server to client).
    struct Keystream;
    std::unique_ptr<Keystream> keystream_;
    uint8_t pad_[16] = {};
    uint64_t padCount_ = 0;
};

/// Runs the client's network poll until the condition holds; false on time-out.
bool PumpNetworkUntil(const std::function<bool()>& done, int timeoutMs = 10000);

/// Pumps until the peer has played its whole script, then checks that it ended without a failure.
void FinishPeer(TestPeer& peer);

}  // namespace TestSupport
