/*
 * Turns the text of a property-list sprite sheet into a texture name, sheet-wide settings and a
 * list of checked frames. SpriteSheetDef::parse drives it: it reads the root, then the metadata,
 * then each frame, and the strings holding rectangles and points go through parseRect and
 * parsePoint to one brace reader. Damage is contained by level: an unreadable root, no frames
 * dictionary or an unusable texture name fails the sheet, a bad frame is logged and skipped, and
 * bad slicing or opaque regions cost the frame only those extras. A frame's rectangle, offset,
 * rotation and full size must be set before the two readers of extras run, because they check
 * against them.
 */
#include "engine/formats/SpriteSheetDef.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/ContentName.h"
#include "engine/base/Log.h"
#include "engine/formats/PlistValue.h"

namespace engine {

namespace {

// How far a rectangle may reach past another and still count as inside, in texels.
constexpr float kSlack = 1e-3f;

// Reads the numbers of a brace expression such as "{{1,2},{3,4}}" in order.
// Accepts spaces; rejects anything else and any unbalanced brace.
bool braceNumbers(std::string_view text, float* out, int count) {
    int depth = 0, found = 0;
    size_t i = 0;
    // Set by an opening brace or a comma and cleared by a number, so two numbers with only a space
    // between them are refused: "{1 2}" fails at the 2.
    bool expectNumber = false;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '{') {
            ++depth;
            expectNumber = true;
            ++i;
        } else if (c == '}') {
            // Checked at once, so a closing brace that comes too early fails even if a later
            // opening brace would bring the depth back to zero.
            if (--depth < 0) return false;
            ++i;
        } else if (c == ',') {
            expectNumber = true;
            ++i;
        } else {
            // The found == count test also keeps the write below inside the caller's array when
            // the text holds too many numbers.
            if (!expectNumber || found == count || depth == 0) return false;
            // The token runs to the next comma, closing brace or blank, or to the end of the text
            // if there is none. An opening brace does not end it, so "1{2" is one token, which
            // strtod cannot read to its end.
            std::string number(text.substr(i, text.find_first_of(",} \t", i) - i));
            char* end = nullptr;
            double v = std::strtod(number.c_str(), &end);
            // The whole token must be a number, and a finite one: strtod also accepts "nan" and
            // "inf", and returns infinity for a value like 1e999.
            if (number.empty() || *end != '\0' || !std::isfinite(v)) return false;
            out[found++] = static_cast<float>(v);
            i += number.size();
            expectNumber = false;
        }
    }
    // Too few numbers fail here, empty text included.
    return depth == 0 && found == count;
}

// A frame's "capInsets" (and, for a trimmed one, the size its texels are
// stretched to), into `def` when they are sound; otherwise logged, and the
// frame stays a plain one.
void readCapInsets(const PlistValue& entry, const std::string& sheetName, SpriteFrameDef& def) {
    Rect insets, colorRect;
    const PlistValue* colorRectValue = entry.find("sourceColorRect");
    const Size& frame = def.rect.size;
    const Size& full = def.originalSize;
    const char* what = nullptr;
    // The first test that fails supplies the message, and later tests rely on earlier ones having
    // passed. The insets are measured from the frame's own corner, not the sheet's: in a 20x20
    // frame, {{5,5},{10,10}} ends at 15 and fits.
    if (!SpriteSheetDef::parseRect(entry.string("capInsets"), insets)) {
        what = "has no valid \"capInsets\" {{l,t},{w,h}}";
    } else if (insets.origin.x < 0 || insets.origin.y < 0 || insets.size.width <= 0 ||
               insets.size.height <= 0 || insets.getMaxX() > frame.width || insets.getMaxY() > frame.height) {
        what = "has \"capInsets\" whose middle is empty or reaches outside its \"frame\"";
    } else if (!colorRectValue && def.offset != Vec2::ZERO) {
        // A non-zero offset means the picture is not centred in its full size, so without a colour
        // rectangle the full size cannot stand in for the stretched size.
        what = "is sliced and trimmed but has no \"sourceColorRect\" to say how far it stretches";
    } else if (colorRectValue && !SpriteSheetDef::parseRect(colorRectValue->toString(""), colorRect)) {
        what = "is sliced and has no valid \"sourceColorRect\" {{x,y},{w,h}}";
    } else if (colorRectValue &&
               (colorRect.size.width < frame.width || colorRect.size.height < frame.height ||
                std::fabs(def.offset.x) * 2 + colorRect.size.width > full.width + kSlack ||
                std::fabs(def.offset.y) * 2 + colorRect.size.height > full.height + kSlack)) {
        // The stretched picture is centred at the offset from the middle of the full size, so it
        // fits while twice the offset plus its width stays within the full width. With a full
        // width of 100 and a stretched width of 80, an offset of 10 gives exactly 100 and passes,
        // while 11 gives 102 and fails.
        what =
            "is sliced and its \"sourceColorRect\" is smaller than its \"frame\" or reaches past its "
            "\"sourceSize\"";
    }
    if (what) {
        log("sprite sheet %s: frame \"%s\" %s; drawn unsliced", sheetName.c_str(), def.name.c_str(), what);
        return;
    }
    // Both fields are written only after every test has passed, so a refused frame never ends up
    // half sliced.
    def.capInsets = insets;
    def.slicedSize = colorRectValue ? colorRect.size : full;
}

