// The server's end of one client link, without the socket: the preamble, what unmasks the client's bytes,
// how the server's packets are encoded, and the cutting of the client's bytes into packets. The loopback
// test peer and the local test shard (tools/test_shard) both speak through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace TestSupport {

/// Up to `limit` bytes as "0A 1B ..." for messages.
std::string HexBytes(std::span<const uint8_t> bytes, size_t limit = 48);

/// One client link as a server sees it. What it does with the bytes depends on its role:
/// - login server: the preamble is 0xEF, the seed and four version numbers (21 bytes); what the client
///   sends is unmasked with the login cipher (written here from the protocol's description, not taken from
///   the client); what the server sends goes plain.
/// - game server: the preamble is the 4-byte key; what the client sends is unmasked with the Twofish
///   keystream (nettle, used directly); what the server sends is Huffman-coded and masked with the MD5 pad.
/// - direct server: no preamble and nothing masked in either direction.
/// A login link can become a game link in place (`SwitchToGameLink`), as a relay to the client's own
/// address does: from then on the client's bytes are unmasked with the keystream keyed as the client keyed
/// it at the connect, and the server's bytes go Huffman-coded and masked with its pad.
/// Received bytes are unmasked only as packets are read, so that a switch of cipher between two packets
/// takes effect exactly there. They are cut into packets with the client's packet length table.
class ServerLink {
public:
    enum class Role { LoginServer, GameServer, DirectServer };
    /// How a read ended: done, more bytes needed (feed them and read again), or the stream is not one this
    /// link can read (see Error).
    enum class Read { Done, NeedMore, Bad };

    explicit ServerLink(Role role);
    ~ServerLink();
    ServerLink(ServerLink&&) noexcept;
    ServerLink& operator=(ServerLink&&) noexcept;

    Role GetRole() const { return role_; }

    /// Bytes as they came from the client.
    void Feed(std::span<const uint8_t> bytes);
    /// Takes the role's preamble and sets up the ciphers from its seed. Done at once for a direct server.
    Read ReadPreamble();
    /// Cuts the next whole packet (unmasked) into `packet`.
    Read ReadPacket(std::vector<uint8_t>& packet);
    /// What made the last read Bad.
    const std::string& Error() const { return error_; }

    /// A login link with its preamble read becomes a game link in place; false (nothing changes) otherwise.
    bool SwitchToGameLink();
    /// True once the server's bytes go Huffman-coded and masked.
    bool IsGameOutgoing() const { return gameOutgoing_; }

    /// One packet as it goes on the wire from the server.
    std::vector<uint8_t> Encode(std::span<const uint8_t> packet);
    /// Bytes as given, masked with the pad on a game link when `masked` is true (for malformed streams).
    std::vector<uint8_t> EncodeRaw(std::span<const uint8_t> bytes, bool masked);

    /// The preamble bytes as received and the seed taken from them.
    const std::vector<uint8_t>& Preamble() const { return preamble_; }
    uint32_t Seed() const { return seed_; }

private:
    // What masks the bytes the client sends: nothing yet (or ever, direct), the login cipher, the keystream.
    enum class Incoming { Plain, LoginCipher, Keystream };
    struct Keystream;

    Read Bad(std::string what);
    // True once `n` unmasked bytes are available in the inbox, unmasking no more than that.
    bool Have(size_t n);
    void SetUpCiphers();
    void StartGameCiphers(uint32_t keyWord);
    void UnmaskIncoming(uint8_t* bytes, size_t n);
    void MaskOutgoing(std::vector<uint8_t>& bytes);

    Role role_;
    std::string error_;
    bool preambleRead_ = false;
    std::vector<uint8_t> preamble_;
    uint32_t seed_ = 0;
    std::vector<uint8_t> raw_;    // bytes as they came, not unmasked yet
    std::vector<uint8_t> inbox_;  // unmasked bytes not yet cut into packets
    Incoming incoming_ = Incoming::Plain;
    bool gameOutgoing_ = false;

    // Login cipher registers (client to login server).
    uint32_t loginK_ = 0;
    uint32_t loginL_ = 0;
    // Keystream (client to game server) and pad (game server to client).
    std::unique_ptr<Keystream> keystream_;
    uint8_t pad_[16] = {};
    uint64_t padCount_ = 0;
};

}  // namespace TestSupport
