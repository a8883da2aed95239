// The hyphenation rules of one language: the patterns of one pattern file, with the exception words and the words
// that must not end a line that a side file beside it may list.
//
// Engines are made by a hyphenator (QmHyphenatorBase::getEngine), which shares one engine among every language key
// that finds the same file; a document's dictionary holds its engine with a counted reference. An engine never
// changes after loading except for the caches in which it remembers the pattern points of each word it was asked
// about and the points each word of a text got under the limits of the question, so it may serve several threads.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "hyphen/HyphenationDefs.h"

#include <array>
#include <memory>
#include <unicode/umachine.h>
#include <utility>

namespace GyrHyphen {

class ExceptionList;
class PatternSet;
class WordPointsCache;

class HyphenationEngine : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(HyphenationEngine, ZuCommonNS::ZuRCObject, 0x48794E67) // "HyNg"
public:
    // Reads a pattern file and its side file (the same name ending in ".exc" in place of ".dic"). A pattern file
    // that cannot be read or is not in the pattern format throws a ZuError; problems in the side file go to the
    // listener and leave the engine without the entries concerned.
    static ZuCommonNS::ZuPtr<HyphenationEngine> load(const UnicodeString& patternFile, ErrorListener listener,
                                                     void* context);
    ~HyphenationEngine() override;

    const UnicodeString& getSource() const { return m_source; }
    // The pattern file's least numbers of characters before and after a point; 0 where it gives none.
    std::pair<int, int> getHyphenMin() const;
    // Letters and combining marks of any script, and every character that the patterns spell words with.
    bool isWordChar(UChar32 c) const
    {
        return c >= 0 && c < UChar32(m_asciiWordChars.size()) ? m_asciiWordChars[size_t(c)] : isWordCharByRule(c);
    }

    const PatternSet& patterns() const { return *m_patterns; }
    const ExceptionList& exceptions() const { return *m_exceptions; }
    WordPointsCache& wordPoints() const { return *m_wordPoints; }
    // How many words of texts the engine remembers the points of.
    size_t rememberedWords() const;

private:
    bool isWordCharByRule(UChar32 c) const;

    HyphenationEngine(const UnicodeString& source, std::unique_ptr<PatternSet> patterns,
                      std::unique_ptr<ExceptionList> exceptions);

    UnicodeString m_source;
    std::unique_ptr<PatternSet> m_patterns;
    std::unique_ptr<ExceptionList> m_exceptions;
    std::unique_ptr<WordPointsCache> m_wordPoints;
    // The answers of isWordChar for ASCII, which every word of prose asks for each of its letters.
    std::array<bool, 128> m_asciiWordChars{};
};

} // namespace GyrHyphen
