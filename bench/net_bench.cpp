// Benchmarks of the game link's receive path: pad, Huffman decoding, framing and dispatch.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "net/huffman.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "net/packet_table.h"
#include "net/stream_cipher.h"
#include "support/huffman_encoder.h"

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
        if (link.framer.ProcessReceived(link) != FrameResult::Ok || link.delivered != burst.packets) {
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

// Benchmarks of the game link's send path: building packets, queuing them and the Twofish keystream.
namespace {

// What a game link's queue does with each packet: append it unchanged; at flush time the new bytes pass
// through the keystream. Here a "flush" happens whenever the next packet would not fit.
struct SendPathTarget : PacketSendTarget {
    SendBuffer queue;
    CStreamCipher keystream;
    uint64_t wireBytes = 0;

    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        if (queue.Length() + n > SendBuffer::kCapacity) Flush();
        return queue.Append(bytes, n);
    }
    void Flush() {
        keystream.Xor(queue.Data(), queue.Length());
        wireBytes += queue.Length();
        benchmark::DoNotOptimize(queue.Data());
        queue.Clear();
    }
};

// A busy player's traffic: walking, using objects, speech, property requests and general-information packets.
void BuildAndQueueMix(SendPathTarget& target, uint32_t round) {
    static const char16_t kSpeech[] = u"Hail and well met, traveller of the northern roads";
    PacketBuffer<7> walk;
    PacketBegin(walk, 0x02);
    PacketWriteU8(walk, static_cast<uint8_t>(round & 7));
    PacketWriteU8(walk, static_cast<uint8_t>(round));
    PacketWriteU32(walk, 0x12345678u ^ round);
    SendPacketTo(target, walk);

    PacketBuffer<5> use;
    PacketBegin(use, 0x06);
    PacketWriteU32(use, 0x40001000u + round);
    SendPacketTo(target, use);

    PacketBuffer<256> speech;
    PacketBegin(speech, 0xAD);
    PacketWriteU8(speech, 0);
    PacketWriteU16(speech, 0x02B2);
    PacketWriteU16(speech, 3);
    PacketWriteBytes(speech, "ENU", 4);
    for (const char16_t* c = kSpeech; *c != 0; ++c) PacketWriteU16(speech, static_cast<uint16_t>(*c));
    PacketWriteU16(speech, 0);
    SendPacketTo(target, speech);

    PacketBuffer<128> properties;
    PacketBegin(properties, 0xD6);
    for (uint32_t i = 0; i < 24; ++i) PacketWriteU32(properties, 0x40000000u + round * 24 + i);
    SendPacketTo(target, properties);

    PacketBuffer<16> info;
    PacketBegin(info, 0xBF);
    PacketWriteU16(info, 0x13);
    PacketWriteU32(info, 0x40002000u + round);
    SendPacketTo(target, info);
}

void BM_SendPath(benchmark::State& state) {
    SendPathTarget target;
    target.keystream.Init(kSeed);
    uint32_t round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) BuildAndQueueMix(target, round++);
    }
    target.Flush();
    state.SetBytesProcessed(static_cast<int64_t>(target.wireBytes));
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
