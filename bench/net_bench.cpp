// Benchmarks of the game link's receive path: pad, Huffman decoding, framing and dispatch.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/client_sock.h"
#include "net/game_connection.h"
#include "net/handlers/packet_handlers.h"
#include "net/huffman.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "net/packet_table.h"
#include "net/stream_cipher.h"
#include "platform/socket.h"
#include "support/huffman_encoder.h"
#include "support/packet_bytes.h"
#include "support/status_packet_bytes.h"
#include "support/chat_packet_bytes.h"
#include "chat/chat_state.h"
#include "chat/client_language.h"
#include "chat/translation_client.h"
#include "support/fake_translator.h"
#include "game_windows/status_bars.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/facet_table.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace {

// Each read brings at least this much, so that moving the buffer once per packet would show.
constexpr size_t kBurstBytes = 256 * 1024 + 1024;
constexpr uint32_t kSeed = 0x0A000002;

struct Burst {
    std::vector<uint8_t> plain;   // Huffman-coded packets as the decoder sees them
    std::vector<uint8_t> masked;  // the same bytes masked with the receive pad, as they arrive
    ReceivePad pad;               // the receiver's pad, count 0
    size_t packets = 0;
};

// A mix of small fixed packets and variable packets of a few dozen to a few hundred bytes, as a busy game
// link carries them.
const Burst& MakeBurst() {
    static const Burst burst = [] {
        Burst b;
        std::mt19937 random(42);
        const uint8_t fixedIds[] = {0x73, 0x1D, 0x77, 0x20, 0x2E, 0xA1, 0x54, 0x70, 0xC0, 0x22};
        const uint8_t variableIds[] = {0x1A, 0x3C, 0xD6, 0xAE, 0x1C, 0xF7, 0xD3};
        while (b.plain.size() < kBurstBytes) {
            std::vector<uint8_t> packet;
            if (random() % 3 != 0) {
                const uint8_t id = fixedIds[random() % std::size(fixedIds)];
                packet.assign(PacketLengthTable[id], 0);
                packet[0] = id;
                for (size_t i = 1; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(random() % 64);
            } else {
                const uint8_t id = variableIds[random() % std::size(variableIds)];
                const uint16_t length = static_cast<uint16_t>(20 + random() % 300);
                packet.assign(length, 0);
                packet[0] = id;
                packet[1] = static_cast<uint8_t>(length >> 8);
                packet[2] = static_cast<uint8_t>(length);
                for (size_t i = 3; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(0x20 + random() % 90);
            }
            TestSupport::HuffmanEncodeAppend(packet, b.plain);
            ++b.packets;
        }
        CStreamCipher keystream;
        keystream.Init(kSeed);
        b.pad.Init(keystream.Block());
        b.masked = b.plain;
        ReceivePad serverSide = b.pad;
        serverSide.Unmask(b.masked.data(), b.masked.size());
        return b;
    }();
    return burst;
}

struct BenchLink : PacketLink {
    PacketFramer framer;
    size_t delivered = 0;
    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return true; }
    bool IsMainConnection() const override { return true; }
    void HandlePacket(PacketView packet) override {
        ++delivered;
        DispatchPacket(*this, packet);
    }
    void CountIncomingPacket(uint8_t, uint32_t) override {}
    PacketFramer& Framer() override { return framer; }
};

void EmptyHandler(PacketView packet) { benchmark::DoNotOptimize(packet.data); }

void BM_ReceivePath(benchmark::State& state) {
    const Burst& burst = MakeBurst();
    RegisterPacketHandlers();
    for (int id = 0; id < kPacketIdCount; ++id) {
        if (GetPacketDispatchEntry(static_cast<uint8_t>(id)).handler != nullptr) {
            SetPacketHandler(static_cast<uint8_t>(id), EmptyHandler);
        }
    }
    BenchLink link;
    for (auto _ : state) {
        link.framer.Reset();
        link.delivered = 0;
        ReceivePad pad = burst.pad;
        // One read: the whole burst lands in the receive buffer, is unmasked, then framed.
        const std::span<uint8_t> space = link.framer.ReceiveSpace();
        std::memcpy(space.data(), burst.masked.data(), burst.masked.size());
        pad.Unmask(space.data(), burst.masked.size());
        link.framer.CommitReceived(static_cast<uint32_t>(burst.masked.size()));
        // The burst goes out a pass's share at a time, as the poll delivers it.
        FrameResult result = link.framer.ProcessReceived(link);
        while (result == FrameResult::Yielded) result = link.framer.ProcessReceived(link);
        if (result != FrameResult::Ok || link.delivered != burst.packets) {
            state.SkipWithError("the burst did not frame cleanly");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * burst.masked.size()));
    state.counters["packets"] = static_cast<double>(burst.packets);
}
BENCHMARK(BM_ReceivePath);

void BM_TreeWalkDecode(benchmark::State& state) {
    const Burst& burst = MakeBurst();
    std::vector<uint8_t> decoded(PacketFramer::kDecodeCapacity);
    for (auto _ : state) {
        HuffmanStream stream;
        stream.input = burst.plain.data();
        stream.inputLength = static_cast<uint32_t>(burst.plain.size());
        stream.output = decoded.data();
        stream.outputCapacity = static_cast<uint32_t>(decoded.size());
        size_t packets = 0;
        while (HuffmanDecodeTreeWalk(stream) == HuffmanStatus::EndOfPacket) {
            stream.outputLength = 0;
            ++packets;
        }
        benchmark::DoNotOptimize(packets);
        if (packets != burst.packets) {
            state.SkipWithError("the walk did not decode every packet");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * burst.plain.size()));
}
BENCHMARK(BM_TreeWalkDecode);

}  // namespace

