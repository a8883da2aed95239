// Provisional: reading a document's style-sheet processing instructions comes with the CSS style sheets. Until
// then a document has none, and its root element decides its formatter type.
#include "engine/Formatter.h"

namespace GyrEngine {

Formatter::PreferredStyleSheet Formatter::findPreferredStyleSheet(std::istream&, const ZuUri::ContentInfo*,
                                                                  const UnicodeString&, const UnicodeString&)
{
    return {};
}

} // namespace GyrEngine
