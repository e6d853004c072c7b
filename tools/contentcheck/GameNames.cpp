/*
 * Holds the fixed tables of names and demands that the content is held against: layouts with their
 * widgets, armatures and movements, frames, particle files, shaders, sounds and sheets. Each
 * accessor keeps its table in a function-local static, built on the first call and returned by
 * const reference, so callers share one copy and may ask in any order. The layout table is the
 * largest: `makeLayouts` assembles it from small helpers that create a widget rule and then add
 * one demand at a time. Nothing here reads a file, so the tables change only when this code does.
 */
#include "tools/contentcheck/GameNames.h"

namespace contentcheck {
namespace {

// Starts a widget rule with its name, type and optional ancestor; every other field keeps the
// default of `WidgetRule`. The helpers below take such a rule by value, set one field and return
// it, so they can be nested around this call in any order.
WidgetRule w(std::string name, std::string type, std::string inside = {}) {
    WidgetRule r;
    r.name = std::move(name);
    r.type = std::move(type);
    r.inside = std::move(inside);
    return r;
}

// Narrows `inside` from any depth below the named widget to its immediate children, as `choices`
// does for its buttons.
WidgetRule direct(WidgetRule r) {
    r.direct = true;
    return r;
}

// Demands the hidden state in the layout file itself, where a plain `w` rule leaves `shown` at its
// default.
WidgetRule hidden(WidgetRule r) {
    r.shown = Shown::Hidden;
    return r;
}

WidgetRule touchable(WidgetRule r) {
    r.touchEnabled = true;
    return r;
}

// Nine choice buttons named `prefix` + 1 … 9, below `inside` (its children when `inside` is set), with
// tags 0 … 8 when the code reads them.
void choices(std::vector<WidgetRule>& out, const std::string& prefix, const std::string& inside, bool tags) {
    // The number is appended without padding, so the caller's prefix decides the form: "Button_0"
    // gives Button_01 to Button_09, while "Button_" gives Button_1 to Button_9. A tenth button
    // under "Button_0" would come out as Button_010.
    for (int i = 1; i <= 9; ++i) {
        WidgetRule r = w(prefix + std::to_string(i), "Button", inside);
        r.direct = !inside.empty();
        // Tags count from 0 while names count from 1, so Button_01 has tag 0 and Button_09 has tag
        // 8. Without `tags` the field stays at its default.
        if (tags) r.tag = i - 1;
        out.push_back(r);
    }
}

// NOLINTNEXTLINE(readability-function-size): a table: one entry per layout and the widgets it must have.
std::vector<LayoutRule> makeLayouts() {
    // Built once, by the static in `layouts()`. Entries are independent of each other and keep the
    // order in which they are pushed.
    std::vector<LayoutRule> out;
    // The two buttons must sit below Image_1, while the text and the image itself name no parent.
    out.push_back({"UI/UI_MessageBox.json",
                   {w("Label_text", "Text"), w("Image_1", "ImageView"), w("Button_yes", "Button", "Image_1"),
                    w("Button_no", "Button", "Image_1")}});
    out.push_back({"UI/UI_Home.json",
                   {w("Button_start", "Button"), w("Button_share", "Button"), w("Button_music_on", "Button"),
                    w("Button_music_off", "Button"), w("Button_more", "Button"), w("Button_rate", "Button"),
                    w("Button_ForParent", "Button"), w("Button_dev", "Button")}});
    // Image_lock occurs three times under one name, so each rule names its own parent and asks for
    // a direct child. That ties one lock to each of the front, current and next images, which must
    // also accept touches.
    out.push_back({"UI/UI_Select.json",
                   {w("Button_return", "Button"), w("Panel_panel", "Layout"),
                    w("Image_shade", "ImageView", "Panel_panel"), w("Panel_roles", "Layout", "Panel_panel"),
                    w("Button_left", "Button", "Panel_panel"), w("Button_right", "Button", "Panel_panel"),
                    touchable(w("Image_front", "ImageView", "Panel_roles")),
                    touchable(w("Image_current", "ImageView", "Panel_roles")),
                    touchable(w("Image_next", "ImageView", "Panel_roles")),
                    direct(w("Image_lock", "ImageView", "Image_front")),
                    direct(w("Image_lock", "ImageView", "Image_current")),
                    direct(w("Image_lock", "ImageView", "Image_next"))}});
    out.push_back(
        {"UI/UI_Game.json",
         {w("Image_prop_bg", "ImageView"), w("Image_tips", "ImageView"), w("Button_right", "Button"),
          w("Button_left", "Button"), w("Panel_touch", "Layout"), w("Panel_First", "Layout"),
          w("Panel_Second", "Layout"), w("Panel_Third", "Layout"), w("Panel_Four", "Layout")}});
    // Spelling differs between layouts: this one has Button_Next, the bacteria layout below has
    // Button_next. The strings differ in case, so a row copied from one entry to another needs its
    // name adjusted.
    out.push_back(
        {"UI/UI_Zoom.json",
         {w("Button_return", "Button"), w("Button_Next", "Button"), w("Image_tips", "ImageView"),
          w("Image_zoom", "ImageView"), w("Panel_geceng", "Layout"), w("Image_face", "ImageView")}});
    out.push_back(
        {"UI/UI_Bacteria.json",
         {w("Button_next", "Button"), w("Image_fangdaqi", "ImageView"), w("Panel_geceng", "Layout")}});
    // Layouts with numbered buttons are built in a local first. `push_back` copies the rule, so
    // `choices` has to run before it; buttons added to the local afterwards would not reach the
    // table.
    LayoutRule bandAid{"UI/UI_Band_Aid.json", {w("Button_close", "Button")}};
    choices(bandAid.widgets, "Button_0", "", true);
    out.push_back(bandAid);
    // Same shape as the band-aid layout: no parent is given, so the nine buttons are not required
    // to be direct children, but their tags are fixed.
    LayoutRule shaBu{"UI/UI_ShaBu.json", {w("Button_close", "Button")}};
    choices(shaBu.widgets, "Button_0", "", true);
    out.push_back(shaBu);
    out.push_back({"UI/UI_Case.json",
                   {w("Image_bg", "ImageView"), w("Image_Case", "ImageView", "Image_bg"),
                    w("Button_close", "Button", "Image_bg")}});
    out.push_back({"UI/UI_Perfect.json",
                   {w("Image_bg", "ImageView"), w("Button_Next", "Button", "Image_bg"),
                    w("Image_role", "ImageView", "Image_bg")}});
    // Image_words is tied to Image_title, which is itself tied to Image_bg, so the two rules
    // together fix a chain of three widgets.
    out.push_back({"UI/UI_WellDone.json",
                   {w("Image_bg", "ImageView"), w("Image_Guang", "ImageView", "Image_bg"),
                    w("Image_title", "ImageView", "Image_bg"), w("Image_words", "ImageView", "Image_title"),
                    w("Button_reset", "Button", "Image_bg"), w("Button_next", "Button", "Image_bg")}});
    // Panel_brush_bg and Button_return must start hidden. The three buttons below the panel carry
    // no such demand of their own.
    out.push_back(
        {"UI/UI_Draw.json",
         {w("Button_draw", "Button"), w("Button_xiangji", "Button"), w("Button_ornament", "Button"),
          hidden(w("Panel_brush_bg", "Layout")), w("Button_brushes", "Button", "Panel_brush_bg"),
          w("Button_picture", "Button", "Panel_brush_bg"), w("Button_eraser", "Button", "Panel_brush_bg"),
          hidden(w("Button_return", "Button")), w("Panel_draw_sth", "Layout"),
          w("Image_prop_bg", "ImageView"), w("Image_adron", "ImageView")}});
    // The brush and picture layouts use the unpadded prefix and leave tags unchecked. Their nine
    // buttons must be direct children of Image_bg, as must the close button.
    LayoutRule brush{"UI/UI_Brush.json",
                     {w("Image_bg", "ImageView"), direct(w("Button_close", "Button", "Image_bg"))}};
    choices(brush.widgets, "Button_", "Image_bg", false);
    out.push_back(brush);
    LayoutRule picture{"UI/UI_Picture.json",
                       {w("Image_bg", "ImageView"), direct(w("Button_close", "Button", "Image_bg"))}};
    choices(picture.widgets, "Button_", "Image_bg", false);
    out.push_back(picture);
    // Unlike the brush and picture layouts, this one has zero-padded names and fixed tags:
    // Button_01 with tag 0 up to Button_09 with tag 8, all directly in Image_bg.
    LayoutRule adorn{"UI/UI_Adorn.json",
                     {w("Image_bg", "ImageView"), direct(w("Button_close", "Button", "Image_bg"))}};
    choices(adorn.widgets, "Button_0", "Image_bg", true);
    out.push_back(adorn);
    out.push_back(
        {"UI/UI_Camera.json",
         {w("Image_camera_bg", "ImageView"), w("Panel_photo", "Layout", "Image_camera_bg"),
          w("Button_facebook", "Button", "Image_camera_bg"), w("Button_photos", "Button", "Image_camera_bg"),
          w("Button_close", "Button", "Image_camera_bg")}});
    out.push_back({"UI/UI_NativeAd.json", {direct(w("Image_1", "ImageView"))}});
    // Button_video is looked for below Panel_video rather than just below Image_bg, so moving it
    // out of that panel breaks the rule.
    out.push_back({"UI/UI_Video.json",
                   {direct(w("Image_bg", "ImageView")), direct(w("Button_close", "Button", "Image_bg")),
                    w("Panel_video", "Layout", "Image_bg"), w("Button_video", "Button", "Panel_video"),
                    w("Panel_rate", "Layout", "Image_bg")}});
    LayoutRule gate{"UI/UI_Gate.json",
                    {direct(w("Image_bg", "ImageView")), w("Text_question", "Text", "Image_bg"),
                     w("Button_close", "Button", "Image_bg")}};
    // Adds one key per decimal digit, Button_key_0 to Button_key_9. The loop starts at 0, unlike
    // the one in `choices`.
    for (int d = 0; d <= 9; ++d)
        gate.widgets.push_back(w("Button_key_" + std::to_string(d), "Button", "Image_bg"));
    out.push_back(gate);
    // The timer buttons are written out because their suffixes 0, 15, 30 and 45 are part of the
    // names and do not run consecutively.
    out.push_back({"UI/UI_Parents.json",
                   {direct(w("Image_bg", "ImageView")), w("Button_music", "Button", "Image_bg"),
                    w("Button_effects", "Button", "Image_bg"), w("Button_open_all", "Button", "Image_bg"),
                    w("Button_start_again", "Button", "Image_bg"), w("Button_album", "Button", "Image_bg"),
                    w("Button_timer_0", "Button", "Image_bg"), w("Button_timer_15", "Button", "Image_bg"),
                    w("Button_timer_30", "Button", "Image_bg"), w("Button_timer_45", "Button", "Image_bg"),
                    w("Button_close", "Button", "Image_bg")}});
    // Two separate groups: the grid and close button below Image_bg, and the full image with its
    // four buttons below Panel_viewer, which names no parent.
    out.push_back({"UI/UI_Album.json",
                   {w("Image_bg", "ImageView"), w("Panel_grid", "Layout", "Image_bg"),
                    w("Button_close", "Button", "Image_bg"), w("Panel_viewer", "Layout"),
                    w("Image_full", "ImageView", "Panel_viewer"), w("Button_back", "Button", "Panel_viewer"),
                    w("Button_gallery", "Button", "Panel_viewer"), w("Button_mail", "Button", "Panel_viewer"),
                    w("Button_delete", "Button", "Panel_viewer")}});
    out.push_back({"UI/UI_Menu.json",
                   {w("Button_open", "Button"), w("Button_close", "Button"), w("Button_sound_off", "Button"),
                    w("Button_sound_on", "Button"), w("Button_home", "Button"), w("Button_more", "Button"),
                    w("Button_camera", "Button"), w("Button_next", "Button"), w("Button_dev", "Button")}});
    return out;
}

}  // namespace

// Initialization of a local static runs once, even with several threads calling, and the reference
// stays valid until the program's static objects are destroyed.
const std::vector<LayoutRule>& GameNames::layouts() {
    static const std::vector<LayoutRule> kLayouts = makeLayouts();
    return kLayouts;
}

// Both entries use the armature name LoadAnimation, so only the file path tells them apart. Each
// file has its own movement to provide: Ani_loading in one, Ani_loading1 in the other.
const std::vector<ArmatureRule>& GameNames::armatures() {
    static const std::vector<ArmatureRule> kArmatures = {
        {"Picture/LoadAnimation.ExportJson", "LoadAnimation", {{"Ani_loading"}}},
        {"Ani/LoadAnimation/LoadAnimation.ExportJson", "LoadAnimation", {{"Ani_loading1"}}},
    };
    return kArmatures;
}

const std::vector<AnimationRule>& GameNames::animations() {
    using L = MovementRule::Loop;
    // Each entry starts with the animation record's number and a description of its use. The woman
    // (8) and the man (18) need the same three movements: Ani_normal has to loop, while Ani_smile
    // and Ani_eyeclose have to play once. Where the code waits for completion, as with the start
    // armature and the clock, a looping movement would never end the wait.
    static const std::vector<AnimationRule> kAnimations = {
        {1, "the home screen's upper armature", {}, {}, {}},
        // The start armature hides itself when its movement completes.
        {2, "the home screen's start armature", {{"", L::Once}}, {}, {}},
        {8,
         "the home screen's woman",
         {{"Ani_normal", L::Loops}, {"Ani_smile", L::Once}, {"Ani_eyeclose", L::Once}},
         {},
         {}},
        {18,
         "the home screen's man",
         {{"Ani_normal", L::Loops}, {"Ani_smile", L::Once}, {"Ani_eyeclose", L::Once}},
         {},
         {}},
        // The clock ends the band-aid's and gauze's wait when it completes and rings at "time".
        {33, "the treatment clock", {{"", L::Once}}, {}, {"time"}},
        {34, "the shake hint", {}, {}, {}},
        {122, "the perfect screen's celebration", {}, {}, {}},
    };
    return kAnimations;
}

const std::vector<std::string>& GameNames::patientBones() {
    static const std::vector<std::string> kBones = {"Layer_eyeball_left", "Layer_eyeball_right"};
    return kBones;
}

const std::vector<std::string>& GameNames::frames() {
    static const std::vector<std::string> kFrames = [] {
        // Names that follow no numbering are listed here; the loops below add the numbered series,
        // for 65 names in total: 18 + 5 + 6 + 4 × 9.
        std::vector<std::string> f = {
            "logo.jpg",        "game_bg.png",       "bg_front.png",           "xueban_di.jpg",
            "black_bg.png",    "ui_loading_bg.png", "xingxingbiaoshi.png",    "Ani_jiantou.png",
            "yaogao.png",      "zhijia.png",        "Ani_item_yaogao_02.png", "chuangketie_bg_01.png",
            "pen_brush_1.png", "clean_brush.png",   "photos_logo.png",        "mao1.png",
            "mao2.png",        "mao3.png"};
        // Pads to two digits, so 5 becomes "05" and 12 would stay "12"; a series can grow past
        // nine without changing this.
        auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
        for (int i = 1; i <= 5; ++i) f.push_back("yaogao_tumo_" + two(i) + ".png");
        for (int i = 1; i <= 6; ++i) f.push_back("xiaoduye" + two(i) + ".png");
        // Four series share this loop because each runs from 01 to 09. One that gets a different
        // length needs a loop of its own.
        for (int i = 1; i <= 9; ++i) {
            f.push_back("chuangketie_" + two(i) + ".png");
            f.push_back("shabubao_xiao_" + two(i) + ".png");
            f.push_back("zhuangshiwu_" + two(i) + ".png");
            f.push_back("tuan_" + two(i) + ".png");
        }
        return f;
    }();
    return kFrames;
}

const std::vector<std::string>& GameNames::pictureFiles() {
    // These are bare file names, whereas the particle, shader and sound tables hold paths that
    // include the folder.
    static const std::vector<std::string> kFiles = {"video_icon.png", "btn_free_1.png"};
    return kFiles;
}

const std::vector<std::string>& GameNames::particles() {
    static const std::vector<std::string> kParticles = {"Particles/penwu.plist",   "Particles/smoke.plist",
                                                        "Particles/yizu2.plist",   "Particles/dange.plist",
                                                        "Particles/select.plist",  "Particles/paizhao.plist",
                                                        "Particles/paizhao1.plist"};
    return kParticles;
}

const std::vector<std::string>& GameNames::shaders() {
    // Vertex and fragment shaders are listed in pairs, .vsh before .fsh, so a new program needs
    // both lines.
    static const std::vector<std::string> kShaders = {"Shaders/GraphicsBoard_Color.vsh",
                                                      "Shaders/GraphicsBoard_Color.fsh",
                                                      "Shaders/GraphicsBoard_ColorWithPalette.vsh",
                                                      "Shaders/GraphicsBoard_ColorWithPalette.fsh",
                                                      "Shaders/GraphicsBoard_Stencil.vsh",
                                                      "Shaders/GraphicsBoard_Stencil.fsh"};
    return kShaders;
}

const std::vector<SoundName>& GameNames::sounds() {
    static const std::vector<SoundName> kSounds = [] {
        // The position in this array becomes the sound's number, so inserting or reordering names
        // renumbers the ones after them; append new names at the end.
        const char* names[] = {"bg",
                               "music-play",
                               "brush",
                               "btn_start",
                               "button",
                               "camera",
                               "diguan",
                               "drop",
                               "effect_kaixin_man",
                               "effect_kaixin_woman",
                               "effect_nanguo_man",
                               "effect_nanguo_woman",
                               "huanhu",
                               "huasa",
                               "item_complete",
                               "item_spray",
                               "jiguang",
                               "laser",
                               "menu_complete",
                               "naoling",
                               "select_role",
                               "siwang",
                               "time",
                               "wangnengqi",
                               "yaoshui",
                               "zhenguan",
                               "qingjingtu",
                               "mianhua",
                               "yaogao",
                               "guangzhao"};
        std::vector<SoundName> s;
        s.reserve(30);
        // The bound must match the array: a smaller one drops names, a larger one reads past the
        // end. Index 2 gives {2, "Sound/android/brush.ogg", false}; the flag is true just for the
        // first two, bg and music-play.
        for (int i = 0; i < 30; ++i)
            s.push_back({i, std::string("Sound/android/") + names[i] + ".ogg", i < 2});
        return s;
    }();
    return kSounds;
}

const std::vector<std::string>& GameNames::sceneSheets() {
    static const std::vector<std::string> kSheets = {"Picture/room.plist", "Picture/views.plist"};
    return kSheets;
}

const std::string& GameNames::loadingSheet() {
    // A single path rather than a list, kept static so that the returned reference does not
    // dangle.
    static const std::string kSheet = "Picture/background.plist";
    return kSheet;
}

}  // namespace contentcheck
