/*
 * Defines the destructor of the base for actions with a duration.
 */
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

FiniteTimeAction::~FiniteTimeAction() = default;

}  // namespace engine
