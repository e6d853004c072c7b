#include "engine/core/DirectorHooks.h"

namespace engine {

DirectorHooks::~DirectorHooks() = default;

}  // namespace engine
