// The catalogue of pictures and sounds and the frames.txt listing made from it.
#include "tools/assetgen/Catalog.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Collects the pictures and sounds to be made, each stored with the function that makes it, and
// prints them as a text listing. full() has each family add its entries in a fixed order, and
// sheets(), framesOf() and listing() keep that order. Adding checks nothing; problems() examines
// the finished collection. Two axis functions convert points between a sliced picture's small
// drawing and its stretched size, serving columns and rows alike.
const char* kListingHeader =
    "# Everything tools/assetgen draws into the asset folder. Written by\n"
    "# `assetgen --list`; the build fails when this file and the tool disagree.\n"
    "#\n"
    "#   SHEET <plist>        a sprite sheet (the PNG of the same name sits next to it)\n"
    "#   <frame> <w>x<h>      a frame of the sheet above and its untrimmed size in design units\n"
    "#   FILE <path> [<w>x<h>]  a standalone file (pictures with their size)\n"
    "#\n"
    "# Frame names are unique across all sheets.\n"
    "#\n"
    "# Notes for whoever lays the pictures out:\n"
    "#   item_* follow the tool numbers 0..22: light smoke press bandaid spray shower wipe\n"
    "#     tweezers(7) shaker potion cotton ointment quick_spray clipper gauze_scrape\n"
    "#     gauze_scratch gauze magnifier microscope zoom_smoke zoom_ointment zoom_loop zoom_spray;\n"
    "#     tips_<tool> is the hint bubble of the same tool.\n"
    "#   roleN_* is patient N (0 boy, 1 girl, 2 waiter, 3 boy with dark skin, 4 man, 5 woman):\n"
    "#     hand (palm up, fingers up), head (face without eyes or mouth), body (shoulders);\n"
    "#     the face parts in Picture/face.plist fit every head (eyeball sits inside eye_white).\n"
    "#   Ani_jiantou.png points up; btn_* are square pictogram buttons with no words.\n"
    "#   <name>_down.png is the button picture <name>.png held down (a layout's \"pressed\"):\n"
    "#     same size and sheet, the face 4 units lower on a shorter shadow, a shade darker.\n";

// One axis of Slices::fullX/fullY: a picture of head + middle + tail texels
// shown `full` long. A picture at its own length is not stretched at all.
double fullAxis(double v, int head, int middle, int tail, int full) {
    // With head 10, middle 2, tail 10 and full 100, the borders map to 0..10 and 90..100, and 11,
    // the middle of the middle, lands on 50.
    const int length = head + middle + tail;
    if (full == length) return v;
    if (v <= head) return v;
    if (v >= head + middle) return v + (full - length);
    // The centres of the first and last middle texels, 10.5 and 11.5 in that example, are what
    // gets spread from 10 to 90.
    const double first = head + 0.5, last = head + middle - 0.5;
    // The outer half texels collapse onto the ends of the stretch. With a one-texel middle first
    // equals last, and these two tests catch every point before the division by zero.
    if (v <= first) return head;
    if (v >= last) return full - tail;
    return head + (v - first) / (last - first) * (full - tail - head);
}

// The way back from fullAxis: in a picture shown 100 long with borders of 10 and a middle of 2,
// point 50 gives 11 and point 95 gives 17. A one-texel middle gives its centre for every stretched
// point.
double sourceAxis(double v, int head, int middle, int tail, int full) {
    const int length = head + middle + tail;
    if (full == length) return v;
    if (v <= head) return v;
    // Only points strictly between the borders get past these tests, so the divisor below is above
    // zero.
    if (v >= full - tail) return v - (full - length);
    const double first = head + 0.5, last = head + middle - 0.5;
    return first + (v - head) / (full - tail - head) * (last - first);
}

}  // namespace

double Slices::fullX(double x, int fullWidth) const {
    return fullAxis(x, left, middleWidth, right, fullWidth);
}
double Slices::fullY(double y, int fullHeight) const {
    return fullAxis(y, top, middleHeight, bottom, fullHeight);
}
double Slices::sourceX(double x, int fullWidth) const {
    return sourceAxis(x, left, middleWidth, right, fullWidth);
}
double Slices::sourceY(double y, int fullHeight) const {
    return sourceAxis(y, top, middleHeight, bottom, fullHeight);
}

Catalog Catalog::full() {
    Catalog c;
    // The order of these calls sets the order of sheets and files in the listing, so moving one
    // changes frames.txt.
    addBackgrounds(c);
    addUi(c);
    addTools(c);
    addMonsters(c);
    addDecorations(c);
    addPatients(c);
    addEffects(c);
    addDialogs(c);
    addHints(c);
    addGrownUps(c);
    addSounds(c);
    return c;
}

void Catalog::picture(const std::string& sheet, const std::string& name, int width, int height,
                      std::function<void(Canvas&)> draw) {
    pictures_.push_back({sheet, name, width, height, std::move(draw), std::nullopt});
}

