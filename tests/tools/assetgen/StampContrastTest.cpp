// The stamp pictures show on every patient's skin, light or dark.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Builder.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {
namespace {

// Undoes the sRGB curve for a channel from 0 to 1, so that luminance() weights light, not encoded
// values: 0.5 becomes about 0.214.
double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
// Takes the two luminances in either order and gives 1 for equal ones up to 21 for black on white
// (1.05 / 0.05).
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The share of a picture's opaque pixels that stand out clearly (contrast
// ratio 3 or more) against `skin`.
double standingOut(const PictureDef& def, const Rgb& skin) {
    Surface s = Builder::draw(def);
    // Cairo may still hold pending drawing; it must reach memory before the bytes are read
    // directly.
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const double background = luminance(skin.r, skin.g, skin.b);
    int opaque = 0, clear = 0;
    for (int y = 0; y < def.height; ++y)
        for (int x = 0; x < def.width; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // premultiplied B G R A
            // Fainter pixels count neither for nor against the picture, and the division below
            // never meets a zero alpha.
            if (px[3] < 200) continue;
            ++opaque;
            // Dividing by alpha undoes the premultiplication and scales to 0 to 1 in one step: 100
            // at alpha 200 gives 0.5.
            const double a = px[3];
            if (contrast(luminance(px[2] / a, px[1] / a, px[0] / a), background) >= 3.0) ++clear;
        }
    // A picture without a counted pixel scores 0, so it fails the test's 0.2 minimum.
    return opaque ? static_cast<double>(clear) / opaque : 0.0;
}

TEST(StampContrast, EveryStampStandsOutOnEverySkin) {
    static const Catalog catalog = Catalog::full();
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "tuan_0" + std::to_string(i) + ".png";
        const PictureDef* def = catalog.findPicture(name);
        ASSERT_NE(def, nullptr) << name;
        for (int role = 0; role < 6; ++role)
            EXPECT_GE(standingOut(*def, art::skinOf(role)), 0.2)
                << name << " on the skin of patient " << role;
    }
}

}  // namespace
}  // namespace assetgen
