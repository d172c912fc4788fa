// The asset-system set-up: packages, the string dictionary, the loader configuration, the loaders and
// effect factories; and the legacy item records.
#include "assets/manager/asset_registration.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "assets/archive/file_layer.h"
#include "assets/asset_options.h"
#include "assets/definitions/animation_definition.h"
#include "assets/definitions/definition_reader_internal.h"
#include "assets/definitions/effect_factory.h"
#include "assets/definitions/frame_set_collection.h"
#include "assets/definitions/legacy_frame_set.h"
#include "assets/definitions/legacy_terrain.h"
#include "assets/definitions/multi_collection.h"
#include "assets/definitions/object_definition.h"
#include "assets/definitions/xml_attributes.h"
#include "assets/legacy/animation_manager.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_map.h"
#include "base/threads/hires_timer.h"

namespace {

// Both ends are inclusive: each loop over the types runs from 1 through 26, and a number outside
// this range in the configuration is refused.
constexpr uint32_t kFirstType = 1;
constexpr uint32_t kLastType = 26;
// An empty string still takes its two length bytes, so this is the smallest size a record can
// have.
constexpr uint32_t kStringRecordBytes = 2;
constexpr uint32_t kDetailLevel = 2;
constexpr size_t kItemNameBytes = sizeof(LegacyItemRecord::name);

/// The types that the client mode always finds through packed mappings, and those of the editor mode.
constexpr uint32_t kClientPackedTypes[] = {1, 3, 6, 8, 9, 11, 12, 13, 19, 20, 21, 22, 23, 26};
constexpr uint32_t kEditorPackedTypes[] = {22, 26};
// Types 16, 18 and 25 stand in both rule lists, so they come out packed whether a loader element
// says "raw" or "packed".
constexpr uint32_t kRawRuleTypes[] = {16, 18, 25};
constexpr uint32_t kPackedRuleTypes[] = {1, 3, 6, 8, 9, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 25};

template <size_t N>
bool Contains(const uint32_t (&types)[N], uint32_t type) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

void MountAnimationFramePackages(const std::string& rootPath) {
    for (const std::string& name : AnimationFramePackageNames()) {
        // These packages are optional: each name is tested on disk first, and gaps in the
        // numbering do no harm.
        if (FileExistsOnDisk(rootPath + name)) MountArchive(rootPath + name);
    }
}

void LoadAssetMaps(const AssetLoaderRegistry& loaders) {
    // The registry has to exist before the load, which does nothing without one.
    CreateAssetMapRegistry(loaders);
    LoadAssetMap();
}

/// One "loader" element applied; false when it ends the reading.
bool ApplyLoaderElement(AssetManager& manager, const tinyxml2::XMLElement& loader) {
    const char* type = loader.Attribute("resourcetype");
    const char* format = loader.Attribute("format");
    if (type == nullptr || format == nullptr) return false;
    // The format selects a rule and not a fixed value, because the flag still depends on the type:
    // "packed" gives 1 for type 1 but 0 for type 2.
    uint32_t (*rule)(uint32_t) = nullptr;
    if (std::strcmp(format, "raw") == 0)
        rule = RawFormatRule;
    else if (std::strcmp(format, "packed") == 0)
        rule = PackedFormatRule;
    else
        return false;
    if (std::strcmp(type, "all") == 0) {
        // "all" overwrites what earlier elements set, so an element for a single type has an
        // effect only after it.
        for (uint32_t t = kFirstType; t <= kLastType; ++t) manager.SetPackedFormat(t, rule(t));
        return true;
    }
    uint32_t number = 0;
    // Text that is not a number and a type outside 1 to 26 are treated like a missing attribute:
    // the reading ends there.
    if (!ParseDecimalU32(number, type) || number < kFirstType || number > kLastType) return false;
    manager.SetPackedFormat(number, rule(number));
    return true;
}

}  // namespace

std::vector<std::string> AnimationFramePackageNames() {
    std::vector<std::string> names = {"AnimationFrame.kzp"};
    // The result is ten names: the plain one first, then "AnimationFrame1.kzp" through
    // "AnimationFrame9.kzp".
    for (char digit = '1'; digit <= '9'; ++digit) names.push_back(std::string("AnimationFrame") + digit + ".kzp");
    return names;
}

