// Provisional: the formatter option topics whose keys are not written yet. Each answers no keys, so the options
// keep the defaults of their fields and are neither read nor written.
#include "settings/FormatterOptionKeys.h"

namespace GyrEngine::formatterOptions {

Topic totalFitLineBreaking()
{
    return {};
}
Topic hyphenation()
{
    return {};
}
Topic unbreakableWords()
{
    return {};
}

} // namespace GyrEngine::formatterOptions
