// Fuzz target: the typed definition readers. The first byte picks the reader (its value mod 6: object
// definition, animation sequence, multi collection, legacy frame set, string dictionary, loader
// configuration) and, with its value divided by 6, the animation settings (detail level in the two low
// bits, then flying animations, full frames off, the editor mode); the rest is the blob. Whatever was read is
// then queried: every action id up to the highest + 1, every direction, every variant of the event lists, a
// track set built from the sequence, every component of the multi.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/effect_factory.h"
#include "assets/definitions/legacy_frame_set.h"
#include "assets/definitions/multi_collection.h"
#include "assets/definitions/object_definition.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_registration.h"

namespace {

/// Action ids queried in order before the sequence's own ids: enough to pass every small id.
constexpr uint32_t kQueriedActionIds = 300;
constexpr size_t kQueriedCollections = 8;
constexpr size_t kQueriedEventLists = 16;

const std::vector<std::string>& Dictionary() {
    static const std::vector<std::string> strings = {"", "figure", "chair", "wall"};
    return strings;
}

const EffectFactoryRegistry& Factories() {
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void QueryObjectDefinition(const Blob& blob, ErrorText& errorText) {
    CObjectDefinition definition;
    uint32_t cursor = 0;
    ReadObjectDefinition(definition, blob, cursor, &errorText, Dictionary(), Factories());
    Check(cursor <= blob.Size());
    for (uint32_t x : {0u, 1u, 5u, 1000u, 0xFFFFFFFFu}) definition.GetStepValue(x);
    definition.ResolveAppearance(&definition);
    definition.ResolveBodyAppearance(&definition);
    definition.ResolveAppearance(nullptr);
    std::vector<uint32_t> appearances;
    definition.CollectAppearances(appearances);
    for (int n = -1; n <= 6; ++n) definition.GetSittingValue(n);
    definition.GetMemorySize();
    definition.HasGroup2();
    definition.HasGroup4();
    LegacyItemRecord entry;
    FillLegacyItemRecord(&definition, entry);
    Check(entry.name[sizeof entry.name - 1] == '\0');
}

void QueryCollection(const CFrameSetCollection& collection) {
    size_t lists = 0;
    for (const auto& [key, list] : collection.GetEvents()) {
        if (++lists > kQueriedEventLists) break;
        for (int variant = -128; variant <= 127; ++variant) {
            const uint32_t frameSet = collection.FindFrameSet(key.first, key.second, static_cast<int8_t>(variant));
            (void)frameSet;
        }
    }
    for (int32_t kind = -1; kind <= kAnimationEventKindCount; ++kind) {
        collection.FindFrameSet(kind, 3, -1);
        collection.FindFrameSet(kind, kAnyDirection, 0);
    }
    for (int32_t key = 0; key < 4; ++key) {
        collection.LookupValue(key, false);
        collection.LookupValue(key, true);
        uint32_t frameSet = 0;
        collection.FindTransition(key, frameSet);
    }
    collection.UsesFrameSet(0);
}

void QuerySequence(const Blob& blob, ErrorText& errorText) {
    uint32_t cursor = 0;
    const SharedPtr<CAnimationDefinition> sequence = ReadAnimationSequence(blob, cursor, &errorText, Factories());
    Check(cursor <= blob.Size());
    const CAnimationDefinition& s = *sequence;
    // Every id up to the highest + 1 (at most the first few hundred), then the sequence's own ids and
    // the id after each.
    std::vector<uint32_t> ids;
    const uint32_t end = std::min<uint64_t>(uint64_t{s.GetHighestActionId()} + 1, kQueriedActionIds);
    for (uint32_t id = 0; id <= end; ++id) ids.push_back(id);
    for (const auto& [id, action] : s.GetActions()) {
        ids.push_back(id);
        ids.push_back(id + 1);
    }
    for (const uint32_t id : ids) {
        const uint32_t resolved = s.ResolveAction(id);
        Check(resolved == kNoAction || s.HasAction(resolved));
        for (uint32_t direction = 0; direction < 8; ++direction) {
            bool mirrored = false;
            uint32_t frames = 0;
            s.GetActionInfo(id, direction, mirrored, frames);
            s.GetActionOffsetX(id, direction);
            s.GetActionOffsetY(id, direction);
        }
        s.GetFrameRate(id);
        s.GetFrameEvents(id, 0);
        s.GetFirstFrame(id);
    }
    size_t collections = 0;
    for (const auto& [key, collection] : s.GetCollections()) {
        if (++collections > kQueriedCollections) break;
        QueryCollection(*collection);
    }
    QueryCollection(s.GetEntry(-1));
    for (uint32_t action = 200; action < 270; action += 7) s.ResolveSpellAction(action);

    // A track set, and every drawn frame's value turned back into an action and number.
    CAnimationTrackSet trackSet(s.GetSequenceId());
    FillTrackSet(trackSet, s);
    for (const auto& [key, track] : trackSet.GetTracks()) {
        for (uint32_t frame = 0; frame <= track->GetFrameCount(); ++frame) {
            const uint32_t value = trackSet.GetFrameValue(key.first, frame, static_cast<uint32_t>(key.second));
            uint32_t action = 0, number = 0;
            if (value != 0) Check(s.FindActionByFrameIndex(value, action, number));
        }
        track->PerformEventsBetween(0.0F, 1.0F, 0, nullptr);
    }
    // Validation last: it changes the collections.
    for (const auto& [key, collection] : s.GetCollections()) {
        bool success = true;
        s.ValidateCollection(*collection, success);
    }
}

void QueryMulti(const Blob& blob, ErrorText& errorText) {
    uint32_t cursor = 0;
    const SharedPtr<KZMultiCollection> multi = ReadMultiCollection(blob, cursor, &errorText, Dictionary());
    Check(cursor <= blob.Size());
    for (uint32_t index = 0; index <= multi->componentCount; ++index) {
        uint16_t graphic = 0, value = 0;
        int32_t position[3] = {};
        bool flag1 = false;
        Check(multi->GetComponent(index, graphic, position, value, flag1, &errorText) == (index < multi->componentCount));
    }
    int32_t minimum[3] = {}, maximum[3] = {};
    multi->GetBounds(minimum, maximum);
    multi->GetMemorySize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t reader = data[0] % 6;
    const uint32_t settings = data[0] / 6;
    SetAnimationSettings((settings & 8) == 0, settings & 3, (settings & 4) != 0);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const SharedPtr<Blob> blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), blob->Data());
    ErrorText errorText;
    errorText.Begin();
    switch (reader) {
    case 0:
        QueryObjectDefinition(*blob, errorText);
        break;
    case 1:
        QuerySequence(*blob, errorText);
        break;
    case 2:
        QueryMulti(*blob, errorText);
        break;
    case 3: {
        const SharedPtr<LegacyFrameSet> frameSet = ReadLegacyFrameSet(blob, &errorText);
        Check(frameSet->GetData() == blob->Data());
        break;
    }
    case 4: {
        std::vector<std::string> strings;
        ReadStringDictionary(*blob, strings, &errorText);
        size_t total = 0;
        for (const std::string& text : strings) total += 2 + text.size();
        Check(total + kStringDictionaryHeaderBytes <= blob->Size() || strings.empty());
        break;
    }
    default: {
        static AssetManager manager;
        ApplyLoaderConfiguration(manager, bytes.data(), bytes.size(), (settings & 16) != 0);
        break;
    }
    }
    return 0;
}
