// Words and phrases that must never be broken across lines, listed in `unbreakable-words` elements of the option
// file or in the files they name, and the colour that highlights them where they are found.
//
// Matching runs at every code-point position of every text, so the lists are indexed by their first code point:
// a position whose character starts no listed line costs one lookup.
#include "common/ZuFileGate.h"
#include "common/ZuStringUtil.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"
#include "common/ZuXmlUtil.h"
#include "engine/Errors.h"
#include "settings/FormatterOptionsCommon.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using ZuCommonNS::ZuFileGate;
using ZuCommonNS::ZuXmlParser;

namespace {

bool isWordSeparator(UChar32 c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// How far from `start` the text holds the words of an unbreakable-words entry one after the other, separated by
// white space that may run across lines; 0 where it does not. The first `skip` units are known to match.
int matchedLength(const std::vector<UnicodeString>& words, const UnicodeString& text, int start, int end, int skip)
{
    int pos = start;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const UnicodeString& word = words[w];
        if (end - pos < word.length())
            return 0;
        for (int32_t i = w == 0 ? skip : 0; i < word.length(); ++i)
            if (pos + i >= text.length() || text[pos + i] != word[i])
                return 0;
        pos += word.length();
        if (w + 1 == words.size())
            return pos - start;
        if (pos >= end || !isWordSeparator(text.char32At(pos)))
            return 0;
        while (pos < end && isWordSeparator(text.char32At(pos)))
            ++pos;
    }
    return 0;
}

std::vector<UnicodeString> wordsOf(const UnicodeString& line)
{
    std::vector<UnicodeString> words;
    int32_t from = 0;
    for (int32_t space = line.indexOf(u' '); space >= 0; from = space + 1, space = line.indexOf(u' ', from))
        words.emplace_back(line, from, space - from);
    words.emplace_back(line, from);
    return words;
}

// The text directly inside the root element of a separate list file, after a line feed; empty when the file has no
// root element.
UnicodeString linesOfFile(const ZuUri& uri)
{
    ZuPtr<ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES, true);
    parser->parse(uri.toString());
    while (!parser->isEnd()) {
        if (parser->next() != ZuXmlParser::EVENT_START_ELEMENT)
            continue;
        if (parser->getDepth() != 1)
            break;
        return FormatterSettings::loadUnbreakableWordsSub(*parser);
    }
    return UnicodeString();
}

} // namespace

UnicodeString FormatterSettings::loadUnbreakableWordsSub(ZuXmlParser& parser)
{
    int depth = parser.getDepth();
    UnicodeString collected;
    while (!parser.isEnd()) {
        int event = parser.next();
        if (parser.getDepth() != depth)
            continue;
        if (event == ZuXmlParser::EVENT_TEXT) {
            UnicodeString text = parser.getText();
            if (!text.trim().isEmpty())
                collected += u"\n" + text;
        } else if (event == ZuXmlParser::EVENT_START_ELEMENT || event == ZuXmlParser::EVENT_END_ELEMENT) {
            break;
        }
    }
    return collected;
}

void FormatterSettings::loadUnbreakableWords(OptionElement& element)
{
    UnicodeString src = element.attribute(u"src");
    src.trim();
    UnicodeString ownText = loadUnbreakableWordsSub(element.parser());
    UnicodeString lines(ownText);
    if (!src.isEmpty()) {
        ZuUri uri(ZuUri(element.baseUri()), src);
        // The list file passes the file-access limits in force, as everything else an option file names.
        if (ZuFileGate::check(uri) == ZuCommonNS::ZuAccessVerdict::Allowed)
            lines += u"\n" + linesOfFile(uri);
        else
            pushError(engineError(QmEngineErrorCode::CannotAccessFile, uri.toString()));
    }
    lines.findAndReplace(u"\t", u" ");
    lines.findAndReplace(u"\r", u"\n");

    auto& index = m_members.unbreakableWordIndex;
    UnicodeString newLines;
    bool hasNewLine = false;
    bool hasDuplicate = false;
    int32_t from = 0;
    while (from <= lines.length()) {
        int32_t end = lines.indexOf(u'\n', from);
        if (end < 0)
            end = lines.length();
        UnicodeString line = ZuCommonNS::ZuUtil::normalizeSpaces(UnicodeString(lines, from, end - from));
        from = end + 1;
        if (line.countChar32() < 2)
            continue;
        if (index[line.char32At(0)].insert(wordsOf(line)).second) {
            hasNewLine = true;
            newLines += line + u"\n";
        } else {
            hasDuplicate = true;
        }
    }
    if (src.isEmpty() && !hasNewLine)
        return;
    // Lines already listed are not written again: the element keeps only what it added.
    m_members.unbreakableWords.push_back({hasDuplicate ? newLines : ownText, src});
}

int QmSettings::checkUnbreakableWords(const UnicodeString& text, int start, int end) const
{
    if (end < 1)
        end = text.length();
    if (end - start < 2)
        return 0;
    const auto& index = formatter().unbreakableWordIndex;
    if (index.empty())
        return 0;
    UChar32 first = text.char32At(start);
    auto entry = index.find(first);
    if (entry == index.end() || entry->second.empty())
        return 0;

    // A longer list sorts after its own prefix, so trying from the last finds the longest match first.
    for (auto list = entry->second.rbegin(); list != entry->second.rend(); ++list)
        if (const int length = matchedLength(*list, text, start, end, U16_LENGTH(first)))
            return length;
    return 0;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

void writeUnbreakableWords(const S& s, OptionWriter& out)
{
    for (const auto& record : s.members().unbreakableWords) {
        out.startChild(u"unbreakable-words");
        if (!record.src.isEmpty())
            out.attribute(u"src", record.src);
        if (!record.text.isEmpty())
            out.serializer().text(record.text);
        out.endElement(u"unbreakable-words");
    }
}

} // namespace

Topic unbreakableWords()
{
    Topic topic;
    topic.keys = {
        highlightColour(u"unbreakable-words-highlight", &M::unbreakableWordsHighlightText,
                        &M::unbreakableWordsHighlightColor),
    };
    topic.children = {
        {u"unbreakable-words", [](S& s, OptionElement& e) { s.loadUnbreakableWords(e); }, writeUnbreakableWords,
         [](S& s) {
             s.members().unbreakableWordIndex.clear();
             s.members().unbreakableWords.clear();
         }},
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
