/*
 * Holds the out-of-line definition of the visitor interface's virtual destructor.
 */
#include "engine/core/FieldVisitor.h"

namespace engine {

FieldVisitor::~FieldVisitor() = default;

} // namespace engine
