#ifndef ASSETGEN_TEXTURES_H
#define ASSETGEN_TEXTURES_H

#include "assetgen/image.h"

// The demo's textures. Those marked seamless repeat without a visible edge.
namespace textures {

Image Brick();     // 512 x 512, seamless: four bricks a row, eight rows, half-brick bond
Image Tiles();     // 512 x 512, seamless: four by four floor tiles
Image Crate();     // 256 x 256: planks in a frame with a diagonal brace, one per face
Image Metal();     // 256 x 256, seamless: brushed steel for balls
Image Barrel();    // 256 x 256, seamless across: eight staves and two iron hoops
Image Sky();       // 256 x 256, seamless across: blue gradient with soft clouds
Image Checker();   // 256 x 256, seamless: eight by eight squares
Image Humanoid();  // 256 x 256: flat colour regions (layout in docs/formats.md)
// The other characters: the humanoid's layout in their own clothes.
struct Outfit
{
    Color hair, shirt, belt, trousers, boots;
};
Image Humanoid(const Outfit& outfit);
Image Guard();     // grey-blue uniform, black boots
Image Scout();     // olive jacket, khaki trousers
Image Brute();     // dark red vest, black trousers
Image Monk();      // ochre robe
Image Trader();    // purple coat
Image HealthBar(); // 352 x 32: eleven frames along u, from empty (0) to full (10)
Image Flash();     // 256 x 64: four frames of a muzzle flash's star, black round it (additive)
Image Cursor();    // 32 x 32 arrow with alpha, tip (hot spot) at pixel (0, 0)
Image Hud();       // 512 x 256 atlas of the heads-up display's brushes (layout in docs/formats.md)
Image Windows();   // 1024 x 1024 atlas of the dialog windows' brushes (layout in docs/formats.md)
Image Menu();      // 1024 x 512 atlas of the start menu's brushes (layout in docs/formats.md)
Image Talk();      // 1024 x 1024 atlas of the dialogue and briefing brushes (layout in docs/formats.md)
Image Shop();      // 1024 x 1024 atlas of the shop, statistics and goods brushes (layout in docs/formats.md)

}

#endif
