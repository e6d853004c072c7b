// Particle textures: soft dots, stars, sparkles, bubbles, smoke, drops,
// hearts and confetti. White or light so that particle colours tint them.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

// Registers one drawing callback per particle texture. Each callback works in pixels of the canvas
// size given beside it, with later calls landing on top of earlier ones, so a change of size needs
// new coordinates too.
void addEffects(Catalog& cat) {
    cat.file("Particles/dot.png", 32, 32, [](Canvas& c) {
        c.circle(16, 16, 16);
        // The fade reaches zero alpha at radius 16, which is also the circle's edge and half the
        // texture, so no hard rim shows.
        c.fillRadial(kWhite, hex(0xffffff, 0), 16, 16, 16);
    });
    cat.file("Particles/star.png", 48, 48, [](Canvas& c) {
        c.star(24, 26, 22, 10);
        c.fill(kWhite);
    });
    cat.file("Particles/sparkle.png", 48, 48, [](Canvas& c) {
        c.circle(24, 24, 12);
        c.fillRadial(kWhite, hex(0xffffff, 0), 24, 24, 12);
        c.sparkle(24, 24, 23, kWhite);
    });
    cat.file("Particles/bubble.png", 48, 48, [](Canvas& c) {
        c.circle(24, 24, 20);
        c.fillRadial(hex(0xffffff, 0.05), hex(0xffffff, 0.5), 24, 24, 20, true);
        c.stroke(hex(0xffffff, 0.9), 3);
        c.shine(17, 16, 6, 4, 0.9);
    });
    cat.file("Particles/smoke.png", 64, 64, [](Canvas& c) {
        c.blob(32, 32, 28, 26, 0.12, 3, 8);
        c.fillRadial(hex(0xffffff, 0.9), hex(0xffffff, 0), 32, 32, 30);
    });
    cat.file("Particles/drop.png", 32, 32, [](Canvas& c) {
        c.smoothShape({{16, 2}, {24, 16}, {16, 30}, {8, 16}});
        c.fill(hex(0xffffff, 0.95));
    });
    cat.file("Particles/heart.png", 48, 48, [](Canvas& c) {
        c.heart(24, 25, 40);
        c.fill(kWhite);
    });
    cat.file("Particles/confetti.png", 24, 16, [](Canvas& c) {
        // One pixel stays free on each side: 1 + 22 = 23 of 24 across, 1 + 14 = 15 of 16 down.
        c.roundRect(1, 1, 22, 14, 4);
        c.fill(kWhite);
    });
}

}  // namespace assetgen
