/*
 * Paints one emblem in proportions of the canvas width, so the same routine serves four PNG sizes
 * and a vector surface. The writer takes the files in turn, making each one's folder before
 * drawing, and stops at the first failure; files already written stay. PNG errors come from the
 * write call, while the SVG's are read after its surface is finished.
 */
#include "tools/assetgen/Icons.h"

#include <cairo-svg.h>

#include <filesystem>

#include "tools/assetgen/Art.h"

namespace assetgen {

using namespace art;

void drawIcon(Canvas& c) {
    double w = c.width();
    c.roundRect(w * 0.04, w * 0.04, w * 0.92, w * 0.92, w * 0.22);
    c.fillVertical(lighter(kPink, 0.25), kPink, w * 0.04, w * 0.96, true);
    c.stroke(edge(kPink), w * 0.03);
    c.heart(w / 2, w * 0.53, w * 0.66);
    c.fillOutlined(kWhite, edge(kPink), w * 0.025);
    // Both bars measure 0.36 by 0.12 and share the centre (0.5, 0.48), so the cross stays even;
    // move them together.
    c.roundRect(w * 0.44, w * 0.30, w * 0.12, w * 0.36, w * 0.03);
    c.fill(kRed);
    c.roundRect(w * 0.32, w * 0.42, w * 0.36, w * 0.12, w * 0.03);
    c.fill(kRed);
    c.shine(w * 0.34, w * 0.2, w * 0.2, w * 0.07, 0.45);
}

namespace {

// The error code decides, not the return value of create_directories, which is also false when the
// folder already exists.
bool made(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) error = file.parent_path().string() + ": " + ec.message();
    return !ec;
}

// Cairo completes an SVG only on finish, so a status read earlier could miss a failed write.
// Nothing can be drawn on c afterwards.
bool finished(Canvas& c, const std::filesystem::path& file, std::string& error) {
    cairo_surface_finish(c.surface());
    cairo_status_t status = cairo_surface_status(c.surface());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = file.string() + ": " + cairo_status_to_string(status);
    return false;
}

}  // namespace

bool writeDesktopIcons(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    for (int size : {48, 64, 128, 256}) {
        std::string folder = std::to_string(size);
        folder += 'x';
        folder += std::to_string(size);
        fs::path file = fs::path(dir) / folder / "apps" / "mendora.png";
        if (!made(file, error)) return false;
        Canvas c(size, size);
        drawIcon(c);
        cairo_status_t status = cairo_surface_write_to_png(c.surface(), file.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            error = file.string() + ": " + cairo_status_to_string(status);
            return false;
        }
    }
    // The scalable one is the same drawing on a vector surface, 256 units square.
    fs::path svg = fs::path(dir) / "scalable" / "apps" / "mendora.svg";
    if (!made(svg, error)) return false;
    cairo_surface_t* target = cairo_svg_surface_create(svg.c_str(), 256, 256);
    cairo_svg_surface_set_document_unit(target, CAIRO_SVG_UNIT_PX);
    Canvas c(target, 256, 256);
    drawIcon(c);
    return finished(c, svg, error);
}

}  // namespace assetgen
