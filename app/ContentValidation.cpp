#include "app/ContentValidation.h"

namespace app {

bool ContentValidation::run(const std::string& assetDir, FILE* out) {
    std::fprintf(out, "%s: the content check is not built into this program\n", assetDir.c_str());
    return false;
}

}  // namespace app
