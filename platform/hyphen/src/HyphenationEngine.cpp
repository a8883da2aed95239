/*
 * Builds an engine from a pattern file and the optional exception file beside it, and decides
 * which characters belong to words. load() makes the engine first and fills its exceptions
 * afterwards, because checking an entry needs the alphabet of the patterns.
 */
#include "hyphen/HyphenationEngine.h"

#include "ExceptionList.h"
#include "PatternSet.h"
#include "TextFile.h"
#include "Word.h"
#include "WordPointsCache.h"

#include <filesystem>

namespace GyrHyphen {

HyphenationEngine::HyphenationEngine(const UnicodeString& source, std::unique_ptr<PatternSet> patterns,
                                     std::unique_ptr<ExceptionList> exceptions)
    : m_source(source), m_patterns(std::move(patterns)), m_exceptions(std::move(exceptions)),
      m_wordPoints(std::make_unique<WordPointsCache>())
{
    // Answers the rule once for each ASCII character. It asks m_patterns, so that member must be
    // set by now.
    for (size_t c = 0; c < m_asciiWordChars.size(); ++c)
        m_asciiWordChars[c] = isWordCharByRule(UChar32(c));
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
HyphenationEngine::~HyphenationEngine() = default;

ZuCommonNS::ZuPtr<HyphenationEngine> HyphenationEngine::load(const UnicodeString& patternFile, ErrorListener listener,
                                                             void* context)
{
    std::string path;
    patternFile.toUTF8String(path);
    // A pattern file that cannot be read or is damaged throws a ZuError, which is left to the
    // caller.
    auto patterns = std::make_unique<PatternSet>(PatternFile::read(path, patternFile));
    ZuCommonNS::ZuPtr<HyphenationEngine> engine(
        new HyphenationEngine(patternFile, std::move(patterns), std::make_unique<ExceptionList>()));

    // The side file is optional: only a file that exists and cannot be used is worth a report.
    constexpr std::string_view patternSuffix = ".dic";
    // "hyph_de.dic" becomes "hyph_de.exc"; the ending is replaced by its length, whatever its
    // case.
    if (path.size() > patternSuffix.size())
        path.replace(path.size() - patternSuffix.size(), patternSuffix.size(), ".exc");
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return engine;
    UnicodeString sideFile = UnicodeString::fromUTF8(path);
    UnicodeString text;
    if (std::optional<ZuError> failure = readTextFile(path, sideFile, text)) {
        if (listener)
            listener(*failure, context);
        return engine;
    }
    ExceptionList::ReadOptions options;
    options.source = sideFile;
    options.allowNonEolWords = true;
    options.isWordChar = [&engine](UChar32 c) { return engine->isWordChar(c); };
    options.report = [&](const ZuError& problem) { return listener && listener(problem, context); };
    // The result is not needed: if the listener stops the reading, the engine keeps the entries
    // read so far.
    engine->m_exceptions->read(text, options);
    return engine;
}

std::pair<int, int> HyphenationEngine::getHyphenMin() const
{
    return {m_patterns->leftHyphenMin(), m_patterns->rightHyphenMin()};
}

size_t HyphenationEngine::rememberedWords() const
{
    return m_wordPoints->size();
}

// The patterns may spell words with characters that are neither letters nor marks, and these count
// too. The character is folded first because the alphabet of a pattern file is gathered folded.
bool HyphenationEngine::isWordCharByRule(UChar32 c) const
{
    return isLetterOrMark(c) || m_patterns->spells(foldLetter(c));
}

} // namespace GyrHyphen