// Strings are appended to what the vector holds, so the caller clears it for a fresh dictionary.
// The layout is eight skipped bytes, a 32-bit count, a 16-bit maximum length, then for each string
// a 16-bit length and its bytes. When the data ends early, the strings read until then stay.
void ReadStringDictionary(const Blob& blob, std::vector<std::string>& strings, ErrorText* errorText) {
    uint32_t cursor = 0;
    BlobReader r(blob, cursor, errorText);
    uint8_t unused[8];
    r.Bytes(unused, sizeof unused);
    const uint32_t count = r.U32();
    r.U16();  // the declared maximum length: each string is read by its own length instead
    // The count comes from the file, so it passes through CapCount before memory is reserved for
    // it; the loop below still goes by the full count and stops when the reader fails.
    strings.reserve(strings.size() + DefinitionReading::CapCount(r, count, kStringRecordBytes));
    std::string buffer;
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        const uint16_t length = r.U16();
        // A failed read of the length must not add an empty string.
        if (!r.Ok()) break;
        // The buffer is sized to the full length so that the reader moves past the whole record,
        // even when a zero byte ends the text sooner: the five bytes "ab", zero, "cd" give "ab".
        buffer.assign(length, '\0');
        // Each string is the zero-terminated text in the record: a zero byte inside ends it.
        if (r.Bytes(buffer.data(), length)) strings.emplace_back(buffer.c_str());
    }
}

uint32_t RawFormatRule(uint32_t type) { return Contains(kRawRuleTypes, type) ? 1 : 0; }

uint32_t PackedFormatRule(uint32_t type) { return Contains(kPackedRuleTypes, type) ? 1 : 0; }

// False means that the text is not XML or its root is not "config", and then no flag has changed.
// True does not mean that each element was applied, as a bad one ends the reading early.
bool ApplyLoaderConfiguration(AssetManager& manager, const char* text, size_t size, bool editorMode) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "config") != 0) return false;
    const char* mode = editorMode ? "editor" : "client";
    // Several groups of the same mode are read in file order, and a later element overrides an
    // earlier one for the same type. Groups of the other mode are passed over.
    for (const tinyxml2::XMLElement* group = root->FirstChildElement(mode); group != nullptr;
         group = group->NextSiblingElement(mode)) {
        for (const tinyxml2::XMLElement* loader = group->FirstChildElement("loader"); loader != nullptr;
             loader = loader->NextSiblingElement("loader")) {
            // The first unusable element ends the reading of this group and of those after it;
            // flags set before it stay.
            if (!ApplyLoaderElement(manager, *loader)) return true;
        }
    }
    return true;
}

void AssetManager::MountPackages(const std::string& rootPath) {
    rootPath_ = rootPath;
    for (const char* name : kAssetPackages) MountArchive(rootPath_ + name);
    MountAnimationFramePackages(rootPath_);
    // The asset map comes last because it is itself read from the archives mounted above.
    LoadAssetMaps(loaders_);
}

void AssetManager::LoadStringDictionary(const std::string& path) {
    SharedPtr<Blob> blob;
    if (!LoadPackedFile(path, blob) || !blob) {
        ReportDefinitionError(nullptr, "Failed to load string dictionary (possibly %s ?)", path.c_str());
        return;
    }
    ErrorText errorText;
    errorText.Begin();
    // The old strings are dropped only once the new file is in memory, so a failed load leaves the
    // earlier dictionary in place.
    stringDictionary_.clear();
    ReadStringDictionary(*blob, stringDictionary_, &errorText);
}

void AssetManager::ConfigureLoaders(bool editorMode) {
    // 1-2. The built-in rules.
    for (uint32_t type = kFirstType; type <= kLastType; ++type) SetPackedFormat(type, RawFormatRule(type));
    // This pass only raises flags and never lowers one, so types 16, 18 and 25 keep the 1 from the
    // raw rule. In editor mode the packed types are then 16, 18, 22, 25 and 26.
    for (uint32_t type = kFirstType; type <= kLastType; ++type) {
        if (editorMode ? Contains(kEditorPackedTypes, type) : Contains(kClientPackedTypes, type))
            SetPackedFormat(type, 1);
    }
    // 3. The configuration file, a zero byte after it.
    SharedPtr<Blob> blob;
    // The file is applied after the built-in rules so that it can override them. The size passed
    // on leaves out the added zero byte.
    if (LoadFile(kLoaderConfigPath, blob) && blob && blob->NullTerminate())
        ApplyLoaderConfiguration(*this, reinterpret_cast<const char*>(blob->Data()), blob->Size() - 1, editorMode);
    // 4. A packed loader under a raw one serves where the table asks for packed files.
    for (uint32_t type = kFirstType; type <= kLastType; ++type) {
        const auto key = static_cast<uint8_t>(type);
        // The count check makes sure that a loader remains after the removal. This step has to
        // follow the configuration file, since it goes by the final flags.
        if (loaders_.GetLoaderCount(key) > 1 && IsPackedFormat(type) && loaders_.GetKind(key) == 0)
            loaders_.PopRawLoader(key);
    }
}

