// Tests of the asset map: the three kinds of map, the attribute rules of "Data/assetmap.xml", the kind
// that chooses between packed and raw mappings, and wildcards against a folder on disk.
#include "assets/manager/asset_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/asset_maps.h"
#include "support/definition_reports.h"
#include "support/test_support.h"

namespace {

/// Stands in for a binary definition loader: its type's files are found through packed mappings.
class PackedStandIn : public AssetLoader {
public:
    // The tests here ask for paths and load nothing, so an empty pointer is enough.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
    // Kind 1 makes the map consider packed mappings for the type. A type without a loader, such as
    // 10 or 15 here, is looked up among the raw ones.
    int GetKind() const override { return 1; }
};

/// Loaders as the client registers them: packed for 6, 12, 19 and 25, the rest raw.
AssetLoaderRegistry& ClientKinds() {
    // Built once, on the first call, and handed out by reference to all the tests here. A test
    // that registered another loader in it would change the lookups of the tests that run later.
    static AssetLoaderRegistry loaders = [] {
        AssetLoaderRegistry filled;
        for (uint8_t type : {6, 12, 19, 25}) filled.RegisterLoader(type, std::make_shared<PackedStandIn>());
        return filled;
    }();
    return loaders;
}

std::string Lookup(const AssetMapRegistry& maps, uint32_t assetId, uint32_t resourceKey) {
    FileMapping mapping;
    if (!maps.Lookup(assetId, resourceKey, mapping)) return "<none>";
    // The mapping has to carry the two ids that were asked for, whichever kind of map built the
    // path.
    EXPECT_EQ(mapping.assetId, assetId);
    EXPECT_EQ(mapping.resourceKey, resourceKey);
    return mapping.path + (mapping.packed != 0 ? " (packed)" : " (raw)");
}

// Every row parses its elements into a registry of its own and looks up one asset. The resource
// type sits in the top byte of the key: 0x0A000000 is type 10, 0x19000000 is type 25.
TEST(AssetMap, MappingRulesAndAttributeRules) {
    struct Case {
        const char* name;
        const char* elements;
        uint32_t assetId;
        uint32_t resourceKey;
        const char* want;
    };
    // The bitmask rows cut the asset id into parts. 258 is 0x102: mask FF00 gives 1, written
    // "001/" because that section is a folder, and mask FF gives 2, so the path ends in
    // "001/002.bin"; the section with mask 0 adds nothing, not even its prefix. 0x2B under mask
    // 0xF0 is 0x20, shifted down to 2, and under mask f it is 11, hence "x2_11". Numbers are
    // written in decimal, and masks are read as hexadecimal with or without 0x.
    const Case cases[] = {
        {"simplemap by resource number", "<simplemap resourcetype='10' resourcenumber='7' filename='t/7.xml'/>", 7,
         0x0A000000, "t/7.xml (raw)"},
        {"simplemap id 2^32 + 1: asset 1, key 1", "<simplemap id='4294967297' filename='one.bin'/>", 1, 1,
         "one.bin (raw)"},
        {"the second of two equal simplemaps wins",
         "<simplemap resourcetype='10' resourcenumber='7' filename='a'/><simplemap resourcetype='10' resourcenumber='7' filename='b'/>",
         7, 0x0A000000, "b (raw)"},
        {"resourcenumber not wholly a number falls back to id",
         "<simplemap resourcetype='10' resourcenumber='7x' id='8' filename='eight'/>", 8, 0, "eight (raw)"},
        {"patternmap padding 3", "<patternmap resourcetype='6' fileFormat='packed' directory='d/' suffix='.bin' padding='3'/>",
         42, 0x06000000, "d/042.bin (packed)"},
        {"patternmap wider than its padding",
         "<patternmap resourcetype='6' fileFormat='packed' directory='d/' suffix='.bin' padding='3'/>", 12345,
         0x06000000, "d/12345.bin (packed)"},
        {"patternmap padding 3x gives 3, prefix kept",
         "<patternmap resourcetype='12' fileFormat='packed' directory='s/' prefix='seq_' suffix='.bin' padding='3x'/>", 5,
         0x0C000000, "s/seq_005.bin (packed)"},
        {"resourcetype 6x counts as absent (type 0)",
         "<patternmap resourcetype='6x' directory='zero/' suffix='.x'/>", 9, 0x00000000, "zero/9.x (raw)"},
        {"... and so maps nothing of type 6", "<patternmap resourcetype='6x' fileFormat='packed' directory='zero/'/>", 9,
         0x06000000, "<none>"},
        {"bitmask sections FF00 (a folder) and FF, padding 3",
         "<bitmaskmap resourcetype='25' fileFormat='packed' directory='f/' suffix='.bin'>"
         "<section mask='FF00' padding='3' isDirectory='1'/><section mask='0' prefix='gone'/>"
         "<section mask='FF' padding='3'/></bitmaskmap>",
         258, 0x19000000, "f/001/002.bin (packed)"},
        {"bitmask prefixes and a mask shifted by its lowest bit",
         "<bitmaskmap resourcetype='19' fileFormat='packed' directory='m/'><section mask='0xF0' prefix='x'/>"
         "<section mask='f' prefix='_'/></bitmaskmap>",
         0x2B, 0x13000000, "m/x2_11 (packed)"},
        {"a packed mapping of a raw type is never used",
         "<simplemap resourcetype='10' resourcenumber='5' filename='p' fileFormat='packed'/>", 5, 0x0A000000, "<none>"},
        {"a raw pattern of a packed type is never used",
         "<patternmap resourcetype='6' fileFormat='raw' directory='r/'/>", 5, 0x06000000, "<none>"},
        {"fileFormat other than packed is raw", "<simplemap resourcetype='15' resourcenumber='1' filename='s' fileFormat='PACKED'/>",
         1, 0x0F000000, "s (raw)"},
        {"the pattern map answers before the simple map",
         "<simplemap resourcetype='6' resourcenumber='3' filename='simple' fileFormat='packed'/>"
         "<patternmap resourcetype='6' fileFormat='packed' directory='pattern/'/>",
         3, 0x06000000, "pattern/3 (packed)"},
        {"the first pattern record of the type's kind", "<patternmap resourcetype='6' directory='raw/'/>"
                                                        "<patternmap resourcetype='6' fileFormat='packed' directory='one/'/>"
                                                        "<patternmap resourcetype='6' fileFormat='packed' directory='two/'/>",
         3, 0x06000000, "one/3 (packed)"},
        {"a huge padding counts as 260 digits", "<patternmap resourcetype='10' padding='4000000000'/>", 1, 0x0A000000,
         ""},
        {"elements of other names change nothing", "<other resourcetype='10' resourcenumber='1' filename='o'/>", 1,
         0x0A000000, "<none>"},
    };
    // Asset id 1 padded to 260 digits.
    std::string longest(260, '0');
    // 259 zeros and a 1. The row has no directory, prefix or suffix, so the digits are the whole
    // path.
    longest.back() = '1';
    longest.append(" (raw)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each row, since the records of an earlier row would otherwise
        // answer too.
        AssetMapRegistry maps(ClientKinds());
        // With npos as the length the text is read up to its terminating zero.
        ASSERT_TRUE(maps.ParseMapText((std::string("<assetmap>") + c.elements + "</assetmap>").c_str(), std::string::npos));
        // An empty expectation marks the row with the huge padding, whose path is too long to
        // write in the table.
        EXPECT_EQ(Lookup(maps, c.assetId, c.resourceKey), *c.want != '\0' ? std::string(c.want) : longest);
    }
}

TEST(AssetMap, AnyRootNameAndUnknownElementsAreNoted) {
    // Stands before the parse so that the note about the unknown element is collected.
    TestSupport::DefinitionReports reports;
    AssetMapRegistry maps(ClientKinds());
    EXPECT_TRUE(maps.ParseMapText("<maps><simplemap resourcetype='10' resourcenumber='1' filename='a'/>"
                                  "<unknown/><simplemap resourcetype='10' resourcenumber='2' filename='b'/></maps>",
                                  std::string::npos));
    // The second simplemap follows the unknown element, so finding it shows that reading went on
    // past it.
    EXPECT_EQ(Lookup(maps, 2, 0x0A000000), "b (raw)");
    EXPECT_EQ(reports.Get(), std::vector<std::string>{"Node unknown ignored - no valid mapping found."});
    // The text breaks off inside a tag, and the parse reports this by returning false.
    EXPECT_FALSE(maps.ParseMapText("<maps><simplemap", std::string::npos));
    EXPECT_EQ(Lookup(maps, 1, 0x0A000000), "a (raw)") << "a malformed text leaves the maps as they were";
    maps.ClearMaps();
    EXPECT_EQ(Lookup(maps, 1, 0x0A000000), "<none>");
}

TEST(AssetMap, WildcardsFindNamesOnDisk) {
    TestSupport::TempDir dir;
    // Both 00042 names fit the pattern "00042_*.xml". Compared byte by byte, "G" would sort before
    // "b"; with letter case ignored "b" comes first, so the pair tells the two orders apart.
    dir.WriteFile("tiles/00042_Grass.XML", "g");
    dir.WriteFile("tiles/00042_b.xml", "b");
    dir.WriteFile("tiles/[1]x.xml", "bracket");
    dir.WriteFile("frames/001_walk/002.bin", "f");
    dir.WriteFile("frames/003/004.bin", "f");
    const std::string root = dir.Path().string();
    AssetMapRegistry maps(ClientKinds());
    // The three type 10 records are tried in the order written. The last has no patternMatch, so
    // it answers with its composed text for whatever id gets that far, whether or not the file
    // exists.
    const std::string text =
        "<assetmap>"
        "<patternmap resourcetype='10' directory='" + root + "/tiles/' padding='5' suffix='_*.xml' patternMatch='1'/>"
        "<patternmap resourcetype='10' directory='" + root + "/TILES/' prefix='[' suffix=']x.xml' patternMatch='1'/>"
        "<patternmap resourcetype='10' directory='fallback/' suffix='.xml'/>"
        "<bitmaskmap resourcetype='25' fileFormat='packed' directory='" + root + "/frames/' suffix='.bin'>"
        "<section mask='FF00' padding='3' isDirectory='1' patternMatch='1'/><section mask='FF' padding='3'/>"
        "</bitmaskmap></assetmap>";
    // Here the exact length is passed instead of npos.
    ASSERT_TRUE(maps.ParseMapText(text.c_str(), text.size()));
    // The first matching name in name order; letter case ignored.
    EXPECT_EQ(Lookup(maps, 42, 0x0A000000), root + "/tiles/00042_b.xml (raw)");
    // The first record finds no name starting with "00001_", so the second answers. Read as a
    // character set, "[1]" would ask for "1x.xml". The folder keeps the spelling of the map,
    // "TILES", not the one on disk.
    EXPECT_EQ(Lookup(maps, 1, 0x0A000000), root + "/TILES/[1]x.xml (raw)") << "a bracket is no wildcard";
    EXPECT_EQ(Lookup(maps, 43, 0x0A000000), "fallback/43.xml (raw)") << "no match: the next record";
    // 258 gives the parts 1 and 2. The folder section has no asterisk of its own, yet "001" finds
    // "001_walk"; the file part is added as composed.
    EXPECT_EQ(Lookup(maps, 258, 0x19000000), root + "/frames/001_walk/002.bin (packed)");
    EXPECT_EQ(Lookup(maps, 0x304, 0x19000000), root + "/frames/003/004.bin (packed)");
    // 0x506 gives 5 and 6, and no folder starts with "005". A bitmask section without a match does
    // not fail the lookup but contributes its plain text.
    EXPECT_EQ(Lookup(maps, 0x506, 0x19000000), root + "/frames/005/006.bin (packed)") << "no match: the section's text";
}

}  // namespace
