#include <gtest/gtest.h>

#include <set>

#include "assetgen/catalog.h"

namespace {

// The game looks these up by name; a renamed file goes silent or missing.
TEST(Catalog, HoldsTheFilesTheGameLooksUp)
{
    std::set<std::string> paths;
    for (const Asset& asset : Catalog())
        EXPECT_TRUE(paths.insert(asset.path).second) << "twice: " << asset.path;
    for (const char* needed : {"sounds/system/default.wav", "textures/UserInterface/cursor.dds",
                               "sounds/gui/menu_over.wav", "sounds/gui/menu_click.wav", "sounds/gui/sell_drag.wav",
                               "sounds/gui/sell_done.wav", "sounds/gui/sell_cancel.wav", "sounds/music/yard.ogg",
                               "textures/UserInterface/windows.png", "textures/UserInterface/menu.png",
                               "textures/UserInterface/talk.png", "textures/UserInterface/shop.png"})
        EXPECT_TRUE(paths.count(needed)) << needed;
}

// Resource names map back to files only without dots in folders or "__" in names.
TEST(Catalog, PathsFollowTheResourceNamingRules)
{
    for (const Asset& asset : Catalog()) {
        const std::string& p = asset.path;
        EXPECT_EQ(p.find('.'), p.rfind('.')) << p;
        EXPECT_GT(p.rfind('.'), p.rfind('/')) << p;
        EXPECT_EQ(p.find("__"), std::string::npos) << p;
    }
}

}
