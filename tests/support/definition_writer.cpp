// Typed definition records for tests, fuzz seeds, benchmarks and the sample install.
#include "support/definition_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "support/asset_writers.h"

namespace TestSupport {

namespace {

// Serialises plain record structs into little-endian byte strings, field by field, so the order of
// the statements is the layout itself. Small helpers append fixed-width fields through PutLe, and
// the record writers nest them behind counts that mostly come from the vectors' sizes. The frame
// set writer differs: it reserves its header and directory first and patches them once the offsets
// are known. The last functions build the loader XML, blobs and asset path names.
void U8(std::string& out, uint32_t value) { PutLe(out, value, 1); }
void U16(std::string& out, uint32_t value) { PutLe(out, value, 2); }
void U32(std::string& out, uint32_t value) { PutLe(out, value, 4); }
void U64(std::string& out, uint64_t value) { PutLe(out, value, 8); }
void F32(std::string& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U32(out, bits);
}

// The count is one byte, so a map may hold at most 255 entries: 300 would be written as 44 while
// all 300 entries still followed. Order and duplicate ids are kept as given.
void PropertyMap(std::string& out, const std::vector<std::pair<uint8_t, uint32_t>>& entries) {
    U8(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [id, value] : entries) {
        U8(out, id);
        U32(out, value);
    }
}

// The kind selects the body. Kind 0 with two pairs takes 1 + 4 + 16 = 21 bytes, kind 1 takes 6,
// and a kind above 2 writes its own byte and nothing more.
void Filter(std::string& out, const FilterRecord& filter) {
    U8(out, filter.kind);
    if (filter.kind == 0 || filter.kind == 2) {
        U32(out, static_cast<uint32_t>(filter.pairs.size()));
        for (const auto& [match, result] : filter.pairs) {
            U32(out, match);
            U32(out, result);
        }
    } else if (filter.kind == 1) {
        U8(out, filter.gender);
        U32(out, filter.result);
    }
}

void Material(std::string& out, const MaterialRecord& material) {
    U8(out, material.present);
    // An absent material is this one byte. A present one writes both counts even when they are 0,
    // so it takes at least 15 bytes.
    if (material.present == 0) return;
    U8(out, material.kind);
    U32(out, material.name);
    U8(out, material.parameterCount);
    out.append(17u * material.parameterCount, '\0');
    U32(out, static_cast<uint32_t>(material.values.size()));
    for (uint32_t value : material.values) U32(out, value);
    U32(out, static_cast<uint32_t>(material.floats.size()));
    for (float value : material.floats) F32(out, value);
}

// The arrays are interleaved by direction: a[0], b[0], a[1], b[1] and so on as bytes, then x and y
// the same way as 16-bit values, 48 bytes in all. Negative values keep their two's complement
// form, so -1 in a is 0xFF.
void DirectionArrays(std::string& out, const DirectionBytes& a, const DirectionBytes& b, const DirectionShorts& x,
                     const DirectionShorts& y) {
    for (size_t d = 0; d < 8; ++d) {
        U8(out, static_cast<uint8_t>(a[d]));
        U8(out, static_cast<uint8_t>(b[d]));
    }
    for (size_t d = 0; d < 8; ++d) {
        U16(out, static_cast<uint16_t>(x[d]));
        U16(out, static_cast<uint16_t>(y[d]));
    }
}

}  // namespace

// The fields before the first section have a fixed total of 125 bytes, so that section starts at
// 125 in every record.
std::string ObjectDefinitionBytes(const ObjectDefinitionRecord& r, std::vector<size_t>* sectionStarts) {
    std::string out;
    U16(out, r.version);
    U32(out, r.name);
    U32(out, r.baseValue);
    U8(out, r.floatSelector);
    U8(out, r.flag2);
    F32(out, r.float1);
    F32(out, r.float2);
    U32(out, r.value2);
    U32(out, r.colour);
    F32(out, r.float3);
    U32(out, r.sequenceId);
    U8(out, r.staffFlag);
    F32(out, r.float4);
    U32(out, r.value4);
    F32(out, r.float5);
    F32(out, r.float6);
    U32(out, r.flags);
    U64(out, r.flags1);
    U64(out, r.flags2);
    U32(out, r.value7);
    for (uint32_t value : r.block1) U32(out, value);
    for (uint32_t value : r.block2) U32(out, value);

    // Each offset is taken just before its section is written, so neighbouring entries differ by a
    // section's size. A default record gives 125, 126, 127, 131, 135, 136, 140, 144 and the total
    // 145.
    std::vector<size_t> starts;
    starts.push_back(out.size());
    PropertyMap(out, r.properties1);
    starts.push_back(out.size());
    PropertyMap(out, r.properties2);
    starts.push_back(out.size());
    U32(out, static_cast<uint32_t>(r.steps.size()));
    for (const auto& [threshold, value] : r.steps) {
        U32(out, threshold);
        U32(out, value);
    }
    starts.push_back(out.size());
    U32(out, static_cast<uint32_t>(r.filters.size()));
    for (const FilterRecord& filter : r.filters) Filter(out, filter);
    starts.push_back(out.size());
    U8(out, r.sittingCount);
    if (r.sittingCount != 0) {
        for (uint32_t value : r.sitting) U32(out, value);
    }
    starts.push_back(out.size());
    U32(out, r.extraValue);
    starts.push_back(out.size());
    // No count precedes the materials: all four are written, and absent ones still hold their
    // place with one byte.
    for (const MaterialRecord& material : r.materials) Material(out, material);
    starts.push_back(out.size());
    U8(out, static_cast<uint32_t>(r.effects.size()));
    // Effects are joined without lengths, so each string must be one complete effect for the count
    // to match.
    for (const std::string& effect : r.effects) out += effect;
    starts.push_back(out.size());
    if (sectionStarts != nullptr) *sectionStarts = starts;
    return out;
}

// With no actions or collections the record is 4 + 48 + 4 + 4 = 60 bytes. Lists inside actions and
// collections carry their own u32 counts, written even when empty.
std::string AnimationSequenceBytes(const SequenceRecord& r) {
    std::string out;
    U32(out, r.id);
    DirectionArrays(out, r.valuesA, r.valuesB, r.offsetsX, r.offsetsY);
    U32(out, static_cast<uint32_t>(r.actions.size()));
    for (const SequenceActionRecord& action : r.actions) {
        U32(out, action.id);
        U32(out, action.frameCount);
        // The default of -1 is written as 0xFFFFFFFF.
        U32(out, static_cast<uint32_t>(action.redirect));
        F32(out, action.frameRate);
        DirectionArrays(out, action.valuesA, action.valuesB, action.offsetsX, action.offsetsY);
        U32(out, static_cast<uint32_t>(action.events.size()));
        for (const auto& [frame, effects] : action.events) {
            U32(out, frame);
            out += EffectListBytes(effects);
        }
        U32(out, static_cast<uint32_t>(action.tags.size()));
        for (uint32_t tag : action.tags) U32(out, tag);
    }
    U32(out, static_cast<uint32_t>(r.collections.size()));
    for (const SequenceCollectionRecord& c : r.collections) {
        U8(out, static_cast<uint8_t>(c.key));
        U8(out, static_cast<uint8_t>(c.parent));
        U32(out, c.defaultFrameSet);
        U32(out, static_cast<uint32_t>(c.transitions.size()));
        for (const auto& [key, frameSet] : c.transitions) {
            U8(out, static_cast<uint8_t>(key));
            U32(out, frameSet);
        }
        U32(out, static_cast<uint32_t>(c.movements.size()));
        for (const auto& movement : c.movements) {
            U8(out, movement.key);
            U32(out, movement.withoutStaff);
            U32(out, movement.withStaff);
        }
        U32(out, static_cast<uint32_t>(c.eventLists.size()));
        for (const auto& list : c.eventLists) {
            U8(out, static_cast<uint8_t>(list.kind));
            U8(out, list.direction);
            U32(out, static_cast<uint32_t>(list.frameSets.size()));
            for (uint32_t frameSet : list.frameSets) U32(out, frameSet);
        }
    }
    return out;
}

std::string MultiCollectionBytes(const MultiRecord& r) {
    std::string out;
    U32(out, r.id);
    // A declared count of 0 or more replaces the real one without changing what follows, so a test
    // can make them disagree: 5 with two components writes 5 and then two records. The 64-bit
    // field leaves room for every u32 count beside the -1 marker.
    U32(out, static_cast<uint32_t>(r.declaredCount >= 0 ? r.declaredCount : static_cast<int64_t>(r.components.size())));
    for (const MultiComponentRecord& c : r.components) {
        U16(out, c.graphic);
        U16(out, static_cast<uint16_t>(c.x));
        U16(out, static_cast<uint16_t>(c.y));
        U16(out, static_cast<uint16_t>(c.z));
        U8(out, c.flag1);
        U8(out, c.flag2);
        U32(out, static_cast<uint32_t>(c.names.size()));
        for (uint32_t name : c.names) U32(out, name);
    }
    return out;
}

std::string LegacyFrameSetBytes(std::vector<FrameSetFrame> frames) {
    constexpr size_t kDirectoryOffset = 40;
    constexpr size_t kEntryBytes = 16;
    // Records and directory entries both follow this order, which keeps records[i] matched to
    // frames[i]. The vector is a copy, so the caller's order is untouched.
    std::sort(frames.begin(), frames.end(), [](const FrameSetFrame& a, const FrameSetFrame& b) {
        return a.action != b.action ? a.action < b.action : a.number < b.number;
    });
    // Space for the header and directory is reserved as zeros because record offsets are not known
    // yet. With two frames the first record starts at 40 + 32 = 72.
    std::string out(kDirectoryOffset + kEntryBytes * frames.size(), '\0');
    std::vector<size_t> records;
    for (const FrameSetFrame& frame : frames) {
        records.push_back(out.size());
        // Only palette entry 1 gets the colour, and the pixel bytes below are all 1, which makes
        // the rectangle solid.
        for (int i = 0; i < 256; ++i) U16(out, i == 1 ? frame.colour : 0);
        U16(out, static_cast<uint16_t>(frame.centreX));
        U16(out, static_cast<uint16_t>(frame.centreY));
        U16(out, frame.width);
        U16(out, frame.height);
        for (int y = 0; y < frame.height; ++y) {
            // Row and column are taken relative to the anchor and wrapped to 10 bits: row 0 with
            // centreY 5 gives -5, stored as 1019.
            const uint32_t yOffset = static_cast<uint32_t>(y - frame.centreY) & 0x3FF;
            const uint32_t xOffset = static_cast<uint32_t>(-frame.centreX) & 0x3FF;
            // The run header holds the width in bits 0 to 11, y in 12 to 21 and x in 22 to 31. A
            // width of 4096 or more would spill into y.
            U32(out, frame.width | yOffset << 12 | xOffset << 22);
            out.append(frame.width, '\1');
        }
        U32(out, 0x7FFF7FFF);
    }
    const auto patch = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    // The size is patched only now, after the last record has been appended.
    patch(8, static_cast<uint32_t>(out.size()), 4);
    patch(32, static_cast<uint32_t>(frames.size()), 4);
    patch(36, static_cast<uint32_t>(kDirectoryOffset), 4);
    for (size_t i = 0; i < frames.size(); ++i) {
        const size_t entry = kDirectoryOffset + kEntryBytes * i;
        patch(entry, frames[i].action, 2);
        patch(entry + 2, frames[i].number, 2);
        // The offset counts from the directory entry, not from the start of the data. With two
        // frames, entry 0 at 40 stores 72 - 40 = 32. Bytes 4 to 11 of the entry stay zero.
        patch(entry + 12, static_cast<uint32_t>(records[i] - entry), 4);
    }
    return out;
}

// For "ab" and "abcd" the count is 2, the maximum length 4 and the total 14 + 4 + 6 = 24 bytes.
// Lengths are u16, so a string must stay below 65536 bytes.
std::string StringDictionaryBytes(const std::vector<std::string>& strings, int64_t declaredCount,
                                  int32_t maximumLength) {
    size_t longest = 0;
    for (const std::string& text : strings) longest = std::max(longest, text.size());
    std::string out(8, '\0');
    U32(out, static_cast<uint32_t>(declaredCount >= 0 ? declaredCount : static_cast<int64_t>(strings.size())));
    U16(out, static_cast<uint32_t>(maximumLength >= 0 ? maximumLength : static_cast<int32_t>(longest)));
    for (const std::string& text : strings) {
        U16(out, static_cast<uint32_t>(text.size()));
        out += text;
    }
    return out;
}

std::string LoaderConfigXml(const std::vector<std::pair<std::string, std::string>>& loaders) {
    std::string xml = "<config>\n  <client>\n";
    for (const auto& [type, format] : loaders)
        xml += "    <loader resourcetype=\"" + type + "\" format=\"" + format + "\"/>\n";
    return xml + "  </client>\n</config>\n";
}

SharedPtr<Blob> BlobFromBytes(const std::string& bytes) {
    auto blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    // An empty string still gets a blob, allocated with size 0, and the copy is skipped.
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return blob;
}

std::string PackedEntryName(std::string path) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a signed char can hold.
    for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return path;
}

std::string PatternAssetPath(const std::string& directory, uint32_t id, uint32_t padding, const std::string& suffix) {
    std::string digits = std::to_string(id);
    // Id 42 with padding 8 becomes 00000042, while an id that is already longer is kept whole.
    // Without the test the unsigned subtraction would wrap to a huge count.
    if (digits.size() < padding) digits.insert(0, padding - digits.size(), '0');
    return directory + digits + suffix;
}

}  // namespace TestSupport
