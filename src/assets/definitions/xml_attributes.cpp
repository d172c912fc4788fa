// XML attribute and text readers and their number conversions.
#include "assets/definitions/xml_attributes.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/text_functions.h"
#include "base/wide_string.h"

namespace {

/// Whether a conversion that stopped at `end` used the whole of a non-empty converted text.
bool WholeText(const char* text, const char* end) { return end != text && *end == '\0'; }

/// The magnitude and sign of a number as the C runtime reads it: blanks, an optional sign, then digits
/// of the base (for base 16 an optional "0x"). `end` stays at `text` when no digit was converted.
struct Magnitude {
    unsigned long long value = 0;
    bool negative = false;
    // Set only when the digits exceed 64 bits; the narrower 32-bit limits are applied by
    // ConvertU32 and ConvertS32.
    bool overflow = false;
    const char* end = nullptr;
};

// Takes the sign off by itself and converts the digits in 64 bits, so both callers can clamp to 32
// bits whatever the width of the platform's long.
Magnitude ReadMagnitude(const char* text, int base) {
    Magnitude m;
    m.end = text;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') {
        m.negative = *p == '-';
        ++p;
    }
    const auto lead = static_cast<unsigned char>(*p);
    // strtoull would itself skip blanks and take a second sign, so "--5" or "+ 5" must be turned
    // away here. Returning with `end` still at `text` is what makes WholeText fail.
    if (!(base == 16 ? std::isxdigit(lead) : std::isdigit(lead))) return m;
    char* end = nullptr;
    // strtoull sets errno only on failure, so a stale ERANGE from an earlier call would be read as
    // an overflow.
    errno = 0;
    m.value = std::strtoull(p, &end, base);
    m.overflow = errno == ERANGE;
    m.end = end;
    return m;
}

/// strtoul with a 32-bit long.
uint32_t ConvertU32(const char* text, int base, const char** end) {
    const Magnitude m = ReadMagnitude(text, base);
    *end = m.end;
    // The range is tested on the magnitude, before the sign: "-4294967296" gives 4294967295 rather
    // than wrapping to 0.
    if (m.overflow || m.value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    const auto value = static_cast<uint32_t>(m.value);
    // Unsigned subtraction wraps by definition: "-1" gives 4294967295 and "-4294967295" gives 1.
    return m.negative ? 0u - value : value;
}

/// strtol with a 32-bit long.
int32_t ConvertS32(const char* text, const char** end) {
    const Magnitude m = ReadMagnitude(text, 10);
    *end = m.end;
    constexpr unsigned long long kMaxPositive = std::numeric_limits<int32_t>::max();
    if (m.negative) {
        // The negative side reaches one further, so a magnitude of 2147483648 passes and becomes
        // the minimum itself.
        if (m.overflow || m.value > kMaxPositive + 1) return std::numeric_limits<int32_t>::min();
        // Negated as a 64-bit value, because 2147483648 does not fit in an int32_t.
        return static_cast<int32_t>(-static_cast<long long>(m.value));
    }
    if (m.overflow || m.value > kMaxPositive) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(m.value);
}

const char* AttributeText(const tinyxml2::XMLElement* element, const char* name) {
    return element != nullptr ? element->Attribute(name) : nullptr;
}

bool EqualsNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    // Equal only if both texts ended together; a mere prefix, such as "yes" against "yesterday",
    // leaves one character over.
    return *a == *b;
}

}  // namespace

bool ParseDecimalU32(uint32_t& out, const char* text) {
    const char* end = text;
    out = ConvertU32(text, 10, &end);
    // Trailing characters fail the parse, blanks included: "12 " stores 12 and answers false.
    return WholeText(text, end);
}

bool ParseHexU32(uint32_t& out, const char* text) {
    const char* end = text;
    out = ConvertU32(text, 16, &end);
    return WholeText(text, end);
}

bool ParseDecimalU64(uint64_t& out, const char* text) {
    char* end = nullptr;
    // Overflow is not reported: the clamped maximum counts as success if the whole text was used.
    // A minus sign wraps in 64 bits, so "-1" gives 18446744073709551615.
    out = std::strtoull(text, &end, 10);
    return WholeText(text, end);
}

bool XmlGetUIntAttribute(const tinyxml2::XMLElement* element, const char* name, uint32_t& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    return ParseDecimalU32(out, text);
}

bool XmlGetIntAttribute(const tinyxml2::XMLElement* element, const char* name, int32_t& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    const char* end = text;
    out = ConvertS32(text, &end);
    return WholeText(text, end);
}

bool XmlGetStringAttribute(const tinyxml2::XMLElement* element, const char* name, std::string& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    out = text;
    return true;
}

bool XmlGetInt64Attribute(const tinyxml2::XMLElement* element, const char* name, int64_t& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return WholeText(text, end);
}

bool XmlGetFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Tested before the store, so a caller's preset default survives malformed text.
    if (!WholeText(text, end)) return false;
    out = static_cast<float>(value);
    return true;
}

bool XmlGetDoubleAttribute(const tinyxml2::XMLElement* element, const char* name, double& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    char* end = nullptr;
    // Stored before the test: "1.5px" leaves 1.5 in `out` and answers false.
    out = std::strtod(text, &end);
    return WholeText(text, end);
}

bool XmlGetBoolAttribute(const tinyxml2::XMLElement* element, const char* name, bool& out) {
    const char* text = AttributeText(element, name);
    if (text == nullptr) return false;
    // The whole text must match, and blanks are not trimmed: " true" matches neither list.
    for (const char* yes : {"true", "yes", "1"}) {
        if (EqualsNoCase(text, yes)) {
            out = true;
            return true;
        }
    }
    for (const char* no : {"false", "no", "0"}) {
        if (EqualsNoCase(text, no)) {
            out = false;
            return true;
        }
    }
    return false;
}

bool XmlGetElementTextW(const tinyxml2::XMLElement* element, CWideString& out) {
    if (element == nullptr) return false;
    constexpr size_t kLongestText = 127;
    for (const tinyxml2::XMLNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        const tinyxml2::XMLText* text = node->ToText();
        if (text == nullptr || text->Value() == nullptr) continue;
        const std::string_view bytes(text->Value());
        // A longer text is skipped, not cut, so a later text child can still supply the result.
        if (bytes.size() > kLongestText) continue;
        // UTF-8 needs at least one byte per UTF-16 unit, so 127 bytes fill at most 127 units and
        // the zero filling leaves a terminator behind them.
        char16_t units[256] = {};
        DecodeUtf8(units, bytes.data(), static_cast<int32_t>(bytes.size()));
        out = units;
        return true;
    }
    return false;
}

bool XmlSetElementTextW(tinyxml2::XMLElement* element, const CWideString& text) {
    if (element == nullptr) return false;
    // Gathered first and deleted afterwards, since DeleteChild destroys the node whose NextSibling
    // the walk still needs.
    std::vector<tinyxml2::XMLNode*> texts;
    for (tinyxml2::XMLNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->ToText() != nullptr) texts.push_back(node);
    }
    for (tinyxml2::XMLNode* node : texts) element->DeleteChild(node);
    Utf8Record encoded{};
    EncodeUtf8(&encoded, text.GetText(), text.Length());
    // The node must come from the element's own document, or InsertEndChild refuses it. The text
    // is copied, so the local record may go out of scope. It lands after any remaining child
    // elements, even where the old text stood before them.
    element->InsertEndChild(element->GetDocument()->NewText(encoded.bytes));
    return true;
}
