// Test fixture writers for music: standard MIDI files and a tiny sound font.
#include "support/music_writers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TestSupport {

namespace {

// The casts keep the low 8 bits, so higher bits in `v` are dropped. Put32Be relies on this when it
// passes the full value for its lower half.
void Put16Be(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void Put32Be(std::string& out, uint32_t v) {
    Put16Be(out, v >> 16);
    Put16Be(out, v);
}

// Writes 7 bits a byte, highest group first, with the top bit set on all bytes but the last: 200
// becomes 81 48. The groups come out lowest first, hence the buffer; 5 bytes hold any 32-bit
// value.
void PutVarLen(std::string& out, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0) out += bytes[--n];
}

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// The field is 20 bytes whatever the name; longer names are cut to 19 characters so that a final
// NUL remains.
void PutName(std::string& out, const char* name) {
    char field[20] = {};
    std::strncpy(field, name, sizeof field - 1);
    out.append(field, sizeof field);
}

// The size field leaves out the 8-byte header and the padding byte. A 3-byte body stores size 3
// but takes 12 bytes, which keeps the next chunk on an even offset.
std::string Chunk(const char* id, const std::string& body) {
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2 != 0) out += '\0';
    return out;
}

std::string List(const char* type, const std::string& chunks) { return Chunk("LIST", std::string(type, 4) + chunks); }

// The samples: each a whole number of periods of 440 Hz at 44000 frames a second (100 frames a period),
// looped over its middle.
constexpr uint32_t kSampleRate = 44000;
constexpr uint32_t kSampleFrames = 2000;
// Both loop points are multiples of the 100-frame period, so the sine and the square jump back at
// the same phase, without a click.
constexpr uint32_t kLoopStart = 500;
constexpr uint32_t kLoopEnd = 1500;
constexpr uint32_t kSamplePadding = 46;  // zero frames after every sample, as the format asks
constexpr uint8_t kRootKey = 69;

// `noise` carries the generator's state from one frame to the next and moves on in the default
// case alone. Halving keeps the noise within -16384 to 16383.
int16_t Wave(int preset, uint32_t i, uint32_t& noise) {
    const double phase = static_cast<double>(i % 100) / 100.0;
    switch (preset) {
        case 0:
            return static_cast<int16_t>(std::lround(std::sin(phase * 2.0 * M_PI) * 24000.0));
        case 1:
            return phase < 0.5 ? 16000 : -16000;
        default:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<int16_t>(static_cast<int32_t>(noise >> 16) - 32768) / 2;
    }
}

}  // namespace

std::string BuildMidiFile(const MidiTune& tune) {
    struct Event {
        uint32_t tick;
        int order;  // note-offs before note-ons at the same tick
        std::string bytes;
    };
    std::vector<Event> events;
    for (const MidiNote& note : tune.notes) {
        events.push_back({note.start, 1, {'\x90', static_cast<char>(note.key), static_cast<char>(note.velocity)}});
        events.push_back({note.start + note.length, 0, {'\x80', static_cast<char>(note.key), '\x40'}});
    }
    // Notes may come in any order. If a key ends and starts again at the same tick, its note-off
    // has to come first, or it would silence the new note.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    // The tempo and the program at tick 0.
    PutVarLen(track, 0);
    track += "\xFF\x51\x03";
    // The tempo takes three bytes, highest first: 500000 microseconds is 07 A1 20.
    track += static_cast<char>(tune.microsPerQuarter >> 16);
    track += static_cast<char>(tune.microsPerQuarter >> 8);
    track += static_cast<char>(tune.microsPerQuarter);
    PutVarLen(track, 0);
    track += '\xC0';
    track += static_cast<char>(tune.program);
    uint32_t now = 0;
    for (const Event& event : events) {
        // Times are stored as the distance from the previous event, which the sorting keeps from
        // going below zero.
        PutVarLen(track, event.tick - now);
        now = event.tick;
        track += event.bytes;
    }
    PutVarLen(track, 0);
    // The length is given because the last byte is a NUL, which a plain string literal would lose.
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    // A 6-byte header: format 0, one track, and the ticks in a quarter note. The track is built
    // beforehand because its length precedes it.
    Put32Be(file, 6);
    Put16Be(file, 0);
    Put16Be(file, 1);
    Put16Be(file, tune.ticksPerQuarter);
    file += "MTrk";
    Put32Be(file, static_cast<uint32_t>(track.size()));
    file += track;
    return file;
}

