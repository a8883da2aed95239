// Provisional: ruby layout comes with fine typography. Until then a ruby and its parts make no areas of their own,
// and their content lays out in the line around them.
#include "fotree/elements/RubyImpl.h"

namespace GyrEngine {

void RubyImpl::beforeFormatting(FObject*) {}
void RubyImpl::startFormatting(FObject*) {}
void RubyImpl::endFormatting(FObject*) {}
void RubyContainerImpl::beforeFormatting(FObject*) {}
void RubyContainerImpl::startFormatting(FObject*) {}
void RubyContainerImpl::endFormatting(FObject*) {}
void RubyBaseImpl::beforeFormatting(FObject*) {}
void RubyBaseImpl::startFormatting(FObject*) {}
void RubyBaseImpl::endFormatting(FObject*) {}
void RubyTextImpl::beforeFormatting(FObject*) {}
void RubyTextImpl::startFormatting(FObject*) {}
void RubyTextImpl::endFormatting(FObject*) {}

} // namespace GyrEngine
