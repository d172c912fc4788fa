// Readers of XML attributes and element texts, and the number conversions they share: used by the asset
// configuration files, the legacy terrain definitions and the roster chat stanzas.
#pragma once

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}
class CWideString;

// Numbers are converted as the C runtime's strtoul / strtol / strtoull / strtoll / strtod do on a
// platform whose long is 32 bits: leading blanks and a sign are accepted, a value out of range is
// clamped (a negative unsigned value wraps). A conversion succeeds when at least one character was
// converted and the whole text was used; the value converted so far is stored either way, except
// where a reader says otherwise.

/// False when the attribute is absent (out unchanged); otherwise stores the unsigned decimal value.
bool XmlGetUIntAttribute(const tinyxml2::XMLElement* element, const char* name, uint32_t& out);
/// The same with a signed decimal value.
bool XmlGetIntAttribute(const tinyxml2::XMLElement* element, const char* name, int32_t& out);
/// False when the attribute is absent; otherwise copies its text and answers true.
bool XmlGetStringAttribute(const tinyxml2::XMLElement* element, const char* name, std::string& out);

// The client never calls these: no attribute it reads is a 64-bit, floating or yes-no value, and the
// chat stanzas take their element texts themselves.
/// The same rule as `XmlGetUIntAttribute` with a 64-bit signed decimal value.
bool XmlGetInt64Attribute(const tinyxml2::XMLElement* element, const char* name, int64_t& out);
/// A floating value; out is written only when the conversion succeeds.
bool XmlGetFloatAttribute(const tinyxml2::XMLElement* element, const char* name, float& out);
/// A floating value; out is written whenever the attribute is present.
bool XmlGetDoubleAttribute(const tinyxml2::XMLElement* element, const char* name, double& out);
/// "true", "yes", "1" and "false", "no", "0" (any letter case) set out and answer true; any other text
/// or an absent attribute answers false and leaves out unchanged.
bool XmlGetBoolAttribute(const tinyxml2::XMLElement* element, const char* name, bool& out);
/// The first text child shorter than 128 bytes, decoded from UTF-8; false when there is none.
bool XmlGetElementTextW(const tinyxml2::XMLElement* element, CWideString& out);
/// Removes every text child and appends the string, encoded as UTF-8, as a new one.
bool XmlSetElementTextW(tinyxml2::XMLElement* element, const CWideString& text);

/// A base-16 value (an "0x" prefix is allowed); out is written in every case.
bool ParseHexU32(uint32_t& out, const char* text);
/// A 64-bit unsigned decimal value; out is written in every case.
bool ParseDecimalU64(uint64_t& out, const char* text);
/// An unsigned decimal value with the 32-bit rules above; out is written in every case.
bool ParseDecimalU32(uint32_t& out, const char* text);
