// Property-list text of a sprite sheet.
#include "tools/assetgen/PlistWriter.h"

#include <sstream>

namespace assetgen {

// Each input byte is looked at once, so the ampersand of an entity just written is not escaped
// again; text that already holds entities does get escaped a second time. UTF-8 names pass through
// unchanged, since no byte of a multi-byte character equals one of the three. Quotes stay as they
// are, so the result suits element text, not attribute values.
std::string PlistWriter::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Frames are written in the order given and keyed by name, so names should be unique within a
// sheet.
std::string PlistWriter::sheet(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                               int sheetWidth, int sheetHeight, bool rgb565) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    o << "    <key>frames</key>\n    <dict>\n";
    for (const SheetFrame& f : frames) {
        o << "        <key>" << escape(f.name) << "</key>\n        <dict>\n";
        // Width and height stay upright even for a rotated frame; a reader has to swap them itself
        // to find the texels covered.
        o << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{" << f.width
          << "," << f.height << "}}</string>\n";
        // The stored part's centre minus the untrimmed centre, y up; a sliced
        // frame's stored part counts at the size it is stretched to.
        const int shownWidth = f.sliced() ? f.slicedWidth : f.width;
        const int shownHeight = f.sliced() ? f.slicedHeight : f.height;
        // For a 100 x 80 source with a 60 x 40 part trimmed at (10, 5), x is 10 + 30 - 50 = -10
        // and y is 40 - (5 + 20) = 15. Dividing by 2.0 keeps the half texels of odd sizes.
        const double offsetX = f.trimX + shownWidth / 2.0 - f.sourceWidth / 2.0;
        const double offsetY = f.sourceHeight / 2.0 - (f.trimY + shownHeight / 2.0);
        o << "            <key>offset</key>\n            <string>{" << offsetX << "," << offsetY
          << "}</string>\n";
        o << "            <key>rotated</key>\n            <" << (f.rotated ? "true" : "false") << "/>\n";
        if (f.sliced())
            o << "            <key>capInsets</key>\n            <string>{{" << f.capX << "," << f.capY
              << "},{" << f.capWidth << "," << f.capHeight << "}}</string>\n";
        if (!f.opaqueRegions.empty()) {
            o << "            <key>opaqueRegions</key>\n            <array>\n";
            for (const TexelRect& r : f.opaqueRegions)
                o << "                <string>{{" << r.x << "," << r.y << "},{" << r.width << "," << r.height
                  << "}}</string>\n";
            o << "            </array>\n";
        }
        // Uses the shown size like the offset above, so for a sliced frame it differs from the
        // stored size under "frame".
        o << "            <key>sourceColorRect</key>\n            <string>{{" << f.trimX << "," << f.trimY
          << "},{" << shownWidth << "," << shownHeight << "}}</string>\n";
        o << "            <key>sourceSize</key>\n            <string>{" << f.sourceWidth << ","
          << f.sourceHeight << "}</string>\n";
        o << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    o << "        <key>format</key>\n        <integer>2</integer>\n";
    if (rgb565) o << "        <key>pixelFormat</key>\n        <string>RGB565</string>\n";
    o << "        <key>premultiplyAlpha</key>\n        <true/>\n";
    o << "        <key>size</key>\n        <string>{" << sheetWidth << "," << sheetHeight << "}</string>\n";
    o << "        <key>textureFileName</key>\n        <string>" << escape(textureFileName) << "</string>\n";
    o << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace assetgen
