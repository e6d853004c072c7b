/*
 * Takes a hook out of the Director's list when it is destroyed.
 */
#include "engine/core/DirectorHooks.h"

#include "engine/core/Director.h"

namespace engine {

DirectorHooks::~DirectorHooks() { Director::removeHooks(this); }

}  // namespace engine