// Width and height are the size shown; the canvas that draw receives has the smaller size given by
// the slices.
void Catalog::slicedPicture(const std::string& sheet, const std::string& name, int width, int height,
                            const Slices& slices, std::function<void(Canvas&)> draw) {
    pictures_.push_back({sheet, name, width, height, std::move(draw), slices});
}

void Catalog::file(const std::string& path, int width, int height, std::function<void(Canvas&)> draw) {
    // The empty sheet name is what marks a standalone file, and the path takes the place of the
    // frame name.
    pictures_.push_back({"", path, width, height, std::move(draw), std::nullopt});
}

void Catalog::sound(const std::string& path, std::function<Sound()> synth) {
    sounds_.push_back({path, std::move(synth)});
}

void Catalog::opaqueSheet(const std::string& sheet) {
    // Marking a sheet again has no effect. The name is not compared with the sheets in use, so the
    // mark may come before the first frame.
    if (!isOpaqueSheet(sheet)) opaqueSheets_.push_back(sheet);
}

bool Catalog::isOpaqueSheet(const std::string& sheet) const {
    return std::find(opaqueSheets_.begin(), opaqueSheets_.end(), sheet) != opaqueSheets_.end();
}

std::vector<std::string> Catalog::sheets() const {
    std::vector<std::string> out;
    // The set only spots repeats; the vector keeps the order of first appearance, which a set
    // would sort away.
    std::set<std::string> seen;
    for (const PictureDef& p : pictures_)
        if (!p.sheet.empty() && seen.insert(p.sheet).second) out.push_back(p.sheet);
    return out;
}

std::vector<const PictureDef*> Catalog::framesOf(const std::string& sheet) const {
    // The pointers lead into pictures_, so adding another picture may leave them dangling; ask
    // once the catalogue is complete. An empty sheet name returns the standalone files.
    std::vector<const PictureDef*> out;
    for (const PictureDef& p : pictures_)
        if (p.sheet == sheet) out.push_back(&p);
    return out;
}

// Looks through frame names and file paths alike and returns the first match, or null. The pointer
// holds only until the next picture is added.
const PictureDef* Catalog::findPicture(const std::string& name) const {
    for (const PictureDef& p : pictures_)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> Catalog::problems() const {
    std::vector<std::string> out;
    // Frames, files and sounds share one set of names, so a clash between kinds is reported too.
    // Checking goes on after a problem, so one call reports them all.
    std::set<std::string> names;
    for (const PictureDef& p : pictures_) {
        if (!names.insert(p.name).second) out.push_back("picture \"" + p.name + "\" is made twice");
        if (p.width <= 0 || p.height <= 0) out.push_back("picture \"" + p.name + "\" has no size");
        if (!p.draw) out.push_back("picture \"" + p.name + "\" has no drawing code");
        if (!p.slices) continue;
        const Slices& s = *p.slices;
        if (p.sheet.empty()) out.push_back("picture \"" + p.name + "\" is sliced but no sheet frame");
        // Borders may be 0, but the middle needs at least one texel, since the axis functions have
        // nothing else to stretch.
        if (s.left < 0 || s.top < 0 || s.right < 0 || s.bottom < 0 || s.middleWidth < 1 || s.middleHeight < 1)
            out.push_back("picture \"" + p.name + "\" is sliced without a middle to stretch");
        // Borders of 20 around a middle of 2 need 42 texels, too many for a frame 40 wide. An
        // equal size passes and is shown unstretched.
        if (s.sourceWidth() > p.width || s.sourceHeight() > p.height)
            out.push_back("picture \"" + p.name + "\" is sliced from a picture bigger than itself");
    }
    for (const SoundDef& s : sounds_) {
        if (!names.insert(s.path).second) out.push_back("sound \"" + s.path + "\" is made twice");
        if (!s.synth) out.push_back("sound \"" + s.path + "\" has no synthesis code");
    }
    return out;
}

std::string Catalog::listing() const {
    std::ostringstream out;
    out << kListingHeader;
    for (const std::string& sheet : sheets()) {
        // A sheet's frames follow its heading directly, as a frame line does not name its sheet.
        // Sliced frames are listed at their shown size, not the small drawn one.
        out << "\nSHEET " << sheet << "\n";
        for (const PictureDef* p : framesOf(sheet))
            out << p->name << " " << p->width << "x" << p->height << "\n";
    }
    out << "\n";
    for (const PictureDef& p : pictures_)
        if (p.sheet.empty()) out << "FILE " << p.name << " " << p.width << "x" << p.height << "\n";
    // Sounds come last and have no size, so their line ends after the path.
    for (const SoundDef& s : sounds_) out << "FILE " << s.path << "\n";
    return out.str();
}

}  // namespace assetgen
