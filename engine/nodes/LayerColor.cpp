/*
 * Draws a rectangle of a single colour from one cached quad that is rebuilt on change, not per
 * frame. A change of size, displayed colour or displayed opacity passes through an override that
 * first lets Layer store the new value and then calls updateQuad(), which reads it back. draw()
 * only hands the finished quad over, so any new input to the quad must call updateQuad() too.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B::TRANSPARENT); }

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->init() || !layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor::~LayerColor() = default;

bool LayerColor::init() {
    if (!Layer::init()) return false;
    updateQuad();
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Coming last, this rebuilds the quad through the override below, with colour and opacity
    // already set.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
void LayerColor::changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updateQuad();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateQuad();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateQuad();
}

void LayerColor::updateQuad() {
    const float w = contentSize_.width, h = contentSize_.height;
    quad_.bl.x = 0, quad_.bl.y = 0;
    quad_.br.x = w, quad_.br.y = 0;
    quad_.tl.x = 0, quad_.tl.y = h;
    quad_.tr.x = w, quad_.tr.y = h;
    const uint8_t a = displayedOpacity_;
    // Adding 127 rounds to the nearest value instead of down: c = 100 with a = 130 gives 13127 /
    // 255 = 51, where plain division would give 50.
    auto premultiply = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    Color4B c(premultiply(displayedColor_.r), premultiply(displayedColor_.g), premultiply(displayedColor_.b),
              a);
    quad_.bl.color = quad_.br.color = quad_.tl.color = quad_.tr.color = c;
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // A layer with no width or height, or a negative one, submits nothing.
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    renderer.drawQuad(quad_, transform, DrawState{nullptr, blend_, nullptr, displayedOpacity_ == 255});
}

}  // namespace engine
