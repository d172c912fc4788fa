// Effect records and legacy terrain definitions for tests, fuzz seeds and the sample install.
#include "support/asset_writers.h"

#include <cstring>

namespace TestSupport {

// Builds effect records and one XML text by appending to strings. PutLe emits the low bytes of a
// value, least significant first, and takes at most eight, since a larger count would shift past
// the 64-bit value. Each effect writer puts its kind number in front of its body. Effects that
// hold other effects take them as finished byte strings, so nested records are built from the
// inside out, and no state is kept between calls.
void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string LeU32(uint32_t value) {
    std::string out;
    PutLe(out, value, 4);
    return out;
}

namespace {

std::string Kind(uint32_t kind) { return LeU32(kind); }

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
}

}  // namespace

// The count is the number of elements, so each element must be exactly one whole effect. An empty
// list is four zero bytes.
std::string EffectListBytes(const std::vector<std::string>& effects) {
    return LeU32(static_cast<uint32_t>(effects.size())) + Join(effects);
}

std::string KeyedEffectListsBytes(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists) {
    std::string out = LeU32(static_cast<uint32_t>(lists.size()));
    for (const auto& [key, list] : lists) out += LeU32(key) + EffectListBytes(list);
    return out;
}

std::string Effect0() { return Kind(0) + std::string(28, '\0'); }

std::string Effect1() { return Kind(1) + std::string(8, '\0'); }

std::string Effect2(const std::vector<std::string>& effects) { return Kind(2) + EffectListBytes(effects); }

std::string Effect7() { return Kind(7) + std::string(16, '\0'); }

// With an empty list this is 4 + 4 + 4 + 4 + 1 = 17 bytes; the single flag byte leaves whatever
// follows off a four-byte boundary.
std::string Effect10(const std::vector<std::string>& list, uint8_t synchronized) {
    return Kind(10) + EffectListBytes(list) + LeU32(0) + LeU32(0) + std::string(1, static_cast<char>(synchronized));
}

std::string Effect11(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists) {
    return Kind(11) + KeyedEffectListsBytes(lists);
}

// The part before the lists takes 4 + 1 + 8 + 4 = 17 bytes, and two empty lists bring it to 25.
std::string Effect12(uint8_t propertyBased, const std::vector<std::string>& list,
                     const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists) {
    return Kind(12) + std::string(1, static_cast<char>(propertyBased)) + std::string(8, '\0') + LeU32(0) +
           EffectListBytes(list) + KeyedEffectListsBytes(lists);
}

std::string Effect15() { return Kind(15) + std::string(24, '\0'); }

std::string Effect16(const std::vector<std::pair<float, std::vector<std::string>>>& entries) {
    std::string out = Kind(16) + LeU32(static_cast<uint32_t>(entries.size()));
    for (const auto& [key, list] : entries) {
        uint32_t bits = 0;
        // Copying the bits keeps the float exact where a cast would round it to an integer: 1.0f
        // becomes 0x3F800000.
        std::memcpy(&bits, &key, sizeof bits);
        out += LeU32(bits) + EffectListBytes(list);
    }
    return out;
}

std::string Effect17(const std::vector<std::string>& list) { return Kind(17) + LeU32(0) + EffectListBytes(list); }

std::string EffectKindOnly(uint32_t kind) { return Kind(kind); }

// The name and flags go in unescaped, so they must already be valid as an attribute value and as
// element names.
std::string TerrainDefinitionXml(const std::string& name, uint32_t id, uint32_t textureMap,
                                 const std::vector<std::string>& flags) {
    std::string xml = "<terrain>\n  <terrainType name=\"" + name + "\" id=\"" + std::to_string(id) +
                      "\" texMap=\"" + std::to_string(textureMap) + "\">\n";
    if (!flags.empty()) {
        xml += "    <typeFlags>";
        for (const std::string& flag : flags) xml += "<" + flag + "/>";
        xml += "</typeFlags>\n";
    }
    xml += "  </terrainType>\n</terrain>\n";
    return xml;
}

}  // namespace TestSupport
