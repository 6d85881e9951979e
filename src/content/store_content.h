// The store and the frog screens: the store with its gem and fly pages, the four fly offers and
// their prompt; the frog screen with its arrows, the frog's name, description and achievement
// icons, the unlock offer and the purchase prompt; the accessory page with its accessory and
// skin toggles and its introduction; the notice badges and the welcome page. Prices are scene
// values, written down in docs/prices.md. The screens' builders are in main_scene_sections.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/main_scene.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

// Prices in flies (docs/prices.md). Within each table every price on sale is distinct, because
// the store names an item by the first entry equal to a price.
inline const std::vector<std::int32_t> kFrogsCost{0, 1500, 3000, 6000};  // Daz is free
inline const std::vector<std::int32_t> kFrogAccessoryCost{
    200,  300,  400,   // Daz: glasses, headphones, backpack
    500,  600,  700,   // Davo: goggles, jet-pack, sail-fin
    800,  900,  1000,  // Rerir: top-hat, spectacles, bow-tie
    1050, 1100, 1200,  // O'Rerir: monacle, crown, cape
};
// Each frog's first skin is the one it comes with: never sold.
inline const std::vector<std::int32_t> kFrogTextureCost{
    0, 300, 350,  // Daz: red, blue
    0, 450, 500,  // Davo: yellow, black
    0, 600, 650,  // Rerir: red, green
    0, 800, 900,  // O'Rerir: blue, brown
};
// The four fly offers by their price in gems.
inline constexpr std::array<std::int32_t, 4> kFlyOfferGems{80, 150, 370, 730};
inline constexpr std::array<std::int32_t, 4> kFlyOfferFlies{1000, 2000, 5000, 10000};

// The welcome page's card, its bonus and its close button: once the save hub has its page.
void decorateWelcomePage(eng::Scene& scene, const SceneHubs& hubs);

}  // namespace lily::content
