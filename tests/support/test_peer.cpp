// The scripted loopback server of the connection tests.
#include "support/test_peer.h"

#include <gtest/gtest.h>

#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/game_connection.h"
#include "net/packet_table.h"
#include "net/wire_constants.h"
#include "support/huffman_encoder.h"

namespace TestSupport {

namespace {

constexpr size_t kLoginPreambleSize = 21;
constexpr size_t kGamePreambleSize = 4;

std::string Hex(const std::vector<uint8_t>& bytes, size_t limit = 48) {
    std::string out;
    char piece[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(piece, sizeof(piece), "%02X ", bytes[i]);
        out += piece;
    }
    if (bytes.size() > limit) out += "...";
    return out;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

}  // namespace

// The game link's keystream as the protocol describes it: Twofish-128 keyed with the seed's four wire bytes
// four times, the block 00 01 .. FF encrypted in ECB, then the block encrypted again each 256 bytes.
struct TestPeer::Keystream {
    twofish_ctx context{};
    uint8_t block[256] = {};
    size_t position = 0;

    explicit Keystream(uint32_t seed) {
        uint8_t key[16];
        for (int i = 0; i < 16; i += 4) {
            key[i] = static_cast<uint8_t>(seed >> 24);
            key[i + 1] = static_cast<uint8_t>(seed >> 16);
            key[i + 2] = static_cast<uint8_t>(seed >> 8);
            key[i + 3] = static_cast<uint8_t>(seed);
        }
        twofish_set_key(&context, sizeof(key), key);
        for (int i = 0; i < 256; ++i) block[i] = static_cast<uint8_t>(i);
        twofish_encrypt(&context, sizeof(block), block, block);
    }

    uint8_t Next() {
        if (position == sizeof(block)) {
            twofish_encrypt(&context, sizeof(block), block, block);
            position = 0;
        }
        return block[position++];
    }
};

TestPeer::TestPeer(Role role) : role_(role) {
    if (listener_.OpenTcp() && listener_.Listen(Platform::kLoopbackAddress, 0)) port_ = listener_.LocalPort();
}

TestPeer::~TestPeer() {
    // A script still waiting for the client stops at its next look at the clock.
    stopping_ = true;
    Release();
    if (thread_.joinable()) thread_.join();
}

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

void TestPeer::Start() {
    finished_ = false;
    thread_ = std::thread([this] { Run(); });
}

void TestPeer::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    releaseFlag_ = true;
    released_.notify_all();
}

bool TestPeer::Wait(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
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
    if (failure_.empty()) failure_ = what;
    return false;
}

void TestPeer::Run() {
    if (!Listening()) {
        Fail("peer: no listening socket");
    } else {
        for (size_t i = 0; i < script_.size(); ++i) {
            if (!RunStep(script_[i])) {
                Fail("peer: step " + std::to_string(i) + " failed");
                break;
            }
        }
    }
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
            return link_.SetBlocking(false);
        }
        case StepKind::ReadPreamble: {
            const size_t size = role_ == Role::LoginServer ? kLoginPreambleSize
                                : role_ == Role::GameServer ? kGamePreambleSize
                                                            : 0;
            if (!Fill(size)) return Fail("peer: preamble incomplete");
            preamble_.assign(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(size));
            inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(size));
            if (role_ == Role::LoginServer) {
                if (preamble_[0] != Wire::kLoginPreambleId) return Fail("peer: login preamble without 0xEF");
                seed_ = ReadBigEndian32(&preamble_[1]);
            } else if (role_ == Role::GameServer) {
                seed_ = ReadBigEndian32(&preamble_[0]);
            }
            SetUpCiphers();
            return true;
        }
        case StepKind::Expect: {
            std::vector<uint8_t> packet;
            if (!ReadPacket(packet)) return false;
            received_.push_back(packet);
            if (packet != step.bytes) {
                return Fail("peer: expected " + Hex(step.bytes) + "\n            got " + Hex(packet));
            }
            return true;
        }
        case StepKind::ExpectAny: {
            std::vector<uint8_t> packet;
            if (!ReadPacket(packet)) return false;
            received_.push_back(std::move(packet));
            return true;
        }
        case StepKind::Send: {
            std::vector<uint8_t> wire = gameOutgoing_ ? HuffmanEncodePacket(step.bytes, 0x5) : step.bytes;
            if (gameOutgoing_) MaskOutgoing(wire);
            return SendAll(wire);
        }
        case StepKind::SendRaw: {
            std::vector<uint8_t> wire = step.bytes;
            if (step.masked && gameOutgoing_) MaskOutgoing(wire);
            return SendAll(wire);
        }
        case StepKind::SwitchToGameLink:
            if (role_ != Role::LoginServer || incoming_ != Incoming::LoginCipher) {
                return Fail("peer: only an open login link becomes a game link");
            }
            // The keystream the client keyed at the connect of a link without the key handshake, from its
            // first byte; the pad from its first block, counted from 0.
            StartGameCiphers(seed_ ^ Wire::kVersionWord1 ^ Wire::kVersionWord2);
            return true;
        case StepKind::WaitForRelease: {
            std::unique_lock<std::mutex> lock(mutex_);
            return released_.wait_for(lock, std::chrono::milliseconds(stepTimeoutMs_), [this] { return releaseFlag_; });
        }
        case StepKind::ExpectEnd: {
            const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
            uint8_t scratch[4096];
            while (!TimedOut(deadline)) {
                Platform::SocketHandle read[1] = {link_.Handle()};
                Platform::SocketSets sets{read, {}, {}};
                Platform::Select(sets, 20);
                const Platform::IoResult result = link_.Recv(scratch);
                if (result.status == Platform::IoStatus::Closed || result.status == Platform::IoStatus::Error) return true;
            }
            return Fail("peer: the client did not close the link");
        }
        case StepKind::Close:
            link_.Close();
            return true;
    }
    return false;
}