// Benchmarks of the game link's send path: building packets, queuing them on a game link and flushing it
// through the keystream to a loopback peer.
namespace {

/// A loopback peer that takes everything a link sends and throws it away, on a thread of its own.
class DrainingPeer {
public:
    DrainingPeer() {
        if (!listener_.OpenTcp() || !listener_.Listen(Platform::kLoopbackAddress, 0)) return;
        port_ = listener_.LocalPort();
        drain_ = std::thread([this] {
            // A link that does not come within a few seconds is not coming (the benchmark skips).
            Platform::SocketHandle waiting[1] = {listener_.Handle()};
            Platform::SocketSets sets{waiting, {}, {}};
            Platform::Socket link;
            if (Platform::Select(sets, 5000) <= 0 || !listener_.Accept(link)) return;
            link.SetBlocking(true);
            std::vector<uint8_t> buffer(256 * 1024);
            for (;;) {
                const Platform::IoResult result = link.Recv(buffer);
                if (result.status != Platform::IoStatus::Done || result.bytes == 0) return;
                received_ += result.bytes;
            }
        });
    }
    ~DrainingPeer() {
        if (drain_.joinable()) drain_.join();
    }
    uint16_t Port() const { return port_; }

private:
    Platform::Socket listener_;
    uint16_t port_ = 0;
    std::thread drain_;
    std::atomic<uint64_t> received_{0};
};

// A busy player's traffic: walking, using objects, speech, property requests and general-information packets.
void BuildAndQueueMix(CClientSock& link, uint32_t round) {
    static const char16_t kSpeech[] = u"Hail and well met, traveller of the northern roads";
    PacketBuffer<7> walk;
    PacketBegin(walk, 0x02);
    PacketWriteU8(walk, static_cast<uint8_t>(round & 7));
    PacketWriteU8(walk, static_cast<uint8_t>(round));
    PacketWriteU32(walk, 0x12345678u ^ round);
    link.SendPacket(walk);

    PacketBuffer<5> use;
    PacketBegin(use, 0x06);
    PacketWriteU32(use, 0x40001000u + round);
    link.SendPacket(use);

    PacketBuffer<256> speech;
    PacketBegin(speech, 0xAD);
    PacketWriteU8(speech, 0);
    PacketWriteU16(speech, 0x02B2);
    PacketWriteU16(speech, 3);
    PacketWriteBytes(speech, "ENU", 4);
    for (const char16_t* c = kSpeech; *c != 0; ++c) PacketWriteU16(speech, static_cast<uint16_t>(*c));
    PacketWriteU16(speech, 0);
    link.SendPacket(speech);

    PacketBuffer<128> properties;
    PacketBegin(properties, 0xD6);
    for (uint32_t i = 0; i < 24; ++i) PacketWriteU32(properties, 0x40000000u + round * 24 + i);
    link.SendPacket(properties);

    PacketBuffer<16> info;
    PacketBegin(info, 0xBF);
    PacketWriteU16(info, 0x13);
    PacketWriteU32(info, 0x40002000u + round);
    link.SendPacket(info);
}

// A frame's worth of packets (64 rounds of the mix) queued on a game link, then one flush: the keystream
// enciphers the new bytes and the socket sends them.
void BM_SendPath(benchmark::State& state) {
    DrainingPeer peer;
    CClientSock link;
    link.keyHandshake = true;
    link.compression = true;
    SetConnectionSeed(kSeed);
    if (peer.Port() == 0 || !link.Connect(Platform::kLoopbackAddress, peer.Port())) {
        state.SkipWithError("no loopback link");
        return;
    }
    uint32_t round = 0;
    int64_t wireBytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) BuildAndQueueMix(link, round++);
        wireBytes += link.SendQueue().Length();
        link.FlushAll();
        if (link.HasOutput() || !link.IsOpen()) {
            state.SkipWithError("the link did not take the bytes");
            break;
        }
    }
    state.SetBytesProcessed(wireBytes);
    state.SetItemsProcessed(state.iterations() * 64 * 5);
    link.Close();
    SetConnectionSeed(0);
}
BENCHMARK(BM_SendPath);

