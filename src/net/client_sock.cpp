// The client socket: connect and preamble, the send queue with its ciphers, and the receive path.
#include "net/client_sock.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "net/game_connection.h"
#include "net/huffman.h"
#include "net/login_flow.h"
#include "net/wire_constants.h"
#include "platform/crash_io.h"

namespace {

// How long a connect may take before it counts as failed.
constexpr uint32_t kConnectTimeoutMs = 10000;
// How long FlushAll waits for a peer that takes nothing before it gives up.
constexpr uint32_t kFlushAllStallMs = 5000;

std::array<uint8_t, 4> BigEndian(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

// The send path's state: idle, held by the main thread, or held by the crash filter for good.
enum SendPathState : int { kSendPathIdle = 0, kSendPathMain = 1, kSendPathCrash = 2 };
std::atomic<int> g_sendPathState{kSendPathIdle};

}  // namespace

// ---- The send path's busy flag ----

SendPathGuard::SendPathGuard() {
    for (;;) {
        int expected = kSendPathIdle;
        if (g_sendPathState.compare_exchange_weak(expected, kSendPathMain, std::memory_order_acquire)) {
            owner_ = true;
            return;
        }
        if (expected == kSendPathMain) return;  // an outer hold of this thread
        if (expected == kSendPathCrash) Platform::SleepMilliseconds(10);  // the process is ending
    }
}

SendPathGuard::~SendPathGuard() {
    if (!owner_) return;
    int expected = kSendPathMain;
    g_sendPathState.compare_exchange_strong(expected, kSendPathIdle, std::memory_order_release);
}

bool ClaimSendPathForCrash(uint32_t timeoutMs) {
    bool inTime = true;
    if (!Platform::IsMainThread()) {
        const uint32_t start = Platform::RealTickMs();
        for (;;) {
            int expected = kSendPathIdle;
            if (g_sendPathState.compare_exchange_strong(expected, kSendPathCrash, std::memory_order_acquire)) break;
            if (expected == kSendPathCrash) break;
            if (Platform::RealTickMs() - start >= timeoutMs) {
                inTime = false;
                break;
            }
            Platform::SleepMilliseconds(1);
        }
    }
    g_sendPathState.store(kSendPathCrash, std::memory_order_release);
    return inTime;
}

// ---- CSocket ----

CSocket::~CSocket() = default;

void CSocket::Reset() {}

void CSocket::Close() {
    socket_.Close();
    Reset();
}

bool CSocket::SetNonBlocking() { return socket_.SetBlocking(false); }
bool CSocket::SetBlocking() { return socket_.SetBlocking(true); }
bool CSocket::SetNoDelay() { return socket_.SetNoDelay(); }

// ---- CClientSock ----

CClientSock::CClientSock() { BuildHuffmanTree(); }

CClientSock::~CClientSock() {
    if (GetMainPacketTarget() == this) SetMainPacketTarget(nullptr);
}

void CClientSock::ResetLinkState() {
    SendPathGuard guard;
    sendBuffer_.Clear();
    encipheredPrefix_ = 0;
    framer_.Reset();
    streamEnded_ = false;
    loginCipher_.Reset();
    streamCipher_.Reset();
    receivePad_.Reset();
}

void CClientSock::Reset() {
    CTrackingSocket::Reset();
    ResetLinkState();
}

void CClientSock::Close() {
    socket_.Close();
    Reset();
}

void CClientSock::OnDisconnect(const char*) {}

void CClientSock::HandlePacket(PacketView) {}

bool CClientSock::DropLink() {
    Close();
    OnDisconnect("");
    return false;
}

bool CClientSock::OnError() { return DropLink(); }

bool CClientSock::HasOutput() const { return !sendBuffer_.Empty(); }

bool CClientSock::IsMainConnection() const { return GetMainConnection() == this; }

void CClientSock::CountOutgoingPacket(uint8_t id, uint32_t length) {
    traffic_.outgoing.CountPacket(id, length);
}

void CClientSock::CountIncomingPacket(uint8_t id, uint32_t length) {
    traffic_.incoming.CountPacket(id, length);
}

int CClientSock::SendPacket(OutPacket& packet) { return SendPacketTo(*this, packet); }

bool CClientSock::SendPiece(std::span<const uint8_t> bytes) {
    // The socket is blocking while the preamble goes out, so a piece is taken whole or the link is broken.
    while (!bytes.empty()) {
        Platform::IoResult result = socket_.Send(bytes);
        if (result.status != Platform::IoStatus::Done || result.bytes == 0) return false;
        bytes = bytes.subspan(result.bytes);
    }
    return true;
}

bool CClientSock::SendPreamble(uint32_t seed) {
    const std::array<uint8_t, 4> seedBytes = BigEndian(seed);
    if (keyHandshake) {
        if (!SendPiece(seedBytes)) return false;
        CountOutgoingBytes(static_cast<uint32_t>(seedBytes.size()));
        return true;
    }
    // Each piece with its own send: the id, the seed, then the four version numbers.
    const uint8_t id = Wire::kLoginPreambleId;
    if (!SendPiece({&id, 1}) || !SendPiece(seedBytes)) return false;
    const uint32_t versions[4] = {Wire::kVersionMajor, Wire::kVersionMinor, Wire::kVersionRevision,
                                  Wire::kVersionBuild};
    std::array<uint8_t, 4> piece{};
    for (uint32_t version : versions) {
        piece = BigEndian(version);
        if (!SendPiece(piece)) return false;
    }
    // The outgoing meter is given the bytes of the last piece.
    CountOutgoingBytes(static_cast<uint32_t>(piece.size()));
    return true;
}

bool CClientSock::Connect(uint32_t address, uint16_t port) {
    // 1. A fresh start: close what is open, empty every buffer and cipher state.
    if (IsOpen()) Close();
    ResetLinkState();
    // 2. The TCP link; a failure here is the caller's to handle, without a disconnect notice.
    if (!socket_.OpenTcp()) return false;
    if (!socket_.Connect(address, port, kConnectTimeoutMs)) {
        socket_.Close();
        return false;
    }
    KeepLocalAddressText();
    // 3. Direct-server mode: no preamble, no cipher.
    if (IsDirectServerMode()) {
        encryption = false;
        SetNonBlocking();
        return true;
    }
    // 4. Enciphered link: the seed sets the login registers; the preamble goes out blocking.
    encryption = true;
    const uint32_t seed = GetConnectionSeed();
    InitLoginCipher();
    SetBlocking();
    // 5.-6. The preamble, counted.
    if (!SendPreamble(seed)) return DropLink();
    // 7. The keystream is keyed with the seed as it travels (game link) or mixed with the version words; the
    //    receive pad is the MD5 digest of its first block.
    streamCipher_.Init(keyHandshake ? seed : seed ^ Wire::kVersionWord1 ^ Wire::kVersionWord2);
    receivePad_.Init(streamCipher_.Block());
    // 8. From now on the link is polled.
    SetNonBlocking();
    return true;
}

void CClientSock::InitLoginCipher() { loginCipher_.Init(GetConnectionSeed()); }

bool CClientSock::EncryptLoginBytes(const uint8_t* bytes, uint32_t n) {
    uint8_t* place = sendBuffer_.Reserve(n);
    if (place == nullptr) return false;
    loginCipher_.Encrypt(bytes, place, n);
    // These bytes have had their cipher. A login link that becomes a game link in place (a relay to this
    // machine keeps it) must not pass them through the keystream as well: every byte gets one cipher.
    encipheredPrefix_ = sendBuffer_.Length();
    return true;
}

bool CClientSock::AppendToSendBuffer(const uint8_t* bytes, uint32_t n) {
    SendPathGuard guard;
    return AppendUnguarded(bytes, n);
}

bool CClientSock::AppendUnguarded(const uint8_t* bytes, uint32_t n) {
    // 1.-2. A login link masks the bytes as they are queued (bytes that do not all fit are dropped whole).
    if (!IsDirectServerMode() && !compression) return EncryptLoginBytes(bytes, n);
    // 3. A game link (or direct mode) queues them unchanged; the keystream applies at flush time.
    return sendBuffer_.Append(bytes, n);
}

void CClientSock::EncipherQueued() {
    // The keystream position carries over between flushes.
    const bool keystream = encryption && compression;
    if (keystream && encipheredPrefix_ < sendBuffer_.Length()) {
        streamCipher_.Xor(sendBuffer_.Data() + encipheredPrefix_, sendBuffer_.Length() - encipheredPrefix_);
        encipheredPrefix_ = sendBuffer_.Length();
    }
}

CClientSock::FlushResult CClientSock::FlushOnce() {
    // 1. A closed handle is a lost link.
    if (!IsOpen()) {
        if (!IsDisconnectNoticeSuppressed()) OnDisconnect("");
        return FlushResult::Lost;
    }
    // 2. Encipher what has not been enciphered yet.
    {
        SendPathGuard guard;
        EncipherQueued();
    }
    if (sendBuffer_.Empty()) return FlushResult::Empty;
    // 3. One send of the whole buffer. A would-block is no error: the bytes wait for a later pass.
    uint32_t sent = 0;
    {
        SendPathGuard guard;
        const Platform::IoResult result = socket_.Send({sendBuffer_.Data(), sendBuffer_.Length()});
        if (result.status == Platform::IoStatus::WouldBlock) return FlushResult::Remaining;
        if (result.status != Platform::IoStatus::Done) {
            sent = UINT32_MAX;
        } else {
            // 4. Drop what went out from the front.
            sent = static_cast<uint32_t>(result.bytes);
            sendBuffer_.Consume(sent);
            encipheredPrefix_ -= std::min(sent, encipheredPrefix_);
        }
    }
    if (sent == UINT32_MAX) {
        DropLink();
        return FlushResult::Lost;
    }
    if (sent > 0) CountOutgoingBytes(sent);
    // 5. Whether bytes remain.
    return sendBuffer_.Empty() ? FlushResult::Empty : FlushResult::Remaining;
}

bool CClientSock::Flush() { return FlushOnce() == FlushResult::Remaining; }

bool CClientSock::OnWritable() { return Flush(); }

void CClientSock::FlushAll() {
    for (;;) {
        const uint32_t before = sendBuffer_.Length();
        if (FlushOnce() != FlushResult::Remaining) return;
        if (sendBuffer_.Length() < before) continue;
        // Nothing went out: wait until the link can take bytes, and give up on a peer that takes nothing.
        Platform::SocketHandle write[1] = {Handle()};
        Platform::SocketSets sets{{}, write, {}};
        if (Platform::Select(sets, kFlushAllStallMs) <= 0) return;
    }
}

bool CClientSock::HasUndelivered() const { return IsOpen() && framer_.HasUndelivered(); }

bool CClientSock::OnReadable() {
    const bool unmask = encryption && compression;
    // 1.-3. Read while there is room and the socket has bytes; unmask and count each read. Once the stream
    //       has ended nothing more is read: the link waits only for what came before the end to be delivered.
    while (!streamEnded_) {
        std::span<uint8_t> space = framer_.ReceiveSpace();
        if (space.empty()) break;
        const Platform::IoResult result = socket_.Recv(space);
        if (result.status == Platform::IoStatus::WouldBlock) break;
        if (result.status == Platform::IoStatus::Closed) {
            // The peer ended the stream in order: a lost link, once what came before it is delivered.
            streamEnded_ = true;
            break;
        }
        if (result.status != Platform::IoStatus::Done) {
            // A broken link: a lost link too, once what came before the break is delivered.
            streamEnded_ = true;
            break;
        }
        const uint32_t n = static_cast<uint32_t>(result.bytes);
        if (unmask) receivePad_.Unmask(space.data(), n);
        framer_.CommitReceived(n);
        CountIncomingBytes(n);
    }
    // 4. Frame and deliver this pass's share. A stream that cannot be framed any further drops the link.
    if (framer_.ReceivedLength() != 0 || framer_.HasUndelivered()) {
        if (framer_.ProcessReceived(*this) == FrameResult::CorruptStream && IsOpen()) return DropLink();
    }
    // 5. An ended stream drops the link once nothing whole is left to deliver.
    if (streamEnded_ && IsOpen() && !framer_.HasUndelivered()) return DropLink();
    return true;
}

bool CClientSock::SendLastWords(const uint8_t* bytes, uint32_t n, uint32_t timeoutMs) {
    if (!IsOpen()) return false;
    const uint32_t start = Platform::RealTickMs();
    auto remaining = [&]() -> uint32_t {
        const uint32_t spent = Platform::RealTickMs() - start;
        return spent < timeoutMs ? timeoutMs - spent : 0;
    };
    // The report follows what is queued; a full queue goes out first to make room.
    bool queued = AppendUnguarded(bytes, n);
    for (;;) {
        EncipherQueued();
        if (sendBuffer_.Empty()) {
            if (queued) break;
            queued = AppendUnguarded(bytes, n);
            if (!queued) return false;
            continue;
        }
        const uint32_t left = remaining();
        if (left == 0 || !Platform::WaitWritable(Handle(), left)) return false;
        const Platform::IoResult result = socket_.Send({sendBuffer_.Data(), sendBuffer_.Length()});
        if (result.status == Platform::IoStatus::WouldBlock) continue;
        if (result.status != Platform::IoStatus::Done) return false;
        const uint32_t sent = static_cast<uint32_t>(result.bytes);
        sendBuffer_.Consume(sent);
        encipheredPrefix_ -= std::min(sent, encipheredPrefix_);
    }
    // The bytes are with the system; they are through once the peer has acknowledged each of them.
    Platform::ShutdownSending(Handle());
    for (;;) {
        const int unacknowledged = Platform::UnacknowledgedBytes(Handle());
        if (unacknowledged <= 0) return unacknowledged == 0;
        if (remaining() == 0) return false;
        Platform::SleepMilliseconds(5);
    }
}
