// Tests of the legacy terrain definitions and of the XML attribute readers and number conversions.
#include "assets/definitions/legacy_terrain.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/definitions/blob.h"
#include "assets/definitions/xml_attributes.h"
#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/asset_map.h"
#include "base/wide_string.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"

namespace {

using TestSupport::DefinitionReports;
using TestSupport::TerrainDefinitionXml;

// Loads terrain definitions from XML text held in a blob and compares both the fields and the
// messages reported on the way, then tests the flag table and the attribute readers by themselves.
// BlobOf copies the text without a terminating zero, which the loader adds, so each load gets a
// new blob. A DefinitionReports object has to exist before the load whose messages it collects.
// The reader tests need no loader and work on tinyxml2 elements, which belong to their document
// and must not outlive it.
SharedPtr<Blob> BlobOf(const std::string& bytes) {
    auto blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return blob;
}

std::string Missing(const char* attribute) { return std::string("Missing attribute <terrainType ") + attribute + "=??\?>"; }

// The number is the asset id passed to CreateFromBlob, not the id in the XML: the case with id='4'
// reports #7 too.
constexpr const char* kTroubleById = "Trouble loading legacy terrain definition asset id #7";

TEST(LegacyTerrain, DefinitionsFromXml) {
    struct Case {
        const char* name;
        std::string xml;
        bool built;
        uint64_t flags;
        std::string terrainName;
        uint32_t id;
        uint32_t textureMap;
        std::vector<std::string> reports;
    };
    // A definition is built in every case, since missing parts keep their defaults and are only
    // reported. Flags are joined by OR: nohouse 0x100000000, multiMovable 0x10000000000 and
    // background 0x1 make 0x10100000001, and the unknown name adds nothing. A number such as 12abc
    // is reported as missing although its leading 12 is kept.
    const std::vector<Case> cases = {
        {"water with two flags", TerrainDefinitionXml("water", 7, 12, {"wet", "impassable"}), true, 0xC0, "water", 7, 12, {}},
        {"a flag in other letter case adds nothing", TerrainDefinitionXml("water", 7, 12, {"Wet"}), true, 0, "water", 7, 12, {}},
        {"article_the and article share their value", TerrainDefinitionXml("a", 7, 1, {"article_the", "article"}), true,
         0xC000, "a", 7, 1, {}},
        {"flags above 32 bits and unknown names",
         TerrainDefinitionXml("b", 7, 1, {"nohouse", "multiMovable", "unknown", "background"}), true,
         0x10100000001, "b", 7, 1, {}},
        {"id 12abc keeps 12", "<t><terrainType name='c' id='12abc' texMap='3'/></t>", true, 0, "c", 12, 3,
         {Missing("id"), kTroubleById}},
        {"an empty id keeps 0", "<t><terrainType name='c' id='' texMap='3'/></t>", true, 0, "c", 0, 3,
         {Missing("id"), kTroubleById}},
        {"name and texMap missing", "<t><terrainType id='4'/></t>", true, 0, "", 4, 0,
         {Missing("name"), Missing("texMap"), kTroubleById}},
        {"the second terrainType and a typeFlags elsewhere are ignored",
         "<t><typeFlags><wet/></typeFlags><terrainType name='first' id='1' texMap='1'/>"
         "<terrainType name='second' id='2' texMap='2'><typeFlags><wall/></typeFlags></terrainType></t>",
         true, 0, "first", 1, 1, {}},
        {"no root element", "<!-- nothing -->", true, 0, "", 0, 0, {"Missing root element", kTroubleById}},
        {"no terrainType", "<t><other/></t>", true, 0, "", 0, 0, {"Missing terrain type element", kTroubleById}},
    };
    LegacyTerrainLoader loader;
    EXPECT_EQ(loader.GetKind(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the messages of one case do not show up in the next.
        DefinitionReports reports;
        const SharedPtr<Blob> blob = BlobOf(c.xml);
        const auto definition =
            std::dynamic_pointer_cast<LegacyTerrainDefinition>(loader.CreateFromBlob(7, 0x0A000000, blob));
        // The lines below read through the pointer, so a null one has to end the test here.
        ASSERT_EQ(definition != nullptr, c.built);
        EXPECT_EQ(definition->typeFlags, c.flags);
        EXPECT_EQ(definition->name, c.terrainName);
        EXPECT_EQ(definition->id, c.id);
        EXPECT_EQ(definition->textureMap, c.textureMap);
        // The size is a fixed 56 bytes plus the length of the name, so "water" gives 61.
        EXPECT_EQ(definition->GetMemorySize(), 56 + c.terrainName.size());
        EXPECT_TRUE(definition->CacheFlag());
        // The order counts as well: the single faults come first and the line naming the asset
        // closes the list.
        EXPECT_EQ(reports.Get(), c.reports);
        EXPECT_EQ(blob->Size(), c.xml.size() + 1) << "the loader terminates the blob";
    }
}

TEST(LegacyTerrain, BadXmlGivesNothingAndTheReportNamesTheFile) {
    DefinitionReports reports;
    LegacyTerrainLoader loader;
    // No blob at all gives null without a message, unlike a blob with broken XML, which is
    // reported.
    EXPECT_FALSE(loader.CreateFromBlob(7, 0x0A000000, nullptr));
    EXPECT_TRUE(reports.Get().empty());

    EXPECT_FALSE(loader.CreateFromBlob(7, 0x0A000000, BlobOf("<t><terrainType name='x'")));
    ASSERT_EQ(reports.Get().size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message comes from the parser, and only its presence is checked.
    EXPECT_EQ(reports.Get()[0].rfind("Bad XML: ", 0), 0u);
    EXPECT_GT(reports.Get()[0].size(), std::strlen("Bad XML: "));
    EXPECT_EQ(reports.Get()[1], kTroubleById);
    EXPECT_FALSE(loader.CreateFromBlob(7, 0x0A000000, BlobOf("")));

    AssetLoaderRegistry loaders;
    // Maps asset 7 of type 10, the 0x0A in the top byte of the loader's second argument, to a file
    // name. The closing message then names that file instead of the id.
    CreateAssetMapRegistry(loaders).ParseMapText(
        "<a><simplemap resourcetype='10' resourcenumber='7' filename='Data/terrain/7.xml'/></a>", std::string::npos);
    reports.Clear();
    loader.CreateFromBlob(7, 0x0A000000, BlobOf("<t/>"));
    EXPECT_EQ(reports.Get(), (std::vector<std::string>{"Missing terrain type element",
                                                       "Trouble generating legacy terrain definition asset from file Data/terrain/7.xml"}));
    // The registry is global; left in place, it would change the closing message of later tests
    // that load asset 7.
    DestroyAssetMapRegistry();
}

TEST(LegacyTerrain, FlagTableInColumnOrder) {
    // Checked with ASSERT because the spots below index the table up to 40. With 41 flags the
    // values need 64 bits.
    ASSERT_EQ(std::size(kTerrainFlagNames), 41u);
    const struct {
        size_t index;
        // The table does not run in order of value: nohouse at index 21 has a higher bit than
        // animation at index 27.
        const char* name;
        uint64_t value;
    } spots[] = {{0, "background", 0x1},          {14, "article_a", 0x4000},       {15, "article_an", 0x8000},
                 {21, "nohouse", 0x100000000},    {27, "animation", 0x1000000},    {28, "hover_over", 0x2000000},
                 {39, "playAnimOnce", 0x8000000000}, {40, "multiMovable", 0x10000000000}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        EXPECT_STREQ(kTerrainFlagNames[spot.index].name, spot.name);
        EXPECT_EQ(kTerrainFlagNames[spot.index].value, spot.value);
        EXPECT_EQ(LookupTerrainFlag(spot.name), spot.value);
    }
    // Names are matched with their letter case, and a name that is not found gives 0, which adds
    // no flag.
    EXPECT_EQ(LookupTerrainFlag("playanimonce"), 0u);
}

TEST(XmlAttributes, NumberConversions) {
    struct Case {
        const char* text;
        bool whole;
        uint32_t value;
    };
    // The answer tells whether the whole text was used, not whether the value fitted. A leading
    // space or sign is accepted and a trailing space is not. "-1" wraps to 0xFFFFFFFF and
    // "4294967296" is held at that same maximum, yet both count as whole.
    const Case unsignedCases[] = {
        {"7", true, 7},          {" 7", true, 7},        {"7 ", false, 7},        {"", false, 0},
        {"x", false, 0},         {"+5", true, 5},        {"-1", true, 0xFFFFFFFF}, {"4294967296", true, 0xFFFFFFFF},
        {"12abc", false, 12},    {"- 5", false, 0},
    };
    for (const Case& c : unsignedCases) {
        SCOPED_TRACE(std::string("decimal '") + c.text + "'");
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("e");
        element->SetAttribute("v", c.text);
        // The start value of 99 shows that a failed conversion writes too: an empty text leaves 0
        // here, not 99.
        uint32_t out = 99;
        EXPECT_EQ(XmlGetUIntAttribute(element, "v", out), c.whole);
        EXPECT_EQ(out, c.value);
    }
    // The 0x prefix is optional and both letter cases are read. "1G" stops at the G and keeps the
    // 1.
    const Case hexCases[] = {{"1G", false, 1}, {"ff", true, 255}, {"0x10", true, 16}, {"FF00", true, 0xFF00}, {"", false, 0}};
    for (const Case& c : hexCases) {
        SCOPED_TRACE(std::string("hex '") + c.text + "'");
        uint32_t out = 99;
        EXPECT_EQ(ParseHexU32(out, c.text), c.whole);
        EXPECT_EQ(out, c.value);
    }
    uint64_t wide = 0;
    // One more than 32 bits can hold plus one, so a result cut to 32 bits would be 1.
    EXPECT_TRUE(ParseDecimalU64(wide, "4294967297"));
    EXPECT_EQ(wide, 4294967297u);
    EXPECT_FALSE(ParseDecimalU64(wide, "5 "));
    EXPECT_EQ(wide, 5u);

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("e");
    uint32_t untouched = 42;
    // An absent attribute leaves the output alone, whereas one that is present but malformed
    // overwrites it.
    EXPECT_FALSE(XmlGetUIntAttribute(element, "absent", untouched));
    EXPECT_EQ(untouched, 42u);
    int32_t signedOut = 0;
    const struct {
        const char* text;
        bool whole;
        int32_t value;
    } signedCases[] = {{"-12", true, -12}, {"2147483648", true, 2147483647}, {"-2147483649", true, -2147483647 - 1},
                       {"3x", false, 3}};
    for (const auto& c : signedCases) {
        SCOPED_TRACE(c.text);
        element->SetAttribute("s", c.text);
        EXPECT_EQ(XmlGetIntAttribute(element, "s", signedOut), c.whole);
        EXPECT_EQ(signedOut, c.value);
    }
    element->SetAttribute("l", "-5000000000");
    int64_t longOut = 0;
    EXPECT_TRUE(XmlGetInt64Attribute(element, "l", longOut));
    EXPECT_EQ(longOut, -5000000000);
}

TEST(XmlAttributes, TextFloatAndBooleanReaders) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("e");
    element->SetAttribute("name", "grass");
    element->SetAttribute("f", "1.5x");
    element->SetAttribute("g", "2.25");
    std::string text;
    EXPECT_TRUE(XmlGetStringAttribute(element, "name", text));
    EXPECT_EQ(text, "grass");
    EXPECT_FALSE(XmlGetStringAttribute(element, "none", text));
    float single = 9.0F;
    EXPECT_FALSE(XmlGetFloatAttribute(element, "f", single));
    EXPECT_EQ(single, 9.0F) << "a float is written only when the whole text converts";
    EXPECT_TRUE(XmlGetFloatAttribute(element, "g", single));
    EXPECT_EQ(single, 2.25F);
    double wide = 9.0;
    EXPECT_FALSE(XmlGetDoubleAttribute(element, "f", wide));
    EXPECT_EQ(wide, 1.5) << "a double is written in every case";

    const struct {
        const char* text;
        bool answer;
        bool value;
    } booleans[] = {{"Yes", true, true}, {"TRUE", true, true}, {"1", true, true},    {"no", true, false},
                    {"False", true, false}, {"0", true, false}, {"maybe", false, true}, {"", false, true}};
    // The value starts as true for each text, so the last two rows show that an unrecognised or
    // empty text leaves it as it was.
    for (const auto& c : booleans) {
        SCOPED_TRACE(c.text);
        element->SetAttribute("b", c.text);
        bool value = true;
        EXPECT_EQ(XmlGetBoolAttribute(element, "b", value), c.answer);
        EXPECT_EQ(value, c.value);
    }
}

TEST(XmlAttributes, ElementTextsInUtf16) {
    tinyxml2::XMLDocument document;
    // At 130 bytes this text is over the limit, so the reader has to go on to the next text of the
    // same element, the one after <b/>.
    const std::string longText(130, 'x');
    ASSERT_EQ(document.Parse(("<e>" + longText + "<b/>h\xC3\xA9llo</e>").c_str()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* element = document.RootElement();
    CWideString text;
    ASSERT_TRUE(XmlGetElementTextW(element, text)) << "a text of 128 bytes or more is passed over";
    EXPECT_TRUE(text == u"h\u00E9llo");
    // An element without any text gives false.
    EXPECT_FALSE(XmlGetElementTextW(element->FirstChildElement("b"), text));

    // Setting the text removes both old texts, the long one included, but keeps the child element;
    // the new text goes after it.
    EXPECT_TRUE(XmlSetElementTextW(element, CWideString(u"n\u00E9w")));
    // Compact printing adds no line breaks or indents, so the output can be compared as one
    // string.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    EXPECT_STREQ(printer.CStr(), "<e><b/>n\xC3\xA9w</e>");
}

}  // namespace
