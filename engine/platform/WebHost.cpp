/*
 * Forwards the engine's calls to functions the web page supplies in an Emscripten build. Elsewhere
 * the same entry points compile to stubs, so callers need no platform checks of their own.
 */
#include "engine/platform/WebHost.h"

#include <cstdlib>

#include "engine/base/Log.h"

#ifdef __EMSCRIPTEN__
extern "C" {
// web/host.js
int mendora_web_host_has(const char* method);
char* mendora_web_host_call(const char* method, const char* const* args, int count);
void mendora_web_data_changed();
}
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

bool WebHost::has(const char* method) { return mendora_web_host_has(method) != 0; }

bool WebHost::call(const char* method, const std::vector<std::string>& args, std::string* result) {
    std::vector<const char*> pointers;
    pointers.reserve(args.size());
    // These pointers borrow the text held in `args`, which must stay unchanged until the page has
    // answered.
    for (const std::string& a : args) pointers.push_back(a.c_str());
    // Null when the method is missing or threw (the page logged why).
    char* answer = mendora_web_host_call(method, pointers.data(), static_cast<int>(pointers.size()));
    if (!answer) {
        log("web host %s failed", method);
        return false;
    }
    if (result) *result = answer;
    // Freed whether or not the caller asked for the text; the copy into `result` has to come
    // first.
    std::free(answer);
    return true;
}

void WebHost::dataChanged() { mendora_web_data_changed(); }

#else

bool WebHost::has(const char*) { return false; }
bool WebHost::call(const char*, const std::vector<std::string>&, std::string*) { return false; }
void WebHost::dataChanged() {}

#endif

}  // namespace engine