// A frame's "opaqueRegions", each inside the texels the frame is stored
// in; the others are logged and left out.
void readOpaqueRegions(const PlistValue& list, const std::string& sheetName, SpriteFrameDef& def) {
    if (!list.isArray()) {
        log("sprite sheet %s: frame \"%s\" has \"opaqueRegions\" that are not an array; none kept",
            sheetName.c_str(), def.name.c_str());
        return;
    }
    // Holds only the latest problem, so a frame logs at most one line however many of its regions
    // are dropped.
    const char* what = nullptr;
    // The frame's size is given upright, but a rotated frame lies on its side in the sheet, so
    // width and height swap. A rotated {{10,20},{30,40}} covers x 10 to 50 and y 20 to 50, and
    // regions are compared in those sheet coordinates.
    const float storedW = def.rotated ? def.rect.size.height : def.rect.size.width;
    const float storedH = def.rotated ? def.rect.size.width : def.rect.size.height;
    const Rect stored(def.rect.origin, Size(storedW, storedH));
    for (const PlistValue& item : list.array()) {
        Rect r;
        // Tested before the item is read, so reaching the limit ends the loop even if the next
        // item is malformed.
        if (def.opaqueRegions.size() == SpriteFrameDef::kMaxOpaqueRegions) {
            what = "has more \"opaqueRegions\" than are kept";
            break;
        }
        if (!SpriteSheetDef::parseRect(item.toString(""), r) || r.size.width <= 0 || r.size.height <= 0 ||
            r.getMinX() < stored.getMinX() || r.getMinY() < stored.getMinY() ||
            r.getMaxX() > stored.getMaxX() || r.getMaxY() > stored.getMaxY()) {
            what = "has \"opaqueRegions\" that are not rectangles inside its stored texels; those left out";
            continue;
        }
        def.opaqueRegions.push_back(r);
    }
    if (what) log("sprite sheet %s: frame \"%s\" %s", sheetName.c_str(), def.name.c_str(), what);
}

}  // namespace

