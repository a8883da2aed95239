// A pattern file, read and checked before the pattern library sees any of it.
//
// The format is the one of the Debian hyphen-* packages: the first line names the character set, then each line
// holds a keyword (LEFTHYPHENMIN 2, NEXTLEVEL, ...), a comment (% or #) or one pattern such as ".a2ch4" or a
// respelling pattern such as "f1f/ff=f,1,2". The pattern library trusts its input, so every line it will read is
// checked here, and what it gets is a clean copy: the character set and the checked keyword and pattern lines only.
#pragma once

#include "Charset.h"
#include "hyphen/HyphenationDefs.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GyrHyphen {

class PatternFile
{
public:
    // Throws a ZuError naming the file (and the line) when it cannot be read or is not a pattern file.
    static PatternFile read(const std::string& path, const UnicodeString& source);
    static PatternFile parse(std::string_view bytes, const UnicodeString& source);

    // The checked lines the pattern library is to read, taken by the pattern set.
    std::string takeCleanText() { return std::move(m_cleanText); }
    std::unique_ptr<Charset> takeCharset() { return std::move(m_charset); }
    int leftHyphenMin() const { return m_leftHyphenMin; }
    int rightHyphenMin() const { return m_rightHyphenMin; }
    // The folded letters the patterns are spelled with, sorted.
    const std::vector<UChar32>& alphabet() const { return m_alphabet; }

private:
    PatternFile() = default;
    class Checker;

    std::string m_cleanText;
    std::unique_ptr<Charset> m_charset;
    int m_leftHyphenMin = 0;
    int m_rightHyphenMin = 0;
    std::vector<UChar32> m_alphabet;
};

} // namespace GyrHyphen
