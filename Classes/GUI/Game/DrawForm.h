// The decoration stage: paint, stamp and adorn the treated hand, then take
// its photo. Normal mode shows the stage buttons (draw, adornment, camera);
// drawing mode shows the tool panel and paints on a GraphicsBoard.
#pragma once

#include <array>

#include "Classes/GUI/Form.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Ref;
class RenderTexture;
class Sprite;
namespace ui {
class ImageView;
class Layout;
class Widget;
}  // namespace ui
}  // namespace engine

class GraphicsBoard;
class MenuControl;
class PlayerControl;

class DrawForm : public Form {
public:
    /// The brush colours, by the player's brush index.
    static constexpr std::array<engine::Color3B, 9> BRUSH_COLORS = {{{115, 106, 236},
                                                                     {232, 111, 237},
                                                                     {236, 116, 108},
                                                                     {108, 236, 188},
                                                                     {255, 169, 86},
                                                                     {255, 88, 138},
                                                                     {104, 241, 116},
                                                                     {104, 186, 240},
                                                                     {242, 255, 83}}};
    /// Tags in the layout root of the two photo sparkles, and of the camera
    /// flash on the form.
    static constexpr int kParticleTag1 = 100001;
    static constexpr int kParticleTag2 = 100002;
    static constexpr int kFlashTag = 100;
    /// Action tag of the camera button's bounce.
    static constexpr int kCameraBounceTag = 100101;
    /// Action tag of the draw and adornment buttons' slide aside and back.
    static constexpr int kSlideTag = 100102;
    /// A finger move shorter than this (design units) waits for more.
    static constexpr int kMinStrokeStep = 11;

    /// Observes the chooser notifications until it is destroyed.
    DrawForm();
    ~DrawForm() override;
    bool init() override;

    /// The photo: the layout root with the patient, monsters, adornment and
    /// drawing, without the menu and the stage buttons. Autoreleased.
    engine::RenderTexture* getPictureRender() override;

    /// Shows or hides the draw, camera and adornment buttons and the tray.
    void photoSetting(bool visible);
    /// True: stops the stage buttons' animations and puts them back.
    /// False: starts the camera bounce again.
    void stopBtnAction(bool stop);
    void addParticle();
    void releaseParticle();
    /// The eraser becomes the tool.
    void selectBtnEraser();
    void setDrawBtnAndAdornBtnEnable(bool enabled);

    void onDrawButtonClicked(engine::Ref* sender, TouchType type);
    void onAdornButtonClicked(engine::Ref* sender, TouchType type);
    void onCameraButtonClicked(engine::Ref* sender, TouchType type);
    void onBrushButtonClicked(engine::Ref* sender, TouchType type);
    void onPictureButtonClicked(engine::Ref* sender, TouchType type);
    void onEraserButtonClicked(engine::Ref* sender, TouchType type);
    void onReturnButtonClicked(engine::Ref* sender, TouchType type);
    /// Takes the last stroke, stamp or erase back.
    void onUndoButtonClicked(engine::Ref* sender, TouchType type);
    /// Brings the last step taken back again.
    void onRedoButtonClicked(engine::Ref* sender, TouchType type);
    /// Touches on the drawing panel: strokes or stamps while drawing.
    void onDrawSthListener(engine::Ref* sender, TouchType type);
    /// Touches on the patient: outside drawing, the first one starts drawing
    /// and paints on.
    void onPatientTouched(engine::Ref* sender, TouchType type);
    /// Touches on the adornment: dragged and wobbled in normal mode.
    void onAdronImgListener(engine::Ref* sender, TouchType type);

    // What the choosers post.
    void setBrushColor(engine::Ref* object);
    void setPictureImg(engine::Ref* object);
    void setAdornImg(engine::Ref* object);
    /// "setDrawFormBtnVisible": with an object the photo screen opened.
    void closeFormCallBack(engine::Ref* object);

    /// After the flash: opens the photo screen.
    void cameraCallback();

    GraphicsBoard* getBoard() const { return board; }
    PlayerControl* getPatient() const { return patient; }
    MenuControl* getMenu() const { return menu; }
    engine::ui::ImageView* getAdornImage() const { return adornImage; }
    bool getIsDrawing() const { return isDrawing; }
    bool getIsStrokeMode() const { return isStrokeMode; }
    const engine::Vec2& getLastTouch() const { return lastTouch; }
    const engine::Color4B& getBoardColor() const { return boardColor; }
    /// The pen's colour shown on the brushes button; null without the button.
    engine::Sprite* getColourDot() const { return colourDot; }

private:
    // The parts of init, in the order they are built.
    void initStageButtons();
    void initToolPanel();
    void initBoard(const engine::Size& win);
    void initPatient(const engine::Size& win);
    /// A button of the tool panel, by name; null (logged) when the panel lacks it.
    engine::ui::Widget* panelButton(const char* name);
    /// The remaining monsters and water drops around the hand at `hand`.
    void addMonsters(const engine::Vec2& hand);
    void putStageBack();
    /// The draw button's work: the tool panel instead of the stage buttons.
    void enterDrawing();
    /// A stroke, stamp or erase step at `at` (board coordinates).
    void paint(TouchType type, const engine::Vec2& at);
    void showPenColour(const engine::Color3B& colour);
    void runCameraAction();
    void runDrawBtnMoveOut();
    void runDrawBtnMoveIn();
    /// Moves a stage button to `to` over 0.3 s, unless a finger holds it.
    void slideStageButton(engine::ui::Widget* button, const engine::Vec2& to);
    /// A tool button's touch: held still while pressed; true on the lift.
    bool toolTouchEnded(engine::Ref* sender, TouchType type);
    /// Stops the previous tool button's jump and starts `button`'s (null: none).
    void startToolJump(engine::ui::Widget* button, bool movesStageButtons);
    /// Opens a chooser above the stage (null: already open).
    static void showChooser(Form* chooser);
    /// Undo and redo are dimmed while there is nothing to take back or bring again.
    void refreshHistoryButtons();

    // All not owned: widgets of the layout, or children of this form.
    engine::ui::Widget* drawButton = nullptr;
    engine::ui::Widget* cameraButton = nullptr;
    engine::ui::Widget* adornButton = nullptr;
    engine::ui::Widget* brushPanel = nullptr;
    engine::ui::Widget* brushesButton = nullptr;
    engine::ui::Widget* pictureButton = nullptr;
    engine::ui::Widget* eraserButton = nullptr;
    engine::ui::Widget* returnButton = nullptr;
    MenuControl* menu = nullptr;
    engine::ui::Widget* drawPanel = nullptr;
    GraphicsBoard* board = nullptr;  // null when the board could not be made: no painting then
    engine::Vec2 lastTouch;
    engine::Color4B boardColor;
    bool isDrawing = false;
    // Strokes from the start, in the board's first brush (red).
    bool isStrokeMode = true;
    engine::ui::ImageView* adornImage = nullptr;
    PlayerControl* patient = nullptr;  // not owned: the patient's own instance holds it
    engine::ui::Widget* bouncingButton = nullptr;
    engine::Vec2 cameraButtonPos;
    engine::Vec2 drawButtonPos;
    engine::Vec2 adornButtonPos;
    engine::Vec2 bouncingButtonPos;
    bool bouncingMovesStage = false;
    engine::ui::Widget* propBg = nullptr;
    engine::ui::Widget* undoButton = nullptr;
    engine::ui::Widget* redoButton = nullptr;
    engine::Sprite* colourDot = nullptr;  // a child of the brushes button
    bool patientStroke = false;           // a touch on the patient is painting
};