std::string BuildSoundFont() {
    static const char* const kNames[] = {"sine", "square", "noise"};
    constexpr int kPresets = 3;

    std::string info = Chunk("ifil", std::string("\x02\x00\x01\x00", 4));
    info += Chunk("isng", std::string("EMU8000\0", 8));
    info += Chunk("INAM", std::string("test waves\0\0", 12));

    std::string samples;
    uint32_t noise = 12345;
    for (int p = 0; p < kPresets; ++p) {
        for (uint32_t i = 0; i < kSampleFrames; ++i) Put16(samples, static_cast<uint16_t>(Wave(p, i, noise)));
        for (uint32_t i = 0; i < kSamplePadding; ++i) Put16(samples, 0);
    }

    // The tables refer to each other by index: a preset to its bag, the bag to its generators, a
    // generator to the instrument, and on the same way to the sample. A range ends where the next
    // record's begins, so the records must stay in step.
    std::string phdr, pbag, pgen, inst, ibag, igen, shdr;
    for (int p = 0; p < kPresets; ++p) {
        PutName(phdr, kNames[p]);
        Put16(phdr, static_cast<uint32_t>(p));  // program
        Put16(phdr, 0);                         // bank
        Put16(phdr, static_cast<uint32_t>(p));  // first bag
        Put32(phdr, 0);
        Put32(phdr, 0);
        Put32(phdr, 0);
        Put16(pbag, static_cast<uint32_t>(p));  // first generator
        Put16(pbag, 0);
        Put16(pgen, 41);  // instrument
        Put16(pgen, static_cast<uint32_t>(p));

        PutName(inst, kNames[p]);
        Put16(inst, static_cast<uint32_t>(p));
        // Each instrument has three generators, so the bag of instrument 2 starts at generator 6.
        // A generator added below changes this factor here and in the terminal record.
        Put16(ibag, static_cast<uint32_t>(p * 3));
        Put16(ibag, 0);
        Put16(igen, 38);  // release of the volume envelope: about 0.1 s
        Put16(igen, static_cast<uint16_t>(-4000));
        Put16(igen, 54);  // looped continuously
        Put16(igen, 1);
        Put16(igen, 53);  // the sample, always last
        Put16(igen, static_cast<uint32_t>(p));

        // Positions count frames from the start of all samples, not bytes. Sample 1 begins at 2046
        // and loops from 2546 to 3546; its end leaves out the padding.
        const uint32_t base = static_cast<uint32_t>(p) * (kSampleFrames + kSamplePadding);
        PutName(shdr, kNames[p]);
        Put32(shdr, base);
        Put32(shdr, base + kSampleFrames);
        Put32(shdr, base + kLoopStart);
        Put32(shdr, base + kLoopEnd);
        Put32(shdr, kSampleRate);
        shdr += static_cast<char>(kRootKey);
        shdr += '\0';    // pitch correction
        Put16(shdr, 0);  // link
        Put16(shdr, 1);  // mono
    }
    // The terminal records.
    PutName(phdr, "EOP");
    Put16(phdr, 0);
    Put16(phdr, 0);
    // One past the last bag, which closes the range of the last preset; the other terminal indexes
    // do the same for their tables.
    Put16(phdr, kPresets);
    Put32(phdr, 0);
    Put32(phdr, 0);
    Put32(phdr, 0);
    Put16(pbag, kPresets);
    Put16(pbag, 0);
    Put32(pgen, 0);
    PutName(inst, "EOI");
    Put16(inst, kPresets);
    Put16(ibag, kPresets * 3);
    Put16(ibag, 0);
    Put32(igen, 0);
    PutName(shdr, "EOS");
    // With the 20-byte name this completes a 46-byte record.
    shdr.append(26, '\0');
    const std::string noModulators(10, '\0');

    std::string pdta = Chunk("phdr", phdr) + Chunk("pbag", pbag) + Chunk("pmod", noModulators) + Chunk("pgen", pgen) +
                       Chunk("inst", inst) + Chunk("ibag", ibag) + Chunk("imod", noModulators) + Chunk("igen", igen) +
                       Chunk("shdr", shdr);
    const std::string body = std::string("sfbk", 4) + List("INFO", info) + List("sdta", Chunk("smpl", samples)) +
                             List("pdta", pdta);
    return Chunk("RIFF", body);
}

MidiTune SampleTune(uint32_t seed, double seconds, uint8_t program) {
    // A walk over a pentatonic scale in eighth notes at 120 beats a minute (0.25 s a note).
    static const uint8_t kScale[] = {57, 60, 62, 64, 67, 69, 72, 74, 76};
    MidiTune tune;
    tune.program = program;
    const uint32_t eighth = tune.ticksPerQuarter / 2;
    // At least one note is made, however short the time; 2 seconds give 8 notes.
    const auto count = static_cast<uint32_t>(std::max(1.0, seconds / 0.25));
    uint32_t state = seed * 2654435761u + 1;
    size_t step = seed % std::size(kScale);
    for (uint32_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // Moves -2 to 2 places along the scale. The upper bits are used because the low bits of
        // such a generator repeat after few steps.
        const int move = static_cast<int>((state >> 16) % 5) - 2;
        step = static_cast<size_t>(std::clamp<int>(static_cast<int>(step) + move, 0, std::size(kScale) - 1));
        // A note sounds for seven eighths of its slot: with 480 ticks in a quarter note, 210 of
        // 240, leaving a gap before the next.
        tune.notes.push_back({i * eighth, eighth - eighth / 8, kScale[step], 96});
    }
    return tune;
}

}  // namespace TestSupport
