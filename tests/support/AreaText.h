// The text that areas show, for tests that look at laid-out lines.
#pragma once

#include "areas/Area.h"

#include <map>
#include <string>

namespace GyrEngine::testing {

// The text of a line (or any area): the texts of the text areas inside it, in order.
inline std::string lineText(const Area* line)
{
    std::string text;
    for (const Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea()) {
            std::string piece;
            text += child->getText().toUTF8String(piece);
        } else {
            text += lineText(child);
        }
    }
    return text;
}

// Numbered words (w12x) for documents whose every word must come out once: each call hands on the next `count`
// words, joined by spaces, and counts each once in `words`.
class NumberedWords
{
public:
    // Numbers the words from `first` on.
    explicit NumberedWords(std::map<std::string, int>& words, int first = 0) : m_words(words), m_next(first) {}

    std::string operator()(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const std::string word = "w" + std::to_string(m_next++) + "x";
            m_words[word] = 1;
            text += (i ? " " : "") + word;
        }
        return text;
    }

private:
    std::map<std::string, int>& m_words;
    int m_next;
};

} // namespace GyrEngine::testing
