// The limits within which a text may be hyphenated, as a text area's properties and the settings give them.
#pragma once

namespace GyrHyphen {

struct HyphenationLimits
{
    int remainCount = 2;                  // least characters of a word before a point; below 1 counts as 1
    int pushCount = 2;                    // least characters of a word after a point
    int minimumWordLength = 1;            // least characters of a word that is hyphenated at all
    bool hyphenateHyphenatedWords = true; // a word joined to another by a hyphen may be hyphenated too
    bool hyphenateCapitalWords = true;    // a word written only in capitals may be hyphenated
    // The counts are the dictionary's own minimum ("hyphen-min" without exceptions): they then do not bind exception
    // words, whose points were chosen one by one.
    bool remainFromDictionary = false;
    bool pushFromDictionary = false;

    // Equal limits give every word the same points.
    bool operator==(const HyphenationLimits&) const = default;
};

} // namespace GyrHyphen
