// Simple, pattern and bitmask asset maps.
#include "assets/manager/asset_maps.h"

#include <fnmatch.h>
#include <tinyxml2.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "assets/archive/file_layer.h"
#include "assets/definitions/xml_attributes.h"
#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/resource_types.h"
#include "base/files/path_resolver.h"

namespace fs = std::filesystem;

namespace {

// Attribute rules of the map file. "resourcetype", "resourcenumber" and the pattern map's
// "patternMatch" count only when the whole value is a number; the other numbers are taken as far as
// they are one (no leading digit: 0).

/// The resource type when "resourcetype" is wholly a number; else 0.
uint8_t ReadResourceType(const tinyxml2::XMLElement& element) {
    uint32_t type = 0;
    if (!XmlGetUIntAttribute(&element, "resourcetype", type)) return 0;
    return static_cast<uint8_t>(type);
}

/// An unsigned decimal taken as far as it is a number; 0 when absent.
uint32_t ReadLeadingNumber(const tinyxml2::XMLElement& element, const char* name) {
    uint32_t value = 0;
    // The result is not checked because a value that is only partly a number still counts; an
    // absent attribute leaves the 0 set above.
    XmlGetUIntAttribute(&element, name, value);
    return value;
}

std::string ReadText(const tinyxml2::XMLElement& element, const char* name) {
    std::string text;
    XmlGetStringAttribute(&element, name, text);
    return text;
}

/// "fileFormat" "packed" gives 1; "raw", any other value or none gives 0.
uint32_t ReadPackedFlag(const tinyxml2::XMLElement& element) {
    const char* format = element.Attribute("fileFormat");
    return format != nullptr && std::string_view(format) == "packed" ? 1 : 0;
}

/// The order in which a wildcard picks among names: letter case ignored first (the client matches file
/// names without case), then the bytes.
bool NameOrderBefore(const std::string& a, const std::string& b) {
    // The parameter is unsigned because toupper is undefined for negative values other than EOF,
    // which a plain char above 127 can become.
    const auto upper = [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); };
    std::string upperA(a.size(), '\0');
    std::string upperB(b.size(), '\0');
    std::transform(a.begin(), a.end(), upperA.begin(), upper);
    std::transform(b.begin(), b.end(), upperB.begin(), upper);
    // The byte order decides only between names that differ in case alone: "A" comes before "b" by
    // letter, and "A" before "a" by byte. Folding to upper case also places "_" after the letters,
    // so "ab" comes before "a_".
    return upperA != upperB ? upperA < upperB : a < b;
}

uint32_t ReadPadding(const tinyxml2::XMLElement& element) {
    return std::min(ReadLeadingNumber(element, "padding"), kLongestPadding);
}

}  // namespace

// Padding only adds zeros and never cuts: 42 with padding 5 gives "00042", while 123456 with
// padding 5 stays "123456". The limit is applied here too, so that a direct caller cannot ask for
// a huge string.
std::string PaddedNumber(uint32_t value, uint32_t padding) {
    std::string digits = std::to_string(value);
    padding = std::min(padding, kLongestPadding);
    if (digits.size() < padding) digits.insert(0, padding - digits.size(), '0');
    return digits;
}