bool SpriteSheetDef::parseRect(std::string_view text, Rect& out) {
    float v[4];
    // Reading into a local array leaves the caller's rectangle untouched on failure.
    if (!braceNumbers(text, v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool SpriteSheetDef::parsePoint(std::string_view text, Vec2& out) {
    float v[2];
    if (!braceNumbers(text, v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool SpriteSheetDef::parse(std::string_view text, const std::string& sheetName, SpriteSheetDef& out) {
    // Clears whatever the caller passed in. A later failure can still leave metadata in it, so the
    // contents count only when the result is true.
    out = SpriteSheetDef{};
    std::string error;
    PlistValue root = PlistValue::parse(text, error);
    if (root.isNull()) {
        log("sprite sheet %s: not a property list (%s)", sheetName.c_str(), error.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("sprite sheet %s: no \"frames\" dictionary", sheetName.c_str());
        return false;
    }
    if (const PlistValue* meta = root.find("metadata")) {
        out.textureFileName = meta->string("textureFileName");
        Vec2 size;
        if (parsePoint(meta->string("size"), size) && size.x > 0 && size.y > 0)
            out.textureSize = Size(size.x, size.y);
        if (const PlistValue* premultiplied = meta->find("premultiplyAlpha"))
            out.premultipliedAlpha = premultiplied->toBool(false);
        std::string pixelFormat = meta->string("pixelFormat");
        if (pixelFormat == "RGB565")
            out.rgb565 = true;
        else if (!pixelFormat.empty() && pixelFormat != "RGBA8888")
            log("sprite sheet %s: pixelFormat \"%s\" is not RGBA8888 or RGB565; using RGBA8888",
                sheetName.c_str(), pixelFormat.c_str());
        double format = meta->number("format", 2);
        // Formats 1 and 2 pass silently; another number is only logged, and the frames are read
        // the same way.
        if (format != 2 && format != 1)
            log("sprite sheet %s: format %g, reading it as format 2", sheetName.c_str(), format);
    }
    // Also catches a sheet with no metadata at all, since the name is then never set.
    if (out.textureFileName.empty()) {
        log("sprite sheet %s: metadata names no textureFileName", sheetName.c_str());
        return false;
    }
    if (!isContentName(out.textureFileName)) {
        log("sprite sheet %s: metadata.textureFileName \"%s\" %s", sheetName.c_str(),
            out.textureFileName.c_str(), kOutsideAssets);
        return false;
    }

    for (const auto& [name, entry] : frames->dict()) {
        SpriteFrameDef def;
        def.name = name;
        const char* what = nullptr;
        Vec2 size;
        // A missing offset is accepted and leaves the frame's default in place; only one that is
        // present but unreadable rejects the frame.
        if (!entry.isDict()) {
            what = "is not a dictionary";
        } else if (!parseRect(entry.string("frame"), def.rect)) {
            what = "has no valid \"frame\" {{x,y},{w,h}}";
        } else if (def.rect.size.width <= 0 || def.rect.size.height <= 0 || def.rect.origin.x < 0 ||
                   def.rect.origin.y < 0) {
            what = "has an empty or negative \"frame\"";
        } else if (!parsePoint(entry.string("sourceSize"), size)) {
            what = "has no valid \"sourceSize\" {w,h}";
        } else if (const PlistValue* offset = entry.find("offset");
                   offset && !parsePoint(offset->toString(""), def.offset)) {
            what = "has an invalid \"offset\" {x,y}";
        }
        if (!what) {
            def.originalSize = Size(size.x, size.y);
            if (const PlistValue* rotated = entry.find("rotated")) def.rotated = rotated->toBool(false);
            // Swapped for a rotated frame so that the bounds test uses the area really covered in
            // the sheet. That test is skipped when the metadata gave no usable size.
            float storedW = def.rotated ? def.rect.size.height : def.rect.size.width;
            float storedH = def.rotated ? def.rect.size.width : def.rect.size.height;
            if (out.textureSize.width > 0 && (def.rect.origin.x + storedW > out.textureSize.width ||
                                              def.rect.origin.y + storedH > out.textureSize.height))
                what = "lies outside the sheet's picture";
            else if (def.originalSize.width < def.rect.size.width ||
                     def.originalSize.height < def.rect.size.height)
                what = "has a \"sourceSize\" smaller than its \"frame\"";
        }
        if (what) {
            log("sprite sheet %s: frame \"%s\" %s; skipped", sheetName.c_str(), name.c_str(), what);
            continue;
        }
        if (entry.find("capInsets")) readCapInsets(entry, sheetName, def);
        if (const PlistValue* regions = entry.find("opaqueRegions"))
            readOpaqueRegions(*regions, sheetName, def);
        out.frames.push_back(std::move(def));
    }
    // Still true when every frame was skipped, so a caller may receive an empty list.
    return true;
}

}  // namespace engine
