// The accessibility text of areas: what a reader of the document hears for a text run that a line break cut,
// hyphenated or ended at a dropped space, and for any other area the text of the runs inside it.
#include "areas/text/TextArea.h"
#include "properties/FPNames.h"

#include <vector>

namespace GyrEngine {

namespace {

// The actual text of one run, as its marks say it.
UnicodeString runActualText(const TextArea& run)
{
    if (run.hasTextFlag(TextFlag::ExplicitActualText))
        return run.getTrait(fp::alternative_text).getStringValue();
    UnicodeString text = run.getText();
    if (!run.hasTextFlag(TextFlag::SoftHyphensPreserved))
        text.findAndReplace(UnicodeString(u'\u00AD'), UnicodeString());
    if (run.hasTextFlag(TextFlag::HyphenatedEnd)) {
        const UnicodeString hyphen = run.getHyphenationCharacter();
        if (!hyphen.isEmpty() && text.endsWith(hyphen))
            text.truncate(text.length() - hyphen.length());
        else if (!text.isEmpty() && (text.endsWith(UnicodeString(u'-')) || text.endsWith(UnicodeString(u'\u2010'))))
            text.truncate(text.length() - 1);
    } else if (run.hasTextFlag(TextFlag::BreakSpace)) {
        text.append(u' ');
    }
    return text;
}

} // namespace

UnicodeString Area::getActualText() const
{
    if (const auto* run = zu_cast<const TextArea>(this))
        return runActualText(*run);
    // The runs below, in document order; their own children (glyphs, marks) are not text of the area.
    UnicodeString text;
    std::vector<const ZuCommonNS::ZuNode*> pending;
    for (const ZuCommonNS::ZuNode* node = getFirstChild(); node || !pending.empty();) {
        if (!node) {
            node = pending.back()->getNextSibling();
            pending.pop_back();
            continue;
        }
        if (const auto* run = zu_cast<const TextArea>(node)) {
            text.append(runActualText(*run));
            node = node->getNextSibling();
            continue;
        }
        pending.push_back(node);
        node = node->getFirstChild();
    }
    return text;
}

} // namespace GyrEngine
