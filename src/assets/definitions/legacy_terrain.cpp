// Legacy terrain definitions and their loader.
#include "assets/definitions/legacy_terrain.h"

#include <tinyxml2.h>

#include "assets/archive/file_layer.h"
#include "assets/definitions/blob.h"
#include "assets/definitions/xml_attributes.h"
#include "assets/manager/asset_map.h"

// Column order: "background" to "article_a", "article_an" to "animation", "hover_over" to "multiMovable".
const TerrainFlagName kTerrainFlagNames[41] = {
    {"background", 0x1},           {"weapon", 0x2},           {"transparent", 0x4},
    {"translucent", 0x8},          {"wall", 0x10},            {"damaging", 0x20},
    {"impassable", 0x40},          {"wet", 0x80},             {"ignored", 0x100},
    {"surface", 0x200},            {"bridge", 0x400},         {"generic", 0x800},
    {"window", 0x1000},            {"noshoot", 0x2000},       {"article_a", 0x4000},
    {"article_an", 0x8000},        {"article_the", 0xC000},   {"article", 0xC000},
    {"mongen", 0x10000},           {"foliage", 0x20000},      {"partialhue", 0x40000},
    {"nohouse", 0x100000000},      {"usenewart", 0x80000},    {"map", 0x100000},
    {"container", 0x200000},       {"wearable", 0x400000},    {"lightsource", 0x800000},
    {"animation", 0x1000000},      {"hover_over", 0x2000000}, {"nodraw", 0x200000000},
    {"art_used", 0x4000000},       {"armor", 0x8000000},      {"roof", 0x10000000},
    {"door", 0x20000000},          {"stair_back", 0x40000000}, {"stair_right", 0x80000000},
    {"alphablend", 0x800000000},   {"noshadow", 0x1000000000}, {"pixelbleed", 0x2000000000},
    {"playAnimOnce", 0x8000000000}, {"multiMovable", 0x10000000000},
};

namespace {

// Shared by the element lookup and the missing-attribute message, so both name the same element.
constexpr const char* kTerrainTypeElement = "terrainType";

void ReportMissingAttribute(ErrorText* errorText, const char* attribute) {
    ReportDefinitionError(errorText, "Missing attribute <%s %s=??\?>", kTerrainTypeElement, attribute);
}

/// Parses a terminated text; the document's error tells whether it is well-formed.
void ParseText(tinyxml2::XMLDocument& document, const Blob& blob) {
    const char* text = reinterpret_cast<const char*>(blob.Data());
    // `Data()` can be null, and `Parse` must get a valid pointer. tinyxml2 copies the text into a
    // buffer of its own, so the document does not depend on the blob afterwards.
    document.Parse(text != nullptr ? text : "", blob.Size());
}

}  // namespace

// Counts the length of the name, not its capacity: a name of 4 characters gives 60.
uint32_t LegacyTerrainDefinition::GetMemorySize() const { return 56 + static_cast<uint32_t>(name.size()); }

// Scans the table from the start. The result needs 64 bits, since entries such as "nohouse"
// (0x100000000) lie above the low 32. An unknown name yields 0, which changes nothing when a
// caller ORs it in.
uint64_t LookupTerrainFlag(std::string_view name) {
    for (const TerrainFlagName& entry : kTerrainFlagNames) {
        // Compares the characters, not the pointers; "Wall" does not match "wall".
        if (name == entry.name) return entry.value;
    }
    return 0;
}

SharedPtr<LegacyTerrainDefinition> BuildLegacyTerrainDefinition(const tinyxml2::XMLDocument& document,
                                                                ErrorText* errorText) {
    auto definition = std::make_shared<LegacyTerrainDefinition>();
    // The root element's name is not checked; only its children matter.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        ReportDefinitionError(errorText, "Missing root element");
        return definition;
    }
    const tinyxml2::XMLElement* terrain = root->FirstChildElement(kTerrainTypeElement);
    if (terrain == nullptr) {
        ReportDefinitionError(errorText, "Missing terrain type element");
        return definition;
    }
    // Each attribute is tested on its own, so one missing attribute does not stop the others from
    // being read and a single pass reports all that are absent.
    if (!XmlGetStringAttribute(terrain, "name", definition->name)) ReportMissingAttribute(errorText, "name");
    if (!XmlGetUIntAttribute(terrain, "id", definition->id)) ReportMissingAttribute(errorText, "id");
    if (!XmlGetUIntAttribute(terrain, "texMap", definition->textureMap)) ReportMissingAttribute(errorText, "texMap");
    // The flags element is optional: without it nothing is reported and `typeFlags` stays 0.
    if (const tinyxml2::XMLElement* flags = terrain->FirstChildElement("typeFlags")) {
        // Only the element names count, not their text or attributes. The values are ORed, so
        // order and repeats do not matter: "wall" and "impassable" give 0x10 | 0x40 = 0x50, and
        // "article_a" with "article_an" gives the same 0xC000 as "article_the".
        for (const tinyxml2::XMLElement* flag = flags->FirstChildElement(); flag != nullptr;
             flag = flag->NextSiblingElement())
            definition->typeFlags |= LookupTerrainFlag(flag->Name());
    }
    return definition;
}

// Differs from the blob loader only in where the text comes from; both end in
// `BuildLegacyTerrainDefinition`. A result that is not null can still lack attributes, so callers
// have to look at the error text too.
SharedPtr<LegacyTerrainDefinition> LoadLegacyTerrainFile(const std::string& path, ErrorText* errorText) {
    std::unique_ptr<MemoryFile> file = OpenFile(OpenFileMode::kDiskOnly, path);
    if (!file) {
        ReportDefinitionError(errorText, "Failed to load file %s.\n", path.c_str());
        return {};
    }
    Blob blob;
    // The stream is handed over to the blob, and `file` is null from here on.
    blob.TakeFromStream(std::move(file));
    blob.NullTerminate();
    tinyxml2::XMLDocument document;
    ParseText(document, blob);
    // Must be tested before building, because a failed parse leaves no usable tree. The error
    // string belongs to the document, so it is formatted while the document still exists.
    if (document.Error()) {
        ReportDefinitionError(errorText, "Bad XML: %s", document.ErrorStr());
        return {};
    }
    return BuildLegacyTerrainDefinition(document, errorText);
}

SharedPtr<CAssetData> LegacyTerrainLoader::CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                          const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    ErrorText errorText;
    errorText.Begin();
    // Changes the caller's blob itself, not a copy, so other holders of the same blob see the
    // terminator as well.
    blob->NullTerminate();
    // Stays null when the XML is malformed. A built definition owns its name as a `std::string`,
    // so it outlives the local document.
    SharedPtr<CAssetData> result;
    tinyxml2::XMLDocument document;
    ParseText(document, *blob);
    if (document.Error())
        ReportDefinitionError(&errorText, "Bad XML: %s", document.ErrorStr());
    else
        result = BuildLegacyTerrainDefinition(document, &errorText);
    if (errorText.IsEmpty()) {
        FileMapping mapping;
        if (FindAssetFileMapping(assetId, resourceKey, mapping))
            ReportDefinitionError(&errorText, "Trouble generating legacy terrain definition asset from file %s",
                                  mapping.path.c_str());
        else
            ReportDefinitionError(&errorText, "Trouble loading legacy terrain definition asset id #%d",
                                  static_cast<int>(assetId));
    }
    return result;
}