// Wildcards work only in the last component; the folder part is resolved as an ordinary path.
// Folders match as well as files, which the directory sections of the bitmask map depend on.
// `name` is written only when something matches.
bool FindFirstMatchingName(const std::string& pathPattern, std::string& name) {
    const std::string diskPath = MakeDiskPath(pathPattern);
    const size_t cut = diskPath.find_last_of('\\');
    // Only "*" and "?" are wildcards: a "[" is matched as itself.
    std::string leaf;
    // fnmatch would read "[" as the start of a character set, so each one becomes a set that holds
    // only itself: "a[1]*" turns into "a[[]1]*".
    for (char ch : cut == std::string::npos ? diskPath : diskPath.substr(cut + 1)) leaf += ch == '[' ? "[[]" : std::string(1, ch);
    fs::path folder = ".";
    // A separator at position 0 means the root folder, for which the substring would be empty.
    // Without any separator the current folder is searched.
    if (cut != std::string::npos) folder = PathResolver::Resolve(cut == 0 ? "\\" : diskPath.substr(0, cut));
    std::error_code error;
    // The overload with an error code turns a missing or unreadable folder into "no match" instead
    // of an exception.
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    bool found = false;
    for (const fs::directory_entry& entry : entries) {
        const std::string candidate = entry.path().filename().string();
        // FNM_NOESCAPE keeps a backslash an ordinary character, and FNM_CASEFOLD ignores letter
        // case.
        if (fnmatch(leaf.c_str(), candidate.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) != 0) continue;
        // Directory iteration has no defined order, so the whole folder is walked and the lowest
        // name kept; stopping at the first hit could give different files on different disks.
        if (!found || NameOrderBefore(candidate, name)) name = candidate;
        found = true;
    }
    return found;
}

bool SimpleAssetMap::Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const {
    // The kind is asked for at each lookup and not stored, so a change of the type's loader takes
    // effect at once. As part of the key it lets one asset have both a packed and a raw mapping
    // side by side.
    const auto kind = static_cast<uint32_t>(loaders_.GetKind(ResourceTypeOf(resourceKey)));
    // The whole resource key must match, not just its type. `mapping` is left alone when nothing
    // is found.
    const auto it = mappings_.find({kind, assetId, resourceKey});
    if (it == mappings_.end()) return false;
    mapping = it->second;
    return true;
}

bool SimpleAssetMap::ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) {
    if (elementName != "simplemap") return false;
    FileMapping mapping;
    mapping.resourceType = ReadResourceType(element);
    uint32_t number = 0;
    if (XmlGetUIntAttribute(&element, "resourcenumber", number)) {
        mapping.assetId = number;
        // The type goes into the top byte and the low 24 bits stay 0: type 3 gives 0x03000000.
        // Such a mapping answers only a request with exactly that key.
        mapping.resourceKey = static_cast<uint32_t>(mapping.resourceType) << 24;
    } else if (const char* id = element.Attribute("id")) {
        uint64_t value = 0;
        ParseDecimalU64(value, id);
        // A single 64-bit number carries both parts, the asset id in the low half and the resource
        // key in the high half: 4294967301 (2^32 + 5) gives asset id 5 and key 1.
        mapping.assetId = static_cast<uint32_t>(value);
        mapping.resourceKey = static_cast<uint32_t>(value >> 32);
    }
    mapping.path = ReadText(element, "filename");
    mapping.packed = ReadPackedFlag(element);
    // std::move is only a cast, so the key is still built from intact fields before the assignment
    // empties them. A later element with the same key replaces the earlier one.
    mappings_[{mapping.packed, mapping.assetId, mapping.resourceKey}] = std::move(mapping);
    return true;
}

bool PatternAssetMap::Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const {
    const uint8_t type = ResourceTypeOf(resourceKey);
    const auto it = records_.find(type);
    if (it == records_.end()) return false;
    const auto kind = static_cast<uint32_t>(loaders_.GetKind(type));
    for (const Record& record : it->second) {
        if (record.packed != kind) continue;
        // With directory "art/", prefix "t", padding 4 and suffix ".dds", asset 42 gives
        // "art/t0042.dds".
        std::string path = record.directory + record.prefix + PaddedNumber(assetId, record.padding) + record.suffix;
        if (record.patternMatch) {
            std::string found;
            // Only a pattern-match record can fail and pass the request to the next record. One
            // without it is accepted without looking at the disk, so records of the same type and
            // kind after it are not reached.
            if (!FindFirstMatchingName(path, found)) continue;
            // The name found replaces prefix, number and suffix together, so the path carries the
            // real file name and no wildcards.
            path = record.directory + found;
        }
        mapping.assetId = assetId;
        mapping.resourceKey = resourceKey;
        mapping.resourceType = type;
        mapping.path = std::move(path);
        mapping.packed = record.packed;
        return true;
    }
    return false;
}