// The order matters: the manager must exist before packages are mounted, and the packages must be
// mounted before the dictionary and the loader configuration are read. ConfigureLoaders also runs
// before the registrations below, so its removal step sees only loaders that were there already.
void CAnimationManager::SetUpAssetSystem() {
    InitHiResTimer();
    AssetManager& manager = CreateAssetManager();
    manager.MountPackages("");
    manager.LoadStringDictionary(kStringDictionaryPath);
    manager.ConfigureLoaders(false);
    AssetLoaderRegistry& loaders = manager.GetLoaderRegistry();
    loaders.RegisterLoader(kObjectDefinitionType, std::make_shared<ObjectDefinitionLoader>());
    loaders.RegisterLoader(kAnimationSequenceType, std::make_shared<AnimationSequenceLoader>());
    loaders.RegisterLoader(kMultiCollectionType, std::make_shared<MultiCollectionLoader>());
    // A registry that a set-up before this one filled keeps its factories.
    EffectFactoryRegistry& effects = CreateEffectFactoryRegistry();
    // Registering only into an empty registry keeps a second set-up from adding the factories
    // again.
    if (effects.GetFactories().empty()) RegisterEffectFactories(effects);
    loaders.RegisterLoader(kLegacyFrameSetType, std::make_shared<LegacyFrameSetLoader>());
    loaders.RegisterLoader(kLegacyTerrainType, std::make_shared<LegacyTerrainLoader>());
    SetAnimationSettings(true, kDetailLevel, FlyingAnimations);
}

// Creates the manager if there is none, then mounts a different package list and reloads the asset
// map. The string dictionary and the loader configuration are not touched here.
void MountPackageSet(const std::string& rootPath) {
    AssetManager& manager = EnsureAssetManager();
    manager.SetRootPath(rootPath);
    for (const char* name : kPackageSetPackages) MountArchive(name);
    MountAnimationFramePackages(rootPath);
    LoadAssetMaps(manager.GetLoaderRegistry());
}

void ResetAssetSystem() {
    // Asks for the existing manager, so a reset without one does nothing instead of creating one.
    if (AssetManager* manager = GetAssetManager()) manager->Reset();
}

AssetManager& EnsureAssetManager() { return CreateAssetManager(); }

void GetLegacyItemRecord(uint32_t graphicId, LegacyItemRecord& entry) {
    // The shared pointer keeps the definition alive while the record is filled. An id without a
    // definition leaves `entry` as it was.
    const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(graphicId);
    if (definition) FillLegacyItemRecord(definition.get(), entry);
}

// Only flags and name are written for every definition. A field whose property is absent keeps its
// old value, so a caller that reuses a record must preset it.
void FillLegacyItemRecord(const CObjectDefinition* definition, LegacyItemRecord& entry) {
    if (definition == nullptr) return;
    const CObjectDefinition& d = *definition;
    entry.flags = d.GetFlags1();
    if (d.HasProperty(kPropertyWeight)) entry.weight = static_cast<uint8_t>(d.GetProperty(kPropertyWeight));
    // Quality and slot share one field of the record, and quality wins when a definition has both.
    if (d.HasProperty(kPropertyQuality))
        entry.quality = static_cast<uint8_t>(d.GetProperty(kPropertyQuality));
    else if (d.HasProperty(kPropertySlot))
        entry.quality = static_cast<uint8_t>(d.GetProperty(kPropertySlot));
    // Quantity takes precedence in the same way, and the other property fills the field only when
    // it is absent.
    if (d.HasProperty(kPropertyQuantity))
        entry.quantity = d.GetProperty(kPropertyQuantity);
    else if (d.HasProperty(kPropertyAcwc))
        entry.quantity = d.GetProperty(kPropertyAcwc);
    if (d.HasProperty(kPropertyAppearance)) entry.appearance = static_cast<uint16_t>(d.GetProperty(kPropertyAppearance));
    if (d.HasProperty(kPropertyHue)) entry.hue = static_cast<uint16_t>(d.GetProperty(kPropertyHue));
    if (d.HasProperty(kPropertyValue)) entry.value = static_cast<uint16_t>(d.GetProperty(kPropertyValue));
    if (d.HasProperty(kPropertyHeight)) entry.height = static_cast<uint8_t>(d.GetProperty(kPropertyHeight));
    const std::string& name = d.GetName();
    // Clearing the whole field first removes the rest of a longer earlier name. As at most the
    // size less one is copied, the last byte stays 0 and a long name is cut but still terminated.
    std::memset(entry.name, 0, kItemNameBytes);
    std::memcpy(entry.name, name.data(), std::min(name.size(), kItemNameBytes - 1));
}
