// The hyphenator: finds the pattern file of a language in a dictionary folder, loads it as an engine on first use,
// and answers every hyphenation question of the line breakers for a given engine.
//
// Language keys are a language code, two letters (ISO 639-1) or three (ISO 639-2 or -3, "eng" and "en" alike),
// optionally followed by a script and a country, separated by "-" or "_": "en", "eng", "en-GB", "sr_Latn_RS". A key
// finds the file of its language and country, else the one without country, else the one of the language's usual
// country, else the first of the language. The dictionary folder is searched first and the system's pattern folder
// after it, for languages the first has no file for. Pattern files are named
// hyph_<language>[_<Script>][_<COUNTRY>].dic.
//
// A null engine is a language without patterns: it has no points, no exception words and no hyphen minimum.
#pragma once

#include "hyphen/HyphenatePosition.h"
#include "hyphen/HyphenationDefs.h"
#include "hyphen/HyphenationLimits.h"

#include <memory>
#include <unicode/umachine.h>
#include <utility>
#include <vector>

namespace GyrHyphen {

class HyphenationEngine;
class QmHyphenationDic;
class EngineRegistry;

class QmHyphenatorBase
{
public:
    // The system's own pattern folder, searched after the dictionary folder.
    static const char* const s_systemFolder;

    explicit QmHyphenatorBase(const UnicodeString& dictionaryPath);
    virtual ~QmHyphenatorBase();
    QmHyphenatorBase(const QmHyphenatorBase&) = delete;
    QmHyphenatorBase& operator=(const QmHyphenatorBase&) = delete;

    const UnicodeString& getDictionaryPath() const { return m_dictionaryPath; }

    // Whether a pattern file exists for the key; nothing is loaded.
    bool isHyphenatableLang(const UnicodeString& key) const;
    // The engine of the key, loaded on first use and kept; null when no file serves the key or the file is
    // damaged. A damaged file is reported to the listener with its context until one call passed a context.
    HyphenationEngine* getEngine(const UnicodeString& key, ErrorListener listener, void* context);

    // The rightmost point of `word` that leaves at least `minPos` UTF-16 units before it and lies at or before
    // `maxPos`, and that the limits allow (`pushCount` and the exemption of exception words; the remain side is
    // `minPos`, which the caller has already chosen). `pre` receives the word up to the point as spelled at a
    // break, without the hyphen, and `post` the rest as spelled at the start of the next line. False, with both
    // texts empty, when there is no such point.
    bool breakWordByHyphenation(const HyphenationEngine* engine, const UnicodeString& word, int maxPos, int minPos,
                                const HyphenationLimits& limits, UnicodeString& pre, UnicodeString& post,
                                const QmHyphenationDic* dictionary) const;
    // Every point of every word of `text` that the limits allow, in text order; true when there is one.
    bool getHyphenatePosition(const HyphenationEngine* engine, const UnicodeString& text,
                              const HyphenationLimits& limits, std::vector<HyphenatePosition>& positions,
                              const QmHyphenationDic* dictionary) const;
    // The same for the words that reach into the units [from, to) of `text` alone, each found and hyphenated as a
    // word of the whole text: a caller that reads the points of one part, with the text around it as context,
    // asks about the words of that part and not those of its context.
    bool getHyphenatePosition(const HyphenationEngine* engine, const UnicodeString& text, int from, int to,
                              const HyphenationLimits& limits, std::vector<HyphenatePosition>& positions,
                              const QmHyphenationDic* dictionary) const;

    // Whether the word is listed as one that must not end a line; asked with the empty word, whether any is listed.
    bool checkNonEolWord(const HyphenationEngine* engine, const UnicodeString& word) const;
    // The length in UTF-16 units of the longest exception word that begins at `position` of `text` (scripts written
    // without spaces need it to keep such a word whole), 0 when none does, and -1 when the engine lists no exception
    // words at all, so that the caller stops asking.
    int checkExceptionWord(const HyphenationEngine* engine, const UnicodeString& text, int position) const;
    bool isWordChar(const HyphenationEngine* engine, UChar32 c) const;
    // Whether the text is not empty and made of word characters only.
    bool isWordStr(const HyphenationEngine* engine, const UnicodeString& text) const;
    // The least numbers of characters before and after a point that the engine's patterns were made for.
    std::pair<int, int> getHyphenMin(const HyphenationEngine* engine) const;

    // The hyphen with which callers spell a broken word, U+002D unless set.
    QmHyphenatorBase& setOutHyphen(char16_t c);
    char16_t getOutHyphen() const { return m_outHyphen; }

private:
    UnicodeString m_dictionaryPath;
    std::unique_ptr<EngineRegistry> m_registry;
    char16_t m_outHyphen = u'-';
};

} // namespace GyrHyphen
