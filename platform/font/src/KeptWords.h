// The short shaped texts (words, mostly) kept by the fonts of one font manager, under one bound for all of them.
//
// Each font keeps its own words, so that a lookup reads only its font's, but the generations belong to the whole
// cache: when the words kept since the last turn, in every font together, reach a generation's size, every font's
// newer words become its older ones and its older ones go. A document set in many fonts thus keeps as many words
// as one set in one font, not as many for each font. A word found among a font's older words is kept among its newer
// ones too. Everything here is done under one lock.
#pragma once

#include "common/ZuPtr.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unicode/unistr.h>
#include <vector>

namespace GyrFont {

class ShapedRun;
struct ShapeProbe;
// The words of one font; defined beside shaping.
struct FontWords;

class KeptWords
{
public:
    KeptWords();
    ~KeptWords();
    KeptWords(const KeptWords&) = delete;
    KeptWords& operator=(const KeptWords&) = delete;

    // A new font's share of the cache, which it gives back with `leave` when it goes.
    FontWords* join();
    void leave(FontWords* font);

    // The run `font` keeps for `probe`, or null.
    ZuCommonNS::ZuPtr<ShapedRun> find(FontWords& font, const ShapeProbe& probe);
    // Keeps `run`, shaped by `font` from `text` with the options it holds, unless another thread kept the same
    // meanwhile.
    void keep(FontWords& font, const UnicodeString& text, std::size_t hash, const ZuCommonNS::ZuPtr<ShapedRun>& run);

private:
    // Makes room for one more newer word: when the newer words of all fonts fill a generation, they become the
    // older ones and the older ones go.
    void makeRoom();

    std::mutex m_lock;
    std::vector<std::unique_ptr<FontWords>> m_fonts;
    // The newer words of all fonts together.
    std::size_t m_newerCount = 0;
};

} // namespace GyrFont