void TestPeer::SetUpCiphers() {
    if (role_ == Role::GameServer) {
        StartGameCiphers(seed_);
        return;
    }
    if (role_ != Role::LoginServer) return;
    // Login cipher: K and L from the seed and the four mixing constants.
    const uint32_t s = seed_;
    const uint32_t kLow = (s ^ Wire::kLoginMix1) & 0xFFFFu;
    const uint32_t kHigh = (~s ^ Wire::kLoginMix2) & 0xFFFFu;
    const uint32_t lHigh = ((~s ^ Wire::kLoginMix3) >> 16) & 0xFFFFu;
    const uint32_t lLow = ((s >> 16) ^ Wire::kLoginMix4) & 0xFFFFu;
    loginK_ = kHigh << 16 | kLow;
    loginL_ = lHigh << 16 | lLow;
    incoming_ = Incoming::LoginCipher;
}

void TestPeer::StartGameCiphers(uint32_t keyWord) {
    keystream_ = std::make_unique<Keystream>(keyWord);
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, sizeof(keystream_->block), keystream_->block);
    md5_digest(&md5, sizeof(pad_), pad_);
    padCount_ = 0;
    incoming_ = Incoming::Keystream;
    gameOutgoing_ = true;
}

void TestPeer::UnmaskIncoming(uint8_t* bytes, size_t n) {
    if (incoming_ == Incoming::LoginCipher) {
        for (size_t i = 0; i < n; ++i) {
            const uint32_t k = loginK_;
            const uint32_t l = loginL_;
            bytes[i] ^= static_cast<uint8_t>(k);
            const uint32_t t = ((l >> 1) | (k << 31)) ^ Wire::kVersionWord1;
            loginL_ = ((t >> 1) | (k << 31)) ^ Wire::kVersionWord1;
            loginK_ = ((k >> 1) | (l << 31)) ^ Wire::kVersionWord2;
        }
    } else if (incoming_ == Incoming::Keystream) {
        for (size_t i = 0; i < n; ++i) bytes[i] ^= keystream_->Next();
    }
}

void TestPeer::MaskOutgoing(std::vector<uint8_t>& bytes) {
    for (uint8_t& b : bytes) b ^= pad_[padCount_++ % 16];
}

bool TestPeer::Fill(size_t n) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
    uint8_t scratch[65536];
    while (inbox_.size() < n) {
        // Unmask only what is asked for: the bytes after it may need another cipher.
        if (!raw_.empty()) {
            const size_t take = std::min(raw_.size(), n - inbox_.size());
            const size_t at = inbox_.size();
            inbox_.insert(inbox_.end(), raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(take));
            raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(take));
            UnmaskIncoming(inbox_.data() + at, take);
            continue;
        }
        if (TimedOut(deadline)) return Fail("peer: timed out waiting for bytes");
        Platform::SocketHandle read[1] = {link_.Handle()};
        Platform::SocketSets sets{read, {}, {}};
        Platform::Select(sets, 20);
        const Platform::IoResult result = link_.Recv(scratch);
        if (result.status == Platform::IoStatus::WouldBlock) continue;
        if (result.status != Platform::IoStatus::Done) return Fail("peer: the link ended while reading");
        raw_.insert(raw_.end(), scratch, scratch + result.bytes);
    }
    return true;
}

bool TestPeer::ReadPacket(std::vector<uint8_t>& packet) {
    if (!Fill(1)) return false;
    const uint8_t id = inbox_[0];
    if (!IsKnownPacketId(id)) return Fail("peer: unknown packet id " + Hex({id}));
    size_t length = PacketTableLengthOfId(id);
    if (IsVariableLengthId(id)) {
        if (!Fill(3)) return false;
        length = static_cast<size_t>(inbox_[1]) << 8 | inbox_[2];
        if (length < 3) return Fail("peer: variable packet shorter than its header");
    }
    if (!Fill(length)) return false;
    packet.assign(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

bool TestPeer::SendAll(const std::vector<uint8_t>& bytes) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
    std::span<const uint8_t> rest(bytes);
    while (!rest.empty()) {
        if (TimedOut(deadline)) return Fail("peer: timed out sending");
        const Platform::IoResult result = link_.Send(rest);
        if (result.status == Platform::IoStatus::Done) {
            rest = rest.subspan(result.bytes);
        } else if (result.status == Platform::IoStatus::WouldBlock) {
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
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        PumpNetwork();
    }
    return true;
}

void FinishPeer(TestPeer& peer) {
    EXPECT_TRUE(PumpNetworkUntil([&] { return peer.Finished(); })) << "the peer did not finish its script";
    ASSERT_TRUE(peer.Wait(10000));
    EXPECT_EQ(peer.Failure(), "");
}

}  // namespace TestSupport
