// PNG loading: the bytes of a picture file into an image.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    engine::Image image;
    if (image.initWithImageData(data, size, "fuzz.png")) image.encodePNG(true);
    return 0;
}
