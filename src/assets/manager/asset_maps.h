// The three kinds of asset map: simple maps name one file per asset, pattern maps build a file name
// from the asset id, bitmask maps build a path from bit fields of the asset id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "assets/manager/asset_map.h"

/// The longest run of digits a padding asks for: a longer path could name no file, so a larger padding
/// from the map file counts as this one.
inline constexpr uint32_t kLongestPadding = 260;

/// The asset id in decimal, left-padded with zeros to `padding` digits (when not 0).
std::string PaddedNumber(uint32_t value, uint32_t padding);
/// The first name (in name order, letter case ignored) in the folder of a disk path whose name matches the path's last
/// component, which may hold the wildcards "*" and "?" (letter case ignored); false when none does.
bool FindFirstMatchingName(const std::string& pathPattern, std::string& name);

/// Elements "simplemap": one file for one asset, by (packed flag, asset id, resource key).
class SimpleAssetMap : public AssetMap {
public:
    explicit SimpleAssetMap(const AssetLoaderRegistry& loaders) : loaders_(loaders) {}
    bool Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const override;
    void Clear() override { mappings_.clear(); }
    bool ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) override;

private:
    const AssetLoaderRegistry& loaders_;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, FileMapping> mappings_;
};

/// Elements "patternmap": directory + prefix + padded asset id + suffix, per resource type in read order.
class PatternAssetMap : public AssetMap {
public:
    struct Record {
        std::string directory;
        std::string prefix;
        std::string suffix;
        uint32_t padding = 0;
        bool patternMatch = false;
        uint32_t packed = 0;
    };

    explicit PatternAssetMap(const AssetLoaderRegistry& loaders) : loaders_(loaders) {}
    /// The first record of the key's type with the type's kind whose path it can make: without pattern
    /// match the path itself, with it directory + the name of the first file on disk that matches.
    bool Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const override;
    void Clear() override { records_.clear(); }
    bool ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) override;

private:
    const AssetLoaderRegistry& loaders_;
    std::map<uint8_t, std::vector<Record>> records_;
};

/// Elements "bitmaskmap" with "section" children: a path from bit fields of the asset id.
class BitmaskAssetMap : public AssetMap {
public:
    struct Section {
        uint32_t mask = 0;
        uint32_t padding = 0;
        std::string prefix;
        uint32_t shift = 0;  ///< the position of the mask's lowest set bit
        bool patternMatch = false;
        bool isDirectory = false;
    };
    struct Record {
        std::string directory;
        std::string suffix;
        std::vector<Section> sections;
        uint32_t packed = 0;
    };

    explicit BitmaskAssetMap(const AssetLoaderRegistry& loaders) : loaders_(loaders) {}
    /// The first record of the key's type with the type's kind gives the path (a record never fails).
    bool Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const override;
    void Clear() override { records_.clear(); }
    bool ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) override;

private:
    const AssetLoaderRegistry& loaders_;
    std::map<uint8_t, std::vector<Record>> records_;
};