// nettle's Twofish-128 in ECB mode alone, over the 256-byte keystream block: the cost floor of the send path.
void BM_TwofishEcbReference(benchmark::State& state) {
    twofish_ctx context;
    uint8_t key[16] = {0x0A, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x00, 0x02};
    twofish_set_key(&context, sizeof(key), key);
    uint8_t block[256];
    for (int i = 0; i < 256; ++i) block[i] = static_cast<uint8_t>(i);
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) twofish_encrypt(&context, sizeof(block), block, block);
        benchmark::DoNotOptimize(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * static_cast<int64_t>(sizeof(block)));
}
BENCHMARK(BM_TwofishEcbReference);

}  // namespace

// ---- Status packets into a busy world ----

namespace {

constexpr int kStatusMobiles = 200;
constexpr uint32_t kFirstStatusMobile = 0x1000;

int32_t StatusRange() { return 18; }

/// A world of 200 mobiles around the player, with two of their status bars open.
struct StatusWorld {
    StatusWorld() {
        RegisterPacketHandlers();
        AllocTileData();
        SetEffectiveUpdateRangeSource(StatusRange);
        StoreCurrentFacet(0);
        InitMapState();
        ResetCellGrid();
        ResetWorldLists();
        CreatePlayerObject(0x00000ABC);
        g_player->updateRange = 18;
        g_player->MoveToInWorld(1000, 1000, 0);
        SetViewCentre(1000, 1000, 0);
        for (int m = 0; m < kStatusMobiles; ++m) {
            TestSupport::MobileFields mobile;
            mobile.serial = kFirstStatusMobile + static_cast<uint32_t>(m);
            mobile.x = static_cast<uint16_t>(990 + m % 20);
            mobile.y = static_cast<uint16_t>(990 + m / 20);
            const TestSupport::Bytes packet = TestSupport::MobileIncomingPacket(0x78, mobile, {});
            GetPacketDispatchEntry(0x78).handler(TestSupport::View(packet));
        }
        for (uint32_t serial : {kFirstStatusMobile, kFirstStatusMobile + 1})
            CGump::Attach(CreateStatusGump(FindObjBySerial(serial)), nullptr);
    }
    ~StatusWorld() {
        while (TopGumpList != nullptr) delete TopGumpList;
        ClearWorld();
        DeletePlayerObject();
        while (ObjectListHead != nullptr) ObjectListHead->Release();
        ResetCellGrid();
        ResetWorldLists();
        SetEffectiveUpdateRangeSource(nullptr);
        FreeTileData();
    }
};

/// 0xA1 for each mobile in turn.
void BM_HitsUpdate(benchmark::State& state) {
    StatusWorld world;
    std::vector<TestSupport::Bytes> packets;
    for (int m = 0; m < kStatusMobiles; ++m) {
        TestSupport::Bytes packet = {0xA1};
        TestSupport::Put32(packet, kFirstStatusMobile + static_cast<uint32_t>(m));
        TestSupport::Put16(packet, 100);
        TestSupport::Put16(packet, static_cast<uint16_t>(m % 100));
        packets.push_back(packet);
    }
    const PacketHandler handler = GetPacketDispatchEntry(0xA1).handler;
    size_t next = 0;
    for (auto _ : state) {
        handler(TestSupport::View(packets[next]));
        next = next + 1 == packets.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_HitsUpdate);

/// 0x11 version 5 for each mobile in turn, in the same world.
void BM_StatusPacket(benchmark::State& state) {
    StatusWorld world;
    std::vector<TestSupport::Bytes> packets;
    for (int m = 0; m < kStatusMobiles; ++m) {
        TestSupport::StatusFields f;
        f.serial = kFirstStatusMobile + static_cast<uint32_t>(m);
        f.name = "Mobile " + std::to_string(m);
        f.hits = static_cast<uint16_t>(m % 100);
        f.maxHits = 100;
        f.version = 5;
        f.strength = 60;
        packets.push_back(TestSupport::StatusPacket(f));
    }
    const PacketHandler handler = GetPacketDispatchEntry(0x11).handler;
    size_t next = 0;
    for (auto _ : state) {
        handler(TestSupport::View(packets[next]));
        next = next + 1 == packets.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StatusPacket);

/// 0xB2 type 37 through the dispatch table: a line spoken in a channel, shown and its speaker remembered.
/// Forty speakers take turns, so the recent speakers keep moving and dropping their oldest.
void BM_ChatMessagePacket(benchmark::State& state) {
    std::vector<TestSupport::Bytes> packets;
    for (int speaker = 0; speaker < 40; ++speaker) {
        const std::string serial = std::to_string(5000 + speaker);
        packets.push_back(TestSupport::ChatMessagePacket(
            37, u"0Speaker<" + std::u16string(serial.begin(), serial.end()) + u">",
            u"{enu} Well met, traveller. The road north is clear today."));
    }
    RegisterPacketHandlers();
    const PacketHandler handler = GetPacketDispatchEntry(0xB2).handler;
    size_t next = 0;
    for (auto _ : state) {
        handler(TestSupport::View(packets[next]));
        next = next + 1 == packets.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(RecentChatSpeakers.size());
    ResetChatState();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ChatMessagePacket);

/// A translation's round trip through the loopback stand-in program: the request made and sent, the
/// program's answer received, matched among 100 requests that wait for theirs, and its callback run.
void BM_TranslationRoundTrip(benchmark::State& state) {
    ResetTranslationClient();
    SetClientLanguageCode("enu");
    TestSupport::FakeTranslator translator;
    if (!translator.Start()) {
        state.SkipWithError("the stand-in translation program cannot listen");
        return;
    }
    const std::string address = "127.0.0.1," + std::to_string(translator.Port());
    ApplyTranslationConfigKey(113, "1");
    ApplyTranslationConfigKey(114, address.c_str());
    TranslationClientStart();
    for (int i = 0; i < 1000 && !IsTranslationConnected(); ++i) {
        TranslationPump();
        translator.Poll();
    }
    if (!IsTranslationConnected() || !SetTranslationSourceLanguage("DEU")) {
        state.SkipWithError("the client does not reach the stand-in translation program");
        ResetTranslationClient();
        return;
    }
    static int64_t answered = 0;
    const TranslationCallback count = [](void*, void*, const char16_t*, const char16_t*) { ++answered; };
    for (int i = 0; i < 100; ++i) RequestTranslation(nullptr, u"Wartet noch", count, nullptr, nullptr);
    answered = 0;
    int64_t expected = 0;
    for (auto _ : state) {
        if (RequestTranslation(u"Orla: ", u"Guten Tag", count, nullptr, nullptr) < 0) {
            state.SkipWithError("a request was refused");
            break;
        }
        const size_t heard = translator.requests.size();
        while (translator.requests.size() == heard) {
            TranslationPump();
            translator.Poll();
        }
        translator.Answer(translator.requests.back(), u"Good day");
        ++expected;
        while (answered < expected && IsTranslationConnected()) TranslationPump();
    }
    if (answered != expected || PendingTranslationCount() != 100) state.SkipWithError("an answer went astray");
    state.SetItemsProcessed(answered);
    ResetTranslationClient();
}
BENCHMARK(BM_TranslationRoundTrip);

}  // namespace
