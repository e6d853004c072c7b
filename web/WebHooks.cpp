// What the page and its tests may ask the running game, by name from
// JavaScript (Module.ccall).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/SceneQuery.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

// The world centre, in design units, of the front-most shown node named
// NAME ("@NAME") or tagged TAG ("#TAG") in the running scene, as "X,Y";
// "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mendora_web_where(const char* selector) {
    static std::string answer;
    answer.clear();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string text = selector ? selector : "";
    if (!scene || text.size() < 2) return answer.c_str();
    engine::Node* node = nullptr;
    if (text[0] == '@') {
        node = app::SceneQuery::findByName(scene, text.substr(1));
    } else if (text[0] == '#') {
        char* end = nullptr;
        long tag = std::strtol(text.c_str() + 1, &end, 10);
        if (end && *end == '\0') node = app::SceneQuery::findByTag(scene, static_cast<int>(tag));
    }
    if (!node) return answer.c_str();
    engine::Vec2 centre = app::SceneQuery::worldCentre(node);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f,%.2f", static_cast<double>(centre.x),
                  static_cast<double>(centre.y));
    answer = buffer;
    return answer.c_str();
}
