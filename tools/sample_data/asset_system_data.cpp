// The sample install's asset packages: the asset map, the loader configuration, the legacy terrain
// definitions, and the typed definitions of body 401, two seats and a multi.
#include "asset_system_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "assets/definitions/animation_definition.h"
#include "house_data.h"
#include "house_design_data.h"
#include "support/asset_writers.h"
#include "support/definition_writer.h"
#include "support/kzp_writer.h"

namespace SampleData {

namespace {

/// Archive entries are named by the lower-case form of the path that the client asks for.
std::string PackedName(std::string path) {
    // The cast to unsigned char comes first because std::tolower has undefined behaviour for a
    // negative char. The path is taken by value, so the caller's string keeps its case.
    for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return path;
}

/// The path of an asset of a packed type, as the sample's pattern map names it.
std::string SamplePath(uint8_t resourceType, uint32_t id) {
    for (const SamplePatternMap& map : kSamplePatternMaps) {
        if (map.resourceType == resourceType)
            return TestSupport::PatternAssetPath(map.directory, id, kSamplePatternPadding, kSamplePatternSuffix);
    }
    // A type without a pattern map yields an empty path, which Entry would turn into an entry
    // without a name. The types passed here, 6, 12, 19 and 25, each have a row in
    // kSamplePatternMaps; a new packed type needs its row there first.
    return {};
}

// Joins the type's directory, the padded id and the suffix, then lower-cases the result: type 6
// with id 401 becomes "build/objectdefinition/00000401.bin".
TestSupport::KzpEntry Entry(uint8_t resourceType, uint32_t id, std::string bytes) {
    return {PackedName(SamplePath(resourceType, id)), std::move(bytes)};
}

// Builds the four type 6 entries. The id given to Entry names the asset, while baseValue is stored
// inside the record; the two agree for the figure, seat and bench but differ for the body, which
// is filed under 10000401 and holds 401.
std::vector<TestSupport::KzpEntry> ObjectDefinitions() {
    using namespace TestSupport;
    ObjectDefinitionRecord figure;
    // Names are indices into kSampleStrings: 1 is "figure", 2 "human" and 3 "chair". Reordering
    // that table renames these objects.
    figure.name = 1;
    figure.baseValue = kSampleFigure;
    figure.properties1 = {{kPropertyAppearance, kSampleFigure}};
    ObjectDefinitionRecord body;
    body.name = 2;
    body.baseValue = kSampleFigure;
    // Ties the body to the sequence that WriteAssetSystemData files as type 12 under the same id.
    body.sequenceId = kSampleSequence;
    body.properties1 = {{kPropertyRace, 1}, {kPropertyGender, 0}};
    ObjectDefinitionRecord seat;
    seat.name = 3;
    seat.baseValue = kSampleSeat;
    seat.properties1 = {{kPropertyWeight, 10}, {kPropertyHeight, 8}};
    seat.sittingCount = 1;
    // Copies all six values, so the record's sitting array must hold at least six. The first is
    // the facing mask: 0x45 is 1 + 4 + 64, the bits of directions 0, 2 and 6.
    std::copy(std::begin(kSampleSeatSitting), std::end(kSampleSeatSitting), seat.sitting.begin());
    // The copy is taken once the seat is complete, so a value set on the seat after this point
    // would not reach the bench. The bench keeps the seat's name, weight and height.
    ObjectDefinitionRecord bench = seat;
    bench.baseValue = kSampleBench;
    bench.sitting[3] = kSampleBenchDrawFlag;
    return {Entry(6, kSampleFigure, ObjectDefinitionBytes(figure)),
            Entry(6, kSampleBodyDefinition, ObjectDefinitionBytes(body)),
            Entry(6, kSampleSeat, ObjectDefinitionBytes(seat)), Entry(6, kSampleBench, ObjectDefinitionBytes(bench))};
}

// Turns each row of kSampleActions into an action record and adds the two collections that refer
// to those actions. The table also drives the frame sets, which keeps frame counts in step between
// the two packages.
std::string Sequence() {
    using namespace TestSupport;
    SequenceRecord sequence;
    sequence.id = kSampleSequence;
    for (const SampleAction& sample : kSampleActions) {
        SequenceActionRecord action;
        action.id = sample.id;
        action.frameCount = sample.frameCount;
        action.redirect = sample.redirect;
        action.frameRate = sample.frameRate;
        // Both offset arrays are filled whole with the "no offset" marker, so no slot is left at
        // the record's default.
        action.offsetsX.fill(static_cast<int16_t>(kNoActionOffset));
        action.offsetsY.fill(static_cast<int16_t>(kNoActionOffset));
        sequence.actions.push_back(action);
    }
    // Peace stands, walks and runs; combat borrows those through its parent.
    SequenceCollectionRecord peace;
    peace.key = kSamplePeaceCollection;
    peace.defaultFrameSet = 0;
    // The numbers 0, 1 and 2 equal the action ids in kSampleActions. Run therefore names action 2,
    // which has no frames and redirects to action 1, the walk.
    peace.movements = {{kMovementStand, 0, 0}, {kMovementWalk, 1, 1}, {kMovementRun, 2, 2}};
    SequenceCollectionRecord combat;
    combat.key = kSampleCombatCollection;
    combat.parent = kSamplePeaceCollection;
    sequence.collections = {peace, combat};
    return AnimationSequenceBytes(sequence);
}

std::string Multi() {
    using namespace TestSupport;
    MultiRecord multi;
    multi.id = kSampleMulti;
    for (int16_t y = -1; y <= 1; ++y) {
        // Nine floor tiles, whose last value is string index 5, "floor". With the three walls
        // below they make 12 components, the number kSampleMultiComponents states, so a change to
        // either loop must be matched there.
        for (int16_t x = -1; x <= 1; ++x) multi.components.push_back({0x10, x, y, 0, 1, 0, {5}});
    }
    // The fixed y of -1 is the north row; string index 6 is "wall".
    for (int16_t x = -1; x <= 1; ++x) multi.components.push_back({0x0B8F, x, -1, 1, 1, 0, {6}});
    return MultiCollectionBytes(multi);
}

/// The custom house's foundation: 8 x 8 tiles, offsets -3..4.
std::string FoundationMulti() {
    using namespace TestSupport;
    MultiRecord multi;
    multi.id = kFoundationMulti;
    // Both bounds are inclusive, giving 8 x 8 = 64 components. An even width has no middle tile,
    // hence one more step on the positive side.
    for (int16_t y = -3; y <= 4; ++y) {
        for (int16_t x = -3; x <= 4; ++x) multi.components.push_back({kFoundationTileGraphic, x, y, 0, 1, 0, {5}});
    }
    return MultiCollectionBytes(multi);
}

/// A frame set of a playable action: every frame of the five stored directions, each direction its own
/// colour, the frames growing a pixel taller one by one.
std::string FrameSet(const SampleAction& action) {
    // Red, green, blue, yellow and magenta, five bits to a channel. The array length must match
    // the direction loop below.
    constexpr uint16_t kDirectionColours[5] = {0x7C00, 0x03E0, 0x001F, 0x7FE0, 0x7C1F};
    std::vector<TestSupport::FrameSetFrame> frames;
    for (uint32_t direction = 0; direction < 5; ++direction) {
        for (uint32_t frame = 0; frame < action.frameCount; ++frame) {
            const auto height = static_cast<uint16_t>(kSampleFrameHeight + frame);
            // Frame numbers start at 1 and run on through the directions: for the walk's 8 frames,
            // direction 2 and frame 3 give 2 * 8 + 3 + 1 = 20. The fourth value follows the
            // growing height, 32 for frame 0 and 39 for frame 7.
            frames.push_back({static_cast<uint16_t>(action.id),
                              static_cast<uint16_t>(direction * action.frameCount + frame + 1),
                              static_cast<int16_t>(kSampleFrameWidth / 2), static_cast<int16_t>(height),
                              kSampleFrameWidth, height, kDirectionColours[direction]});
        }
    }
    return TestSupport::LegacyFrameSetBytes(frames);
}

// Names the failed package on stderr, since callers pass on no more than false.
bool Write(const std::filesystem::path& folder, const char* package, const std::vector<TestSupport::KzpEntry>& entries) {
    if (TestSupport::WriteKzp(folder / package, entries)) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write %s\n", package);
    return false;
}

}  // namespace

std::string AssetMapText() {
    std::string text = "<assetmap>\n";
    // SamplePath reads the same table, padding and suffix, so the paths described here and the
    // names of the packed entries change together.
    for (const SamplePatternMap& map : kSamplePatternMaps) {
        text += "  <patternmap resourcetype=\"" + std::to_string(map.resourceType) +
                "\" fileFormat=\"packed\" directory=\"" + map.directory + "\" padding=\"" +
                std::to_string(kSamplePatternPadding) + "\" suffix=\"" + kSamplePatternSuffix + "\"/>\n";
    }
    for (const SampleTerrain& terrain : kSampleTerrains) {
        // Ids are written in decimal, so 0xA8 becomes "168". Text goes in without XML escaping, so
        // a path must not contain a quote, an ampersand or an angle bracket.
        text += "  <simplemap resourcetype=\"10\" resourcenumber=\"" + std::to_string(terrain.id) + "\" filename=\"" +
                terrain.path + "\" fileFormat=\"raw\"/>\n";
    }
    return text + "</assetmap>\n";
}

bool WriteAssetSystemData(const std::filesystem::path& folder) {
    // The formats given for types 6 and 10 match the fileFormat values that AssetMapText writes
    // for them.
    std::vector<TestSupport::KzpEntry> entries = {
        {PackedName("Data/assetmap.xml"), AssetMapText()},
        {PackedName("AssetLoaderConfig.xml"), TestSupport::LoaderConfigXml({{"6", "packed"}, {"10", "raw"}})},
    };
    for (const SampleTerrain& terrain : kSampleTerrains) {
        std::vector<std::string> flags;
        // A std::string must not be built from a null pointer, so terrain without a flag, such as
        // grass, passes an empty list.
        if (terrain.flag != nullptr) flags.push_back(terrain.flag);
        entries.push_back({PackedName(terrain.path),
                           TestSupport::TerrainDefinitionXml(terrain.name, terrain.id, terrain.textureMap, flags)});
    }
    if (!Write(folder, kMainMiscPackage, entries)) return false;

    std::vector<std::string> strings(std::begin(kSampleStrings), std::end(kSampleStrings));
    std::vector<TestSupport::KzpEntry> frameSets;
    for (const SampleAction& action : kSampleActions) {
        // A redirect of -1 marks an action with frames of its own. Run is skipped; the walk is
        // filed under (401 << 8) + 1 = 102657.
        if (action.redirect == -1) frameSets.push_back(Entry(25, SampleFrameSetId(action.id), FrameSet(action)));
    }
    // The chain stops at the first package that fails; those written before it stay in the folder.
    return Write(folder, kStringDictionaryPackage,
                 {{PackedName("Build/StringDictionary/string_dictionary.bin"), TestSupport::StringDictionaryBytes(strings)}}) &&
           Write(folder, kObjectDefinitionPackage, ObjectDefinitions()) &&
           Write(folder, kAnimationSequencePackage, {Entry(12, kSampleSequence, Sequence())}) &&
           Write(folder, kMultiCollectionPackage,
                 {Entry(19, kSampleMulti, Multi()), Entry(19, kFoundationMulti, FoundationMulti()),
                  Entry(19, kDesignStaircaseMulti, DesignStaircaseMulti())}) &&
           Write(folder, kAnimationFramePackage, frameSets);
}

}  // namespace SampleData