bool PatternAssetMap::ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) {
    if (elementName != "patternmap") return false;
    Record record;
    record.packed = ReadPackedFlag(element);
    record.directory = ReadText(element, "directory");
    record.prefix = ReadText(element, "prefix");
    record.suffix = ReadText(element, "suffix");
    record.padding = ReadPadding(element);
    int32_t patternMatch = 0;
    // Here the whole value must be a number, so "1x" counts as off; the sections of a bitmask map
    // accept the same text as 1.
    record.patternMatch = XmlGetIntAttribute(&element, "patternMatch", patternMatch) && patternMatch != 0;
    // Appending keeps the order of the file, which is the order in which Resolve tries the
    // records.
    records_[ReadResourceType(element)].push_back(std::move(record));
    return true;
}

bool BitmaskAssetMap::Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const {
    const uint8_t type = ResourceTypeOf(resourceKey);
    const auto it = records_.find(type);
    if (it == records_.end()) return false;
    const auto kind = static_cast<uint32_t>(loaders_.GetKind(type));
    // Unlike the pattern map, only the first record of the right kind is used; later ones of that
    // type and kind have no effect.
    const auto record = std::find_if(it->second.begin(), it->second.end(),
                                     [kind](const Record& r) { return r.packed == kind; });
    if (record == it->second.end()) return false;
    std::string path = record->directory;
    for (const Section& section : record->sections) {
        // The field is cut out by the mask, moved down to bit 0 and written in decimal: mask
        // 0xFF00 on id 0x1234 gives 0x12, which with padding 3 is "018".
        const std::string text = section.prefix + PaddedNumber((assetId & section.mask) >> section.shift, section.padding);
        // Sections that are not directories run together without a separator and form the file
        // name; their pattern-match flag is not consulted.
        if (!section.isDirectory) {
            path += text;
            continue;
        }
        std::string found;
        // The search runs in the folder built so far, so each directory section depends on those
        // before it. A folder that merely starts with the text is taken under its full name;
        // without a match the plain text is used and the path still gets made.
        if (section.patternMatch && FindFirstMatchingName(path + text + "*", found))
            path += found + "/";
        else
            path += text + "/";
    }
    path += record->suffix;
    mapping.assetId = assetId;
    mapping.resourceKey = resourceKey;
    mapping.resourceType = type;
    mapping.path = std::move(path);
    mapping.packed = record->packed;
    return true;
}

bool BitmaskAssetMap::ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) {
    if (elementName != "bitmaskmap") return false;
    Record record;
    record.packed = ReadPackedFlag(element);
    record.directory = ReadText(element, "directory");
    record.suffix = ReadText(element, "suffix");
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("section"); child != nullptr;
         child = child->NextSiblingElement("section")) {
        Section section;
        section.prefix = ReadText(*child, "prefix");
        section.padding = ReadPadding(*child);
        if (const char* mask = child->Attribute("mask")) ParseHexU32(section.mask, mask);
        section.patternMatch = ReadLeadingNumber(*child, "patternMatch") != 0;
        section.isDirectory = ReadLeadingNumber(*child, "isDirectory") != 0;
        // A section without a usable mask is left out whole, its prefix included. This must come
        // before the shift is worked out: countr_zero of 0 is 32, and shifting a 32-bit value by
        // 32 is undefined.
        if (section.mask == 0) continue;
        // Mask 0xFF00 has eight zero bits at the bottom, so its shift is 8.
        section.shift = static_cast<uint32_t>(std::countr_zero(section.mask));
        record.sections.push_back(std::move(section));
    }
    records_[ReadResourceType(element)].push_back(std::move(record));
    return true;
}
