// CSS footnotes and side notes: an element floated to the footnotes leaves a numbered call in the text and goes,
// marked with the same number, into the footnote area at the foot of the page; a side note stands beside the line
// of its call. Footnotes take their room from the text, go on across a page break, and no word is lost or doubled.
#include "../support/AreaText.h"
#include "CssDocumentFixture.h"
#include "Deadline.h"
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <tuple>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

// Pages of 200pt by 145pt with 20pt margins hold five lines of 20pt; the footnote area has no rule above it, and
// calls and markers are plain text on the line ("[1]", "1) ").
const std::string s_pageCss =
    "@page { size: 200pt 145pt; margin: 20pt; @footnote { margin: 0; padding: 0; border: none } }"
    " body { margin: 0; font: 10pt/20pt 'Liberation Mono'; widows: 1; orphans: 1 } p { margin: 0 }"
    " .fn { float: footnote } .sn { float: sidenote }"
    " ::footnote-call { content: '[' counter(footnote) ']'; vertical-align: baseline; font-size: 10pt }"
    " ::footnote-marker { content: counter(footnote) ') '; list-style-position: inside }";

// A line on its page: its text and the page position of its top.
struct PageLine
{
    std::string text;
    float top;
    bool operator==(const PageLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageLine& line)
{
    return out << '"' << line.text << "\" at " << line.top;
}

void collect(const Area* area, ZuName areaName, std::vector<const Area*>& found)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == areaName)
            found.push_back(child);
        collect(child, areaName, found);
    }
}

std::vector<const Area*> areasNamed(const Area* area, ZuName areaName)
{
    std::vector<const Area*> found;
    collect(area, areaName, found);
    return found;
}

bool insideFloat(const Area* area)
{
    for (const Area* a = area->getParentArea(); a; a = a->getParentArea())
        if (a->isFloat())
            return true;
    return false;
}

// The texts of the lines of `page` outside floats that `area` stands over, by more than half a point both ways.
std::vector<std::string> linesUnder(const Area* page, const Area* area)
{
    const ZuAreaRect at = pageExtent(*area);
    std::vector<std::string> under;
    for (const Area* line : areasNamed(page, name::Line)) {
        if (insideFloat(line))
            continue;
        const ZuAreaRect l = pageExtent(*line);
        if (std::min(float(l.right), float(at.right)) - std::max(float(l.left), float(at.left)) > 0.5f &&
            std::min(float(l.bottom), float(at.bottom)) - std::max(float(l.top), float(at.top)) > 0.5f)
            under.push_back(lineText(line));
    }
    return under;
}

// The nearest area of that name around `area` (not `area` itself), or null.
const Area* enclosingArea(const Area* area, ZuName areaName)
{
    for (const Area* a = area->getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == areaName)
            return a;
    return nullptr;
}

bool insideArea(const Area* area, ZuName areaName)
{
    return enclosingArea(area, areaName) != nullptr;
}

// The side note that a side-note float holds, within the boxes around it.
const SideNoteArea* firstNote(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* note = ZuCommonNS::zu_cast<SideNoteArea>(const_cast<Area*>(child)))
            return note;
        if (const SideNoteArea* inner = firstNote(child))
            return inner;
    }
    return nullptr;
}

// Every line of the text, footnotes left out, stands clear of each side note's float on its page; returns how many
// side notes the pages hold.
int expectNoLineUnderASideNote(const std::vector<PageViewportArea*>& pages)
{
    int notes = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const Area* floatArea : areasNamed(pages[i], name::RelativeFloat)) {
            if (!firstNote(floatArea))
                continue;
            ++notes;
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const ZuAreaRect at = pageExtent(*floatArea);
            for (const Area* line : areasNamed(pages[i], name::Line)) {
                if (insideFloat(line) || insideArea(line, name::Line) || insideArea(line, name::Footnote))
                    continue;
                const ZuAreaRect l = pageExtent(*line);
                EXPECT_FALSE(std::min(float(l.right), float(at.right)) - std::max(float(l.left), float(at.left)) >
                                 0.5f &&
                             std::min(float(l.bottom), float(at.bottom)) - std::max(float(l.top), float(at.top)) > 0.5f)
                    << '"' << lineText(line) << "\" under the note at " << float(at.top);
            }
        }
    return notes;
}

// The lines of the text (outside every float), or the lines of the notes of that kind (Footnote, SideNote); the
// lines of markers inside a note's line are part of that line.
std::vector<PageLine> linesOf(const Area* page, ZuName noteName = ZuName())
{
    std::vector<PageLine> lines;
    for (const Area* line : areasNamed(page, name::Line)) {
        const bool wanted = noteName.isEmpty() ? !insideFloat(line) : insideArea(line, noteName);
        if (wanted && !insideArea(line, name::Line))
            lines.push_back({lineText(line), float(line->getPageRect().top)});
    }
    return lines;
}

// Every line of the page's text, of the given height, ends above the first line of its footnotes, or above the foot
// of the page's body where it has none.
void expectTextAboveTheFootnotes(const PageViewportArea* page, float bodyFoot = 125.0f, float lineHeight = 20.0f)
{
    const std::vector<PageLine> notes = linesOf(page, name::Footnote);
    const float notesTop = notes.empty() ? bodyFoot : notes.front().top;
    for (const PageLine& line : linesOf(page))
        EXPECT_LE(line.top + lineHeight, notesTop) << line << " on page " << page->getAbsPageNumber();
}

std::vector<std::string> textsOf(const std::vector<PageLine>& lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const PageLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// A word made of a letter, digits and a closing letter (w12x).
bool isMarkedWord(const std::string& word)
{
    return word.size() > 2 && word.front() >= 'a' && word.front() <= 'z' && word.back() == 'x';
}

// How often each word that `counted` picks stands on the pages.
std::map<std::string, int> wordCounts(const std::vector<PageViewportArea*>& pages,
                                      bool (*counted)(const std::string&) = isMarkedWord)
{
    std::map<std::string, int> counts;
    for (const Area* page : pages)
        for (const Area* text : areasNamed(page, name::Text)) {
            std::string piece;
            std::istringstream in(text->getText().toUTF8String(piece));
            for (std::string word; in >> word;)
                if (counted(word))
                    ++counts[word];
        }
    return counts;
}

// The numbered words (w12x) written in a document body, each once.
std::map<std::string, int> wordsWritten(const std::string& body)
{
    std::map<std::string, int> words;
    std::istringstream in(body);
    for (std::string chunk; std::getline(in, chunk, 'w');)
        if (chunk.size() > 1 && std::isdigit(static_cast<unsigned char>(chunk.front())))
            words["w" + chunk.substr(0, chunk.find('x') + 1)] = 1;
    return words;
}

// Each word written in the body stands once on the pages, but the words of a repeated table header or footer, which
// stand on every page.
void expectWordsOnceButRepeatedOnes(const std::vector<PageViewportArea*>& pages, const std::string& body,
                                    std::initializer_list<const char*> repeated)
{
    std::map<std::string, int> counts = wordCounts(pages);
    for (const char* word : repeated) {
        EXPECT_EQ(counts[word], int(pages.size())) << word;
        counts.erase(word);
    }
    EXPECT_EQ(counts, wordsWritten(body));
}

class CssNotes : public testing_css::CssDocumentFolder
{
protected:
    std::vector<PageViewportArea*> format(const std::string& body, const std::string& css = "")
    {
        return formatHtml(s_pageCss + css, body);
    }

    // Formats the document under a deadline of `limit`, naming `what` when it does not end in time.
    std::vector<PageViewportArea*> formatHtmlWithin(const char* what, std::chrono::seconds limit,
                                                    const std::string& css, const std::string& body)
    {
        const Deadline deadline(what, limit);
        return formatHtml(css, body);
    }

    // Formats one case of a table of documents afresh and checks that it runs over two pages or more with every
    // word written standing once.
    void expectEveryWordOnceOverPages(const std::string& body, const std::string& css = "")
    {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, css);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }

    // How a host pulls the pages: it hands each back once drawn, so that the engine frees it, or holds them all.
    enum class Pulled
    {
        HandedBack,
        Held
    };

    // The words of every page, pulled as the command pulls them: each counted when it is ready and then handed back
    // as drawn (unless held), also after a page that reported an overflow (a side note too tall for the rest of its
    // page).
    std::map<std::string, int> wordsOfEveryPage(const std::string& body, const std::string& css = "",
                                                Pulled pulled = Pulled::HandedBack)
    {
        std::map<std::string, int> counts;
        forEveryPage(body, css, pulled, [&](PageViewportArea* page) {
            for (const auto& [word, n] : wordCounts({page}))
                counts[word] += n;
        });
        return counts;
    }

    // What each page shows, as it is pulled: its lines of text, of footnotes and of side notes, each with its place.
    std::vector<std::string> layoutOfEveryPage(const std::string& body, Pulled pulled)
    {
        std::vector<std::string> layout;
        forEveryPage(body, "", pulled, [&](PageViewportArea* page) {
            std::ostringstream out;
            for (ZuName kind : {ZuName(), ZuName(name::Footnote), ZuName(name::SideNote)})
                for (const PageLine& line : linesOf(page, kind))
                    out << line << "; ";
            for (const Area* floatArea : areasNamed(page, name::RelativeFloat))
                out << "float at " << float(floatArea->getPageRect().left) << ", "
                    << float(floatArea->getPageRect().top) << "; ";
            layout.push_back(out.str());
        });
        return layout;
    }

    template <class Visit>
    void forEveryPage(const std::string& body, const std::string& css, Pulled pulled, Visit visit)
    {
        forEveryPageOfStyle(s_pageCss + css, body, pulled, visit);
    }

    // Formats a document of this style sheet alone, going on past the errors that pages report, and visits each page.
    template <class Visit>
    void forEveryPageOfStyle(const std::string& sheet, const std::string& body, Pulled pulled, Visit visit)
    {
        if (!load("doc/page.html", "<html><head><style>" + sheet + "</style></head><body>" + body + "</body></html>"))
            return;
        formatter->startFormatting();
        for (int guard = 0; guard < 200; ++guard) {
            Area* page = formatter->nextPage();
            if (!page && formatter->hasError()) {
                takeErrors();
                continue;
            }
            auto* viewport = ZuCommonNS::zu_cast<PageViewportArea>(page);
            if (!viewport)
                break;
            visit(viewport);
            if (pulled == Pulled::HandedBack)
                formatter->setDoneOutput(page);
        }
    }
};

TEST_F(CssNotes, FootnotesGatherAtTheFootOfThePageAndTakeTheirRoomFromTheText)
{
    const auto pages = format("<p>one<span class='fn'>First</span> two<span class='fn'>Second</span> three</p>"
                              "<p>four</p><p>five</p><p>six</p>");
    ASSERT_EQ(pages.size(), 2u) << "two footnote lines leave room for three lines of text";
    EXPECT_THAT(textsOf(linesOf(pages[0])), ElementsAre("one[1] two[2] three", "four", "five"));
    EXPECT_THAT(linesOf(pages[0], name::Footnote), ElementsAre(PageLine{"1) First", 85}, PageLine{"2) Second", 105}))
        << "the footnotes end at the foot of the page area";
    EXPECT_THAT(linesOf(pages[1]), ElementsAre(PageLine{"six", 20}));
    EXPECT_TRUE(linesOf(pages[1], name::Footnote).empty());
}

// Asking the room of a page's footnotes is a query: it gives the same answer again, and leaves the state of the
// floats that the area's flow shape is measured from as it found it.
TEST_F(CssNotes, AskingTheRoomOfThePagesFootnotesChangesNothing)
{
    const auto pages = format("<p>one<span class='fn'>First</span> two<span class='fn'>Second</span> three</p>"
                              "<p>four</p><p>five</p><p>six</p>");
    ASSERT_EQ(pages.size(), 2u);
    const auto footnotes = areasNamed(pages[0], name::Footnote);
    ASSERT_EQ(footnotes.size(), 2u);
    AbsoluteReferenceArea* room = nullptr;
    for (Area* a = footnotes[0]->getParentArea(); a && !room; a = a->getParentArea())
        if (auto* reference = ZuCommonNS::zu_cast<AbsoluteReferenceArea>(a);
            reference && reference->hasFootNoteArea(nullptr))
            room = reference;
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->isFootnoteSplittable());
    room->hasAbsoluteFloatArea(nullptr);
    const auto state = room->getAbsoluteFloatState();
    ASSERT_NE(state, AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
    for (const bool withAnchors : {false, true}) {
        const float first = room->getFootnoteMaxHeight(withAnchors);
        EXPECT_TRUE(ZuCommonNS::isNumber(first)) << withAnchors;
        EXPECT_EQ(room->getAbsoluteFloatState(), state) << withAnchors;
        EXPECT_FLOAT_EQ(room->getFootnoteMaxHeight(withAnchors), first) << withAnchors;
    }
}

// A footnote area of a page that none of its footnotes may start on measures the room below their calls with itself
// taking none, and may then end as tall as it was: the region around it had measured the shape of its floats in
// the meantime, and kept it, so that the bottom page float placed next stood over the last paragraph's lines (a
// generated document, cut down). Its room is measured again at the next question.
TEST_F(CssNotes, TextStandsClearOfAPageFloatPlacedAfterTheFootnoteAreaMeasuredItsRoom)
{
    const std::string sheet =
        R"(@page { size: 300pt 400pt; margin: 51pt 82pt; @footnote { font-size: 7pt; line-height: 9pt } @sidenote { float: )"
        R"(end; width: 47pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } body { margin: 0; )"
        R"(font: 10pt/14pt 'Noto Serif' } p { margin: 0 0 4pt 0 } .fn { float: footnote } .sn { float: sidenote } table { )"
        R"(margin-bottom: 6pt })";
    const std::string body =
        R"(<table><td>tc1w2 tc1w3 tc1w4 tc1w5 tc1w6 tc1w7 tc1w8 tc1w9 tc1w10 tc1w11 tc1w12 tc1w13 tc1w14 tc1w15 tc1w16 )"
        R"(tc1w17 tc1w18 tc1w19 tc1w20 <span style="-zu-float: top column; -zu-float-move: keep">fl1w1 fl1w2 fl1w3 fl1w4 )"
        R"(fl1w5 fl1w6 fl1w7 fl1w8 fl1w9 fl1w10 fl1w11 fl1w12 fl1w13 fl1w14 fl1w15 fl1w16 fl1w17 fl1w18 fl1w19 fl1w20 )"
        R"(fl1w21 fl1w22 fl1w23 fl1w24 fl1w25 fl1w26 fl1w27 fl1w28 fl1w29 fl1w30 fl1w31 fl1w32 fl1w33</span> tc1w24 tc1w25 )"
        R"(sf1w1 sf1w2 sf1w3 sf1w4 sf1w5 sf1w6 sf1w7 sf1w8 sf1w9 sf1w10 sf1w11 sf1w12 sf1w13 sf1w14 sf1w15 tc1w26 tc1w27 )"
        R"(tc1w28 tc1w29 <span style="-zu-float: top page; -zu-float-move: auto-move">fl2w24 fl2w25 fl2w26 fl2w27 fl2w28 )"
        R"(fl2w29 fl2w30 fl2w31 fl2w32</span> tc1w30 tc1w31 tc1w32</td></table><p>p1w1 p1w2 p1w3 p1w4 p1w5 p1w6 p1w7 p1w8 )"
        R"(<span class="sn">sn1w2 sn1w3 sn1w4 sn1w5 sn1w6 sn1w7 sn1w8 sn1w9 sn1w10 sn1w11 sn1w12 sn1w13 sn1w14 sn1w15 )"
        R"(sn1w16 sn1w17 sn1w18 sn1w19 sn1w20 sn1w21 sn1w22 sn1w23 sn1w24 sn1w25 sn1w26 sn1w27 sn1w28 sn1w29 sn1w30 sn1w31 )"
        R"(sn1w32 sn1w33 sn1w34 sn1w35 sn1w36 sn1w37 sn1w38 sn1w39 sn1w40 sn1w41 sn1w42 sn1w43 sn1w44 sn1w45 sn1w46 sn1w47 )"
        R"(sn1w48 sn1w49 sn1w50 sn1w51 sn1w52 sn1w53 sn1w54 sn1w55 sn1w56 sn1w57 sn1w58 sn1w59 sn1w60 sn1w61 sn1w62 sn1w63 )"
        R"(sn1w64 sn1w65 sn1w66 sn1w67 sn1w68 sn1w69 sn1w70 sn1w71 sn1w72 sn1w73 sn1w74 sn1w75 sn1w76 sn1w77 sn1w78 sn1w79 )"
        R"(sn1w80 sn1w81 sn1w82 sn1w83 sn1w84 sn1w85 sn1w86 sn1w87 sn1w88 sn1w89 sn1w90 sn1w91 sn1w92 sn1w93</span> p1w10 )"
        R"(p1w11 p1w12 p1w13 p1w14 p1w15 p1w16</p><div style="padding: 3pt"><p style="font-size: 11pt">p2w2 p2w3 )"
        R"(p2w4</p><p>p3w2 p3w3 p3w4 p3w5 p3w6 p3w7 p3w8 p3w9 p3w10 p3w11 p3w12 p3w13 p3w14 p3w15 p3w16 p3w17 p3w18 p3w19 )"
        R"(p3w20 p3w21 p3w22</p><div style="border: 1pt solid black; padding: 3pt"><p>p4w2 p4w3 )"
        R"(p4w4</p></div></div><p>p5w2 p5w3 p5w4 p5w5 p5w6 <span class="fn">fn1w1 fn1w2 fn1w3 fn1w4 fn1w5</span> p5w7 p5w8 )"
        R"(p5w9 p5w10 p5w11 p5w12 p5w13 p5w14</p><p> <span style="float: top; -zu-float-move: auto-move">fl3w2</span> p6w2 )"
        R"(p6w3 p6w4 p6w5</p><div dir="rtl">rt1w2 rt1w3 rt1w4 rt1w5 rt1w6 rt1w7 rt1w8 rt1w9 rt1w10 rt1w11 rt1w12 rt1w13 )"
        R"(rt1w14 rt1w15 rt1w16 rt1w17 rt1w18 rt1w19 rt1w20 rt1w21 rt1w22 rt1w23 rt1w24<p>rt2w2 rt2w3 rt2w4 rt2w5 rt2w6 )"
        R"(rt2w7 rt2w8 rt2w9 rt2w10 rt2w11 rt2w12 rt2w13 rt2w14 rt2w15 rt2w16 rt2w17 rt2w18 rt2w19 rt2w20 rt2w21 rt2w22 )"
        R"(rt2w23 rt2w24 rt2w25 rt2w26 rt2w27 rt2w28 rt2w29 rt2w30 rt2w31 rt2w32 rt2w33 rt2w34 rt2w35 rt2w36 rt2w37 rt2w38 )"
        R"(rt2w39 rt2w40 rt2w41 rt2w42 rt2w43 rt2w44 rt2w45 rt2w46 rt2w47 rt2w48 rt2w49 rt2w50 rt2w51 rt2w52 rt2w53 rt2w54 )"
        R"(rt2w55 rt2w56</p>rt3w2 rt3w3 rt3w4 rt3w5 rt3w6</div> fn2w2 fn2w3 fn2w4 fn2w5 fn2w6 fn2w7 fn2w8 fn2w9 fn2w10 )"
        R"(fn2w11 fn2w12 p7w3 p7w4 p7w5 sf2w1 sf2w2 sf2w3 sf2w4 sf2w5 sf2w6 sf2w7 sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 sf2w13 )"
        R"(fn3w2 fn3w3 fn3w4 fn3w5 fn3w6 fn3w7 fn3w8 fn3w9 fn3w10 fn3w11 fn3w12 p7w7 p7w8 p7w9 p7w10 p7w11 <p>p10w2 <span )"
        R"(style="-zu-float: bottom page">fl4w34 fl4w35 fl4w36 fl4w37 fl4w38 fl4w39 fl4w40 fl4w41 fl4w42 fl4w43 fl4w44 )"
        R"(fl4w45 fl4w46 fl4w47 fl4w48 fl4w49 fl4w50 fl4w51 fl4w52 fl4w53 fl4w54 fl4w55 fl4w56 fl4w57 fl4w58 fl4w59 fl4w60 )"
        R"(fl4w61 fl4w62 fl4w63 fl4w64 fl4w65 fl4w66 fl4w67 fl4w68 fl4w69 fl4w70 fl4w71 fl4w72 fl4w73 fl4w74 fl4w75 fl4w76 )"
        R"(fl4w77 fl4w78 fl4w79 fl4w80 fl4w81 fl4w82 fl4w83 fl4w84 fl4w85 fl4w86 fl4w87 fl4w88 fl4w89 fl4w90 fl4w91 fl4w92 )"
        R"(fl4w93 fl4w94 fl4w95 fl4w96 fl4w97 fl4w98 fl4w99 fl4w100 fl4w101 fl4w102 fl4w103 fl4w104 fl4w105 fl4w106 )"
        R"(fl4w107 fl4w108 fl4w109 fl4w110 fl4w111 fl4w112 fl4w113</span> p10w10 p10w11 p10w12</p>)";
    int pagesWithTheFloat = 0;
    forEveryPageOfStyle(sheet, body, Pulled::Held, [&](PageViewportArea* page) {
        std::vector<ZuAreaRect> floatWords;
        std::vector<std::pair<std::string, ZuAreaRect>> textWords;
        for (const Area* text : areasNamed(page, name::Text)) {
            const std::string word = utf8(text->getText());
            if (word.rfind("fl", 0) == 0)
                floatWords.push_back(pageExtent(*text));
            else if (word.rfind("p", 0) == 0)
                textWords.emplace_back(word, pageExtent(*text));
        }
        pagesWithTheFloat += floatWords.empty() ? 0 : 1;
        for (const ZuAreaRect& f : floatWords)
            for (const auto& [word, t] : textWords)
                EXPECT_FALSE(float(t.left) < float(f.right) - 0.5f && float(t.right) > float(f.left) + 0.5f &&
                             float(t.top) < float(f.bottom) - 0.5f && float(t.bottom) > float(f.top) + 0.5f)
                    << word << " over a page float's word on page " << page->getAbsPageNumber();
    });
    EXPECT_GT(pagesWithTheFloat, 0);
}

TEST_F(CssNotes, NoteNumbersGoOnFromPageToPageUnlessThePageResetsThem)
{
    struct Case
    {
        const char* css;
        const char* call;
        const char* note;
    };
    for (const Case& c : {Case{"", "c[3]", "3) N3"}, Case{"@page { counter-reset: footnote }", "c[1]", "1) N3"}}) {
        SCOPED_TRACE(c.css);
        formatter = nullptr;
        const auto pages = format("<p>a<span class='fn'>N1</span></p><p>b<span class='fn'>N2</span></p>"
                                  "<p style='page-break-before: always'>c<span class='fn'>N3</span></p>",
                                  c.css);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) N1", "2) N2"));
        EXPECT_THAT(textsOf(linesOf(pages[1])), ElementsAre(c.call));
        EXPECT_THAT(textsOf(linesOf(pages[1], name::Footnote)), ElementsAre(c.note));
    }
}

TEST_F(CssNotes, AFootnoteTooLongForTheRestOfItsPageGoesOnOnTheNext)
{
    // Six lines of footnote below three lines of text: two fit on the first page.
    std::string note;
    for (int i = 0; i < 24; ++i)
        note += " n" + std::to_string(i) + "x";
    const auto pages = format("<p>a1x</p><p>a2x</p><p>a3x<span class='fn'>" + note + "</span></p><p>a4x</p>");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_THAT(textsOf(linesOf(pages[0])), ElementsAre("a1x", "a2x", "a3x[1]"));
    const std::vector<PageLine> first = linesOf(pages[0], name::Footnote);
    ASSERT_EQ(first.size(), 2u) << "the footnote starts on the page of its call";
    EXPECT_EQ(first[0].text.rfind("1) n0x", 0), 0u);
    EXPECT_FLOAT_EQ(first[0].top, 85.0f);
    EXPECT_FLOAT_EQ(first[1].top, 105.0f) << "and fills the page to its foot";
    EXPECT_FALSE(linesOf(pages[1], name::Footnote).empty()) << "its rest goes on on the next page";
    const std::map<std::string, int> counts = wordCounts(pages);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(counts.count("n" + std::to_string(i) + "x") ? counts.at("n" + std::to_string(i) + "x") : 0, 1)
            << "n" << i << "x";
    EXPECT_EQ(counts.at("a4x"), 1);
}

// Measured for a break before its call, the footnote takes no room on the page the call leaves.
TEST_F(CssNotes, TextBeforeTheBreakKeepsThePageWhoseFootnotesAreCitedAfterIt)
{
    std::string before, note;
    for (int i = 0; i < 27; ++i)
        before += (i ? " t" : "t") + std::to_string(i) + "x";
    for (int i = 0; i < 30; ++i)
        note += " n" + std::to_string(i) + "x";
    const auto pages = format("<p>" + before + "<span class='fn'>" + note + "</span> t27x t28x</p>");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(linesOf(pages[0]).size(), 5u) << "the page is full of text";
    EXPECT_TRUE(linesOf(pages[0], name::Footnote).empty());
    // Laid out again on the next page, the call's line stands at its top, not below the footnote met before.
    const std::vector<PageLine> next = linesOf(pages[1]);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next[0], (PageLine{"t26x[1] t27x t28x", 20}));
    const std::vector<PageLine> notes = linesOf(pages[1], name::Footnote);
    ASSERT_EQ(notes.size(), 4u) << "the footnote fills the rest of the page";
    EXPECT_EQ(notes[0].text.rfind("1) n0x", 0), 0u);
    const std::map<std::string, int> counts = wordCounts(pages);
    EXPECT_EQ(counts.size(), 29u + 30u);
}

// A page that holds nothing but the rest of a long footnote stays within the page, with the footnote on it
// (it measured as twice as tall, and the footnote stood below the page, unseen), also beside a side float.
TEST_F(CssNotes, APageFilledByTheRestOfAFootnoteStaysWithinThePage)
{
    std::string note;
    for (int i = 0; i < 100; ++i)
        note += " n" + std::to_string(i) + "x";
    const auto pages = format("<p>a1x a2x a3x a4x<span class='fn'>" + note +
                              "</span> a5x</p>"
                              "<p><span style='float: right; width: 40pt'>f1x</span>b1x b2x b3x</p>");
    ASSERT_GE(pages.size(), 4u) << "two pages hold nothing but footnote";
    for (const PageViewportArea* page : pages) {
        for (const Area* region : areasNamed(page, name::PageRegionRef))
            EXPECT_LE(float(region->getBPDimRange().value), 105.0f) << "page " << page->getAbsPageNumber();
        for (const PageLine& line : linesOf(page, name::Footnote))
            EXPECT_LE(line.top, 105.0f) << line << " on page " << page->getAbsPageNumber();
    }
    const std::map<std::string, int> counts = wordCounts(pages);
    EXPECT_EQ(counts.size(), 5u + 100u + 4u);
    for (const auto& [word, count] : counts)
        EXPECT_EQ(count, 1) << word;
}

// Mended: laid out again once its footnotes were cut at the page's break, the text asked for its shape with each
// clearing block, and the page's footnotes were fitted to that block as if the page broke there: the footnote area
// kept the extent of its first footnote only, and the one cited below the clearing blocks, whose rest went on to the
// next page, stood past the foot of the page.
TEST_F(CssNotes, FootnotesCitedBelowAClearingBlockStayWithinTheirPage)
{
    const std::string css =
        "@page { size: 300pt 400pt; margin: 14pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'Liberation Sans'; font-size: 8pt; line-height: 1.3 } p { margin: 0 0 3pt 0 }"
        " .fn { float: footnote } .box { border: 0.5pt solid black; padding: 2pt }"
        " ::footnote-call { content: '[' counter(footnote) ']' }"
        " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }";
    const std::string body =
        "<p style='break-inside: avoid; margin-top: 2pt'> w0281 w0282 w0283 w0284 w0285 w0286 w0287 w0288"
        " w0289 w0290 w0291 w0292 w0293 w0294 w0295 w0296 w0297 w0298 w0299 w0300 w0301</p>"
        "<p style='text-align: justify'> w0460 w0461 w0462 w0463 w0464 w0465 w0466 w0467 w0468 w0479 w0480"
        " w0481 w0482 w0483 w0484 w0485 w0486 w0487 w0488 w0489 w0504 w0505 w0506 </p>"
        "<p style='text-align: justify; clear: both'> <span class='fn'></span></p>"
        "<p lang='de' style='hyphens: auto; clear: left'> w0617 w0618 w0619 w0620 w0621 w0622 w0625 w0626"
        " w0627 w0628 w0629 w0630 w0631 w0632 w0637 w0638 w0639 w0640 w0641 w0642 w0643</p>"
        "<p style='text-align: justify; break-after: avoid'>w0644 w0645 w0646 w0647 w0648 w0649 w0650 w0651"
        " w0652 w0653 w0654 w0655 w0656 w0657 w0658 w0659 w0660 w0661 w0662 w0663 w0664 w0673 <span"
        " class='box' style='float: right; width: 48pt'>w0674 w0675 w0676 w0677 w0678 w0679 w0680</span>"
        " w0681 w0682 w0683 w0684 w0685 w0686 w0687 w0697 <span class='box' style='-zu-float: top page;"
        " width: 149pt; -zu-float-move: keep'> w0701 w0702 w0703 w0704 w0705 w0706 w0707 w0708 w0709 w0710"
        " w0711 w0712 w0713 w0714 w0715 w0716 w0717 w0718 w0719 w0720 w0721 w0722 w0723 w0724 w0725 w0726"
        " w0727 w0728</span></p>"
        "<p lang='en' style='hyphens: auto'>w0729 w0730 w0731 w0732 w0733 w0734 w0735 w0736 w0737 w0738"
        " w0739 w0740 <span class='fn'>w0741 w0742 w0743 w0744 w0745 w0746 w0747 w0748 w0749 w0750 w0751"
        " w0752 w0753 w0754 w0755 w0756 w0757 w0758 w0759 w0760 w0761 w0762 w0763 w0764 w0765 w0766 w0767"
        " w0768 w0769 w0770 w0771 w0772 w0773 w0774 w0775</span> w0776 w0777 w0778 w0779 w0780 w0781 w0782"
        " w0783 w0784 w0785 w0786 w0787 w0788 w0789 w0790 w0791 w0792 w0793 w0794 w0795 w0796 w0797 w0798"
        " w0799 w0800 w0801 w0802 w0803 w0804 w0805 w0806 w0807 w0808 w0809 w0810 w0811 w0812 w0813 w0814"
        " w0815 w0816 w0817 w0818 w0819 w0820 w0821 w0822 <span class='fn'></span> </p>";
    // The page reports lines that meet its floats: the pages are taken past those reports, and held.
    std::vector<PageViewportArea*> pages;
    forEveryPageOfStyle(css, body, Pulled::Held, [&](PageViewportArea* page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<PageLine> notes = linesOf(pages[0], name::Footnote);
    ASSERT_GE(notes.size(), 2u) << "the second footnote starts on the first page";
    for (const PageLine& line : notes)
        EXPECT_LE(line.top + 10.4f, 386.0f + 0.01f) << line << " past the foot of the first page";
    for (const Area* footnotes : areasNamed(pages[0], name::AbsoluteFloat)) {
        const Area* first = footnotes->getFirstChildArea();
        if (!first || first->getAreaName() != name::Footnote)
            continue;
        float held = 0.0f;
        for (const Area* note = footnotes->getFirstChildArea(); note; note = note->getNextSiblingArea())
            held += float(note->getBPDimRange().value);
        EXPECT_NEAR(float(footnotes->getBPDimRange().value), held, 0.01f) << "the footnote area holds its footnotes";
    }
}

// A page that keeps nothing of the text, only the rest of a footnote, because the line after it goes on with a side
// float too tall for the room the footnote leaves: closed again to its content as the float goes on, the page's area
// keeps the footnote's room (it measured nothing, and the footnote stood above the page, its words out of sight).
TEST_F(CssNotes, APageLeftWithTheRestOfAFootnoteKeepsItWhenASideFloatGoesOn)
{
    std::string note;
    for (int i = 101; i <= 124; ++i)
        note += " w" + std::to_string(i) + "x";
    const std::string body = "<p>w1x w2x</p><p>w3x<span class='fn'>" + note +
                             "</span></p><p>w4x<span style='float: left; width: 30pt; height: 50pt'></span></p>"
                             "<p>w5x</p>";
    const auto pages = format(body);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(linesOf(pages[1]).empty()) << "the float's line goes on to the third page";
    const std::vector<PageLine> rest = linesOf(pages[1], name::Footnote);
    ASSERT_EQ(rest.size(), 3u);
    for (const PageLine& line : rest) {
        EXPECT_GE(line.top, 20.0f) << line;
        EXPECT_LE(line.top, 105.0f) << line;
    }
    EXPECT_THAT(textsOf(linesOf(pages[2])), ElementsAre("w4x", "w5x"));
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

TEST_F(CssNotes, TextAfterAColumnSetCitingTheFirstFootnoteStandsAboveTheFootnotes)
{
    // The page's first footnote is cited in the columns; the long one cited in the paragraph below them is cut
    // where the paragraph's lines end, not where the columns do.
    std::string note;
    for (int i = 101; i <= 130; ++i)
        note += " w" + std::to_string(i) + "x";
    const std::string body = "<section style='column-count: 2'>w1x<span class='fn'>w2x</span> w3x</section>"
                             "<p>w4x w5x w6x w7x w8x w9x<span class='fn'>" +
                             note + "</span> w10x w11x w12x w13x w14x</p>";
    const auto pages = format(body);
    ASSERT_GE(pages.size(), 2u);
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page);
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// Mended: a footnote cited in a box that avoids breaks took that box's keep (a keep-together, which inherits) and
// could not be cut, and cited in a table cell its room at the break was counted from the top of the cell; the box
// stayed whole on its page and its last lines stood over the footnote. The footnote is cut below the box and goes
// on on the next page.
TEST_F(CssNotes, AFootnoteCitedInABoxThatAvoidsBreaksIsCutBelowTheBox)
{
    const auto call = [](int words) {
        std::string note;
        for (int i = 101; i < 101 + words; ++i)
            note += " w" + std::to_string(i) + "x";
        return "w1x<span class='fn'>" + note + "</span>";
    };
    std::string column;
    for (int i = 10; i < 50; ++i)
        column += " w" + std::to_string(i) + "x";
    struct Case
    {
        std::string body;
        std::string css;
        float bodyFoot;
        float lineHeight;
    };
    const Case cases[] = {
        // A tall table kept whole on its page: the footnote cited in its first row fits below the call but not
        // below the table.
        {"<table style='break-inside: avoid'><tr><td>" + column + "</td><td>" + call(40) +
             "</td></tr><tr><td>w2x w3x</td></tr></table><p>w7x w8x</p>",
         "@page { size: 200pt 300pt } body { line-height: 10pt } td { padding: 0; width: 50% }", 280.0f, 10.0f},
        // The same table ending the document: the footnote's rest makes a page of its own.
        {"<table style='break-inside: avoid'><tr><td>" + column + "</td><td>" + call(40) +
             "</td></tr><tr><td>w2x w3x</td></tr></table>",
         "@page { size: 200pt 300pt } body { line-height: 10pt } td { padding: 0; width: 50% }", 280.0f, 10.0f},
        // A paragraph kept whole below a line of text, its footnote too long for the room below it.
        {"<p>w0x</p><div style='break-inside: avoid'><p>" + call(20) + " w2x w3x w4x w5x w6x</p></div><p>w7x w8x</p>",
         "div p { width: 100pt }", 125.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        formatter = nullptr;
        const auto pages = format(c.body, c.css);
        EXPECT_GE(pages.size(), 2u);
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page, c.bodyFoot, c.lineHeight);
        EXPECT_EQ(wordCounts(pages), wordsWritten(c.body));
    }
}

// A paragraph kept whole that fills its page leaves no room for a line of its footnote below it, past the space
// before the footnotes: the footnote goes on whole to the next page. Mended: the footnote, which could stand
// nowhere on the page, was taken to wait for none, and the document ended with it over the paragraph; with text after
// the paragraph, its first lines were kept on the page, over the paragraph's last line.
TEST_F(CssNotes, AFootnoteWithNoRoomBelowAKeptParagraphGoesOnWhole)
{
    const std::string sheet = "@page { size: 200pt 145pt; margin: 20pt } body { margin: 0; font: 10pt/20pt"
                              " 'Liberation Mono' } p { margin: 0 } .fn { float: footnote; font-size: 8pt;"
                              " line-height: 10pt }";
    std::string kept = "<p style='break-inside: avoid'>w1x w2x w3x<span class='fn'>";
    for (int i = 101; i < 141; ++i)
        kept += " w" + std::to_string(i) + "x";
    kept += "</span>";
    for (int i = 10; i < 30; ++i)
        kept += " w" + std::to_string(i) + "x";
    kept += "</p>";
    const std::string bodies[] = {kept, kept + "<p>w7x w8x</p>"};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = formatHtml(sheet, body);
        EXPECT_GE(pages.size(), 2u);
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// The text of a page laid out beside a whole footnote stands below it where the footnote leaves no room above; the
// break then sends the footnote on whole, or keeps only the lines that fit below the text, and the text goes up into
// the room the footnote gave back. Mended: only a footnote going on whole with its call gave the room back, so a
// page's first line, citing a footnote that went on without it, and the line below the rest of a footnote carried
// from the page before and cut again stood below the foot of the body.
TEST_F(CssNotes, TextBelowAFootnoteThatGoesOnOrIsCutGoesUpIntoItsRoom)
{
    const std::string sheet = "@page { size: 280pt 180pt; margin: 63pt 96pt 46.5pt 24pt;"
                              " @footnote { border-top: 0.5pt solid; font-size: 10pt } }"
                              " body { margin: 0; font: 11pt/16.5pt 'Liberation Serif' } p { margin: 0 }"
                              " .fn { float: footnote }";
    int next = 100;
    const auto words = [&next](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? " w" : "w") + std::to_string(++next) + "ax";
        return text;
    };
    std::string body = "<p>" + words(3);
    body += " <span class='fn'>" + words(4) + "</span> " + words(11);
    body += " <span class='fn'>" + words(19) + "</span> " + words(10);
    body += " <span class='fn'>" + words(4) + "</span> " + words(7) + "</p>";
    const auto pages = formatHtml(sheet, body);
    EXPECT_GE(pages.size(), 3u);
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page, 133.5f, 16.5f);
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// A footnote cited low in the first column of a box of two columns, whose text the box lays out in that column
// before it cuts it into the next, finds no room below its call: the call stands at the foot of the page or below
// it, and none of the footnote may start there. Its footnote area then kept its whole content, taller than all the
// room the page gives footnotes, which left the columns no room and pushed the text further down: the lines went on
// in the first column, below the foot of the body and off the page (30 lines). The area keeps the height it had.
// The footnote goes on whole with its call from each page where it stood beside the columns: the text that the
// first column of such a page laid out beside it is laid out again, though the call's column ends above it, or a line
// of that column stayed where the note had pushed it, below the foot of the body (3 lines).
// The same text in a box of columns inside the body: its footnote, exactly as tall as the page's region, is made
// again on its call's page in a re-layout, and kept all the region it is given while it is laid out, as though that
// were its extent. The columns, cut against it when the box ended, were left no room, and the rest of the box stood
// in that page's first column, below its foot.
TEST_F(CssNotes, AFootnoteWithNoRoomBelowItsCallInAColumnLeavesTheTextOnThePage)
{
    const std::string page = "@page { size: 180pt 180pt; margin: 60pt 24pt 45pt 24pt;"
                             " @footnote { border-top: 0.5pt solid; font-size: 9pt } }"
                             " body { margin: 0; font: 10pt/15pt 'Liberation Serif' }"
                             " p { margin: 0 } .fn { float: footnote }";
    const std::string text =
        "<p>moba tube gobi mebo gobu mida pide fodi gido pidu nofa gife vefi bifo vufu kaga</p>"
        "<p>rege migi dego kogu veka gake loki muko fiku bila lole zili dulo silu rama zeme vemi pamo famu vuna"
        " <span class='fn'>pine kani pono penu napa depe gupi bepo dipu sara zore suri dero saru desa base nisi laso"
        " fosu nota note kuti foto ratu pova zove suvi revo sovu suza</span> puze fozi rezo sizu vubaba tobeba"
        " pibiba faboba mebuba nedaba lodeba zadiba fidoba ziduba zifaba zafeba lofiba gifoba vefuba rigaba figeba"
        " nugiba bagoba doguba dikaba bukeba kokiba bukoba rikuba molaba voleba paliba siloba zaluba pumaba lemeba"
        " tumiba nomoba limuba ganaba mineba soniba lenoba linuba fupaba kapeba fepiba</p>";
    const struct
    {
        const char* columns;
        bool inBox;
    } cases[] = {{" body { columns: 2; column-gap: 14pt }", false}, {" div { columns: 2; column-gap: 14pt }", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        const std::string body = c.inBox ? "<div>" + text + "</div>" : text;
        formatter = nullptr;
        const auto pages = formatHtml(page + c.columns, body);
        std::map<std::string, int> counts;
        for (const PageViewportArea* page : pages) {
            const std::vector<PageLine> notes = linesOf(page, name::Footnote);
            const float foot = notes.empty() ? 135.0f : notes.front().top;
            for (const PageLine& line : linesOf(page)) {
                EXPECT_LE(line.top + 15.0f, 180.0f) << line << " on page " << page->getAbsPageNumber();
                EXPECT_LE(line.top + 15.0f, foot + 0.5f)
                    << line << " below the foot on page " << page->getAbsPageNumber();
            }
            for (const Area* text : areasNamed(page, name::Text)) {
                std::string piece;
                std::istringstream in(text->getText().toUTF8String(piece));
                for (std::string word; in >> word;)
                    if (std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                        ++counts[word];
            }
        }
        std::map<std::string, int> written;
        std::istringstream in(std::regex_replace(body, std::regex("<[^>]*>"), " "));
        for (std::string word; in >> word;)
            ++written[word];
        EXPECT_EQ(counts, written);
    }
}

// The text of a page fits its room, but its footnote area, held to two lines, is full when a footnote kept with its
// call comes: that footnote stands at the area's foot, so the break falls before the line of its call, which goes
// on with it to the next page. Were the fitting text taken as the answer at once, the call stayed and its footnote
// stood below the page, unseen. On the lower page the call's line is the last of the document and passes the page
// only at its end, where the last check moves it on: the page it reaches is checked again, as the pages taken
// during layout are, or its kept footnote stood below that page.
TEST_F(CssNotes, AKeptFootnoteBelowAFullFootnoteAreaTakesItsCallToTheNextPage)
{
    const std::string body =
        "<p>w3x<span class='fn'>n6x n7x n8x n9x n10x n11x n12x n13x n14x n15x n16x n17x n18x"
        " n19x n20x n21x n22x n23x n24x n25x</span></p>"
        "<p>w6x w7x w8x w9x w10x w11x<span class='fn'>n26x n27x n28x n29x n30x</span>"
        " w12x<span class='fn'>n31x n32x</span> w13x w14x w15x<span class='fn kept'>k1x</span></p>";
    for (const int height : {165, 145}) {
        SCOPED_TRACE(height);
        const std::string css = "@page { size: 200pt " + std::to_string(height) +
                                "pt; @footnote { -zu-footnote-max-height: 40pt } } .kept { -zu-footnote-keep: always }";
        const auto pages = format(body, css);
        const std::map<std::string, int> counts = wordCounts(pages);
        EXPECT_EQ(counts.size(), 11u + 27u + 1u);
        for (const auto& [word, count] : counts)
            EXPECT_EQ(count, 1) << word;
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_THAT(textsOf(linesOf(pages[3])), ElementsAre("w15x[4]"));
        EXPECT_THAT(textsOf(linesOf(pages[3], name::Footnote)), ElementsAre("3) n31x n32x", "4) k1x"));
        for (const PageViewportArea* page : pages)
            for (const PageLine& line : linesOf(page, name::Footnote))
                EXPECT_LE(line.top + 20.0f, float(height - 20)) << line << " on page " << page->getAbsPageNumber();
    }
}

// A footnote cut where the room below its citation ends, in a later column of a column set, left its rest in the
// note, past the note's extent: the room counted from the whole page's text let the rest stay, so its lines ran
// below the body and off the page. The rest goes on to the next page with the footnotes after it.
TEST_F(CssNotes, TheRestOfAFootnoteCutInALaterColumnGoesOnToTheNextPage)
{
    const std::string css = "@page { size: 420pt 595pt; margin: 54pt 54pt 54pt 60pt }"
                            " @page :first { margin-top: 126pt }"
                            " body { margin: 0; font: 12pt/1.25 'Liberation Mono'; widows: 2; orphans: 2 }"
                            " .fn { float: footnote; font-size: 9.6pt; line-height: 11.5pt; text-align: start }"
                            " ul, ol { margin: 0 0 4pt 0; padding-left: 24pt }";
    // Two columns of list items citing footnotes, the last item kept together and citing a long one.
    const std::string body =
        "<div style=\"height: 104pt\"></div>   <section style=\"column-count: 2\"><ol><li>w0349 w0350 "
        "w0351 w0352 w0353 w0354 w0355</li><li><ul><li>w0379 w0380 w0381 w0382 w0383 w0384 "
        "<span>w0385 w0386 w0387 w0388 w0389 w0390 w0391 w0392 w0393 w0394 w0395 w0396 w0397 w0398 "
        "w0399 w0400 w0401 w0402 w0403 w0404 w0405 w0406 w0407</span></li></ul></li><li>w0685 w0686 "
        "w0687 w0688 w0689 w0690 w0691 w0692 w0693 w0694 w0695 w0696 w0697 w0698 w0699 w0700 w0701 "
        "w0702 w0703 w0704 w0705 w0706 w0707 w0708 w0709 w0710 w0711  w0719 w0720 <span "
        "class=\"fn\"></span> w0738 <span class=\"fn\">w0740 w0741 w0742 w0743 w0744 w0745 w0746 w0747 "
        "w0748 w0749 w0750 w0751 w0752 w0753 w0754 w0755 w0756 w0757 w0758</span> <span "
        "class=\"fn\">w0759 w0760 w0761 w0762 w0763 w0764 w0765 w0766 w0767 w0768 w0769 w0770 w0771 "
        "w0772 w0773 w0774 w0775 w0776 w0777</span>  w0782 w0783 w0784 w0785 w0786 w0787 w0788 w0789  "
        "w0790 w0791 <span class=\"fn\">w0795 w0796 w0797 w0798 w0799 w0800 w0801 w0802 w0803 w0804 "
        "w0805 w0806 w0807 w0808 w0809 w0810 w0811 w0812 w0813</span> w0814 w0815 w0816 w0817 w0818 "
        "w0819 w0820 w0821 w0822 w0823 w0824 w0825 w0826 w0827 w0828 w0829 w0830 w0831 w0832 w0833 "
        "w0834</li></ol><div style=\"height: 164pt\"></div><ol><li> <span class=\"fn\">w0854 w0855 w0856 "
        "w0857 w0858 w0859 w0860 w0861 w0862 w0863 w0864 w0865 w0866 w0867 w0868 w0869 w0870 w0871 "
        "w0872 w0873 w0874 w0875 w0876 w0877 w0878 w0879 w0880 w0881</span></li><li>w0885 w0886 w0887 "
        "w0888 w0889 w0890 w0891 w0892 w0893 w0894 w0895 w0896 w0897 w0898 w0899 w0900</li><li "
        "style=\"break-inside: avoid\">w0901 w0902 w0903 w0904 w0905 w0906 w0907 w0908 w0909 w0910 "
        "w0911 w0912 w0913 w0914 w0915 w0916 w0917 w0918 w0919 w0920 <span class=\"fn\">w0924 w0976 "
        "w0977 w0978 w0979 w0980 w0981 w0982 w0983 w0984 w0985 w0986 w0987 w0988 w0989 w0990 w0991 "
        "w0992 w0993 w0994 w0995 w0996 w0997 w0998 w0999 w1000 w1001 w1002 w1003 w1004 w1005 w1006 "
        "w1007 w1008 w1009 w1010 w1011 w1012 w1013 w1014 w1015 w1016 w1017 w1018 w1019 w1020 w1021 "
        "w1022 w1023 w1024 w1025 w1026 w1027 w1028 w1029 w1030 w1031 w1032 w1033 w1034 w1035 w1036 "
        "w1037 w1038 w1039 w1040 w1041 w1042 w1043 w1044 w1045 w1046 w1047 w1048 w1049 w1050 w1051 "
        "w1052 w1053 w1054 w1055 w1056 w1057 w1058 w1059 w1060 w1061 w1062 w1063 w1064 w1065 w1066 "
        "w1067 w1068 w1069 w1070 w1071 w1072 w1073 w1074</span> w1075 w1076 <span class=\"fn\"></span>  "
        "w1114  w1146   w1216 w1217 w1218 w1219 w1220 w1221 w1222 w1223 w1224 w1225 w1226 w1227 w1228 "
        "w1229 w1230 w1231 w1232 w1233 w1234 w1235 w1236 w1237 w1238 w1239 w1240 w1241 w1242 w1243 "
        "w1244 w1245 w1246 w1247 w1248 w1249 w1250 w1251 w1252 w1253 w1254 w1255 w1256 w1257 w1258 "
        "w1259 <span class=\"fn\"></span> w1270 w1271 w1272 w1273 w1274 w1275 w1276 w1277 w1278 w1279 "
        "w1280 w1281 w1282 w1283</li><li>w1287 w1288 w1289 w1290 w1291 w1292 w1293 w1294 w1295 w1296 "
        "w1297 w1298 w1299 w1300 w1301 w1302 w1303 w1304 w1305 w1306 w1307 w1308 w1309 w1310 w1311 "
        "w1312 w1313 w1314 w1315 w1316 w1317 w1318 w1319 w1320 </li></ol></section>";
    // The numbered words (w0349) of a text, counted.
    const auto tokens = [](const std::string& text, std::map<std::string, int>& counts) {
        const auto digit = [&](std::size_t i) {
            return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
        };
        for (std::size_t at = text.find('w'); at != std::string::npos; at = text.find('w', at + 1))
            if (digit(at + 1) && digit(at + 2) && digit(at + 3) && digit(at + 4))
                ++counts[text.substr(at, 5)];
    };
    std::map<std::string, int> written;
    tokens(body, written);
    for (auto& [word, n] : written)
        n = 1;
    const auto pages = formatHtml(css, body);
    ASSERT_GE(pages.size(), 2u);
    std::map<std::string, int> shown;
    for (const PageViewportArea* page : pages) {
        for (const Area* text : areasNamed(page, name::Text)) {
            std::string piece;
            tokens(text->getText().toUTF8String(piece), shown);
        }
        // The body's foot stands 54pt above the foot of the page.
        for (const PageLine& line : linesOf(page, name::Footnote))
            EXPECT_LE(line.top + 11.5f, 541.0f + 0.5f) << line << " on page " << page->getAbsPageNumber();
    }
    EXPECT_EQ(shown, written);
}

TEST_F(CssNotes, ASideNoteStandsLevelWithTheLineOfItsCallInTheEndMargin)
{
    // The default side note stands in the page's end margin, which is wide enough here, whatever margins the
    // body has.
    const auto pages =
        format("<p>alpha beta gamma delta epsilon zeta kappa<span class='sn'>Side</span> mu</p><p>nu</p>",
               "@page { size: 200pt 145pt; margin: 20pt 70pt 20pt 20pt } body { margin: 0 5pt }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    const std::vector<PageLine> lines = linesOf(pages[0]);
    ASSERT_GE(lines.size(), 2u);
    const auto call = std::find_if(lines.begin(), lines.end(),
                                   [](const PageLine& line) { return line.text.find("kappa") != std::string::npos; });
    ASSERT_NE(call, lines.end());
    EXPECT_FLOAT_EQ(float(floats[0]->getPageRect().top), call->top) << "level with the line of its call";
    EXPECT_GE(float(floats[0]->getPageRect().left), 130.0f) << "beyond the end of the text, in the margin";
    for (const Area* line : areasNamed(pages[0], name::Line)) {
        if (!insideFloat(line) && !insideArea(line, name::Line)) {
            EXPECT_FLOAT_EQ(float(line->getIPDimRange().value), 100.0f) << "the text keeps its full width";
        }
    }
    EXPECT_THAT(textsOf(linesOf(pages[0], name::SideNote)), ElementsAre(::testing::HasSubstr("Side")));
}

// Mended: a side note cited in a column of a two-column box stood inside the text, over the start of its column,
// measured from a rectangle of the page taken the wrong way round; the note of either column stands in the page's
// end margin, level with the line of its call.
TEST_F(CssNotes, ASideNoteCitedInAColumnStandsInThePageMargin)
{
    const auto pages = format("<div style='columns: 2; column-gap: 10pt'><p>w1x<span class='sn'>n1x</span> w2x</p>"
                              "<p>w3x</p><p>w4x</p><p>w5x<span class='sn'>n2x</span> w6x</p></div>",
                              "@page { size: 300pt 145pt; margin: 20pt 70pt 20pt 20pt }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u);
    std::vector<float> callLefts;
    for (const Area* floatArea : floats) {
        const SideNoteArea* note = firstNote(floatArea);
        ASSERT_TRUE(note && note->getAnchorArea());
        const Area* callLine = note->getAnchorArea()->getContainingLineArea();
        ASSERT_TRUE(callLine);
        callLefts.push_back(float(callLine->getPageRect().left));
        EXPECT_FLOAT_EQ(float(floatArea->getPageRect().top), float(callLine->getPageRect().top))
            << "level with the line of its call";
        EXPECT_GE(float(floatArea->getPageRect().left), 230.0f) << "beyond the end of the text, in the margin";
    }
    EXPECT_NE(callLefts[0], callLefts[1]) << "one call in each column";
}

// Mended: a side note whose master floats it to a side of its own column stood over the text when its call was in a
// box with padding, a border or a margin on that side: the box's edge outweighed the offset into the margin, and the
// note, too wide for the room beside the call's line, went below it. Wherever its call is, the note's outer edge
// stands the offset (50pt) past the edge of the text, level with the line of its call, in either margin; a second
// note called on the same line stands there too, below the first.
TEST_F(CssNotes, ASideNoteCalledInABoxStandsAtItsOffsetInTheMargin)
{
    const struct
    {
        const char* side;
        const char* box;
    } cases[] = {
        {"right", ""},
        {"right", "padding: 4pt"},
        {"right", "border: 1pt solid; margin-right: 6pt"},
        {"left", "padding: 4pt"},
        {"left", "margin-left: 8pt; border-left: 2pt solid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + ", a box with " + c.box);
        formatter = nullptr;
        const std::string side = c.side;
        const auto pages = format("<div style='" + std::string(c.box) +
                                      "'><p>w1x w2x<span class='sn'>n1x n2x</span> w3x"
                                      "<span class='sn'>n3x</span> w4x w5x w6x w7x w8x</p></div>",
                                  "@page { size: 300pt 145pt; margin: 20pt 90pt; @sidenote { float: " + side +
                                      "; width: 40pt; -zu-float-offset-x: -50pt; margin: 0 } }");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u);
        const SideNoteArea* note = firstNote(floats[0]);
        ASSERT_TRUE(note && note->getAnchorArea());
        const Area* callLine = note->getAnchorArea()->getContainingLineArea();
        ASSERT_TRUE(callLine);
        EXPECT_FLOAT_EQ(float(floats[0]->getPageRect().top), float(callLine->getPageRect().top))
            << "level with the line of its call";
        for (const Area* floatArea : floats) {
            EXPECT_NEAR(float(floatArea->getPageRect().left), side == "right" ? 210.0f + 50.0f - 40.0f : 90.0f - 50.0f,
                        0.01f)
                << "its outer edge 50pt past the text";
        }
        EXPECT_GE(float(floats[1]->getPageRect().top) + 0.01f,
                  float(floats[0]->getPageRect().top) + float(floats[0]->getBPDimRange().value))
            << "the second note below the first";
        EXPECT_THAT(textsOf(linesOf(pages[0], name::SideNote)), ElementsAre("1.n1x", "n2x", "2.n3x"));
    }
}

// In a box of two columns, a note whose side faces the page margin stands at its offset past its column's edge
// wherever its call is (as in one column); one whose side faces the other column keeps the block around its call as
// the least offset, and its column's edge where that block has none, and stands inside its own column, not at its
// offset over the other column's words.
TEST_F(CssNotes, ASideNoteFacingTheOtherColumnStaysInsideItsOwn)
{
    for (const std::string side : {"left", "right"})
        for (const std::string box : {"padding: 4pt", "padding: 0"}) {
            SCOPED_TRACE(::testing::Message() << "float: " << side << ", calls in boxes with " << box);
            formatter = nullptr;
            std::string body = "<div style='columns: 2; column-gap: 10pt'><div style='" + box;
            body += "'><p>w1x<span class='sn'>n1x</span> w2x</p></div><p>w3x</p><p>w4x</p><div style='" + box;
            body += "'><p>w5x<span class='sn'>n2x</span> w6x</p></div></div>";
            const auto pages = format(body, "@page { size: 300pt 145pt; margin: 20pt 40pt; @sidenote { float: " + side +
                                                "; width: 30pt; -zu-float-offset-x: -35pt; margin: 0 } }");
            ASSERT_EQ(pages.size(), 1u);
            const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 2u);
            std::vector<int> columns;
            for (const Area* floatArea : floats) {
                const SideNoteArea* note = firstNote(floatArea);
                ASSERT_TRUE(note && note->getAnchorArea());
                const Area* column = enclosingArea(note->getAnchorArea(), name::ColumnRef);
                ASSERT_TRUE(column);
                columns.push_back(column->getColumnNumber());
                const ZuAreaRect edges = pageExtent(*column);
                const ZuAreaRect at = pageExtent(*floatArea);
                const bool facesMargin = (side == "left") == (column->getColumnNumber() == 1);
                SCOPED_TRACE("column " + std::to_string(column->getColumnNumber()));
                if (facesMargin) {
                    EXPECT_NEAR(float(side == "left" ? at.left : at.right),
                                float(side == "left" ? edges.left - 35.0f : edges.right + 35.0f), 0.01f)
                        << "its outer edge 35pt past its column";
                } else {
                    EXPECT_GE(float(at.left) + 0.01f, float(edges.left)) << "inside its own column";
                    EXPECT_LE(float(at.right), float(edges.right) + 0.01f) << "inside its own column";
                }
            }
            EXPECT_THAT(columns, ::testing::UnorderedElementsAre(1, 2)) << "one call in each column";
        }
}

// Mended: a side note standing inside its column asks for the column's text to be laid out again beside it; made
// again in that re-layout, its new float was set beside the float it had left for those lines, found no room there,
// and went below its call's line and further down, while the lines after the call were laid out at the full width;
// once the note ended and its old float went, the new one came back up over them. Here the first note, in a box in
// the first column, faces the second column, and the lines beside it make room for it where it stands.
TEST_F(CssNotes, ASideNoteMadeAgainInItsColumnStandsWhereItsLinesMadeRoom)
{
    const auto words = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += (i > from ? " w" : "w") + std::to_string(i) + "x";
        return text;
    };
    const auto pages = format(
        "<div style='border: 1pt solid; padding: 2pt'><p>" + words(1, 9) + " <span class='sn'>" + words(10, 34) +
            "</span> " + words(35, 51) + " <span class='sn'>" + words(52, 67) + "</span> " + words(68, 93) +
            "</p><div style='border: 2pt solid; padding: 4pt'><div style='border: 0.5pt solid; padding: 2pt; "
            "margin-left: 8pt'><ol><li>" +
            words(94, 105) + " <span class='sn'>" + words(106, 127) + "</span> " + words(128, 138) +
            "</li></ol></div></div></div>",
        "@page { size: 320pt 360pt; margin: 34pt 74pt 25pt 10pt; @sidenote { float: right; width: 58pt; margin: 0;"
        " font-size: 6pt } } body { font: 7pt/9.1pt 'Liberation Serif'; columns: 2; column-gap: 6pt }"
        " ol { margin: 0; padding-left: 14pt }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 3u);
    const SideNoteArea* first = firstNote(floats[0]);
    ASSERT_TRUE(first && first->getAnchorArea() && first->getAnchorArea()->getContainingLineArea());
    EXPECT_FLOAT_EQ(float(pageExtent(*floats[0]).top),
                    float(pageExtent(*first->getAnchorArea()->getContainingLineArea()).top))
        << "level with the line of its call";
    for (const Area* floatArea : floats)
        EXPECT_THAT(linesUnder(pages[0], floatArea), ::testing::IsEmpty())
            << "the note at " << float(pageExtent(*floatArea).top);
}

// Each column places its own side floats, and the notes of both columns stand in the same margin: a note cited level
// with a note of the column before, or the rest of that note carried on from it, goes on below it where it stood
// over it, within the page (the first note is cut while the box is balanced lower than it ends: below the foot of its
// stretched piece, the second note stood past the page).
TEST_F(CssNotes, NotesCitedLevelInTwoColumnsStandOneBelowTheOther)
{
    const auto pages = format("<div style='columns: 2; column-gap: 10pt'><p>w1x<span class='sn'>n1x n2x n3x n4x</span>"
                              " w2x</p><p>w3x<span class='sn'>n5x</span></p></div>",
                              "@page { size: 300pt 145pt; margin: 20pt 70pt 20pt 20pt }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PageLine> lines = linesOf(pages[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].top, lines[1].top) << "both calls on the first line of their column";
    for (const Area* floatArea : areasNamed(pages[0], name::RelativeFloat))
        EXPECT_GE(float(floatArea->getPageRect().left), 230.0f) << "in the margin";
    const std::vector<PageLine> notes = linesOf(pages[0], name::SideNote);
    EXPECT_THAT(textsOf(notes), ElementsAre("1.n1x", "n2x", "n3x", "n4x", "2.n5x"));
    ASSERT_FALSE(notes.empty());
    EXPECT_FLOAT_EQ(notes[0].top, lines[0].top) << "the first note level with its call";
    for (std::size_t i = 1; i < notes.size(); ++i)
        EXPECT_GE(notes[i].top + 0.01f, notes[i - 1].top + 20.0f) << notes[i] << " below the line before";
    EXPECT_LE(notes.back().top + 20.0f, 125.0f) << "within the page's body";
}

// Mended: a side note measured against the page from inside a column kept that measure when the column moved across
// its box afterwards: the note of a table cell cut into the second of three columns stood right of the page, and that
// of a right-to-left paragraph in a last column moved whole to the next page (to its first column) left of it. The
// notes, in the margins, stand within the page.
TEST_F(CssNotes, ASideNoteInAColumnThatMovesStaysInThePageMargin)
{
    const std::string notes = "@sidenote { width: 50pt; -zu-float-offset-x: -58pt; margin: 0; font-size: 7pt;"
                              " line-height: 9pt }";
    const std::string cells = "td { border: 0.5pt solid black; padding: 2pt; vertical-align: top }";
    const struct
    {
        const char* what;
        std::string css;
        std::string body;
    } cases[] = {
        {"a note cut with its cell into the second column",
         "@page { size: 400pt 240pt; margin: 24pt 66pt; " + notes + " } body { font: 11pt/1.3 'Liberation Mono' }" +
             cells + " ::sidenote-call { content: '(' counter(sidenote) ')' }",
         "<div style='columns: 3'><table><tfoot><tr><td></td></tr></tfoot><tbody><tr><td> <span class='fn'></span>"
         " <span class='sn'> w0934</span> w0935 w0936 w0956 w0957 w0958</td></tr></tbody></table></div>"},
        {"a right-to-left paragraph whose column goes on to the next page",
         "@page { size: 300pt 200pt; margin: 14pt 66pt; " + notes +
             " } body { font: 12pt/1.3 'Liberation Sans'; widows: 2; orphans: 2 } p { margin: 0 0 3pt 0 }",
         "<div style='columns: 2'><p style='break-inside: avoid'>w0283 w0284 w0285 w0287 w0288 w0289 w0290 w0291"
         " w0292 w0293 w0294 w0295 w0296</p><p style='column-span: all'>w0337 w0341 w0342 w0343 w0344</p>"
         "<p dir='rtl'>w0345 w0346 w0347 w0348 <span class='sn'></span></p></div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const auto pages = format(c.body, c.css);
        ASSERT_FALSE(pages.empty());
        int notesSeen = 0;
        for (const PageViewportArea* page : pages) {
            const float pageWidth = page->getIPDimRange().value;
            for (const Area* floatArea : areasNamed(page, name::RelativeFloat)) {
                ++notesSeen;
                const ZuAreaRect corner = floatArea->getPageRect(); // the corner, then the extents
                EXPECT_GE(float(corner.left), 0.0f) << "on page " << page->getAbsPageNumber();
                EXPECT_LE(float(corner.left + corner.right), pageWidth) << "on page " << page->getAbsPageNumber();
            }
        }
        EXPECT_GT(notesSeen, 0);
    }
}

// Mended: a side note that stands in the text (its master floats it to the end of the text, not into the margin)
// stood over the line of its call: the re-layout that it asks for, so that the text makes way, took its float away,
// and the note made it anew only once that line stood. Every line beside the note, its call's first, ends before it.
// Mended: on a page with footnotes a side note's float was cut to the room the page leaves its footnotes, one line
// here, and the lines beside the rest of the note ran into it.
TEST_F(CssNotes, ASideNoteStandingInTheTextLeavesTheLineOfItsCallBesideIt)
{
    for (const std::string before : {"", "<span class='fn'>f1x</span>"}) {
        SCOPED_TRACE(before);
        formatter = nullptr;
        const auto pages = format("<p>w1x" + before +
                                      " w2x w3x<span class='sn'>n1x n2x n3x</span> w4x w5x w6x w7x w8x w9x w10x w11x"
                                      " w12x w13x w14x</p>",
                                  "@page { @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0 } }");
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect note = floats[0]->getPageRect();
        const float noteBottom = float(note.top) + float(floats[0]->getBPDimRange().value);
        const std::vector<PageLine> noteLines = linesOf(pages[0], name::SideNote);
        ASSERT_EQ(noteLines.size(), 2u);
        EXPECT_FLOAT_EQ(noteBottom, noteLines.back().top + 20.0f) << "the note's float as tall as its lines";
        int beside = 0;
        for (const Area* line : areasNamed(pages[0], name::Line)) {
            if (insideFloat(line) || insideArea(line, name::Line))
                continue;
            const ZuAreaRect rect = line->getPageRect();
            if (!(float(rect.top) < noteBottom &&
                  float(rect.top) + float(line->getBPDimRange().value) > float(note.top)))
                continue;
            ++beside;
            EXPECT_LE(float(rect.left) + float(line->getIPDimRange().value), float(note.left) + 0.01f)
                << '"' << lineText(line) << "\" reaches into the note";
            if (lineText(line).find("w3x") != std::string::npos) {
                EXPECT_FLOAT_EQ(float(note.top), float(rect.top)) << "the note level with its call";
            }
        }
        EXPECT_GE(beside, 2);
    }
}

// Mended: a side float taller than the rest of its page, beside a side note on its own side, stood over the note
// where the page also held its footnotes or a bottom float: the band the float takes reached past the flow's end,
// and the search for the next place answered that end at once, before asking where the note ends, so the float
// stayed where it did not fit. It goes down below the note and is cut at the foot, its rest on the next page.
// Mended: in a column of a set the search answers the flow's end still (its columns are balanced by cutting them),
// and the float, kept where it did not fit, was moved beside the note instead, squeezing the lines beside it, and
// stayed there once the page's footnotes no longer took room. It goes below the note, its rest in the next column.
TEST_F(CssNotes, ASideFloatTallerThanTheRestOfThePageGoesBelowTheSideNoteInItsWay)
{
    for (const auto& [atTheFoot, columns, pageCount] : std::vector<std::tuple<std::string, std::string, std::size_t>>{
             {"<span class='fn'>w40x</span>", "", 2},
             {"<span style='float: bottom'>w40x</span>", "", 2},
             {"<span class='fn'>w40x</span>", "@page { size: 400pt 145pt } body { column-count: 2 }", 1}}) {
        SCOPED_TRACE(atTheFoot + columns);
        formatter = nullptr;
        const std::string body =
            "<p>w1x<span class='sn'>w10x w11x w12x</span> w2x w3x" + atTheFoot +
            " w4x w5x<span style='float: right; width: 60pt'>w20x w21x w22x w23x w24x w25x w26x w27x w28x w29x"
            " w30x</span> w6x w7x w8x w9x</p>";
        const auto pages = format(
            body, "@page { @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0 } } " + columns);
        ASSERT_GE(pages.size(), pageCount);
        const Area* note = nullptr;
        const Area* side = nullptr;
        for (const Area* floatArea : areasNamed(pages[0], name::RelativeFloat))
            if (firstNote(floatArea))
                note = floatArea;
            else if (!side)
                side = floatArea;
        ASSERT_TRUE(note && side);
        const ZuAreaRect noteRect = pageExtent(*note);
        const ZuAreaRect sideRect = pageExtent(*side);
        EXPECT_FLOAT_EQ(float(sideRect.right), float(noteRect.right)) << "the two at the end edge";
        EXPECT_GE(float(sideRect.top) + 0.01f, float(noteRect.bottom)) << "the side float below the note";
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// A side float taller than the room, anchored level with a side note on its own side that ends too near the foot
// for the float's first line below it, stands beside the note, not over it: no place below the note holds it.
TEST_F(CssNotes, ASideFloatTallerThanTheRoomStandsBesideASideNoteEndingNearTheFoot)
{
    const std::string body =
        wordRun("w1", 4, 10, "x") + " <span style='-zu-float: top column'>" + wordRun("w20", 4, 30, "x") + "</span> " +
        wordRun("w1", 11, 14, "x") + " <span class='sn'>" + wordRun("w30", 1, 4, "x") +
        "</span> <span style='float: right; width: 76pt'>" + wordRun("w40", 51, 75, "x") + "</span>";
    const auto pages = formatHtml(
        "@page { size: 360pt 240pt; margin: 34pt 73pt; @footnote { font-size: 7pt; line-height: 9pt } @sidenote { "
        "float: end; width: 44pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } body { font: "
        "10pt/14pt 'DejaVu Sans' } .sn { float: sidenote }",
        body);
    ASSERT_GE(pages.size(), 2u);
    const Area* note = nullptr;
    const Area* side = nullptr;
    for (const Area* floatArea : areasNamed(pages[0], name::RelativeFloat))
        (firstNote(floatArea) ? note : side) = floatArea;
    ASSERT_TRUE(note && side);
    const ZuAreaRect noteRect = pageExtent(*note);
    const ZuAreaRect sideRect = pageExtent(*side);
    ASSERT_LT(float(sideRect.top), float(noteRect.bottom)) << "the side float level with the note";
    EXPECT_LE(float(sideRect.right), float(noteRect.left) + 0.01f) << "the side float beside the note";
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// A table cell citing a side note after an empty footnote, beside a cell citing a long footnote and another holding a
// page float: the cut gives the note's anchor to the cell's next piece on the next page. The note's float stays to
// the relocation of notes; gone on with its anchor as a side float of the cell does, it stood over the footnotes of
// the next page.
TEST_F(CssNotes, ASideNoteOfACellWhoseAnchorGoesOnStandsClearOfTheFootnotes)
{
    const std::string body =
        "<span style='-zu-float: bottom column'>" + wordRun("fl3w", 6, 20) + "</span> p8w19<table><td>" +
        wordRun("tc2w", 2, 20) + " <span class='fn'>" + wordRun("fn5w", 14, 50) + "</span> " + wordRun("tc2w", 21, 36) +
        "</td><td>tc4w3 <span class='fn'> </span> <span class='sn'>sn1w3 sn1w4</span> " + wordRun("tc4w", 19, 28) +
        "</td><td>" + wordRun("tc5w", 11, 14) + " <span style='-zu-float: top page'>" + wordRun("fl5w", 13, 52) +
        "</span> tc5w15 " + wordRun("sf3w", 1, 66) + " " + wordRun("tc5w", 16, 35) + "</td><td>" +
        wordRun("tc12w", 14, 20) + " " + wordRun("tc12w", 22, 24) + "</td><td>" + wordRun("tc13w", 1, 19) +
        "</td></table>";
    const auto pages = formatHtml(
        "@page { size: 500pt 300pt; margin: 24pt 43pt; @footnote { font-size: 7pt; line-height: 9pt } @sidenote { "
        "float: end; width: 41pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } body { font: "
        "10pt/14pt 'Liberation Serif' } .fn { float: footnote } .sn { float: sidenote }",
        body);
    ASSERT_GE(pages.size(), 2u);
    int notes = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        for (const Area* floatArea : areasNamed(pages[i], name::RelativeFloat)) {
            if (!firstNote(floatArea))
                continue;
            ++notes;
            const ZuAreaRect at = pageExtent(*floatArea);
            for (const Area* footnote : areasNamed(pages[i], name::Footnote)) {
                const ZuAreaRect f = pageExtent(*footnote);
                EXPECT_FALSE(std::min(float(f.right), float(at.right)) - std::max(float(f.left), float(at.left)) >
                                 0.5f &&
                             std::min(float(f.bottom), float(at.bottom)) - std::max(float(f.top), float(at.top)) > 0.5f)
                    << "the note at " << float(at.top) << " over the footnote at " << float(f.top);
            }
        }
    }
    EXPECT_EQ(notes, 1);
}

// Mended: three notes reaching into the text, the last too tall for the rest of the page. The re-layout that a note
// asks for takes back the calls after its own; the floats of those notes wait for them in the flow, and the floats
// made again for the notes met first went in after them, out of the order of their calls. The search for room beside
// the floats ends at the first float anchored after the line, so the lines below the first call were laid out at
// the full width, over its note, and the first note was placed below the later ones (the page kept two lines).
TEST_F(CssNotes, NotesMadeAgainBeforeTheNotesTheirReLayoutTookBackKeepTheLinesBesideThem)
{
    const auto pages = formatHtml(
        "@page { size: 250pt 180pt; margin: 32.8pt 82pt 24.4pt 10pt;"
        " @sidenote { float: right; width: 66pt; margin: 0; font-size: 6pt } }"
        " body { margin: 0; font: 7pt/8.4pt 'Liberation Serif' } p { margin: 0; text-align: justify }"
        " .sn { float: sidenote }",
        "<p>tuba pube subi nobo gibu reda pode <span class='sn'>nudi fedo gudu pufa zofe lafi kofo tufu vuga fige zugi"
        " pigo legu naka ruke viki fiko meku fela kule toli</span> sulo lelu fema time nemi nimo bomu zena done funi"
        " lono fanu vopa rupe pupi fopo kapu dara fure giri zuro <span class='sn'>naru rasa mose nusi zeso pisu vota"
        " lote riti reto nitu</span> peva leve pivi puvo fuvu liza size lozi sizo pozu dobaba pabeba gibiba noboba"
        " gabuba <span class='sn'>gedaba bodeba bodiba fudoba luduba rofaba kafeba vefiba sufoba bufuba pegaba vogeba"
        " lagiba kagoba kaguba rokaba rekeba rekiba nakoba zakuba kalaba roleba baliba paloba keluba</span>"
        " mamaba</p>");
    ASSERT_GE(pages.size(), 2u);
    const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 3u) << "the first page holds the three notes, the last cut";
    std::vector<std::string> markers;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const std::vector<PageLine> noteLines = linesOf(floats[i], name::SideNote);
        ASSERT_FALSE(noteLines.empty());
        markers.push_back(noteLines[0].text.substr(0, 2));
        if (i > 0) {
            EXPECT_GE(float(floats[i]->getPageRect().top) + 0.01f,
                      float(floats[i - 1]->getPageRect().top) + float(floats[i - 1]->getBPDimRange().value))
                << "note " << i + 1 << " below the one before";
        }
    }
    EXPECT_THAT(markers, ElementsAre("1.", "2.", "3.")) << "the notes in the order of their calls";
    int beside = 0;
    for (const Area* line : areasNamed(pages[0], name::Line)) {
        if (insideFloat(line) || insideArea(line, name::Line))
            continue;
        const ZuAreaRect rect = line->getPageRect();
        for (const Area* floatArea : floats) {
            const ZuAreaRect note = floatArea->getPageRect();
            if (!(float(rect.top) + 0.01f < float(note.top) + float(floatArea->getBPDimRange().value) &&
                  float(rect.top) + float(line->getBPDimRange().value) > float(note.top) + 0.01f))
                continue;
            ++beside;
            EXPECT_LE(float(rect.left) + float(line->getIPDimRange().value), float(note.left) + 0.01f)
                << '"' << lineText(line) << "\" reaches into a note";
        }
    }
    EXPECT_GE(beside, 5);
}

// Mended: the same three notes called in the first of two columns, standing in the page's start margin beside it.
// The floats made again in the re-layout that the last note asks for went in after the floats of the notes it took
// back, in a column as in no flow of one column, so that the first note was placed a line below its call, and the
// second below it. Each note stands level with the line of its call, or below the note before it.
TEST_F(CssNotes, NotesMadeAgainInTheColumnBesideTheirMarginStandLevelWithTheirCalls)
{
    const auto pages = formatHtml(
        "@page { size: 410pt 180pt; margin: 32.8pt 10pt 24.4pt 82pt;"
        " @sidenote { float: left; width: 66pt; margin: 0; font-size: 6pt } }"
        " body { margin: 0; font: 7pt/8.4pt 'Liberation Serif'; columns: 2; column-gap: 12pt }"
        " p { margin: 0; text-align: justify } .sn { float: sidenote }",
        "<p>tuba pube subi nobo gibu reda pode <span class='sn'>nudi fedo gudu pufa zofe lafi kofo tufu vuga fige zugi"
        " pigo legu naka ruke viki fiko meku fela kule toli</span> sulo lelu fema time nemi nimo bomu zena done funi"
        " lono fanu vopa rupe pupi fopo kapu dara fure giri zuro <span class='sn'>naru rasa mose nusi zeso pisu vota"
        " lote riti reto nitu</span> peva leve pivi puvo fuvu liza size lozi sizo pozu dobaba pabeba gibiba noboba"
        " gabuba <span class='sn'>gedaba bodeba bodiba fudoba luduba rofaba kafeba vefiba sufoba bufuba pegaba vogeba"
        " lagiba kagoba kaguba rokaba rekeba rekiba nakoba zakuba kalaba roleba baliba paloba keluba</span>"
        " mamaba</p>");
    ASSERT_FALSE(pages.empty());
    std::vector<std::string> markers;
    float below = -1.0f;
    for (const Area* floatArea : areasNamed(pages[0], name::RelativeFloat)) {
        const SideNoteArea* note = firstNote(floatArea);
        if (!note || !note->getAnchorArea() || floatArea->hasFlag(AreaFlag::HasPrevious))
            continue;
        // The last note, too tall for the rest of the column, may go on whole to the top of the second column, away
        // from the flow of its call.
        const Area* anchor = floatArea->getAnchorArea();
        if (!anchor || !anchor->isDescendantOf(floatArea->getParentArea()))
            continue;
        const std::vector<PageLine> noteLines = linesOf(floatArea, name::SideNote);
        if (noteLines.empty())
            continue;
        markers.push_back(noteLines[0].text.substr(0, 2));
        const Area* callLine = note->getAnchorArea()->getContainingLineArea();
        ASSERT_TRUE(callLine);
        const float top = float(floatArea->getPageRect().top);
        EXPECT_NEAR(top, std::max(float(callLine->getPageRect().top), below), 0.01f)
            << "note " << markers.size() << " level with its call, or below the note before";
        below = top + float(floatArea->getBPDimRange().value);
    }
    EXPECT_THAT(markers, ElementsAre("1.", "2.")) << "the notes beside the first column, in the order of their calls";
}

// Mended: a side note called on the last line the page holds, too tall for the rest of the page, and one called
// near the foot of the next page are cut before their first lines. The cut kept nothing of a note on its page, yet
// the empty piece stayed behind while the note went on whole: on the first page its extent, the page's foot less its
// place below that foot, was below zero. Each side-note float on the pages now holds a note, over an extent of zero
// or more.
TEST_F(CssNotes, ASideNoteCutBeforeItsFirstLineGoesOnWholeWithNoPieceLeftBehind)
{
    const auto pages = formatHtml(
        "@page { size: 280pt 300pt; margin: 63pt 88pt 46.5pt 24pt;"
        " @sidenote { float: right; width: 58pt; margin: 0; font-size: 9pt } }"
        " body { margin: 0; font: 11pt/16.5pt 'Liberation Serif' } p { margin: 0 0 2pt 0 } .sn { float: sidenote }",
        "<p>tebe mobi gibo rubu veda pade pedi lodo sadu lefa rafe gofi mofo pofu zega vuge dugi rogo pigu vuka fuke"
        " seki <span class='sn'>kuko zeku sula lale keli tolo vilu sema kume simi bemo nimu gina kune zani vino gunu"
        " dipa</span></p><p style='text-align: center'><span class='sn'>rekeba fikiba</span></p>");
    ASSERT_GE(pages.size(), 2u);
    int notes = 0;
    for (std::size_t page = 0; page < pages.size(); ++page)
        for (const Area* floatArea : areasNamed(pages[page], name::RelativeFloat)) {
            EXPECT_GE(float(floatArea->getBPDimRange().value), 0.0f) << "a note's piece on page " << page + 1;
            EXPECT_FALSE(areasNamed(floatArea, name::SideNote).empty()) << "an empty piece on page " << page + 1;
            ++notes;
        }
    EXPECT_EQ(notes, 2) << "each note whole on one page";
}

// Mended: a paragraph whose first line has a style of its own lays that line out from a copy of its content, made
// anew for every layout of the line. The copy of the note that asked for the re-layout was made again in it, so that
// its float stayed beside the text as a second note (numbered 2) over the line of the call. The note itself is met
// again, whether text or the note begins the paragraph: one note, numbered 1, and the lines beside it end before it.
// Mended too: the second line went on from the wrong place in the paragraph when inline elements followed the
// note, counted with the note's call and marker, which the content does not hold (words were lost).
TEST_F(CssNotes, ASideNoteCalledFromAStyledFirstLineStandsOnceBesideIt)
{
    const std::string note = "<span class='sn'>n1x n2x n3x</span>";
    const std::string rest = " w4x w5x w6x w7x w8x w9x w10x w11x w12x w13x w14x</p>";
    const std::string bodies[] = {"<p>w0x</p><p>w1x w2x w3x" + note + rest, "<p>" + note + "w1x w2x w3x" + rest,
                                  "<p>w0x</p><p>w1x w2x w3x" + note +
                                      " w4x w5x <b>w6x</b> w7x w8x <i>w9x</i> w10x w11x w12x w13x w14x</p>"};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const auto pages = format(body, "p::first-line { color: blue }"
                                        " @page { @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0 } }");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_THAT(textsOf(linesOf(pages[0], name::SideNote)), ElementsAre("1.n1x", "n2x n3x"));
        std::map<std::string, int> expected = wordsWritten(body);
        expected.insert({{"n1x", 1}, {"n2x", 1}, {"n3x", 1}});
        EXPECT_EQ(wordCounts(pages), expected);
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const ZuAreaRect noteRect = floats[0]->getPageRect();
        const float noteBottom = float(noteRect.top) + float(floats[0]->getBPDimRange().value);
        int beside = 0;
        for (const Area* line : areasNamed(pages[0], name::Line)) {
            const ZuAreaRect rect = line->getPageRect();
            if (insideFloat(line) || insideArea(line, name::Line) || !(float(rect.top) < noteBottom))
                continue;
            if (float(rect.top) + float(line->getBPDimRange().value) <= float(noteRect.top))
                continue;
            ++beside;
            EXPECT_LE(float(rect.left) + float(line->getIPDimRange().value), float(noteRect.left) + 0.01f)
                << '"' << lineText(line) << "\" reaches into the note";
            if (lineText(line).find("w1x") != std::string::npos) {
                EXPECT_FLOAT_EQ(float(noteRect.top), float(rect.top)) << "the note level with its call";
            }
        }
        EXPECT_GE(beside, 2);
    }
}

// Mended: a re-layout that a later float asks for lays a styled first line out again from a new copy, whose
// footnote was numbered anew (2). The footnote is met again as itself and keeps its number; the float stands once.
TEST_F(CssNotes, AFirstLineLaidOutAgainKeepsItsFootnoteNumberAndItsFloatOnce)
{
    const auto pages = format("<p>w1x<span class='fn'>n1x</span> w2x w3x</p>"
                              "<p>w4x<span style='-zu-float: top page; height: 20pt'>t1x</span> w5x</p>",
                              "p::first-line { color: blue }");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) n1x"));
    const std::map<std::string, int> words = wordCounts(pages);
    EXPECT_EQ(words, (std::map<std::string, int>{
                         {"n1x", 1}, {"t1x", 1}, {"w1x", 1}, {"w2x", 1}, {"w3x", 1}, {"w4x", 1}, {"w5x", 1}}));
}

// Mended: right to left, the call of a footnote in a table cell stood on its line once for each time the cell was laid
// out. Bidi resolution wraps the call in an override of its level, and the note, meeting that override after itself
// in place of its call, made a call anew each time.
TEST_F(CssNotes, AFootnoteCitedRightToLeftInATableCellLeavesOneCall)
{
    for (const char* direction : {"rtl", "ltr"}) {
        const auto pages = format(std::string("<div dir='") + direction +
                                  "'><table><tr><td>w1x w2x<span class='fn'>n1x</span></td></tr></table></div>");
        ASSERT_EQ(pages.size(), 1u) << direction;
        std::string text;
        for (const std::string& line : textsOf(linesOf(pages[0])))
            text += line + " ";
        EXPECT_EQ(std::count(text.begin(), text.end(), '['), 1) << direction << ": " << text;
        EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) n1x")) << direction;
    }
}

// Mended: a styled first line that ends in the generated content of an element after a footnote lost the rest of its
// paragraph. The generated content was left out of the count that finds where the second line goes on, with the
// note's call and marker, though the content holds it as the copy does; only the call and marker are left out now.
TEST_F(CssNotes, AFirstLineEndingInGeneratedContentAfterAFootnoteKeepsTheRestOfItsParagraph)
{
    const std::string css = "p::first-line { color: blue } .g::before { content: 'g1x g2x g3x g4x g5x g6x g7x ' }";
    for (const std::string body :
         {"<p>w1x w2x<span class='fn'>n1x</span> w3x <span class='g'>w4x</span> w5x w6x</p>",
          "<p>w1x<span class='fn'>n1x</span> w2x <b>w3x</b> <span class='g'>w4x</span> w5x</p>",
          "<p>w1x w2x w3x <span class='g'>w4x</span> w5x w6x</p>"}) {
        SCOPED_TRACE(body);
        const auto pages = format(body, css);
        ASSERT_EQ(pages.size(), 1u);
        std::map<std::string, int> expected = wordsWritten(body);
        for (const char* word : {"g1x", "g2x", "g3x", "g4x", "g5x", "g6x", "g7x"})
            expected[word] = 1;
        if (body.find("'fn'") != std::string::npos)
            expected["n1x"] = 1;
        EXPECT_EQ(wordCounts(pages), expected);
    }
}

// The call does not fit at the end of its line, which breaks before the word the note follows: the note stands
// level with the line its call went on to, not beside the line before.
TEST_F(CssNotes, ASideNoteStandsLevelWithTheLineItsCallIsCarriedTo)
{
    const auto pages = format("<p>w1x w2x w3x w4x w5x w6x w7x w8x w9x w10x w11x w12x w13x w14x w15x w16x w1700x"
                              "<span class='sn'>n1x n2x</span> w20x w21x w22x</p>");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    const std::vector<PageLine> lines = linesOf(pages[0]);
    const auto call = std::find_if(lines.begin(), lines.end(),
                                   [](const PageLine& line) { return line.text.rfind("w1700x", 0) == 0; });
    ASSERT_NE(call, lines.end());
    EXPECT_FLOAT_EQ(call->top, 80.0f) << "the call went on to the fourth line";
    EXPECT_FLOAT_EQ(float(floats[0]->getPageRect().top), call->top);
}

// Mended: the note of a call carried on to the next line was anchored on the line before; when a footnote above
// sent the call's line on to the next page, the note was made again there while its first copy stayed.
TEST_F(CssNotes, ASideNoteWhoseCallGoesOnToTheNextPageIsMadeThereOnce)
{
    const std::string body =
        "<p><span style='float: right; width: 40pt'>w0x</span>w1x w2x w3x w4x w5x w6x w7x w8x w9x w10x w11x w12x"
        " w13x w14x w15x w16x w17x w18x w19x<span class='sn'>w20x w21x w22x</span> </p>"
        "<p>w44x w45x w46x w47x w48x w49x w50x<span class='fn'>w51x w52x w53x</span> w54x w55x w56x w57x w58x </p>"
        "<p>w101x w102x w103x w104x w105x w106x w107x w108x w109x </p>"
        "<p>w110x w111x w112x w113x w114x w115x w116x w117x w118x w119x w120x w121x </p>"
        "<p>w122x w123x w124x w125x w126x w127x </p>"
        "<p>w128x w129x w130x w131x w132x w133x w134x<span class='fn'>w135x w136x w137x w138x w139x</span>"
        " w140x<span class='sn'>w141x w142x w143x w144x w145x</span> w146x w147x w148x w149x </p>";
    EXPECT_EQ(wordsOfEveryPage(body), wordsWritten(body));
}

// Mended: a footnote cited in a table cell, or in a box that clips, had its footnote area made inside that box:
// never fitted to the page's breaks, it grew the cell past the page (the rest was cut off) or lost the words the
// box clipped. The page's footnote area takes it; the table is split over the pages, every line within its page
// and above the footnotes there, and the footnote starts on the page of its call.
TEST_F(CssNotes, AFootnoteCitedInACellAColumnOrAClippingBoxGoesToThePagesFootnotes)
{
    std::string note;
    for (int i = 0; i < 60; ++i)
        note += " w" + std::to_string(100 + i) + "x";
    const std::string cited = "w1x<span class='fn'>" + note + "</span> w2x";
    struct Case
    {
        const char* name;
        std::string body;
        bool callOnFirstPage; // the box with the call splits, so the call keeps the room under the paragraph
    };
    const Case cases[] = {
        {"table cell",
         "<p>w90x</p><table><tr><td>" + cited +
             "</td></tr><tr><td>w3x</td></tr><tr><td>w4x</td></tr><tr><td>w5x</td></tr>"
             "<tr><td>w6x</td></tr></table><p>w91x</p>",
         true},
        {"overflow hidden",
         "<p>w90x</p><div style='overflow: hidden'><p>" + cited +
             "</p><p>w3x</p><p>w4x</p><p>w5x</p><p>w6x</p></div><p>w91x</p>",
         true},
        {"column of a box",
         "<p>w90x</p><div style='columns: 2'><p>" + cited +
             "</p><p>w3x</p><p>w4x</p><p>w5x</p><p>w6x</p></div><p>w91x</p>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const auto pages = format(c.body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_GE(pages.size(), 4u) << "the footnote takes three pages' room";
        EXPECT_EQ(wordCounts(pages), wordsWritten(c.body));
        bool callSeen = false;
        for (const PageViewportArea* page : pages) {
            const std::vector<PageLine> text = linesOf(page);
            const std::vector<PageLine> notes = linesOf(page, name::Footnote);
            for (const Area* footnote : areasNamed(page, name::Footnote)) {
                const Area* holder = footnote->getParentArea() ? footnote->getParentArea()->getParentArea() : nullptr;
                EXPECT_TRUE(holder && holder->getAreaName() == name::PageRegionRef) << "in the page's footnote area";
            }
            for (const PageLine& line : notes)
                EXPECT_LE(line.top, 105.0f) << line << " on page " << page->getAbsPageNumber();
            expectTextAboveTheFootnotes(page);
            const bool call = std::any_of(text.begin(), text.end(), [](const PageLine& line) {
                return line.text.find("w1x[1]") != std::string::npos;
            });
            if (call && !callSeen) {
                callSeen = true;
                if (c.callOnFirstPage) {
                    EXPECT_EQ(page->getAbsPageNumber(), 1) << "the note splits between its lines";
                }
                ASSERT_FALSE(notes.empty()) << "the footnote starts on the page of its call";
                EXPECT_EQ(notes.front().text.rfind("1) w100x", 0), 0u);
            }
        }
        EXPECT_TRUE(callSeen);
    }
}

// Mended: the rest of a footnote cut at the foot of the last page, cited in a table cell or a box that clips, was not
// taken to be waiting for the next page: the room it leaves was counted from the top of the cell or box, not of the
// page, so no page was made for it, and its last lines stood below the foot of the last page, out of sight.
TEST_F(CssNotes, TheRestOfAFootnoteCitedInACellOrABoxAtTheEndGoesOnToAPageOfItsOwn)
{
    std::string note;
    for (int i = 0; i < 16; ++i)
        note += " n" + std::to_string(i) + "x";
    const std::string cited = "c1x<span class='fn'>" + note + "</span>";
    const struct
    {
        const char* name;
        std::string body;
    } cases[] = {
        {"table cell", "<p>a1x</p><p>a2x</p><table><tr><td>" + cited + "</td></tr></table>"},
        {"overflow hidden", "<p>a1x</p><p>a2x</p><div style='overflow: hidden'>" + cited + "</div>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const auto pages = format(c.body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_EQ(pages.size(), 2u) << "the footnote's last line goes on to a page of its own";
        EXPECT_THAT(textsOf(linesOf(pages[0])), ElementsAre("a1x", "a2x", "c1x[1]"));
        EXPECT_EQ(linesOf(pages[0], name::Footnote).size(), 2u) << "two of its three lines fit below the call";
        EXPECT_EQ(linesOf(pages[1], name::Footnote).size(), 1u);
        for (const PageViewportArea* page : pages)
            for (const PageLine& line : linesOf(page, name::Footnote))
                EXPECT_LE(line.top, 105.0f) << line << " on page " << page->getAbsPageNumber();
        const std::map<std::string, int> counts = wordCounts(pages);
        EXPECT_EQ(counts.size(), 3u + 16u);
        for (const auto& [word, count] : counts)
            EXPECT_EQ(count, 1) << word;
    }
}

// A box that clips its content takes the room of its content, as a box that does not: a footnote cited in it
// leaves the rest of the page to the text, and the box keeps its lines on the page where they fit.
TEST_F(CssNotes, AClippingBoxWithAFootnoteTakesOnlyTheRoomOfItsContent)
{
    for (const char* style : {"", "overflow: hidden"}) {
        SCOPED_TRACE(style);
        formatter = nullptr;
        const auto pages = format(std::string("<p>a1x</p><div style='") + style +
                                  "'><p>a2x</p><p>a3x<span class='fn'>n1x</span></p><p>a4x</p></div><p>a5x</p>");
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_THAT(textsOf(linesOf(pages[0])), ElementsAre("a1x", "a2x", "a3x[1]", "a4x"));
        EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) n1x"));
        EXPECT_THAT(textsOf(linesOf(pages[1])), ElementsAre("a5x"));
    }
}

// Documents whose every word stands once: notes in notes, in tables and lists, beside side floats and breaks.
// A footnote in a cell whose row the page breaks: the rest of the cell, the cells after it and everything after
// the table go on on the next page, with or without a header row and text before the table, also in columns.
TEST_F(CssNotes, AFootnoteInACellOfARowThatSplitsKeepsWhatFollowsTheCell)
{
    std::string cell;
    for (int i = 0; i < 40; ++i)
        cell += " w" + std::to_string(100 + i) + "x" + (i == 12 ? "<span class='fn'>w90x w91x</span>" : "");
    const std::string rows =
        "<tr><td>" + cell + "</td><td>w2x</td></tr><tr><td>w3x</td><td>w4x</td></tr></table><p>w5x</p>";
    const std::string bodies[] = {
        "<p>w1x</p><table>" + rows,
        "<table><thead><tr><th>w6x</th><th>w7x</th></tr></thead>" + rows,
        "<div style='columns: 2'><p>w1x</p><table><thead><tr><th>w6x</th><th>w7x</th></tr></thead>" + rows +
            "</div><p>w8x</p>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_GE(pages.size(), 2u);
        std::map<std::string, int> counts = wordCounts(pages);
        std::map<std::string, int> written = wordsWritten(body);
        // The header row stands again on every page of the table.
        for (const char* header : {"w6x", "w7x"}) {
            if (written.erase(header)) {
                EXPECT_GE(counts[header], 1) << header;
                counts.erase(header);
            }
        }
        EXPECT_EQ(counts, written);
    }
}

// The words "w<from>x" to "w<to>x", one space apart, and a footnote of such words.
std::string words(int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? " w" : "w") + std::to_string(i) + "x";
    return text;
}

std::string note(int from, int to)
{
    return "<span class='fn'>" + words(from, to) + "</span>";
}

// The lines of the text in each column of the page's first set of columns.
std::vector<int> textLinesPerColumn(const Area* page)
{
    std::vector<int> counts;
    const std::vector<const Area*> sets = areasNamed(page, name::MultiColumnRef);
    if (sets.empty())
        return counts;
    for (const Area* column = sets[0]->getFirstChildArea(); column; column = column->getNextSiblingArea()) {
        if (column->getAreaName() != name::ColumnRef)
            continue;
        int lines = 0;
        for (const Area* line : areasNamed(column, name::Line))
            if (!insideFloat(line) && !insideArea(line, name::Line))
                ++lines;
        counts.push_back(lines);
    }
    return counts;
}

// Mended: the piece of the body's columns that a side note goes on in, carried past the columns of the first page,
// was made on that page, below its full columns, where it had no room (the re-layout reserved for the note held the
// page's cut back); page making moved it on whole and laid it out again there with the extent it had taken where it
// stood, none. The first column of every later page held one line, the text going on in the columns beside it.
// Each page but the last fills its first column as it fills the next, and no page is left without text.
TEST_F(CssNotes, ColumnsThatASideNoteGoesOnInFillTheNextPage)
{
    const std::string css = "@page { size: 320pt 360pt; margin: 18pt 18pt 18pt 82pt;"
                            " @sidenote { float: left; width: 58pt; margin: 0; font-size: 6pt } }"
                            " body { margin: 0; font: 8pt/9.6pt 'Liberation Serif'; columns: 3; column-gap: 6pt }"
                            " p { margin: 0 } div { padding: 4pt } .sn { float: sidenote }";
    const std::string body = "<div><div><div><p>" + words(1, 200) + "</p></div></div></div><p>" + words(201, 236) +
                             "<span class='sn'>" + words(237, 261) + "</span> " + words(262, 270) + "</p>";
    const auto pages = formatHtml(css, body);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const std::vector<int> columns = textLinesPerColumn(pages[i]);
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_GT(columns[0], 0) << "a page of text";
        if (i + 1 < pages.size()) {
            EXPECT_GE(columns[0] + 1, columns[1]);
        }
    }
}

// Mended: the rest of a note cut at the foot of the last column, carried on into the first column of the next page,
// faces the column beside it there and keeps inside its own, as a note cited in that column does. While the set was
// split, the first column of the next page stood third in it and was taken for none that faces another column, and
// the room its rest could keep to was that of the box around the call on the page before; it stood at its offset
// over the words of the second column. A rest that reaches the foot of that column goes on into the second, which
// faces the page margin, and stands at its offset there.
TEST_F(CssNotes, TheRestOfASideNoteCarriedIntoTheFirstColumnStaysInsideIt)
{
    struct Case
    {
        const char* what;
        int noteWidth;
        const char* box;
        int wordsBefore;
    };
    for (const Case& c : {Case{"a call in the last column", 30, "padding: 0", 24},
                          Case{"a call in a box narrower than the note", 50, "padding: 0 30pt", 21}}) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::string body = "<div style='columns: 2; column-gap: 10pt'><p>" + words(1, c.wordsBefore) +
                                 "</p><div style='" + c.box + "'><p>" + words(25, 26) + "<span class='sn'>" +
                                 words(100, 112) + "</span> " + words(31, 33) + "</p></div><p>" + words(34, 60) +
                                 "</p></div>";
        const std::string css = "@page { size: 300pt 145pt; margin: 20pt 40pt; @sidenote { float: right; width: " +
                                std::to_string(c.noteWidth) + "pt; -zu-float-offset-x: -35pt; margin: 0 } }";
        const auto pages = format(body, css);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        int restsInFirstColumns = 0;
        for (std::size_t i = 0; i < pages.size(); ++i)
            for (const Area* floatArea : areasNamed(pages[i], name::RelativeFloat)) {
                if (!floatArea->hasFlag(AreaFlag::HasPrevious))
                    continue;
                const Area* column = enclosingArea(floatArea, name::ColumnRef);
                ASSERT_TRUE(column);
                SCOPED_TRACE("page " + std::to_string(i + 1) + ", column " + std::to_string(column->getColumnNumber()));
                const ZuAreaRect edges = pageExtent(*column);
                const ZuAreaRect at = pageExtent(*floatArea);
                if (column->getColumnNumber() == 1) {
                    ++restsInFirstColumns;
                    EXPECT_GE(float(at.left) + 0.01f, float(edges.left)) << "inside its own column";
                    EXPECT_LE(float(at.right), float(edges.right) + 0.01f) << "inside its own column";
                } else {
                    EXPECT_NEAR(float(at.right), float(edges.right) + 35.0f, 0.01f) << "35pt past its column";
                }
            }
        EXPECT_GT(restsInFirstColumns, 0) << "a rest carried into a first column";
    }
}

// Mended: a note whose side faces the other column but that is wider than the room the box around its call leaves
// stood at its offset, over the words of the column beside, which were laid out before it. It keeps to its own column
// as far as its width lets it: inside it where it fits the column (over the box's padding), and reaching past the
// edge it faces by no more than its width asks, into the gap, where it is wider. No line of either column stands
// under it.
TEST_F(CssNotes, ASideNoteTooWideForTheBoxOfItsCallKeepsToItsColumn)
{
    struct Case
    {
        const char* what;
        int noteWidth;
        const char* box;
    };
    for (const std::string side : {"left", "right"})
        for (const Case& c : {Case{"fits its column, not the box", 95, "padding: 0 20pt"},
                              Case{"wider than its column by less than the gap", 112, "padding: 0"}}) {
            SCOPED_TRACE("float: " + side + ", " + c.what);
            formatter = nullptr;
            const std::string call = "<div style='" + std::string(c.box) + "'><p>w16x<span class='sn'>" +
                                     words(100, 101) + "</span> " + words(17, 18) + "</p></div>";
            const std::string body =
                "<div style='columns: 2; column-gap: 10pt'>" +
                (side == "left" ? "<p>" + words(1, 15) + "</p>" + call : call + "<p>" + words(20, 40) + "</p>") +
                "</div>";
            const auto pages = format(body, "@page { size: 300pt 145pt; margin: 20pt 40pt; @sidenote { float: " + side +
                                                "; width: " + std::to_string(c.noteWidth) +
                                                "pt; -zu-float-offset-x: -35pt; margin: 0 } }");
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(wordCounts(pages), wordsWritten(body));
            const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
            ASSERT_EQ(floats.size(), 1u);
            const Area* column = enclosingArea(floats[0], name::ColumnRef);
            ASSERT_TRUE(column);
            ASSERT_EQ(column->getColumnNumber(), side == "left" ? 2 : 1) << "faces the other column";
            const ZuAreaRect edges = pageExtent(*column);
            const ZuAreaRect at = pageExtent(*floats[0]);
            // At the box's padding where that leaves the note inside its column, else with its far edge at the
            // column's other edge.
            if (side == "left")
                EXPECT_NEAR(float(at.left), std::min(float(edges.left) + 20.0f, float(edges.right) - c.noteWidth),
                            0.01f);
            else
                EXPECT_NEAR(float(at.right), std::max(float(edges.right) - 20.0f, float(edges.left) + c.noteWidth),
                            0.01f);
            EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty());
        }
}

// The cases of a side note called in one cell of a row of two: the side it floats to, the table's direction, the
// cell of the call in the row's order, and whether that case's rule holds (what it is, each test says).
struct CellNoteCase
{
    const char* side;
    const char* direction;
    int cell;
    bool holds;
};

std::string describe(const CellNoteCase& c)
{
    return std::string("float: ") + c.side + ", " + c.direction + ", call in cell " + std::to_string(c.cell);
}

// A full-width table of one row, `call` standing in cell `cell` of the row's order and `other` in the other.
std::string rowOfTwoCells(const CellNoteCase& c, const std::string& call, const std::string& other)
{
    return "<table style='width: 100%; table-layout: fixed; direction: " + std::string(c.direction) + "'><tr>" +
           (c.cell == 1 ? call + other : other + call) + "</tr></table>";
}

// Pages 300pt wide with margins of 70pt beside the text, side notes `width` wide at an offset of -50pt, and cells
// without padding, their content at the top; `small` sets the text in 7pt monospace and the notes in 6pt.
std::string cellNoteStyle(const CellNoteCase& c, int pageHeight, int width, bool small)
{
    std::string style = "@page { size: 300pt " + std::to_string(pageHeight) +
                        "pt; margin: 20pt 70pt; @sidenote { float: " + c.side + "; width: " + std::to_string(width) +
                        "pt; -zu-float-offset-x: -50pt; margin: 0" + (small ? "; font-size: 6pt" : "") +
                        " } } td { padding: 0; vertical-align: top }";
    if (small)
        style += " body { font: 7pt/8pt 'Liberation Mono' }";
    return style;
}

// Mended: a note called in a table cell whose side faces another cell of its row stood at its offset from its cell,
// over the words of the cell beside, which were laid out before it. It keeps to its own cell as a note facing another
// column keeps to its column, and no line of the table stands under it; a note whose side faces the table's edge
// still stands at its offset, out in the page margin. In a right-to-left table the first column stands at the right.
TEST_F(CssNotes, ASideNoteInATableCellFacingAnotherCellKeepsToItsCell)
{
    // Whether the note's side faces the other cell.
    for (const CellNoteCase& c : {CellNoteCase{"left", "ltr", 2, true}, CellNoteCase{"right", "ltr", 1, true},
                                  CellNoteCase{"left", "ltr", 1, false}, CellNoteCase{"right", "rtl", 2, true},
                                  CellNoteCase{"left", "rtl", 1, true}, CellNoteCase{"left", "rtl", 2, false}}) {
        SCOPED_TRACE(describe(c));
        formatter = nullptr;
        const std::string body =
            rowOfTwoCells(c, "<td>w1x<span class='sn'>" + words(100, 103) + "</span> " + words(2, 12) + "</td>",
                          "<td>" + words(20, 29) + "</td>");
        const auto pages = format(body, cellNoteStyle(c, 300, 40, false));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* cell = enclosingArea(floats[0], name::TableCell);
        ASSERT_TRUE(cell);
        const ZuAreaRect edges = pageExtent(*cell);
        const ZuAreaRect at = pageExtent(*floats[0]);
        if (c.holds) {
            EXPECT_GE(float(at.left), float(edges.left) - 0.01f) << "inside its cell";
            EXPECT_LE(float(at.right), float(edges.right) + 0.01f) << "inside its cell";
        } else if (std::string(c.side) == "left") {
            EXPECT_NEAR(float(at.left), float(edges.left) - 50.0f, 0.01f) << "at its offset";
        }
        EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty()) << "lines under the note";
    }
}

// Mended: a note called in the last column of a box of columns in a table cell, whose side faces another cell of the
// row, stood at its offset from its column, over the cell beside: the walk out from its column to what its side
// faces passed the cell and found only the page's single column. It keeps to its cell as a note called in the cell
// itself does; one whose side faces the table's edge still stands at its offset, out in the page margin. In a
// right-to-left table the first cell and the first column of the box stand at the right.
TEST_F(CssNotes, ASideNoteInABoxOfColumnsInATableCellFacingAnotherCellKeepsToItsCell)
{
    // Whether the note's side faces the other cell.
    for (const CellNoteCase& c : {CellNoteCase{"right", "ltr", 1, true}, CellNoteCase{"left", "rtl", 1, true},
                                  CellNoteCase{"right", "ltr", 2, false}}) {
        SCOPED_TRACE(describe(c));
        formatter = nullptr;
        const std::string body =
            rowOfTwoCells(c,
                          "<td><div style='columns: 2; column-gap: 6pt'><p>" + words(200, 236) + "<span class='sn'>" +
                              words(100, 103) + "</span> " + words(2, 5) + "</p></div></td>",
                          "<td>" + words(20, 59) + "</td>");
        const auto pages = format(body, cellNoteStyle(c, 300, 30, true));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* column = enclosingArea(floats[0], name::ColumnRef);
        ASSERT_TRUE(column);
        ASSERT_EQ(column->getColumnNumber(), 2) << "the call stands in the box's last column";
        const Area* cell = enclosingArea(column, name::TableCell);
        ASSERT_TRUE(cell);
        const ZuAreaRect edges = pageExtent(*cell);
        const ZuAreaRect at = pageExtent(*floats[0]);
        if (c.holds) {
            EXPECT_GE(float(at.left), float(edges.left) - 0.01f) << "inside its cell";
            EXPECT_LE(float(at.right), float(edges.right) + 0.01f) << "inside its cell";
        } else {
            EXPECT_NEAR(float(at.left), float(pageExtent(*column).right) + 20.0f, 0.01f) << "at its offset";
        }
        EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty()) << "lines under the note";
    }
}

// Mended: a note wider than its column and the gap it faces together stood at its offset, over the words of the
// column beside. Where the room past its column's other edge (the gap before the next column, or the page's margin
// beyond the set) takes what the gap does not, it takes the gap whole and reaches into that room, and no line of any
// column stands under it; the lines of its own column go below it. Where that room is too small it keeps its offset.
TEST_F(CssNotes, ASideNoteWiderThanItsColumnAndGapReachesPastItsColumnsOtherEdgeWhereThatIsFree)
{
    struct Case
    {
        const char* what;
        const char* side;
        int columns;
        int noteWidth;
        int column; // the column of the call
        bool reachesPast;
    };
    // 220pt of body in margins of 40pt, gaps of 10pt: columns of 105pt (two) or 66.67pt (three).
    for (const Case& c : {Case{"into the page's end margin", "left", 2, 130, 2, true},
                          Case{"into the page's start margin", "right", 2, 130, 1, true},
                          Case{"into the gap before the third column", "left", 3, 84, 2, true},
                          Case{"too wide for the gap before the third column", "left", 3, 90, 2, false},
                          Case{"too wide for the page's margin", "left", 2, 160, 2, false}}) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::string side = c.side;
        const std::string call = "<p>w16x<span class='sn'>" + words(100, 101) + "</span> " + words(17, 18) + "</p>";
        const std::string before = "<p>" + words(1, c.columns == 2 ? 15 : 6) + "</p>";
        const std::string body = "<div style='columns: " + std::to_string(c.columns) + "; column-gap: 10pt'>" +
                                 (c.column == 2 ? before + call : call + "<p>" + words(20, 40) + "</p>") + "</div>";
        const auto pages = format(body, "@page { size: 300pt 145pt; margin: 20pt 40pt; @sidenote { float: " + side +
                                            "; width: " + std::to_string(c.noteWidth) +
                                            "pt; -zu-float-offset-x: -35pt; margin: 0 } }");
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* column = enclosingArea(floats[0], name::ColumnRef);
        ASSERT_TRUE(column);
        ASSERT_EQ(column->getColumnNumber(), c.column);
        const ZuAreaRect edges = pageExtent(*column);
        const ZuAreaRect at = pageExtent(*floats[0]);
        const float inset = c.reachesPast ? -10.0f : -35.0f;
        if (side == "left")
            EXPECT_NEAR(float(at.left), float(edges.left) + inset, 0.01f);
        else
            EXPECT_NEAR(float(at.right), float(edges.right) - inset, 0.01f);
        if (!c.reachesPast)
            continue;
        EXPECT_GE(float(at.left), 0.0f);
        EXPECT_LE(float(at.right), 300.0f);
        EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty());
    }
}

// Mended: a note wider than its column and the gap it faces together, called in the first column of a box of
// columns in a table cell, took the room past the box's edge as free up to the edge of the column around the table,
// and reached over the words of the cell beside. Only a cell whose side there is the table's edge leaves that room
// free, as the page's margin past the first cell: a note in the other cell keeps its offset, and no word of the
// cell beside stands under it. In a right-to-left table the first cell and the first column of the box stand at the
// right.
TEST_F(CssNotes, ASideNoteInABoxOfColumnsInATableCellReachesPastTheBoxOnlyWhereTheTableEnds)
{
    // Whether the note reaches past the box's edge.
    for (const CellNoteCase& c : {CellNoteCase{"right", "ltr", 1, true}, CellNoteCase{"right", "ltr", 2, false},
                                  CellNoteCase{"left", "rtl", 2, false}}) {
        SCOPED_TRACE(describe(c));
        formatter = nullptr;
        const std::string body = rowOfTwoCells(c,
                                               "<td><div style='columns: 2; column-gap: 6pt'><p>w1x<span class='sn'>" +
                                                   words(100, 103) + "</span> " + words(200, 250) + "</p></div></td>",
                                               "<td>" + words(20, 59) + "</td>");
        const auto pages = format(body, cellNoteStyle(c, 400, 50, true));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* column = enclosingArea(floats[0], name::ColumnRef);
        ASSERT_TRUE(column);
        ASSERT_EQ(column->getColumnNumber(), 1) << "the call stands in the box's first column";
        const ZuAreaRect edges = pageExtent(*column);
        const ZuAreaRect at = pageExtent(*floats[0]);
        const bool right = std::string(c.side) == "right";
        if (c.holds) {
            // It takes the gap it faces whole, and the rest of its width from the page's margin past the box.
            EXPECT_NEAR(float(at.right), float(edges.right) + 6.0f, 0.01f);
            EXPECT_LT(float(at.left), float(edges.left)) << "past the box's edge";
            EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty());
        } else {
            EXPECT_NEAR(right ? float(at.left) - float(edges.right) : float(edges.left) - float(at.right), 0.0f, 0.01f)
                << "at its offset";
        }
        const std::regex cellBeside("\\bw[2-5][0-9]x\\b");
        for (const std::string& line : linesUnder(pages[0], floats[0]))
            EXPECT_FALSE(std::regex_search(line, cellBeside)) << "the line \"" << line << "\" of the cell beside";
    }
}

// Mended: the rest of a side note cut at the foot of the first column and carried into the second, whose side faces
// the first, keeps to its column, but the lines carried with it had been laid out beside the note's first piece,
// which stood in the margin at its offset and reached less far in: they stood under the rest. Placed in its column,
// the rest has the lines beside it laid out again, and none of them stands under it. Notes on the right, in text
// from right to left, are the mirror image: the second column stands on the left, and its right side faces the first.
TEST_F(CssNotes, TheLinesBesideTheRestOfASideNoteCarriedIntoTheNextColumnMakeWayForIt)
{
    for (const std::string side : {"left", "right"}) {
        SCOPED_TRACE("float: " + side);
        formatter = nullptr;
        const std::string direction = side == "left" ? "ltr" : "rtl";
        const std::string body = "<div style='columns: 2; column-gap: 10pt; direction: " + direction + "'><p>" +
                                 words(1, 9) + "<span class='sn'>" + words(100, 113) + "</span> " + words(10, 60) +
                                 "</p></div>";
        const std::string margins = side == "left" ? "20pt 20pt 20pt 70pt" : "20pt 70pt 20pt 20pt";
        std::string style = "@page { size: 300pt 145pt; margin: " + margins;
        style += "; @sidenote { float: " + side + "; width: 60pt; margin: 0 } }";
        const auto pages = format(body, style);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 2u) << "the note and its rest";
        for (const Area* piece : floats)
            EXPECT_THAT(linesUnder(pages[0], piece), ::testing::IsEmpty());
    }
}

// Mended: a note called in the first column of a box of columns that the cut of the column around it carried into
// the next column faces that column's neighbour, the column before, but was placed while the box still stood in the
// column before, at its offset, and kept that place: below that column's text, under no line of its own column and
// far from its call. Set again where the box stands now, it keeps to its column, and the lines beside it there,
// laid out beside the note as the cut placed it, are laid out again below it. In right-to-left text the first
// columns stand at the right.
TEST_F(CssNotes, ASideNoteInABoxOfColumnsCarriedIntoTheNextColumnKeepsToItsColumn)
{
    struct Case
    {
        const char* side;
        const char* direction;
        const char* margins;
    };
    for (const Case& c : {Case{"left", "ltr", "20pt 10pt 20pt 74pt"}, Case{"right", "rtl", "20pt 74pt 20pt 10pt"}}) {
        SCOPED_TRACE(std::string("float: ") + c.side + ", " + c.direction);
        formatter = nullptr;
        const std::string body = "<div style='columns: 2; column-gap: 10pt; direction: " + std::string(c.direction) +
                                 "'><p>" + words(1, 80) + "</p><div style='columns: 2; column-gap: 6pt'><p>" +
                                 words(200, 215) + "<span class='sn'>" + words(100, 105) + "</span> " +
                                 words(230, 290) + "</p></div></div>";
        const auto pages = format(body, "@page { size: 300pt 250pt; margin: " + std::string(c.margins) +
                                            "; @sidenote { float: " + c.side +
                                            "; width: 40pt; margin: 0; font-size: 7pt } }"
                                            " body { font: 8pt/9.6pt 'Liberation Mono' }");
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        const std::vector<const Area*> floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u);
        const Area* inner = enclosingArea(floats[0], name::ColumnRef);
        ASSERT_TRUE(inner);
        const Area* outer = enclosingArea(inner, name::ColumnRef);
        ASSERT_TRUE(outer);
        ASSERT_EQ(inner->getColumnNumber(), 1) << "the call stands in the box's first column";
        ASSERT_EQ(outer->getColumnNumber(), 2) << "in the second column around it";
        const ZuAreaRect edges = pageExtent(*inner);
        const ZuAreaRect at = pageExtent(*floats[0]);
        EXPECT_GE(float(at.left), float(edges.left) - 0.01f) << "inside its column";
        EXPECT_LE(float(at.right), float(edges.right) + 0.01f) << "inside its column";
        EXPECT_LE(float(at.bottom), float(edges.bottom) + 0.01f) << "inside its column";
        EXPECT_THAT(linesUnder(pages[0], floats[0]), ::testing::IsEmpty()) << "lines under the note";
    }
}

// Mended: a long side note cited in the first column of a balanced box of three columns low on its page was cut
// while the box was balanced against a shorter room than the box came to have; measured to the foot of its first
// piece, which reaches down to the taller columns' foot, the rest carried into the later columns went below that
// foot and past the page, out of sight. Measured to its last line alone, a piece that clones its after padding and
// border at the cut had them covered by the rest. The words' widths decide the balancing passes, so they are kept as
// found.
TEST_F(CssNotes, TheRestOfASideNoteCutInABoxOfColumnsStaysOnThePageBelowItsFirstPiece)
{
    std::map<std::string, int> written;
    const auto run = [&written](const char* letter, int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) {
            const std::string word = "w" + std::string(letter) + std::to_string(i) + "x";
            text += (i > from ? " " : "") + word;
            written[word] = 1;
        }
        return text;
    };
    const std::string box = "<div style='columns: 3; column-gap: 6pt'><p class='kn' style='widows: 2; orphans: 4'>" +
                            run("c", 889, 905) + "</p><p class='kn' style='widows: 4; orphans: 1'>" +
                            run("c", 1031, 1040) + " <span class='sn'>" + run("n", 1066, 1091) + "</span></p><p>" +
                            run("c", 1179, 1191) + "</p></div>";
    for (const char* decoration : {"", "box-decoration-break: clone; padding-bottom: 30pt; border-bottom: 4pt solid"})
        for (int above : {500, 560, 610}) {
            SCOPED_TRACE("below " + std::to_string(above) + "pt, " + decoration);
            const std::string sheet = "@page { size: 595pt 842pt; margin: 24pt 56pt }"
                                      " body { margin: 0; font: 11pt/1.3 'Liberation Sans' }"
                                      " .sn { float: sidenote; font-size: 6pt; " +
                                      std::string(decoration) + " } .kn { break-after: avoid }";
            formatter = nullptr;
            const auto pages = formatHtml(sheet, "<div style='height: " + std::to_string(above) + "pt'></div>" + box);
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(wordCounts(pages), written);
            for (const PageViewportArea* page : pages) {
                // The after padding and border of each piece of the note, below its content.
                std::vector<std::pair<float, float>> edges;
                for (const Area* block : areasNamed(page, name::Block))
                    if (insideArea(block, name::SideNote)) {
                        const float below =
                            float(block->getBorderRect().bottom) - float(block->getContentRect().bottom);
                        const float bottom = float(pageExtent(*block).bottom);
                        if (below > 0.0f)
                            edges.emplace_back(bottom, bottom + below);
                    }
                for (const Area* line : areasNamed(page, name::Line)) {
                    if (!insideArea(line, name::SideNote) || insideArea(line, name::Line))
                        continue;
                    const ZuAreaRect extent = pageExtent(*line);
                    EXPECT_LE(float(extent.bottom), 818.0f)
                        << lineText(line) << " on page " << page->getAbsPageNumber();
                    for (const auto& [top, bottom] : edges)
                        EXPECT_FALSE(float(extent.top) + 0.01f < bottom && top + 0.01f < float(extent.bottom))
                            << lineText(line) << " over a piece's after edge, " << top << " to " << bottom;
                }
            }
        }
}

// A box of three columns below `above` points of other content, whose second paragraph cites a side note of
// `noteWords` words at one word to a line of the page margin, taller than the room left on the page; the page's
// paragraph after it, and the sheet that sets the note in small type.
struct BoxCitingATallSideNote
{
    int above;
    int lead;       // the words of the box's first paragraph
    int beforeCall; // the words of its second before the note's call
    int noteWords;
    int after; // the words of its last paragraph

    std::string body() const
    {
        return "<div style='height: " + std::to_string(above) +
               "pt'></div><div style='columns: 3; column-gap: 6pt'><p>" + run('c', 1, lead) + "</p><p>" +
               run('c', 1000, 1000 + beforeCall) + " <span class='sn'>" + run('n', 1, noteWords) + "</span></p><p>" +
               run('c', 2000, 2000 + after) + "</p></div><p>" + run('b', 1, 40) + "</p>";
    }
    // The words "w<letter><from>x" to "w<letter><to>x", one space apart.
    static std::string run(char letter, int from, int to)
    {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += std::string(i > from ? " w" : "w") + letter + std::to_string(i) + "x";
        return text;
    }
    static constexpr const char* sheet = "@page { size: 595pt 842pt; margin: 24pt 56pt }"
                                         " body { margin: 0; font: 11pt/1.3 'Liberation Sans' }"
                                         " .sn { float: sidenote; font-size: 6pt }";
};

// The words made of a letter, a second letter, digits and a closing letter (wc12x) written in a body, each once.
std::map<std::string, int> letteredWordsWritten(const std::string& body)
{
    std::map<std::string, int> written;
    const std::regex word("w[a-z][0-9]+x");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
        written[it->str()] = 1;
    return written;
}

// The words of the body stand once on the pages, and no line of its notes below the foot of the page's body.
void expectWordsOnceAndNotesWithinThePage(const std::vector<PageViewportArea*>& pages, const std::string& body,
                                          float bodyFoot = 818.0f)
{
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(wordCounts(pages), letteredWordsWritten(body));
    for (const PageViewportArea* page : pages)
        for (const Area* line : areasNamed(page, name::Line)) {
            if (insideArea(line, name::SideNote) && !insideArea(line, name::Line)) {
                EXPECT_LE(float(pageExtent(*line).bottom), bodyFoot)
                    << lineText(line) << " on page " << page->getAbsPageNumber();
            }
        }
}

// Mended: the piece of a side note carried into the second column of a box, cut there at a balancing target, went
// into the page margin above the note's first piece, where it left room, so that the piece carried on into the
// third column, cut against the room below the first piece, was laid below the second and ran past the page's foot.
TEST_F(CssNotes, ThePiecesOfASideNoteGoingOnThroughABoxOfColumnsStandInTheirOrder)
{
    for (const int above : {150, 200}) {
        SCOPED_TRACE(std::to_string(above) + "pt above");
        const std::string body = BoxCitingATallSideNote{above, 60, 60, 200, 10}.body();
        formatter = nullptr;
        expectWordsOnceAndNotesWithinThePage(formatHtml(BoxCitingATallSideNote::sheet, body), body);
    }
}

// Mended: a side note cited in a box of three columns whose text ends on the page, and whose rest goes on past the
// page's foot in the box's last column, made that column as tall as the note: nothing cut the note there, and the
// box stood whole, its columns past the page, the note's last lines on no page and not reported. The box now
// breaks at the page's foot, where the note is cut, and its rest goes on in the box's next piece.
TEST_F(CssNotes, ABoxOfColumnsBreaksWhereTheSideNoteInItsLastColumnPassesThePageFoot)
{
    for (const BoxCitingATallSideNote& c : {BoxCitingATallSideNote{0, 100, 100, 140, 10},
                                            {0, 100, 40, 140, 30},
                                            {100, 100, 40, 140, 30},
                                            {200, 60, 60, 170, 10}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.above << "pt above, " << c.lead << " and " << c.beforeCall << " words before the call");
        const std::string body = c.body();
        formatter = nullptr;
        expectWordsOnceAndNotesWithinThePage(formatHtml(BoxCitingATallSideNote::sheet, body), body);
    }
}

// Mended: two side notes cut at a page's foot side by side, the first going on past the next page: on that page the
// rest of the second went below the rest of the first, which filled the page, past the foot, where its first line
// did not fit, and stayed there, in place; the table after the notes, too wide to stand beside them, was put below
// it, past the foot too, reported. The rest goes on with the first's to the page after, and so does the table.
TEST_F(CssNotes, TheRestOfASideNoteWithNoRoomBelowTheRestBeforeItGoesOnWithIt)
{
    const auto run = [](char letter, int from, int to) { return BoxCitingATallSideNote::run(letter, from, to); };
    const std::string body = "wp1x <span style='float: bottom'>" + run('f', 13, 55) + "</span> <span class='sn'>" +
                             run('n', 67, 79) + "</span> <span class='sn'>" + run('m', 1, 3) +
                             "</span><div style='margin: 0 19pt 4pt 24pt'><table><td>wt1x</td></table></div>";
    const auto pages = formatHtml("@page { size: 360pt 240pt; margin: 48pt 69pt; @sidenote { float: end; width: 40pt;"
                                  " -zu-float-offset-x: 0; margin: 0 } } body { font: 10pt/14pt 'Liberation Sans' }"
                                  " .sn { float: sidenote } table { width: 100% }",
                                  body);
    expectWordsOnceAndNotesWithinThePage(pages, body, 192.0f);
    for (const PageViewportArea* page : pages)
        for (const Area* table : areasNamed(page, name::TableViewport)) {
            EXPECT_LE(float(pageExtent(*table).bottom), 192.0f) << "the table past the foot";
        }
    const std::vector<unsigned> codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::AreaOverflow)), 0);
}

// In a CSS body set in balanced columns, a side float taller than the page in a paragraph that avoids breaks inside,
// cut at the foot as the columns of a box that its page breaks cut such floats, went on to the next page, and the
// content after it, a list and a column span with a footnote taller than the page below, came out with eight pages
// holding nothing. The body's columns leave their side floats to page making. (A generated document, reduced.)
TEST_F(CssNotes, ASideFloatTallerThanThePageInABodyOfColumnsMakesNoEmptyPages)
{
    const auto run = [](char letter, int from, int to) { return BoxCitingATallSideNote::run(letter, from, to); };
    const std::string body =
        "<ol><li>" + run('l', 1, 39) + "</li><li>" + run('l', 40, 60) + "</li><li>" + run('l', 61, 75) +
        "</li></ol><p style='break-after: avoid; widows: 1; orphans: 2'>" + run('b', 172, 463) +
        "</p><div style='float: bottom; border: 0.5pt solid gray'>" + run('p', 464, 824) +
        "</div><p style='break-inside: avoid; widows: 3; orphans: 2'>" + run('b', 825, 958) +
        " <span style='float: start; width: 30%; display: block; border: 0.5pt solid gray'>" + run('s', 959, 1100) +
        "</span> " + run('b', 1101, 1116) + " <span class='fn'>" + run('f', 1117, 1146) +
        "</span></p><div style='column-span: all'>" + run('b', 1148, 1285) + "</div><p>" + run('b', 1286, 1333) +
        " <span class='fn'>" + run('f', 1334, 1336) + "</span></p><p>" + run('b', 1583, 1609) + " <span class='fn'>" +
        run('f', 1610, 1856) + "</span> " + run('b', 1857, 1898) + " <span class='fn'>" + run('f', 1899, 1912) +
        "</span></p>";
    // Pulled as the command pulls them, on past the report of the float's overflow.
    std::map<std::string, int> counts;
    forEveryPageOfStyle("@page { size: 420pt 240pt; margin: 24pt 56pt } @page :left { margin-left: 66pt }"
                        " body { margin: 0; font: 8pt/1.3 'DejaVu Sans'; column-count: 2;"
                        " column-gap: 12pt; column-fill: balance } .fn { float: footnote }",
                        body, Pulled::HandedBack, [&](PageViewportArea* page) {
                            const std::map<std::string, int> onPage = wordCounts({page});
                            EXPECT_FALSE(onPage.empty()) << "page " << page->getAbsPageNumber();
                            for (const auto& [word, n] : onPage)
                                counts[word] += n;
                        });
    EXPECT_EQ(counts, letteredWordsWritten(body));
}

// Mended: a side note at the end of the last cell of a row that goes on to the next page lost the rest of a cell
// before it: the re-layout the note asks for, from the first piece of its cell, took back the row's next piece on
// the next page, where that cell's last lines stood, and nothing made them again.
TEST_F(CssNotes, ASideNoteInTheLastCellOfARowThatGoesOnKeepsTheRestOfTheCellsBeforeIt)
{
    const std::string css = "@page { @sidenote { float: end; width: 30pt; -zu-float-offset-x: 0; margin: 0 } }"
                            " td { padding: 0; vertical-align: top } table { border-spacing: 0 }";
    const auto row = [](int lastWords, const std::string& note) {
        return "<table><tr><td>w2x</td><td>" + words(10, 17) + "</td><td>" + words(30, 29 + lastWords) +
               "<span class='sn'>" + note + "</span></td></tr></table>";
    };
    // A cell of the row before spans into the note's row and goes on to the next page.
    const std::string spannedInto = "<table><tr><td>w2x</td><td rowspan='2'>" + words(200, 240) +
                                    "</td><td>w3x</td></tr><tr><td>" + words(300, 310) + "</td><td>" + words(30, 40) +
                                    "<span class='sn'>w90x</span></td></tr></table>";
    for (const std::string& body :
         {"<p>w1x</p>" + row(31, "w90x") + "<p>w5x</p>", "<p>w1x</p>" + row(31, ""), row(51, "w90x"), spannedInto})
        expectEveryWordOnceOverPages(body, css);
}

// Mended: a table kept together and taller than a page, whose footnotes are cited beside a taller cell of its first
// row, ran past the foot over the footnotes, and its last lines were lost below the page: the break inside the
// taller cell, which cuts the row, counted only the footnotes cited before it in the document, not those of the
// cells beside it that stay above the cut, so the cell seemed to fit and was not cut.
TEST_F(CssNotes, AKeptTableBreaksAboveTheFootnotesCitedBesideItsTallerCell)
{
    const std::string css = "@page { size: 200pt 300pt } body { line-height: 10pt } td { padding: 0; width: 50% }";
    const std::string second = "</td></tr><tr><td>" + words(200, 233) + "</td></tr></table>";
    const std::string bodies[] = {
        // The citation in the cell beside the tall one.
        "<table style='break-inside: avoid'><tr><td>" + words(10, 42) + "</td><td>w43x w44x w45x" + note(101, 133) +
            second,
        // Two citations in the two cells beside it.
        "<table style='break-inside: avoid'><tr><td>" + words(10, 42) + "</td><td>w43x" + note(101, 115) +
            "</td><td>w44x w45x" + note(116, 133) + second,
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, css);
        EXPECT_GE(pages.size(), 2u);
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page, 280.0f, 10.0f);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// Mended: a footnote cited in a cell spanning a row left empty, beside a cell spanning more rows, was lost whole
// or in part: the take-back that laid out the spanning cell again took the footnote from the page's footnotes,
// though it kept the cell that cites it, and nothing made the footnote again.
TEST_F(CssNotes, AFootnoteCitedInACellKeptBesideACellLaidOutAgainStaysOnThePages)
{
    struct Case
    {
        int spanning; // the words of the cell spanning three rows
        int citing;   // the words of the cell before its call
        int note;     // the words of the footnote
    };
    for (const Case& c : {Case{2, 2, 30}, Case{6, 2, 12}, Case{12, 6, 12}}) {
        const std::string body = "<table><tr><td>w200x</td><td>w201x w202x</td><td rowspan='4'>w203x</td></tr>"
                                 "<tr><td rowspan='3'>" +
                                 words(20, 19 + c.spanning) + "</td><td rowspan='2'>" + words(40, 39 + c.citing) +
                                 note(100, 99 + c.note) +
                                 " w60x</td></tr><tr></tr><tr><td>w70x w71x</td></tr></table><p>w80x</p>";
        expectEveryWordOnceOverPages(body, "td { padding: 0 } table { border-spacing: 0 }");
    }
}

// Mended: a footnote cited in a cell beside a cell spanning two rows, in a row that a footnote carried over opens
// the next page with, stood twice: the re-layout of that page began in the spanning cell and kept the cell beside
// it with its footnote (f9fa266), then laid that cell out again, and the footnote it made stood beside the kept one,
// whose citation had gone with the old cell. Where the spanning cell cites a footnote too, made anew first, the
// kept one, found stale, must not take it with it.
TEST_F(CssNotes, AFootnoteKeptWithACellBesideASpanningCellStandsOnceWhenTheCellIsLaidOutAgain)
{
    const auto noteOf = [](int from, int count) { return count ? note(from, from + count - 1) : std::string(); };
    struct Case
    {
        int spanning;     // the words of the cell spanning two rows
        int spanningNote; // the words of a footnote cited in it (none: 0)
        int citing;       // the words of the cell beside it before its call
        int note;         // the words of that call's footnote
    };
    for (const Case& c : {Case{2, 0, 1, 2}, Case{6, 0, 3, 8}, Case{2, 2, 1, 2}, Case{6, 6, 1, 2}}) {
        const std::string body = "<p>" + words(1, 5) + noteOf(200, 8) +
                                 " w19x</p><table><tr><td>w30x w31x</td><td>w32x</td></tr><tr><td rowspan='2'>" +
                                 words(40, 39 + c.spanning) + noteOf(300, c.spanningNote) + " w59x</td><td>" +
                                 words(60, 59 + c.citing) + noteOf(100, c.note) +
                                 " w69x</td></tr><tr><td>w70x w71x</td></tr></table><p>w80x w81x</p>";
        expectEveryWordOnceOverPages(body, "td { padding: 0 } table { border-spacing: 0 }");
    }
}

// Mended: a table with collapsed borders that went on over three pages or more, its cells citing footnotes, stood
// with a later piece below the foot of its page and lost the words of its rows: a piece carried on is kept at least
// as far in as the piece before it, which the border outdents, so beside the page's footnotes it found no room at
// any place and was moved on past them.
TEST_F(CssNotes, ATableGoingOnOverPagesBesideFootnotesKeepsItsRowsAboveThem)
{
    struct Case
    {
        int rows;
        int longCell; // the words of every other first cell; the others hold two
        bool header;
    };
    const Case cases[] = {{7, 12, false}, {5, 16, false}, {7, 8, false}, {7, 12, true}};
    for (const Case& c : cases) {
        int next = 0;
        const auto words = [&](int n) {
            std::string text;
            for (int i = 0; i < n; ++i)
                text += (i ? " w" : "w") + std::to_string(next++) + "x";
            return text;
        };
        std::string body = "<p>" + words(3) + "</p><table>";
        if (c.header)
            body += "<thead><tr><th>h1x</th><th>h2x</th></tr></thead>";
        for (int row = 0; row < c.rows; ++row) {
            body += "<tr><td>" + words(2);
            body += "<span class='fn'>" + words(2) + "</span> ";
            body += words(row % 2 ? 2 : c.longCell) + "</td><td>";
            body += words(2) + "</td></tr>";
        }
        body += "</table>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td, th { border: 0.5pt solid; padding: 0; vertical-align: top }"
                                        " table { border-collapse: collapse; width: 100% } th { line-height: 2 }");
        ASSERT_GE(pages.size(), 4u);
        // The header row stands again on every page of the table.
        if (c.header)
            expectWordsOnceButRepeatedOnes(pages, body, {"h1x", "h2x"});
        else
            expectWordsOnceButRepeatedOnes(pages, body, {});
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page);
    }
}

// The page (from 0) of every call "[n]" in the text and of every footnote marked "n) ".
std::map<int, int> pagesOfCalls(const std::vector<PageViewportArea*>& pages, ZuName kind)
{
    std::map<int, int> found;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const PageLine& line : linesOf(pages[i], kind)) {
            if (kind.isEmpty()) {
                for (std::size_t at = line.text.find('['); at != std::string::npos; at = line.text.find('[', at + 1))
                    found.emplace(std::atoi(line.text.c_str() + at + 1), int(i));
            } else if (!line.text.empty() && std::isdigit(static_cast<unsigned char>(line.text.front()))) {
                found.emplace(std::atoi(line.text.c_str()), int(i));
            }
        }
    return found;
}

// Every word once, every footnote on the page of its call, every line of text within the page's body and above
// its footnotes (pages of 125pt whose body ends 20pt above the foot, lines of 20pt).
void expectNotesWithTheirCalls(const std::vector<PageViewportArea*>& pages, const std::string& body)
{
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    EXPECT_EQ(pagesOfCalls(pages, ZuName(name::Footnote)), pagesOfCalls(pages, ZuName()))
        << "footnote number to page, then call number to page";
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page);
}

// Mended: a page float that fits a page alone, beside footnotes cited in the text of its page that leave it less
// room than it takes, stayed where it stood, over the text beside its anchor; it goes on to the next page. One
// anchored after the footnote's call went on already, and one that with a footnote cited in it is taller than every
// page goes on over the pages with its footnote as it did, and makes no pages more.
TEST_F(CssNotes, APageFloatWithoutRoomBesideTheFootnotesOfItsPageGoesOnToTheNext)
{
    const std::string pageFloat = "<span style='-zu-float: bottom page'>" + words(10, 17);
    for (const std::string& body : {
             "<p>w1x " + pageFloat + "</span> w2x</p><p>w3x" + note(20, 39) + " w4x</p>",
             "<p>w3x" + note(20, 39) + " w4x</p><p>w1x " + pageFloat + "</span> w2x</p>",
         }) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body);
        ASSERT_EQ(pages.size(), 2u);
        expectNotesWithTheirCalls(pages, body);
        EXPECT_EQ(wordCounts({pages[1]}).count("w10x"), 1u) << "the float on the second page";
        for (const PageViewportArea* page : pages)
            for (const Area* floatArea : areasNamed(page, name::AbsoluteFloat))
                EXPECT_THAT(linesUnder(page, floatArea), ::testing::IsEmpty());
    }
    const std::string tall = "<p>w1x " + pageFloat + note(40, 79) + "</span> w2x</p><p>w3x" + note(20, 24) + " w4x</p>";
    formatter = nullptr;
    const auto pages = format(tall);
    EXPECT_LE(pages.size(), 4u);
    EXPECT_EQ(wordCounts(pages), wordsWritten(tall));
    // A later float that with the footnote cited in it is taller than the page goes on, and the first would go on
    // with it: it stays beside its anchor in the room the footnote of the text leaves it (sent on, it stood alone on
    // a page of its own, and the later float on the page after).
    const std::string later = "<p>w3x" + note(20, 24) + " w1x " + pageFloat +
                              "</span> w5x <span style='-zu-float: bottom page'>w30x w31x" + note(40, 79) +
                              "</span> w2x</p>";
    formatter = nullptr;
    const auto laterPages = format(later);
    EXPECT_EQ(laterPages.size(), 3u);
    EXPECT_EQ(wordCounts(laterPages), wordsWritten(later));
    ASSERT_FALSE(laterPages.empty());
    EXPECT_EQ(wordCounts({laterPages[0]}).count("w10x"), 1u) << "the first float beside its anchor";
    for (const PageViewportArea* page : laterPages) {
        const std::vector<PageLine> notes = linesOf(page, name::Footnote);
        for (const Area* floatArea : areasNamed(page, name::AbsoluteFloat)) {
            EXPECT_THAT(linesUnder(page, floatArea), ::testing::IsEmpty());
            if (!notes.empty() && areasNamed(floatArea, name::Footnote).empty()) {
                EXPECT_LE(float(pageExtent(*floatArea).bottom), notes.front().top + 0.5f) << "above the footnotes";
            }
        }
    }
}

// Mended: a footnote cited in a page float stands in the note before the footnotes cited after the float's anchor.
// When the float went on, the note was cut before its footnote and took every later one along, a page ahead of
// their calls: beside the long one the float found no room on the next page either, and both went on page after
// page, which stayed empty. The footnotes whose calls stay stand on the page of their calls.
TEST_F(CssNotes, FootnotesCitedAfterAPageFloatThatGoesOnStayWithTheirCalls)
{
    const std::string css = "@page { size: 300pt 400pt; margin: 36pt 42pt; @footnote { font-size: 7pt;"
                            " line-height: 9pt } } body { font: 10pt/14pt 'Liberation Serif'; column-count: 2 }"
                            " p { margin: 0 } .fn { float: footnote; line-height: 10pt }";
    const std::string body = "<p>" + words(1, 40) + "</p><p>w41x <span style='-zu-float: bottom column'>" +
                             words(50, 55) + "</span> <span style='-zu-float: bottom page'>" + words(60, 115) +
                             " <span class='fn'> </span></span> w42x</p><p>w43x</p><p>w44x" + note(200, 309) +
                             " w45x</p>";
    const auto pages = formatHtml(css, body);
    EXPECT_LE(pages.size(), 3u);
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    const auto pageOf = [&pages](const char* word) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (wordCounts({pages[i]}).count(word))
                return int(i);
        return -1;
    };
    EXPECT_EQ(pageOf("w200x"), pageOf("w44x")) << "the long footnote on the page of its call";
    EXPECT_EQ(pageOf("w309x"), pageOf("w44x"));
}

// Mended: the cells of a row are laid out from the row's first page after a cell before them went on to the next
// page and made it; a footnote cited there was counted by the note master of the row's first page, whose count
// the next page had taken over already, so the next footnote was given the same number. The numbers follow the
// calls, and a page that resets them numbers its own footnotes from one.
TEST_F(CssNotes, FootnotesCitedInARowGoingOnOverAPageAreNumberedInOrder)
{
    struct Case
    {
        const char* css;
        std::vector<std::string> secondPage; // the footnotes of the second page
    };
    const std::string body = "<p>w1x" + note(31, 31) + "</p><p>w0x</p><table><tr><td>" + words(2, 13) + "</td><td>" +
                             words(20, 26) + note(30, 30) + " w27x</td></tr><tr><td>w40x" + note(41, 41) +
                             "</td><td>w42x</td></tr></table><p>w50x</p>";
    for (const Case& c :
         {Case{"", {"2) w30x", "3) w41x"}}, Case{"@page { counter-reset: footnote }", {"1) w30x", "2) w41x"}}}) {
        SCOPED_TRACE(c.css);
        formatter = nullptr;
        const auto pages = format(body, std::string("td { padding: 0 } table { border-spacing: 0 } ") + c.css);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) w31x"));
        EXPECT_THAT(textsOf(linesOf(pages[1], name::Footnote)), ::testing::ElementsAreArray(c.secondPage));
        EXPECT_EQ(pagesOfCalls(pages, ZuName(name::Footnote)), pagesOfCalls(pages, ZuName()));
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// Mended: a cell of a row that went on over the page is laid out in the row's first piece after the cell before it;
// a footnote it cites is made in the footnotes of the page being made, the next one, and stood there, a page after
// its call. The cell gives its lines from the call's on to the row's next piece, and the call stands on the
// footnote's page (over three pages: on the last, piece after piece).
TEST_F(CssNotes, AFootnoteCitedInACellLaidOutLateInItsRowStandsOnThePageOfItsCall)
{
    struct Case
    {
        int first;  // the words of the first cell, which goes on over the page
        int before; // the words of the cell citing the footnote before its call
        int third;  // the words of a third cell (none when 0)
    };
    for (const Case& c : {Case{12, 1, 0}, Case{12, 3, 0}, Case{20, 6, 0}, Case{12, 2, 4}}) {
        std::string body = "<p>w1x</p><table><tr><td>" + words(2, 1 + c.first) + "</td><td>" +
                           words(40, 39 + c.before) + note(60, 62) + " w59x</td>";
        if (c.third > 0)
            body += "<td>" + words(70, 69 + c.third) + "</td>";
        body += "</tr></table><p>w80x w81x</p>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_GE(pages.size(), 2u);
        expectNotesWithTheirCalls(pages, body);
    }
}

// Mended: a footnote cited in a side float of a cell laid out late, beside a cell whose float went on over two pages,
// was made on the third page; the cell gave its float's lines on piece by piece after the call, but the float stayed
// on the second page below the cell's empty piece, over the footnotes there, its call a page before its footnote.
// The footnote goes to the first page of the cell, where the float stands with its call beside the first cell: in a
// note float of its own, or after a footnote cited there before it.
TEST_F(CssNotes, AFootnoteCitedInASideFloatOfALateCellGoesToThePageOfItsCall)
{
    const std::string sheet =
        "@page { size: 500pt 300pt; margin: 47pt 66pt; @footnote { font: 7pt/9pt 'Liberation Sans' } }"
        " body { font: 10pt/14pt 'Liberation Sans' } .fn { float: footnote }";
    for (const std::string& before : {std::string(), note(1001, 1002)}) {
        const std::string body = "<table><tr style='break-inside: avoid'><td>w1004x" + before +
                                 " <span style='float: left'>" + words(1101, 1118) + note(1202, 1211) + "</span> " +
                                 words(1012, 1016) + "</td><td> <span style='float: left; width: 81pt'>" +
                                 words(1301, 1311) + note(1351, 1351) + "</span> </td></tr><tr><td> </td><td>" +
                                 words(1402, 1552) + "</td></tr></table>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = formatHtml(sheet, body);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        // Each footnote stands on the page of the last line of the float that cites it.
        const auto pageOf = [&](const char* word) {
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (wordCounts({pages[i]}).count(word))
                    return int(i);
            return -1;
        };
        EXPECT_EQ(pageOf("w1202x"), pageOf("w1118x"));
        EXPECT_EQ(pageOf("w1351x"), pageOf("w1311x"));
        EXPECT_EQ(pageOf("w1351x"), 0) << "the float and its footnote beside the first cell's first page";
        if (!before.empty()) {
            EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)),
                        ::testing::ElementsAre(::testing::HasSubstr("w1001x"), ::testing::HasSubstr("w1351x")));
        }
        for (const PageViewportArea* page : pages) {
            const std::vector<PageLine> notes = linesOf(page, name::Footnote);
            const float notesTop = notes.empty() ? 253.0f : notes.front().top;
            for (const PageLine& line : linesOf(page, name::RelativeFloat))
                EXPECT_LE(line.top + 14.0f, notesTop) << line << " on page " << page->getAbsPageNumber();
        }
    }
}

// Mended: the row going on from a page whose cell, laid out late, cites a footnote too long to stand whole below it
// was weighed for the break against the footnote whole: the cell beside it, three lines that orphans and widows keep
// together, could not be cut in the little room that left, and the row stood whole, its lines over the footnote that
// was then cut below them. Cut below its citation, as every break in the row has it, the footnote leaves that cell
// room to stand whole, and the row is cut above the footnote.
TEST_F(CssNotes, ARowBesideALongFootnoteCitedInItsLaterCellIsCutAboveTheFootnote)
{
    const std::string sheet =
        "@page { size: 340pt 200pt; margin: 14pt 66pt; @footnote { font: 7pt/9pt 'Liberation Sans' } }"
        " body { margin: 0; font: 12pt/15.6pt 'Liberation Sans' } .fn { float: footnote }"
        " td, th { border: 0.5pt solid; padding: 2pt; vertical-align: top }";
    for (const bool header : {true, false}) {
        std::string body = "<table>";
        if (header)
            body += "<thead><tr><th>h1x</th></tr></thead>";
        body += "<tbody><tr><td>" + words(1003, 1013) + "</td><td>" + note(1042, 1072) + " " + words(1073, 1087) +
                "</td></tr><tr><td>w1097x</td></tr></tbody></table>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = formatHtml(sheet, body);
        ASSERT_GE(pages.size(), 2u);
        if (header)
            expectWordsOnceButRepeatedOnes(pages, body, {"h1x"});
        else
            expectWordsOnceButRepeatedOnes(pages, body, {});
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page, 186.0f, 15.6f);
    }
}

// Mended: a side note at the end of the last cell of a row cut at the page asks for the cell to be laid out again,
// which happens once the table's piece is finished and its footer stands last, below the body; the row's room was
// counted as if the footer still stood above it, so the cell kept its last lines and the note's float on the page,
// and the footer below the row stood over the footnote cited in the cell beside.
TEST_F(CssNotes, ATableFooterStaysAboveTheFootnotesWhenASideNoteLaysItsCellOutAgain)
{
    const std::string sheet =
        "@page { size: 260pt 360pt; margin: 18pt; @footnote { font: 7pt/9pt 'Liberation Serif' }"
        " @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0; font: 7pt/9pt 'Liberation Serif' } }"
        " body { margin: 0; font: 12pt/14.4pt 'Liberation Serif' } .fn { float: footnote } .sn { float: sidenote }"
        " td { border: 0.5pt solid; padding: 2pt; vertical-align: top }";
    const std::string body = "<table style='width: 100%; table-layout: fixed'><tfoot><tr><td>f1x</td></tr></tfoot>"
                             "<tbody><tr><td>" +
                             words(1210, 1234) + "</td><td colspan='2'></td></tr><tr><td>w1248x</td><td>" +
                             note(1276, 1281) + " " + words(1283, 1297) + "</td><td>" + words(1303, 1315) +
                             "<span class='sn'></span></td></tr></tbody></table>";
    const auto pages = formatHtml(sheet, body);
    ASSERT_GE(pages.size(), 2u);
    // The footer stands again on every page of the table.
    expectWordsOnceButRepeatedOnes(pages, body, {"f1x"});
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page, 342.0f, 14.4f);
}

// Mended: the float of a side note whose call goes on with the rest of its cell to the next page stayed in the cell
// where the call had stood, below the lines kept, and the cell counted its foot as content; the row grew past the
// room the table's footer leaves, so the footer stood past the foot of the page. The float waits for its note to be
// met again and takes no room, whether the note is cut from the middle of a cell spanning two rows or stands empty
// at the end of a cell.
TEST_F(CssNotes, ATableFooterStaysInThePageWhenASideNoteGoesOnWithItsCall)
{
    struct Case
    {
        const char* name;
        std::string page;
        std::string body;
        float bodyFoot;
        float lineHeight;
    };
    const std::string footer = "<table style='width: 100%; table-layout: fixed'><tfoot><tr><td>f1x</td></tr></tfoot>";
    const Case cases[] = {
        {"a note in a cell over two rows",
         "@page { size: 260pt 360pt; margin: 18pt; @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0;"
         " margin: 0; font: 7pt/9pt 'Liberation Serif' } } body { margin: 0; font: 12pt/14.4pt 'Liberation Serif' }",
         footer + "<tbody><tr><td>" + words(248, 253) + "</td><td rowspan='3'>" + words(300, 305) + " " +
             words(319, 333) + " <span class='sn'> " + words(342, 343) + "</span> w344x</td></tr><tr><td> </td><td>" +
             words(374, 375) + " " + words(383, 393) + " w395x w396x</td></tr></tbody></table>",
         342.0f, 14.4f},
        {"an empty note at the end of a cell",
         "@page { size: 400pt 320pt; margin: 30pt 66pt; @sidenote { float: end page; width: 50pt;"
         " -zu-float-offset-x: -58pt; margin: 0; font: 7pt/9pt 'Liberation Serif' } }"
         " body { margin: 0; font: 9pt/10.8pt 'Liberation Mono' }",
         footer + "<tbody><tr><td></td><td colspan='2'> " + words(501, 504) + " " + words(525, 541) +
             " </td></tr><tr><td> " + words(558, 584) + " " + words(586, 591) + " </td><td>" + words(605, 639) +
             " <span class='sn'></span></td></tr></tbody></table>",
         290.0f, 10.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sheet = c.page + " .sn { float: sidenote } td { border: 0.5pt solid; padding: 2pt;"
                                           " vertical-align: top }";
        const auto pages = formatHtml(sheet, c.body);
        ASSERT_GE(pages.size(), 2u);
        expectWordsOnceButRepeatedOnes(pages, c.body, {"f1x"});
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page, c.bodyFoot, c.lineHeight);
    }
}

// Mended: a paragraph that clears floats cleared the side-note float of its own note, which the page's note master
// makes: the master stands outside the order of the document, so its float was taken to come before the paragraph.
// Each time the note stood level with its call, the paragraph was laid out again below it, and the note followed,
// until the paragraph's first line stood alone at the foot of the first page, past it, and the rest went on.
TEST_F(CssNotes, AParagraphThatClearsFloatsStandsBesideItsOwnSideNote)
{
    const std::string body = "<p style='clear: both'>w1x w2x w3x<span class='sn'>n1x n2x</span> w4x w5x</p>"
                             "<p>w6x<span class='sn'>n3x</span></p>";
    const auto pages =
        format(body, "@page { @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0 } }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PageLine> lines = linesOf(pages[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines.front().top, 20.0f) << lines.front(); // the top of the body
    expectTextAboveTheFootnotes(pages[0]);
    std::map<std::string, int> written = wordsWritten(body);
    for (const char* note : {"n1x", "n2x", "n3x"})
        written[note] = 1;
    EXPECT_EQ(wordCounts(pages), written);
}

// The side note of an earlier paragraph comes before a later one that clears floats: that paragraph stands below it.
TEST_F(CssNotes, AParagraphThatClearsFloatsGoesBelowTheSideNoteOfAnEarlierOne)
{
    const std::string body = "<p>w1x<span class='sn'>n1x n2x n3x</span></p><p style='clear: both'>w2x</p>";
    const auto pages =
        format(body, "@page { @sidenote { float: end; width: 30pt; -zu-float-offset-x: 0; margin: 0 } }");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PageLine> notes = linesOf(pages[0], name::SideNote);
    ASSERT_FALSE(notes.empty());
    const std::vector<PageLine> lines = linesOf(pages[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "w2x");
    EXPECT_GE(lines[1].top, notes.back().top + 20.0f) << "below the note's last line";
}

// Mended: on a page that goes on, the room of footnotes cited in a table is what they take already, and the amount
// at the end of the last of them, reached along another path, came out a hair above it: that footnote was taken not
// to fit, the footnote area was cut to the ones before it, and its lines stood below the foot of the page.
TEST_F(CssNotes, FootnotesCitedInARowThatGoesOnKeepTheirWholeRoom)
{
    const std::string css = "@page { size: 300pt 280pt; margin: 24pt; @footnote { font-size: 7pt; line-height: 9pt } }"
                            " body { margin: 0; font-family: 'Liberation Sans'; font-size: 11pt; line-height: 1.2 }"
                            " td, th { border: 0.5pt solid black; padding: 2pt; vertical-align: top }"
                            " .fn { float: footnote }";
    const std::string body = "<table style='width: 100%; table-layout: fixed'><thead><tr><th></th></tr></thead>"
                             "<tr><td><span class='fn'>n1x</span></td></tr><tr><td><span class='fn'>n2x</span></td>"
                             "<td>" +
                             words(1, 12) + " <span class='fn'>n3x</span></td></tr></table>";
    const auto pages = formatHtml(css, body);
    ASSERT_EQ(pages.size(), 2u);
    const float bodyFoot = 280.0f - 24.0f;
    const float lineHeight = 11.0f * 1.2f;
    for (const PageViewportArea* page : pages)
        for (const PageLine& line : linesOf(page, name::Footnote))
            EXPECT_LE(line.top + lineHeight, bodyFoot + 0.5f) << line << " on page " << page->getAbsPageNumber();
    const std::vector<PageLine> firstNotes = linesOf(pages[0], name::Footnote);
    ASSERT_EQ(firstNotes.size(), 2u);
    EXPECT_NE(firstNotes[1].text.find("n2x"), std::string::npos) << firstNotes[1];
    std::map<std::string, int> written = wordsWritten(body);
    for (const char* note : {"n1x", "n2x", "n3x"})
        written[note] = 1;
    EXPECT_EQ(wordCounts(pages), written);
}

// The numbers of the footnotes, page after page, in the order they stand.
std::vector<int> footnoteNumbersInOrder(const std::vector<PageViewportArea*>& pages)
{
    std::vector<int> numbers;
    for (const PageViewportArea* page : pages)
        for (const PageLine& line : linesOf(page, ZuName(name::Footnote)))
            if (!line.text.empty() && std::isdigit(static_cast<unsigned char>(line.text.front())))
                numbers.push_back(std::atoi(line.text.c_str()));
    return numbers;
}

// Mended: a footnote cited in a cell spanning two rows, laid out again on the page its row goes on to, put the count
// of footnotes back to its own number, though the cell beside it, kept as it was laid out, cites a later footnote:
// each footnote after the row was given the number of the one before it. Made again after the kept footnote, it
// also stood below it on the page.
TEST_F(CssNotes, AFootnoteLaidOutAgainBesideAKeptCellLeavesTheLaterNumbersAndTheOrder)
{
    struct Case
    {
        int before;   // the words of the paragraph before the table, before its call
        int spanning; // the words of the spanning cell before its call
        int citing;   // the words of the cell beside it before its call
    };
    for (const Case& c : {Case{1, 4, 3}, Case{7, 2, 5}, Case{4, 6, 3}}) {
        const std::string body =
            "<p>" + words(1, c.before) + note(200, 201) +
            "</p><table><tr><td>w30x w31x</td><td>w32x</td><td>w33x</td></tr><tr><td rowspan='2'>" +
            words(40, 39 + c.spanning) + note(300, 303) + " w59x</td><td>w60x</td><td>" + words(61, 60 + c.citing) +
            note(100, 102) + " w69x</td></tr><tr><td>w70x</td><td>w71x</td></tr></table><p>w80x" + note(400, 401) +
            " w81x</p><p>w82x" + note(410, 411) + "</p>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_GE(pages.size(), 2u);
        EXPECT_THAT(footnoteNumbersInOrder(pages), ElementsAre(1, 2, 3, 4, 5));
        std::vector<int> calls;
        for (const auto& [number, page] : pagesOfCalls(pages, ZuName()))
            calls.push_back(number);
        EXPECT_THAT(calls, ElementsAre(1, 2, 3, 4, 5)) << "each call shows a number of its own";
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page);
    }
}

// The numbers that the note calls of a page's text show, in the order they stand: those after `open` ("[2]", "<2>").
std::vector<int> callNumbersOn(const PageViewportArea* page, char open)
{
    std::vector<int> numbers;
    for (const PageLine& line : linesOf(page))
        for (std::size_t at = line.text.find(open); at != std::string::npos; at = line.text.find(open, at + 1))
            numbers.push_back(std::atoi(line.text.c_str() + at + 1));
    return numbers;
}

// The table of the test above with side notes beside it: the spanning cell cites a side note before its footnote,
// the kept cell one more. The side note laid out again put the count of side notes back as the footnote did, and
// the side note after the table was given the number of the kept one.
TEST_F(CssNotes, ASideNoteLaidOutAgainBesideAKeptCellLeavesTheLaterNumbers)
{
    const auto sidenote = [](int word) { return "<span class='sn'>w" + std::to_string(word) + "x</span>"; };
    const std::string body = "<p>" + words(1, 4) + note(200, 201) + sidenote(700) +
                             "</p><table><tr><td>w30x w31x</td><td>w32x</td><td>w33x</td></tr><tr><td rowspan='2'>" +
                             words(40, 45) + sidenote(710) + note(300, 303) + " w59x</td><td>w60x</td><td>" +
                             words(61, 63) + sidenote(720) +
                             " w69x</td></tr><tr><td>w70x</td><td>w71x</td></tr></table><p>w80x" + sidenote(730) +
                             " w81x</p><p>w82x" + note(410, 411) + "</p>";
    const auto pages =
        format(body, "td { padding: 0 } table { border-spacing: 0 }"
                     " ::sidenote-call { content: '<' counter(sidenote) '>' }"
                     " @page { @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0 } }");
    ASSERT_GE(pages.size(), 2u);
    std::vector<int> calls, notes;
    for (const PageViewportArea* page : pages) {
        for (int number : callNumbersOn(page, '<'))
            calls.push_back(number);
        for (const PageLine& line : linesOf(page, ZuName(name::SideNote)))
            notes.push_back(std::atoi(line.text.c_str()));
    }
    EXPECT_THAT(calls, ::testing::UnorderedElementsAre(1, 2, 3, 4));
    EXPECT_THAT(notes, ::testing::UnorderedElementsAre(1, 2, 3, 4));
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// A page whose footnotes are numbered anew takes no count from a kept cell whose call stands on the page before: the
// row goes on to the second page with its spanning cell's footnote, laid out again there as that page's first, and
// the footnote cited below the row on that page is its second.
TEST_F(CssNotes, AKeptCallOnAnEarlierPageLeavesTheNumbersOfAPageThatResetsThem)
{
    for (int spanning : {4, 6}) {
        const std::string body =
            "<p>w1x" + note(200, 201) +
            "</p><table><tr><td>w30x w31x</td><td>w32x</td><td>w33x</td></tr><tr><td rowspan='2'>" +
            words(40, 39 + spanning) + note(300, 303) + " w59x</td><td>w60x</td><td>" + words(61, 63) + note(100, 102) +
            " w69x</td></tr><tr><td>w70x" + note(500, 500) + "</td><td>w71x</td></tr></table><p>w80x" + note(400, 401) +
            " w81x</p>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td { padding: 0 } table { border-spacing: 0 }"
                                        " @page { size: 200pt 165pt; counter-reset: footnote }");
        ASSERT_GE(pages.size(), 2u);
        ASSERT_EQ(callNumbersOn(pages[0], '[').size(), 2u) << "the kept cell's call stands on the first page";
        EXPECT_THAT(callNumbersOn(pages[1], '['), ElementsAre(1, 2));
        EXPECT_THAT(textsOf(linesOf(pages[1], name::Footnote)), ::testing::Contains("2) w500x"));
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// Mended: a row whose first cell spans rows went on to the next page with the footnote cited in a later cell, and
// the page's text was laid out again from the spanning cell, the citing cell with it. The footnote made before
// stayed beside the one made anew, since its call, gone with the cell taken back, still had its line: it stood
// twice, on its page and on the next, and on a longer page the text was cut as if it had gone and ran over it.
// Where the spanning cell cites a footnote too, made anew after the old one, that new footnote stays when the old
// one goes (it went with it, and was lost).
TEST_F(CssNotes, AFootnoteCitedBesideASpanningCellLaidOutAgainOnTheNextPageStandsOnce)
{
    // The fields stand in the order of the table below, not in the one that packs them tightest.
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding)
    {
        int before;   // the words of the paragraph before the table
        bool header;  // a header row repeated on each page
        int firstRow; // the words of the first row's first cell
        int spanning; // the words of the spanning cell
        bool noted;   // the spanning cell cites a footnote
    };
    const Case cases[] = {{0, true, 6, 2, false}, {4, false, 6, 2, false}, {4, true, 2, 2, false},
                          {0, false, 2, 4, true}, {0, false, 6, 2, true},  {4, false, 6, 2, true},
                          {0, false, 8, 2, true}};
    for (const Case& c : cases) {
        std::string body = c.before ? "<p>" + words(1, c.before) + "</p><table>" : "<table>";
        if (c.header)
            body += "<thead><tr><th>k1x</th><th>k2x</th><th>k3x</th></tr></thead>";
        body += "<tr><td>" + words(100, 99 + c.firstRow) + "</td><td>w90x" + note(80, 81) +
                "</td><td>w91x</td></tr><tr><td rowspan='3'>" + words(200, 199 + c.spanning) +
                (c.noted ? note(500, 501) + " w502x" : "") + "</td><td>w300x w301x" + note(400, 403) +
                " w99x</td><td>w98x</td></tr><tr><td>w97x</td><td>w96x</td></tr><tr><td>w95x</td><td>w94x</td></tr>"
                "</table><p>w93x</p>";
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "td { padding: 0 } table { border-spacing: 0 }");
        ASSERT_GE(pages.size(), 2u);
        std::map<std::string, int> counts = wordCounts(pages);
        for (const char* header : {"k1x", "k2x", "k3x"})
            if (c.header) {
                EXPECT_GE(counts[header], 1) << header;
                counts.erase(header);
            }
        EXPECT_EQ(counts, wordsWritten(body));
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page);
    }
}

// Mended: in a box of two columns, the first cell of a row went on to the next page before the cell after it, which
// cites a footnote, was laid out in the row's first piece, and the footnote went to the footnotes of the page being
// made. That page was laid out again from the first cell's rest, which takes the later cells of the row back in
// every piece and makes their footnotes anew, but a footnote made again removed the one it made before only from
// the footnotes of the page being made: it stood once on every page the row went on to. It now stands once. (The
// row still goes on from page to page until the re-layouts are given up, each page keeping the footnote alone and
// losing it to the next: see the README.)
TEST_F(CssNotes, AFootnoteCitedAfterACellThatWentOnIsNotLeftOnThePagesItWentOnTo)
{
    const std::string body = "<div style='columns: 2; column-gap: 10pt'><p>" + words(1, 3) +
                             "</p><table style='border-collapse: collapse'><tr><td>" + words(4, 20) + "</td><td>w21x" +
                             note(101, 102) + " w22x</td></tr><tr><td>" + words(23, 26) +
                             "</td><td>w27x</td></tr></table><p>" + words(28, 40) + "</p></div>";
    const auto pages = format(body);
    ASSERT_FALSE(pages.empty());
    std::map<std::string, int> counts = wordCounts(pages);
    EXPECT_EQ(counts["w101x"], 1);
    EXPECT_EQ(counts["w102x"], 1);
}

// Mended: a footnote that could not start on the page of its call, a footnote cited above it taking the room, was
// sent on whole while its call stayed behind on the last line of the page; now the call's line goes with it.
TEST_F(CssNotes, AFootnoteCitedOnTheLastLineOfAFullPageTakesTheLineWithIt)
{
    struct Case
    {
        const char* what;
        std::string body;
        std::size_t notesStaying; // the footnotes cited above, which stay on the first page
    };
    const Case cases[] = {
        {"at the end of its paragraph",
         "<p>" + words(1, 5) + note(101, 101) + " " + words(6, 19) + note(102, 102) + "</p><p>" + words(20, 40) +
             "</p>",
         1},
        {"a footnote of two lines",
         "<p>" + words(1, 5) + note(101, 101) + " " + words(6, 19) + note(102, 111) + "</p><p>" + words(20, 40) +
             "</p>",
         1},
        {"at the end of the document",
         "<p>" + words(1, 5) + note(101, 101) + " " + words(6, 19) + note(102, 102) + "</p>", 1},
        {"inside its paragraph",
         "<p>" + words(1, 5) + note(101, 101) + " " + words(6, 19) + note(102, 102) + " " + words(20, 40) + "</p>", 1},
        {"after two footnotes cited above",
         "<p>" + words(1, 2) + note(101, 101) + " " + words(3, 4) + note(102, 102) + " " + words(5, 13) +
             note(103, 103) + " w14x</p><p>" + words(20, 40) + "</p>",
         2},
    };
    for (const char* area : {"", "@page { @footnote { padding-top: 4pt; border-top: 1pt solid } }"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + area);
            formatter = nullptr;
            const auto pages = format(c.body, area);
            ASSERT_GE(pages.size(), 2u);
            EXPECT_EQ(linesOf(pages[0], name::Footnote).size(), c.notesStaying);
            expectNotesWithTheirCalls(pages, c.body);
        }
}

// Mended: footnotes cited in the second column of a box of two took the room of the page's foot below the first
// column too, which had been filled to the foot before them: its last line stood over the footnotes, or, cited in
// a table cell there, the footnote stood a page after its call. The footnotes stand below every column of the row
// laid out before them; one that no longer fits there goes on with its call's line.
TEST_F(CssNotes, FootnotesCitedInALaterColumnStandBelowTheColumnsBeforeIt)
{
    const std::string columns = "<div style='columns: 2; column-gap: 10pt'><p>" + words(1, 10) + "</p>";
    const std::string bodies[] = {
        columns + "<p>w11x w12x" + note(101, 102) + " w13x w14x w15x" + note(103, 104) + " " + words(16, 60) +
            "</p></div>",
        columns + "<table><tr><td>w11x w12x" + note(101, 102) + " w13x w14x w15x" + note(103, 104) +
            " w16x</td></tr><tr><td>" + words(17, 40) + "</td></tr></table></div>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(linesOf(pages[0], name::Footnote).size(), 1u) << "one footnote fits below the first column";
        expectNotesWithTheirCalls(pages, body);
    }
}

// Mended: the footnotes of a box of columns that ends the document were weighed against the room below their call
// within its column, only as tall as the balanced lines, not against the room left on the page: taller than that,
// they were taken for footnotes still waiting, and the last page was split once more onto an empty page.
TEST_F(CssNotes, FootnotesOfBalancedColumnsAtTheEndMakeNoEmptyPage)
{
    const std::string cited = "w1x" + note(101, 101) + " w2x" + note(102, 102) + " w3x w4x w5x";
    for (const std::string& body :
         {"<div style='columns: 2; column-gap: 10pt'><p>" + cited + "</p></div>",
          "<div style='columns: 2; column-gap: 10pt'><ul><li>" + cited + "</li></ul></div>"}) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ElementsAre("1) w101x", "2) w102x"));
    }
}

// Mended: a page laid out again after its split kept the extent it was finished at, its content's, and the next
// page, cut from it, started with that extent: the footnotes of that page stood at its foot, far up the page (here
// 85pt above the body's foot), and a footnote that did not fit above it went on a page after its call. Opened again
// for the re-layout, the page's region takes its whole room again. The document: a top page float kept with its
// anchor, two footnotes cited beside it, and a right float kept with its anchor after it.
TEST_F(CssNotes, APageLaidOutAgainKeepsItsRoomForTheFootnotesOfThePagesAfterIt)
{
    const std::string css = "@page { size: 400pt 280pt; margin: 14pt; @footnote { font-size: 7pt; line-height: 9pt } }"
                            " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 8pt; line-height: 1.5 }"
                            " p { margin: 0 0 3pt 0 } ul { margin: 2pt 0; padding: 0 20pt } .fn { float: footnote }"
                            " ::footnote-call { content: '[' counter(footnote) ']' }"
                            " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }"
                            " .box { border: 0.5pt solid black; padding: 2pt; font-size: 8pt }"
                            " .pic { display: block; border: 0.5pt solid gray }";
    const std::string body =
        "<p> w0208 w0209 w0210 w0211 w0212 w0213 w0214 w0215 w0216 w0217 w0218 w0219 w0220 w0221 w0222 "
        "w0225 w0226 w0227 w0228 w0229 w0230 w0231 w0232 w0233 w0234 w0235 w0236 w0237 w0238 w0239 w0240 "
        "w0241 w0242 w0243 w0244 w0245 w0246 w0247 w0248 w0249 w0250 w0251 w0252 w0253 w0254 w0255 w0256 "
        "w0257 w0258</p><p>w0266 w0267 w0268 w0269 w0270 w0271 w0272 w0273 w0274 w0275 w0276 w0277 "
        "w0278</p><p style='break-after: avoid; margin-top: 2pt'> <span class='fn'></span> <span "
        "class='box' style='-zu-float: top page; width: 237pt; -zu-float-move: keep'><span class='pic' "
        "style='height: 50pt'></span>w0298 w0301 w0302 w0303 w0304 w0305 w0306 w0307 w0308</span> w0312 "
        "w0313 w0314 w0315 w0316 <span class='fn'> w0339 w0340 w0341 w0342 w0343 w0344 w0345 w0346 w0347 "
        "w0348 w0349 w0350 w0351</span> w0352 w0353 w0354 w0363 w0364 w0365 w0366 w0367 w0368 w0369 "
        "w0370 w0371 w0372 w0373 w0374 w0375 w0376 w0377 w0378</p><ul><li><p> <span class='box' "
        "style='float: right; width: 82pt; -zu-float-move: keep'></span></p></li></ul>";
    const auto pages = formatHtml(css, body);
    ASSERT_FALSE(pages.empty());
    // The words are w and four digits.
    const auto wordsOf = [](const std::string& text, std::map<std::string, int>& counts) {
        for (std::size_t at = text.find('w'); at != std::string::npos; at = text.find('w', at + 1))
            if (at + 5 <= text.size() &&
                std::all_of(text.begin() + long(at) + 1, text.begin() + long(at) + 5,
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                ++counts[text.substr(at, 5)];
    };
    std::map<std::string, int> written;
    wordsOf(body, written);
    std::map<std::string, int> shown;
    for (const PageViewportArea* page : pages) {
        for (const Area* text : areasNamed(page, name::Text)) {
            std::string piece;
            wordsOf(text->getText().toUTF8String(piece), shown);
        }
        // Where the last footnote line ends on the page, through the content rectangles of the areas around it.
        float notesFoot = 0.0f;
        for (const Area* line : areasNamed(page, name::Line)) {
            if (!insideArea(line, name::Footnote))
                continue;
            float bottom = line->getBorderRect().bottom;
            for (const Area* reference = line->getContainingReferenceArea(); reference && reference != page;
                 reference = reference->getContainingReferenceArea())
                bottom += float(reference->getContentRect().top);
            notesFoot = std::max(notesFoot, bottom);
        }
        if (notesFoot > 0.0f) {
            EXPECT_NEAR(notesFoot, 266.0f, 0.01f) << "the footnotes at the foot of page " << page->getAbsPageNumber();
        }
    }
    EXPECT_EQ(shown, written);
}

// Mended: a page left short by a paragraph that goes on whole to the next page with its float had its region
// finished at its content's extent, as the piece that stays, and its footnote stood right below its text, up the
// page; where a side note's float waited below the text for its note, to be made again past the break, the region
// reached past the page and the footnote stood below its foot. The region keeps the page's extent.
TEST_F(CssNotes, AFootnoteStandsAtTheFootOfAPageThatAParagraphWithAFloatLeavesShort)
{
    const auto pages = format("<p>w1x" + note(101, 101) +
                              "</p><p style='break-inside: avoid'><span style='float:"
                              " right; width: 30pt'>w50x</span>" +
                              words(2, 21) + "</p>");
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<PageLine> notes = linesOf(pages[0], name::Footnote);
    ASSERT_EQ(textsOf(notes), std::vector<std::string>{"1) w101x"});
    EXPECT_FLOAT_EQ(notes.front().top, 105.0f) << "the footnote at the foot of the page";
    EXPECT_EQ(textsOf(linesOf(pages[0])), std::vector<std::string>{"w1x[1]"});
}

// Mended: the rest of a long footnote carried on to a page that holds no text, only a top float carried on too, took
// the whole body for its room and stood from the head of the page over the float's lines. It stands below the float,
// and what does not fit there goes on to the next page. So with a bottom float, which stands on the footnotes: the
// rest took the room the float needed, and the float, left none at the foot, stood over the rest's first lines.
TEST_F(CssNotes, TheRestOfAFootnoteOnAPageOfAPageFloatAloneStandsBelowTheFloat)
{
    const std::string css = "@page { size: 360pt 240pt; margin: 25pt 46pt } body { font: 10pt/14pt 'DejaVu Serif';"
                            " widows: 2; orphans: 2 } .fn { font-size: 8pt; line-height: 10pt }";
    for (const char* side : {"top", "bottom"}) {
        SCOPED_TRACE(side);
        formatter = nullptr;
        const std::string body = "<p>" + words(1, 60) + " " + note(1001, 1300) + " " + words(61, 65) +
                                 " <span style='float: " + side + "'>" + words(501, 510) + "</span> </p>";
        const auto pages = format(body, css);
        ASSERT_GE(pages.size(), 3u);
        bool floatBesideRest = false;
        for (const PageViewportArea* page : pages) {
            const std::vector<PageLine> notes = linesOf(page, name::Footnote);
            for (const Area* placed : areasNamed(page, name::AbsoluteFloat)) {
                if (!areasNamed(placed, name::Footnote).empty())
                    continue;
                floatBesideRest = floatBesideRest || (!notes.empty() && linesOf(page).empty());
                const float foot = pageExtent(*placed).bottom;
                for (const PageLine& line : notes)
                    EXPECT_GE(line.top, foot - 0.5f) << line << " on page " << page->getAbsPageNumber();
            }
        }
        EXPECT_TRUE(floatBesideRest) << "the float stands on a page of the footnote's rest alone";
        expectWordsOnceButRepeatedOnes(pages, body, {});
    }
}

// Mended: a top page float and the footnote cited in it, together taller than the page's body, stood on one page
// with the footnote's line over the float's last one, and nothing was reported: the footnote was taken whole below
// its citation, for the text to make room by going on, which the float does not. The footnote waits for the next
// page; one that fits below the float stays on the float's page.
TEST_F(CssNotes, AFootnoteCitedInAPageFloatThatLeavesItNoRoomWaitsForTheNextPage)
{
    const auto floatOf = [](int lines) {
        std::string text = "<span style='float: top'>";
        for (int i = 1; i <= lines; ++i)
            text += (i > 1 ? "<br>w" : "w") + std::to_string(i) + "x";
        return text + note(101, 101) + "</span>";
    };
    const struct
    {
        const char* what;
        std::string body;
        bool footnoteBesideFloat;
    } cases[] = {
        {"a float of the body's five lines alone", "<p>" + floatOf(5) + "</p>", false},
        {"a float of five lines, text after it", "<p>w201x " + floatOf(5) + "</p><p>" + words(202, 220) + "</p>",
         false},
        {"a float of four lines leaves the footnote its line", "<p>" + floatOf(4) + "</p>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const auto pages = format(c.body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(c.body));
        int floatPage = -1;
        int notePage = -1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::vector<PageLine> notes = linesOf(pages[i], name::Footnote);
            if (!notes.empty())
                notePage = int(i);
            for (const Area* placed : areasNamed(pages[i], name::AbsoluteFloat)) {
                if (!areasNamed(placed, name::Footnote).empty())
                    continue;
                floatPage = int(i);
                const float foot = pageExtent(*placed).bottom;
                for (const PageLine& line : notes)
                    EXPECT_GE(line.top, foot - 0.5f) << line << " on page " << i + 1;
            }
        }
        ASSERT_GE(floatPage, 0);
        EXPECT_EQ(notePage, c.footnoteBesideFloat ? floatPage : floatPage + 1);
    }
}

// Whether two extents on a page overlap by more than half a point both ways.
bool overlaps(const ZuAreaRect& a, const ZuAreaRect& b)
{
    return std::min(float(a.right), float(b.right)) - std::max(float(a.left), float(b.left)) > 0.5f &&
           std::min(float(a.bottom), float(b.bottom)) - std::max(float(a.top), float(b.top)) > 0.5f;
}

// The words `prefix` and a number from `from` to `to`, each followed by a space.
std::string numbered(const char* prefix, int from, int to)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += std::string(prefix) + std::to_string(i) + " ";
    return text;
}

// Mended: the rest of a side float carried on to a page that a bottom page float fills, whose footnote waits for the
// next page as it leaves the note no room, stood whole at the top of that page, over the page float and past the
// foot, reported: the break at the page's foot kept it there, as the room between the floats at the page's top and
// those at its foot was not weighed, only the room below those at the top. Not a line of it fits above the page
// float: it goes on whole to the next page.
TEST_F(CssNotes, TheRestOfASideFloatOnAPageThatABottomFloatFillsGoesOnWhole)
{
    const std::string css =
        "@page { size: 300pt 400pt; margin: 36pt 42pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { font: 10pt/14pt 'DejaVu Sans' } .fn { float: footnote }"
        " ::footnote-call { content: '[' counter(footnote) ']' }";
    const std::string body = "<div style='break-inside: avoid'><p style='font-size: 18pt'>"
                             "<span style='float: right; width: 53pt'>" +
                             numbered("sf5w", 64, 112) + "</span> <span style='-zu-float: bottom page'>" +
                             numbered("fl3w", 1, 68) + "<span class='fn'> </span></span></p></div>";
    const auto pages = formatHtml(css, body);
    ASSERT_GE(pages.size(), 3u);
    int sideWords = 0;
    for (const PageViewportArea* page : pages) {
        const auto floats = areasNamed(page, name::AbsoluteFloat);
        for (const Area* piece : areasNamed(page, name::RelativeFloat)) {
            const ZuAreaRect at = pageExtent(*piece);
            EXPECT_LE(float(at.bottom), 364.01f) << "on page " << page->getAbsPageNumber();
            for (const Area* placed : floats)
                EXPECT_FALSE(overlaps(at, pageExtent(*placed)))
                    << "a piece over a page float on page " << page->getAbsPageNumber();
            for (const Area* text : areasNamed(piece, name::Text)) {
                std::string piecesText;
                std::istringstream in(text->getText().toUTF8String(piecesText));
                for (std::string word; in >> word;)
                    sideWords += word.rfind("sf5w", 0) == 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(sideWords, 49);
}

// Mended: in a paragraph kept whole that begins its page, a right float anchored in its first line, held off from
// the top by a left float running past the foot above the page floats there, went on to the next page kept with its
// anchor, which no break could take on with it: every break after that anchor was held back, and the paragraph's
// last lines stood past the foot of the page, reported. The float gives way and goes on alone.
TEST_F(CssNotes, AKeptSideFloatGoingOnFromAnAnchorAtTheTopHoldsBackNoBreak)
{
    const std::string css =
        "@page { size: 500pt 300pt; margin: 49pt 75pt; @footnote { font-size: 7pt; line-height: 9pt }"
        " @sidenote { float: end; width: 57pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } }"
        " body { font: 10pt/1.4 'Liberation Sans' } .fn { float: footnote } .sn { float: sidenote; font-size: 7pt }";
    const std::string body =
        "<ul>" + numbered("p13w", 59, 131) + "<span class='fn'>" + numbered("fn21w", 48, 72) + "</span></ul>" +
        "<p style='break-inside: avoid; font-size: 12pt'>" + numbered("p14w", 2, 10) +
        "<span style='float: right; width: 50pt'>" + numbered("sf7w", 4, 6) + "</span> " + numbered("p14w", 15, 21) +
        "<span style='float: left; width: 70pt'>" + numbered("sf8w", 1, 18) + "</span> <span style='float: bottom'>" +
        numbered("fl6w", 7, 16) + "</span> " + numbered("p14w", 26, 31) +
        "<span class='fn'> </span> p14w32 <span style='-zu-float: bottom column'>fl7w2</span> " +
        numbered("p14w", 33, 38) + "<span style='float: bottom'>" + numbered("fl8w", 5, 24) + "</span> " +
        numbered("p14w", 39, 57) + "<span class='sn'>" + numbered("sn4w", 9, 23) + "</span></p>";
    const auto pages = formatHtml(css, body);
    int last = 0;
    for (const PageViewportArea* page : pages) {
        for (const Area* line : areasNamed(page, name::Line)) {
            if (insideFloat(line))
                continue;
            EXPECT_LE(float(pageExtent(*line).bottom), 251.01f)
                << lineText(line) << " on page " << page->getAbsPageNumber();
            last += lineText(line).find("p14w57") != std::string::npos ? 1 : 0;
        }
        for (const Area* piece : areasNamed(page, name::RelativeFloat))
            for (const Area* placed : areasNamed(page, name::AbsoluteFloat))
                EXPECT_FALSE(overlaps(pageExtent(*piece), pageExtent(*placed)))
                    << "a side float over a page float or footnote on page " << page->getAbsPageNumber();
    }
    EXPECT_EQ(last, 1);
}

// Mended: on the last page, in the first of two columns below a top page float, a side float's rest and the lines
// beside it were cut against the room a footnote cited there took while it was being laid out; its paragraph's
// orphans keep its three lines together, and fitted to the end of the content it took them all, while the break
// search, which had measured the content before, found that it fitted. The last lines and the float's last line
// stood over the footnote, reported. They go on into the next column, also where a short footnote cited after it
// went on to the next page whole (the content was measured again only where no footnote went on and the first one
// alone had grown).
TEST_F(CssNotes, ColumnTextCutBeforeAFootnoteThatNoBreakCutsGoesOnWhenTheFootnoteGrows)
{
    const std::string css =
        "@page { size: 360pt 240pt; margin: 39pt 78pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font: 10pt/1.2 'DejaVu Sans'; column-count: 2; column-gap: 19pt }"
        " .fn { float: footnote; line-height: 10pt }";
    for (const char* later : {"", "<span class='fn'>fn3w1 fn3w2</span> "}) {
        SCOPED_TRACE(*later ? "a footnote cited after it" : "one footnote");
        const std::string body = numbered("p1w", 3, 17) +
                                 "<p style='orphans: 4'>p2w1 p2w2 <span style='float: right; "
                                 "width: 53pt'>" +
                                 numbered("sf1w", 1, 19) + "</span> " + numbered("p2w", 10, 13) + "<span class='fn'>" +
                                 numbered("fn1w", 5, 10) + "</span> " + numbered("p2w", 14, 24) + "<span class='fn'>" +
                                 numbered("fn2w", 1, 12) + "</span> <span style='-zu-float: top page'>" +
                                 numbered("fl1w", 2, 13) + "</span> " + later + "p2w58 p2w59</p>";
        const auto pages = formatHtml(css, body);
        int last = 0;
        for (const PageViewportArea* page : pages) {
            const auto placed = areasNamed(page, name::AbsoluteFloat);
            for (const Area* line : areasNamed(page, name::Line)) {
                if (insideFloat(line))
                    continue;
                last += lineText(line).find("p2w59") != std::string::npos ? 1 : 0;
                for (const Area* note : placed)
                    EXPECT_FALSE(overlaps(pageExtent(*line), pageExtent(*note)))
                        << lineText(line) << " on page " << page->getAbsPageNumber();
            }
            for (const Area* piece : areasNamed(page, name::RelativeFloat))
                for (const Area* note : placed)
                    EXPECT_FALSE(overlaps(pageExtent(*piece), pageExtent(*note)))
                        << "a side float over a page float or footnote on page " << page->getAbsPageNumber();
        }
        EXPECT_EQ(last, 1);
        for (const ZuCommonNS::ZuError& report : takeErrors())
            EXPECT_NE(report.getCode(), unsigned(QmEngineErrorCode::AreaOverflow)) << utf8(report.getMessage());
    }
}

// Mended: a page laid out again beside a footnote that ends on it, below a bottom page float, left its text no room
// above the two, and the lines stood below them, past the foot of the page; the footnote then went on whole with the
// line of its call, and the lines before that stayed where they were. They go up into the room the footnote took.
TEST_F(CssNotes, TextPushedBelowAFootnoteThatGoesOnWithItsCallGoesUpAgain)
{
    // The words of a generated document, whose widths (digits of one width) break these lines.
    const auto numbered = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) {
            const std::string digits = std::to_string(i);
            text += (i > from ? " w" : "w") + std::string(4 - digits.size(), '0') + digits;
        }
        return text;
    };
    const std::string css = "@page { size: 220pt 200pt; margin: 30pt; @footnote { font-size: 7pt; line-height: 9pt } }"
                            " body { margin: 0; font: 12pt/1.5 'Liberation Serif' } p { margin: 0 0 3pt 0 }"
                            " .fn { float: footnote } ::footnote-call { content: '[' counter(footnote) ']' }"
                            " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }";
    const std::string body = "<div style='margin: 4pt 10pt; border: 0.5pt solid; padding: 2pt'><p>" + numbered(1, 50) +
                             " <span class='fn'> " + numbered(51, 60) + "</span> " + numbered(61, 79) +
                             " <span style='-zu-float: bottom page; width: 71pt; height: 55pt'>" + numbered(80, 81) +
                             "</span> " + numbered(82, 94) + " <span class='fn'> " + numbered(95, 112) + "</span> " +
                             numbered(113, 116) + " </p></div>";
    const auto pages = formatHtml(css, body);
    ASSERT_GE(pages.size(), 5u);
    const PageViewportArea* floatPage = nullptr;
    for (const PageViewportArea* page : pages) {
        expectTextAboveTheFootnotes(page, 170.0f, 18.0f);
        for (const Area* line : areasNamed(page, name::Line))
            if (insideFloat(line) && lineText(line).rfind("w0080", 0) == 0)
                floatPage = page;
    }
    ASSERT_NE(floatPage, nullptr);
    const std::vector<PageLine> text = linesOf(floatPage);
    EXPECT_THAT(textsOf(text), ElementsAre("w0088 w0089 w0090", "w0091 w0092 w0093"))
        << "the page of the float keeps the lines before the call that went on";
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.front().top, 40.0f) << "at the top of the page";
}

// Mended: a footnote cited in a table cell in the second column of a box of two was weighed against the room the
// cell's own content leaves, not the first column, filled to the room the page's first footnote left it, and where
// the page's first footnote was carried over from the page before, against the room of the page of its call: both
// footnotes stayed, and the second stood below the page's foot. It goes on to the next page.
TEST_F(CssNotes, AFootnoteCitedInACellOfALaterColumnStaysAboveThePagesFoot)
{
    const std::string columns = "<div style='columns: 2; column-gap: 10pt'>";
    const std::string bodies[] = {
        columns + "<p>w1x w2x</p><table><tr><td>" + words(3, 5) + "</td><td>" + words(6, 11) + note(101, 101) +
            " w12x</td></tr><tr><td>w13x" + note(102, 102) + " w14x</td><td>" + words(15, 18) +
            "</td></tr></table></div>",
        // The second page's first footnote is carried over from the first, the one below it cited there.
        columns + "<p>w1x w2x w3x" + note(101, 103) + "</p><table><tr><td>" + words(4, 7) + note(104, 106) +
            " w8x</td></tr><tr><td>" + words(9, 14) + note(107, 109) + " w15x</td></tr><tr><td>" + words(16, 18) +
            "</td><td>" + words(19, 24) + "</td></tr><tr><td>w25x w26x</td></tr><tr><td>w27x</td><td>" + words(28, 32) +
            "</td></tr></table></div>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        for (const PageViewportArea* page : pages) {
            const std::vector<PageLine> notes = linesOf(page, name::Footnote);
            for (const PageLine& line : notes)
                EXPECT_LE(line.top + 20.0f, 125.0f) << line << " on page " << page->getAbsPageNumber();
            expectTextAboveTheFootnotes(page);
        }
    }
}

// Mended: the room of a page's footnotes at the break was measured below the row of columns of its first footnote's
// call only. Cited above a heading spanning the columns, that footnote took the room below the row above the
// heading, and the footnotes cited in the row below it stayed on the page with it, under the last lines of that
// row's first column, filled to the foot before they came. The footnotes stand below the page's last row; one that
// no longer fits there goes on to the next page.
TEST_F(CssNotes, FootnotesCitedBelowASpanningHeadingStandBelowTheLastRowOfColumns)
{
    const std::string css = "@page { size: 200pt 185pt } h3 { column-span: all; margin: 0; font-size: 10pt }";
    const std::string columns = "<div style='columns: 2; column-gap: 10pt'>";
    const std::string lowerRow = "<h3>s1 s2</h3><p>" + words(5, 12) + "</p>";
    const std::string bodies[] = {
        columns + "<p>" + words(1, 3) + note(101, 101) + " w4x</p>" + lowerRow + "<p>w13x" + note(102, 102) + " " +
            words(14, 40) + "</p></div>",
        // The first call in the upper row's first column, the second in a cell.
        columns + "<p>w1x" + note(101, 101) + " " + words(2, 4) + "</p>" + lowerRow + "<table><tr><td>w13x" +
            note(102, 102) + " " + words(14, 40) + "</td></tr></table></div>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, css);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        for (const PageViewportArea* page : pages)
            expectTextAboveTheFootnotes(page, 165.0f);
    }
}

// The pages of the generated reports in two columns, where the faults below were met: their footnote area, calls and
// markers are the default style sheet's, their words "w12", "s12" and "f12" without a closing letter, so that the
// lines break where the reports' did.
const std::string s_reportCss = "@page { size: 420pt 360pt; margin: 24pt }"
                                " body { font: 10pt/12pt 'Liberation Serif'; margin: 0 } p { margin: 0 0 4pt }"
                                " .fn { float: footnote; font-size: 8pt; line-height: 10pt }"
                                " h3 { column-span: all; font-size: 10pt; margin: 4pt 0 }"
                                " table { border-collapse: collapse; width: 100% }"
                                " td { border: 0.5pt solid gray; padding: 2pt; vertical-align: top }";

std::string plain(int from, int to, char letter)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? " " : "") + std::string(1, letter) + std::to_string(i);
    return text;
}

// Footnote `n` of a report: "F<n>x" and the words "f<from>" to "f<to>".
std::string footnote(int n, int from, int to)
{
    return "<span class='fn'>F" + std::to_string(n) + "x " + plain(from, to, 'f') + "</span>";
}

// Mended: once the next page was made, a cell of the row that the page cuts, in the second column of a box of two,
// was cut again on the page; the page's footnotes were fitted to a break inside it and finished again, and a page
// that goes on keeps its footnote area as tall as it stands, the fitted extent of that query, one footnote short:
// the footnote cited in the first column stood below the page's foot. They are finished again from the extent they
// had.
TEST_F(CssNotes, TheFootnotesOfAPageGoneOnKeepTheirRoomWhenACellIsCutThereAgain)
{
    const std::string body =
        "<div style='columns: 2; column-gap: 12pt'><p style='break-inside: avoid'>" + plain(22, 82, 'w') +
        footnote(1, 83, 94) + " w95</p><h3>" + plain(96, 100, 's') + "</h3><p>" + plain(101, 123, 'w') +
        "</p><table><tr><td>" + plain(127, 132, 'w') + "</td><td>" + plain(133, 139, 'w') + "</td><td>" +
        plain(140, 151, 'w') + footnote(2, 152, 156) + " w157</td></tr><tr><td>" + plain(158, 169, 'w') + "</td><td>" +
        plain(170, 187, 'w') + "</td><td>" + plain(188, 197, 'w') + "</td></tr><tr><td rowspan='2'>" +
        plain(198, 205, 'w') + "</td><td>w206 w207" + footnote(3, 208, 215) + " " + plain(233, 237, 'w') + "</td><td>" +
        plain(238, 245, 'w') + "</td></tr><tr><td>w246</td><td>w252</td></tr></table></div>";
    const auto pages = formatHtml(s_reportCss, body);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)),
                ElementsAre(::testing::HasSubstr("F1x"), ::testing::HasSubstr("F2x"), ::testing::HasSubstr("F3x")));
    for (const PageViewportArea* page : pages) {
        const std::vector<PageLine> notes = linesOf(page, name::Footnote);
        for (const PageLine& line : notes)
            EXPECT_LE(line.top + 10.0f, 336.0f + ZuLength::tolerance())
                << line << " on page " << page->getAbsPageNumber();
        expectTextAboveTheFootnotes(page, 336.0f, 12.0f);
    }
}

// Mended: the room below the first column of a box of two, which footnotes cited in the second must leave, was
// measured with the page's footnotes in place. Once the first column was made as tall as the second, it reached
// under them, and the room they took at its foot counted as its content: a footnote that fit below the first column
// was taken to go on, and a cell of the second column, cut again after a footnote cited above it had gone on, was
// given the room of a page without footnotes and ran over the one that stayed.
TEST_F(CssNotes, ACellCutAgainInALaterColumnStaysAboveTheFootnotesCitedBeforeIt)
{
    const std::string css = " td, th { border: 0.5pt solid gray; padding: 2pt; vertical-align: top }"
                            " ul { margin: 0 0 4pt; padding-left: 20pt } h2 { font-size: 12pt; line-height: 14pt;"
                            " margin: 8pt 0 2pt }";
    const std::string body = "<div style='columns: 2; column-gap: 12pt'><p>" + plain(849, 860, 'w') + "</p><h3>" +
                             plain(861, 864, 's') + "</h3><p>" + plain(865, 924, 'w') + "</p><ul><li>" +
                             plain(925, 943, 'w') + "</li><li>" + plain(944, 970, 'w') + "</li><li>" +
                             plain(971, 976, 'w') + "</li><li>" + plain(977, 993, 'w') + "</li></ul><h2>" +
                             plain(994, 998, 'h') + "</h2><table><thead><tr><th>k1011</th><th>k1012</th></tr></thead>" +
                             "<tr><td>" + plain(1013, 1022, 'w') + footnote(7, 1023, 1042) + " w1043 w1044</td><td>" +
                             plain(1045, 1053, 'w') + footnote(8, 1054, 1066) + " w1067 w1068</td></tr><tr><td>" +
                             plain(1069, 1088, 'w') + "</td><td>" + plain(1089, 1108, 'w') + "</td></tr></table></div>";
    const auto pages = formatHtml(s_reportCss + css, body);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_THAT(textsOf(linesOf(pages[0], name::Footnote)), ::testing::Contains(::testing::HasSubstr("F7x")));
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page, 336.0f, 12.0f);
}

// Mended: a footnote cited in the later cell of a row that goes on over a page stood twice, on the row's first page
// and on the next: the re-layout that began in the row's first cell on the next page took back the later cells of
// the row on the page before as well, and laid them out again, but left the footnote cited there below that page.
TEST_F(CssNotes, AFootnoteCitedInACellTakenBackOnThePageBeforeStandsOnce)
{
    const auto table = [](const std::string& box, int before, const std::string& firstCell, int lastNoteWord) {
        return box + "<p>" + words(1, before) + "</p><table><tr><td" + firstCell + ">" + words(9, 16) + "</td><td>" +
               words(17, 19) + note(101, 104) + " w20x</td></tr><tr><td>" + words(21, 24) + "</td></tr><tr><td>" +
               words(25, 28) + "</td><td>" + words(29, 31) + note(105, lastNoteWord) + " w32x</td></tr></table><p>" +
               words(33, 40) + note(111, 113) + "</p></div>";
    };
    const std::string columns = "<div style='columns: 2; column-gap: 10pt'>";
    const std::string bodies[] = {
        table("<div>", 2, "", 107),
        table("<div>", 6, "", 110),
        table(columns, 2, "", 107),
        table(columns, 8, " rowspan='2'", 110),
    };
    for (const std::string& body : bodies)
        expectEveryWordOnceOverPages(body);
}

// Mended: a box of two columns is laid out in its first column and broken into columns where the page checks its
// room. A paragraph ending with a footnote's call has the page checked between it and the next paragraph, while
// formatting stands in the first column's flow itself; the break search split the column there and the next
// paragraphs went on in the first column, below the page's foot and over its footnotes, and again on the next
// page (each word twice). Formatting goes on in the column where the flow now ends.
TEST_F(CssNotes, AParagraphAfterAColumnBrokenBesideFootnotesGoesOnInTheNextColumn)
{
    const std::string body = "<div style='columns: 2; column-gap: 10pt'><p>" + words(1, 9) + note(101, 104) + " " +
                             words(10, 17) + note(105, 108) + "</p><p>" + words(18, 19) + note(109, 111) + " " +
                             words(20, 30) + "</p></div>";
    const auto pages = format(body);
    ASSERT_GE(pages.size(), 2u);
    expectNotesWithTheirCalls(pages, body);
}

// The numbered words of the text ("w" and four digits) in the order the pages show them, column by column.
std::vector<std::string> textWordsInOrder(const std::vector<PageViewportArea*>& pages)
{
    std::vector<std::string> found;
    for (const PageViewportArea* page : pages)
        for (const PageLine& line : linesOf(page))
            for (std::size_t at = line.text.find('w'); at != std::string::npos; at = line.text.find('w', at + 1))
                if (at + 5 <= line.text.size() &&
                    std::all_of(line.text.begin() + std::ptrdiff_t(at) + 1, line.text.begin() + std::ptrdiff_t(at) + 5,
                                [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                    found.push_back(line.text.substr(at, 5));
    return found;
}

std::vector<std::string> wordList(int from, int to)
{
    std::vector<std::string> list;
    for (int i = from; i <= to; ++i)
        list.push_back("w" + std::to_string(i));
    return list;
}

// Mended: below a heading spanning the columns of a box of two, the page checks its room while formatting stands in
// a list between two items, and the split of the first column cut the list there: its first piece stayed in the
// first column, the current area, and the items after it went on there, below the column's cut and the page's
// foot, while the second column, ending with an item whose footnote did not fit beside it, could not be broken
// until the item after it began there, which never happened. The page broke only at the box's end, the last item
// and the paragraph after the list stood below the page's foot, before the item that went on. Formatting goes on
// in the last piece of a block the split cut.
TEST_F(CssNotes, AListCutBelowASpanningHeadingGoesOnInTheNextColumn)
{
    const std::string body = "<div style='columns: 2; column-gap: 12pt'><p>" + plain(1001, 1210, 'w') + "</p><h3>" +
                             plain(1, 17, 's') + "</h3><ul><li>" + plain(1211, 1236, 'w') + "</li><li>" +
                             plain(1237, 1242, 'w') + footnote(1, 1, 8) + " " + plain(1243, 1247, 'w') + "</li><li>" +
                             plain(1248, 1254, 'w') + "</li></ul><p style='text-align: justify'>" +
                             plain(1255, 1275, 'w') + "</p></div>";
    const auto pages = formatHtml(s_reportCss + " ul { margin: 0 0 4pt; padding-left: 20pt }", body);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(textWordsInOrder(pages), wordList(1001, 1275));
    for (const PageViewportArea* page : pages)
        expectTextAboveTheFootnotes(page, 336.0f, 12.0f);
}

// Mended: the shape of a page whose footnotes were fitted to a break being tried was asked for again while those
// footnotes were finished again, by the flow laid out once more; each query fitted and finished them anew, and it
// nested until the stack ran out (empty floats and footnotes in nested list items, one avoiding breaks).
TEST_F(CssNotes, AShapeAskedForWhileFittedFootnotesAreFinishedAgainIsMeasuredOnce)
{
    const std::string body =
        "<ol><li><ul><li></li><li style='break-inside: avoid'><ul><li></li><li><p> <span style='float: left;"
        " -zu-float-move: next'></span> </p></li><li><p style='clear: right'> <span style='-zu-float: top page'>"
        "</span> <span class='fn'></span> <span style='float: right'></span> </p></li></ul></li></ul></li><li><ul>"
        "<li></li><li><p> <span class='fn'></span> </p></li></ul></li></ol>";
    const auto pages = formatHtml(".fn { float: footnote }", body);
    ASSERT_FALSE(pages.empty());
    std::size_t footnotes = 0;
    for (const PageViewportArea* page : pages)
        footnotes += areasNamed(page, name::Footnote).size();
    EXPECT_EQ(footnotes, 2u);
}

// Mended: in a box of two columns, a footnote taller than the page cited near the box's end had the column split
// at the box's end move it and ask for a re-layout, which reached the box's end again and asked once more from
// within the first; each round made a page and stood at another cursor, so the cap on repeated re-layouts never
// caught the chain, and it nested until the stack ran out. Dropping any one paragraph made it end.
//
// Mended too: the cap ended it with fifteen empty pages, and the words of the last column lost. Nothing of the
// footnote fitted below its call, and no part of it could be cut there, so it was taken whole, taller than the page;
// the first column then had no room at all, its call's line went on with it to the next page, and there the same
// again. It now starts on the next page with its call, is cut there and ends on the page after.
TEST_F(CssNotes, AFootnoteTallerThanThePageAtTheEndOfABoxOfColumnsEnds)
{
    const std::string paragraphs = "<p>" + words(0, 19) + note(20, 20) + " " + words(21, 23) + " </p><p>" +
                                   words(24, 42) + " </p><p>" + words(43, 51) + " </p><p>" + words(52, 64) +
                                   note(65, 67) + " " + words(68, 75) + " </p><p>" + words(76, 78) + note(79, 82) +
                                   " " + words(83, 96) + note(97, 119) + " </p>";
    const std::string bodies[] = {
        "<div style='columns: 2; column-gap: 10pt'>" + paragraphs + "</div>",
        "<div>" + paragraphs + "</div>",
        "<div style='columns: 2; column-gap: 10pt'>" + paragraphs + "<p>" + words(400, 410) + note(500, 530) + " " +
            words(411, 420) + "</p></div>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            formatHtmlWithin("the box of columns with a tall footnote", std::chrono::seconds(60), s_pageCss, body);
        ASSERT_FALSE(pages.empty());
        expectNotesWithTheirCalls(pages, body);
        for (const PageViewportArea* page : pages)
            EXPECT_FALSE(linesOf(page).empty() && linesOf(page, name::Footnote).empty())
                << "page " << page->getAbsPageNumber() << " is empty";
        EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows, no re-layout is given up on";
    }
}

// Mended: a footnote taller than the page, cited in the body's columns below a first paragraph kept whole and
// taller than the page, took its whole height on the first page: before the set is cut into its columns its call
// stands far below the page's foot, no room shows below it there, and the footnote area kept all of its content,
// more than the page's room for footnotes. The text was left no room, and the rest of the set stood in its first
// column, off the page. The area of a footnote whose call stands beyond the page's columns takes no room there.
TEST_F(CssNotes, AFootnoteTallerThanThePageCitedBeyondThePagesColumnsLeavesTheTextItsRoom)
{
    const std::string sheet = "@page { size: 280pt 180pt; margin: 54pt 24pt 42pt 24pt;"
                              " @footnote { border-top: 0.5pt solid; font-size: 7pt } }"
                              " body { margin: 0; font: 8pt/12pt 'Liberation Serif'; columns: 3; column-gap: 10pt }"
                              " p { margin: 0 0 4pt 0 } .fn { float: footnote }";
    std::string body = "<p style='break-inside: avoid'>" + words(0, 39) + "</p><p>" + words(3000, 3019) + " " +
                       note(4000, 4119) + " " + words(3020, 3059) + "</p>";
    for (int from = 5000; from < 5120; from += 40)
        body += "<p>" + words(from, from + 39) + "</p>";
    const std::vector<PageViewportArea*> pages = formatHtml(sheet, body);
    ASSERT_GE(pages.size(), 2u);
    for (const PageViewportArea* page : pages)
        for (const PageLine& line : linesOf(page))
            EXPECT_LE(line.top + 12.0f, 138.5f) << line << " below the foot of page " << page->getAbsPageNumber();
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// Mended: a box of two columns after a page of side floats and footnotes held a side note whose text the page had
// no room for. Each column piece past the column count, for the next page, was cut again before its first line:
// it kept nothing but the side note's float, handed all its lines to one more piece, and the pieces went on being
// made without end. A piece past the count that keeps nothing of its content ends the passes, as it does in the
// page's own columns; the rest goes on to the next page, where its room is known.
TEST_F(CssNotes, ABoxOfColumnsWhoseSideNoteFindsNoRoomBelowTheFloatsEnds)
{
    const std::string css =
        "@page { size: 400pt 360pt; margin: 24pt 66pt; @footnote { font-size: 7pt; line-height: 9pt }"
        " @sidenote { float: end page; width: 50pt; -zu-float-offset-x: -58pt; margin: 0; font-size: 7pt;"
        " line-height: 9pt } }"
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.5 }"
        " .fn { float: footnote } .sn { float: sidenote }"
        " .box { border: 0.5pt solid black; padding: 2pt; font-size: 8pt }"
        " .pic { display: block; border: 0.5pt solid gray }";
    // The words as wide as the ones that showed it: w532x to w1121x, with gaps.
    const auto run = [](int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += (i > first ? " w" : "w") + std::to_string(i) + "x";
        return text;
    };
    std::string body = "<p>" + run(532, 546) + "</p><p>" + run(547, 562) + " " + run(568, 602) + " <span class='fn'>" +
                       run(603, 610) + "</span> " + run(611, 635);
    body += " <span class='box' style='float: start; width: 78pt'><span class='pic' style='height: 66pt'></span>" +
            run(636, 650) + "</span> " + run(651, 652) + " <span class='box' style='float: left; width: 135pt'>" +
            run(653, 656) + " " + run(665, 672) + "</span> w681x <span class='fn'>" + run(682, 688) +
            " w738x</span></p>";
    body += "<ol><li><p style='hyphens: auto; clear: both'>" + run(739, 741) + "</p></li><li><ol><li></li><li><p>" +
            run(973, 976) + " " + run(993, 998) + "</p></li></ol></li></ol>";
    body += "<div style='columns: 2; column-gap: 10pt'><p>w1101x w1102x w1114x <span class='sn'>" + run(1115, 1120) +
            "</span> w1121x</p></div>";
    const std::vector<PageViewportArea*> pages =
        formatHtmlWithin("the box of columns with a side note below the floats", std::chrono::seconds(60), css, body);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    EXPECT_LE(pages.size(), 4u);
}

// Mended: a side note kept to its column left its call's line too little room for the word before the call and the
// call together; the line kept the note's anchor alone and went on below, the anchor followed the call to the next
// line and the note with it, and the next line did the same, without end. The widths are those that showed it: four
// columns of 47.5pt with a 25pt note, and two of 49.5pt, inside the second column of another set, with a 30pt note.
TEST_F(CssNotes, ASideNoteInItsColumnLeavingItsCallsLineTooLittleRoomEnds)
{
    struct Case
    {
        const char* what;
        const char* width;
        std::string body;
    };
    const std::string paragraphs = "<p>w2x<span class='sn'>w10x</span> w3x</p><p>w4x</p><p>w5x</p>"
                                   "<p>w6x<span class='sn'>w11x</span> w7x</p><p>w8x</p><p>w9x</p>";
    const std::vector<Case> cases = {
        {"four columns, a 25pt note", "25pt", "<div style='columns: 4; column-gap: 10pt'>" + paragraphs + "</div>"},
        {"two columns inside the second of two, a 30pt note", "30pt",
         "<div style='columns: 2; column-gap: 10pt'><p>w1x</p><div style='break-before: column; columns: 2;"
         " column-gap: 6pt'>" +
             paragraphs + "</div></div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formatter = nullptr;
        const std::string css = std::string("@page { size: 300pt 145pt; margin: 20pt 40pt; @footnote { margin: 0;"
                                            " padding: 0; border: none } @sidenote { float: right; width: ") +
                                c.width +
                                "; -zu-float-offset-x: -35pt; margin: 0 } }"
                                " body { margin: 0; font: 10pt/20pt 'Liberation Mono'; widows: 1;"
                                " orphans: 1 } p { margin: 0 } .sn { float: sidenote }";
        const std::vector<PageViewportArea*> pages = formatHtmlWithin(c.what, std::chrono::seconds(60), css, c.body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(c.body));
        EXPECT_LE(pages.size(), 2u);
    }
}

// Mended: a table in a box of two columns, its first row avoiding breaks and its last cell citing an empty side note,
// went on past the box's two columns, and every column beyond them kept no more than the table's borders round no
// row: each piece cut from the last held what the one before it had held, and columns were made without end. A piece
// beyond the count that holds no less than the piece before it goes on as it stands.
TEST_F(CssNotes, ATableInABoxOfColumnsWithASideNoteInItsLastCellEnds)
{
    const std::string css =
        "@page { size: 220pt 240pt; margin: 30pt 30pt; @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0;"
        " margin: 0; font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 10pt; line-height: 1.3 }"
        " td { border: 0.5pt solid black; padding: 2pt; vertical-align: top } .sn { float: sidenote }";
    const std::string body =
        "<div style='columns: 2; column-gap: 10pt'><table style='width: 100%; table-layout: fixed'><tbody>"
        "<tr style='break-inside: avoid'><td></td></tr><tr><td>" +
        words(833, 857) + "</td></tr><tr><td>" + words(858, 861) +
        " <span class='sn'></span></td></tr></tbody></table></div>";
    const std::vector<PageViewportArea*> pages =
        formatHtmlWithin("the table in a box of columns with a side note", std::chrono::seconds(60), css, body);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// Mended: a table running over the two columns of a box, its last cell citing a side note, had every other page hold
// nothing but its rows' empty pieces. Splitting the row reserves a re-layout from the cell, which holds the page's
// split, so the piece of the box for the columns beyond the count stayed below the piece before, past the foot, and
// its columns were cut there for no room. The box's end now does the reserved re-layout before it cuts them, with
// the piece a page high, so that the page is made for it.
TEST_F(CssNotes, ATableInABoxOfColumnsWithASideNoteLeavesNoPageOfEmptyRows)
{
    const std::string body = "<p>" + words(1001, 1013) + "</p><div style='columns: 2'><table><tbody><tr><td>" +
                             words(1014, 1016) + "</td></tr><tr><td>" + words(1017, 1061) + "</td></tr><tr><td>" +
                             words(1062, 1086) + "</td></tr><tr><td>" + words(1087, 1093) + " <span class='sn'>w1094x" +
                             "</span> " + words(1095, 1099) + "</td></tr></tbody></table></div>";
    for (const int height : {180, 190, 210}) {
        SCOPED_TRACE(height);
        formatter = nullptr;
        const std::string css =
            "@page { size: 220pt " + std::to_string(height) +
            "pt; margin: 18pt; @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0;"
            " font-size: 7pt; line-height: 9pt } }"
            " body { margin: 0; font-family: 'Liberation Mono'; font-size: 11pt; line-height: 1.2 }"
            " p { margin: 0 0 3pt 0 } td { border: 0.5pt solid black; padding: 2pt; vertical-align: top }"
            " .sn { float: sidenote }";
        const std::vector<PageViewportArea*> pages =
            formatHtmlWithin("the table in a box of columns with a side note", std::chrono::seconds(60), css, body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_FALSE(wordCounts({pages[i]}).empty()) << "page " << i + 1 << " of " << pages.size();
    }
}

// Mended: a side note taller than the page, wider than its cell, at the end of the first cell of a table in a box of
// columns, beside a cell citing a footnote, made sixteen pages holding only the box and the row's empty pieces: the
// later cell, laid out late on each page, had its footnote made on the page after and its call followed it there,
// while the first cell's piece at the top of the page was cut before its first line, so nothing of the row stayed.
TEST_F(CssNotes, ASideNoteTallerThanThePageInACellOfABoxOfColumnsMakesNoEmptyPages)
{
    const std::string css =
        "@page { size: 500pt 300pt; margin: 52pt 65pt; @footnote { font-size: 7pt; line-height: 9pt }"
        " @sidenote { float: end; width: 55pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } }"
        " body { font: 10pt/1.4 'DejaVu Serif' } .fn { float: footnote } .sn { float: sidenote }";
    const std::string body =
        words(10001, 10024) +
        " <table><tr><td>w10025x</td></tr></table>"
        "<div style='margin: 0 11pt 4pt 4pt; border: 1pt solid black; padding: 3pt;"
        " column-count: 3'><table><tr><td>" +
        words(10026, 10040) + " <span class='sn'>" + words(10041, 10058) +
        "</span> </td><td>w10059x <span class='fn'> </span> w10060x w10061x</td></tr></table></div>";
    std::map<std::string, int> counts;
    int pageCount = 0;
    forEveryPageOfStyle(css, body, Pulled::HandedBack, [&](PageViewportArea* page) {
        ++pageCount;
        const std::map<std::string, int> onPage = wordCounts({page});
        EXPECT_FALSE(onPage.empty()) << "page " << page->getAbsPageNumber();
        for (const auto& [word, n] : onPage)
            counts[word] += n;
    });
    EXPECT_LE(pageCount, 3);
    EXPECT_EQ(counts, wordsWritten(body));
}

// Mended: in a body of two columns, a row went on to the next page with the rest of its second cell, and its third
// cell, whole on the page before, cited a footnote that no longer fitted there. The page made for the row laid the
// rest out again from that cell, which laid the row's later cells out again with it: the footnote was made anew on
// the page being made, and with it that page overflowed at the heading spanning the columns below, so the whole
// page went on to the next one, which laid it out again the same way. Every round made a page and stood where the
// one before had stood, so neither cap on repeated re-layouts caught it, and it never ended. Re-layouts asked for
// once more pages than the cap were made with the cursor no further on are given up, as an overflow; that left
// seventeen empty pages. Mended since at its cause: the page's text went on because its break search took the top
// of the page for a break beside a float standing there, the footnote cited on the page before (its citation
// precedes every break of the page, so it keeps its room at each). A page's footnotes stand at its foot: they count
// as a float at the top only where they leave the text no room for what precedes its first break.
TEST_F(CssNotes, ARowWhoseFootnoteGoesOnWithEveryPageMadeForItEnds)
{
    const std::string css =
        "@page { size: 420pt 360pt; margin: 24pt }"
        " body { font-family: 'Liberation Serif'; font-size: 10pt; line-height: 12pt; margin: 0 }"
        " h2 { font-size: 12pt; line-height: 14pt; margin: 8pt 0 2pt } p { margin: 0 0 4pt }"
        " h3 { column-span: all; font-size: 10pt; margin: 4pt 0 }"
        " .fn { float: footnote; font-size: 8pt; line-height: 10pt }"
        " .side { float: left; width: 53pt; font-size: 8pt; line-height: 10pt; border: 0.5pt solid black }"
        " table { border-collapse: collapse; width: 100% } td, th { border: 0.5pt solid gray; padding: 2pt;"
        " vertical-align: top } .box { border: 0.5pt solid gray; padding: 2pt; margin-left: 12pt }";
    // Words as wide as the ones that showed it: a letter and three digits; a note opens with its number.
    int next = 100;
    int noteNumber = 14;
    std::map<std::string, int> written;
    const auto run = [&](int count, char letter = 'w') {
        std::string text;
        for (int i = 0; i < count; ++i, ++next) {
            const std::string word = letter + std::to_string(next) + "x";
            text += (i ? " " : "") + word;
            if (letter != 'k')
                written[word] = 1;
        }
        return text;
    };
    const auto cited = [&](int before, int noted, int after) {
        std::string text = run(before) + "<span class='fn'>F" + std::to_string(noteNumber++) + "x ";
        text += run(noted, 'f') + "</span>";
        return text + " " + run(after);
    };
    const auto row = [](std::initializer_list<std::string> cells) {
        std::string text = "<tr>";
        for (const std::string& cell : cells)
            text += cell.rfind("<t", 0) == 0 ? cell : "<td>" + cell + "</td>";
        return text + "</tr>";
    };
    const auto head = [&](int cells) {
        std::string text = "<thead><tr>";
        for (int i = 0; i < cells; ++i)
            text += "<th>" + run(1, 'k') + "</th>";
        return text + "</tr></thead>";
    };
    std::string body = "<div style='columns: 2; column-gap: 12pt'><p>" + run(47) + "<span class='side'>" +
                       run(11, 'd') + "</span> " + run(2) + "</p><h3>" + run(11, 's') + "</h3><p>" + run(63) + "</p>";
    body += "<table>" + head(2) + "<tbody>";
    body += row({run(17), run(17)}) + row({run(10)}) + row({run(13)}) + row({run(3)}) + row({run(9)}) +
            row({cited(4, 29, 1)});
    body += row({"<td rowspan='2'>" + run(10) + "</td>", run(3)});
    body += row({"<td rowspan='2'>" + cited(20, 8, 1) + "</td>"}) + "</tbody></table><h2>" + run(3, 'h') + "</h2>";
    body += "<table>" + head(3) + "<tbody>";
    body += row({cited(5, 11, 5), cited(20, 11, 4)}) + row({run(11), run(5), run(16)}) + row({run(19)}) +
            row({run(6)}) + row({run(6)}) + row({run(15), run(16)}) + row({cited(5, 15, 4)});
    body += row({cited(11, 7, 2), run(17), cited(2, 15, 5)}) + row({run(7), run(5), cited(4, 6, 5)});
    body += "</tbody></table><div class='box'><p style='widows: 3; orphans: 3'>" + run(62) + "</p></div><h3>" +
            run(4, 's') + "</h3><table></table></div>";
    const std::vector<PageViewportArea*> pages =
        formatHtmlWithin("the row whose footnote goes on with its pages", std::chrono::seconds(120), css, body);
    ASSERT_FALSE(pages.empty());
    // Every word stands once; the words of the repeated table headers at least once.
    std::map<std::string, int> counts = wordCounts(pages);
    std::erase_if(counts, [](const auto& entry) { return entry.first.front() == 'k'; });
    EXPECT_EQ(counts, written);
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "no re-layout is given up on";
    EXPECT_LE(pages.size(), 6u);
    for (const PageViewportArea* page : pages)
        EXPECT_FALSE(linesOf(page).empty()) << "page " << page->getAbsPageNumber() << " has no text";
}

// Two columns of a short page: a table whose row's cell holds two lines, then a line citing a footnote of the words
// fn12w7 to fn12w<lastNoteWord> and anchoring a top page float that cites another. Its words, a prefix of letters and
// digits and a number, are as wide as the ones that showed the faults below; each is entered in `written`.
const std::string s_tableBeforeNotedFloatCss =
    "@page { size: 500pt 300pt; margin: 53pt 63pt; @footnote { font-size: 7pt; line-height: 9pt } }"
    " body { font: 10pt/1.4 'Liberation Serif'; column-count: 2 } .fn { float: footnote; font-size: 8pt }";

std::string tableBeforeNotedFloat(int lastNoteWord, std::map<std::string, int>& written)
{
    const auto run = [&](const std::string& prefix, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) {
            text += (i > first ? " " : "") + prefix + std::to_string(i);
            written[prefix + std::to_string(i)] = 1;
        }
        return text;
    };
    return "<table><thead><th> </th><th>" + run("th3w", 1, 2) + "</th></thead><td>" + run("tc8w", 9, 13) +
           "</td></table><span class='fn'>" + run("fn12w", 7, lastNoteWord) +
           "</span><span style='-zu-float: top page'><span class='fn'>" + run("fn14w", 1, 14) + "</span></span>";
}

// The counts of the words of tableBeforeNotedFloat() on `pages`.
std::map<std::string, int> tableBeforeNotedFloatWords(const std::vector<PageViewportArea*>& pages)
{
    return wordCounts(pages, [](const std::string& word) { return word.find('w') != std::string::npos; });
}

// Every word of tableBeforeNotedFloat() stands once on `pages`, the words of the table's header at least once.
void expectTableBeforeNotedFloatWordsOnce(const std::vector<PageViewportArea*>& pages,
                                          const std::map<std::string, int>& written)
{
    std::map<std::string, int> counts = tableBeforeNotedFloatWords(pages);
    for (const char* header : {"th3w1", "th3w2"}) {
        EXPECT_GE(counts[header], 1) << header;
        counts[header] = 1;
    }
    EXPECT_EQ(counts, written);
}

// Mended: the table before a long footnote. The floats and footnotes, all anchored after the table, left the column
// too little room for the table, which cannot be cut (orphans and widows of two): it went on to the next column and
// page, page after page, each left with the table's header and an empty piece of its row. Each such page was taken
// for progress, as it kept something, so the cap on re-layouts made with the cursor no further on never counted,
// and the layout never ended. A page that keeps no word further than the pages kept before makes none.
TEST_F(CssNotes, ATableSentOnByTheFootnotesAnchoredAfterItEnds)
{
    std::map<std::string, int> written;
    const std::string body = tableBeforeNotedFloat(130, written);
    const std::vector<PageViewportArea*> pages = formatHtmlWithin(
        "the table sent on by the footnotes after it", std::chrono::seconds(60), s_tableBeforeNotedFloatCss, body);
    ASSERT_FALSE(pages.empty());
    expectTableBeforeNotedFloatWordsOnce(pages, written);
}

// Mended: the same table before a shorter footnote (under a page's room beside the table): the page float, sent on
// to the next page after its anchor, left the footnote it cites standing on the first page, where its call, in the
// float, stood before the text. The footnote was taken for one that stays while the table goes on, so the break
// before the table was taken as if it freed room, and the first page was left empty. Footnotes cited in a float go
// where the float goes; the break frees nothing, and the table stands on the first page.
TEST_F(CssNotes, ATableBeforeAFloatSentOnWithItsFootnoteStaysOnTheFirstPage)
{
    std::map<std::string, int> written;
    const std::string body = tableBeforeNotedFloat(104, written);
    const std::vector<PageViewportArea*> pages = formatHtml(s_tableBeforeNotedFloatCss, body);
    ASSERT_FALSE(pages.empty());
    expectTableBeforeNotedFloatWordsOnce(pages, written);
    // The table's row stands on the first page; the float and the footnote it cites on the second.
    EXPECT_EQ(pages.size(), 2u);
    const std::map<std::string, int> first = tableBeforeNotedFloatWords({pages.front()});
    for (const char* word : {"tc8w9", "tc8w13"})
        EXPECT_EQ(first.count(word), 1u) << word;
    for (const char* word : {"fn14w1", "fn14w14"})
        EXPECT_EQ(first.count(word), 0u) << word;
}

// Mended: a footnote that no page can hold and that cannot be cut (a box taller than the page) stood on the page of
// its call, taken whole and overflowing, and nothing said so. It is reported once, as an overflow of its element by
// what it passes the page's room.
TEST_F(CssNotes, AFootnoteNoPageHoldsIsReportedAsOverflowingOnce)
{
    const std::string tall = "<span class='fn'><span style='display: inline-block; height: 130pt; width: 40pt'>w300x"
                             "</span></span>";
    const std::string body = "<p>" + words(0, 10) + tall + " " + words(11, 20) + "</p><p>" + words(21, 40) + "</p>";
    ASSERT_TRUE(
        load("doc/page.html", "<html><head><style>" + s_pageCss + "</style></head><body>" + body + "</body></html>"));
    formatter->startFormatting();
    // The host's loop: a page that reported something comes after its messages are read.
    std::vector<PageViewportArea*> pages;
    std::vector<std::string> messages;
    for (int guard = 0; guard < 50; ++guard) {
        Area* page = formatter->nextPage();
        for (const ZuCommonNS::ZuError& error : takeErrors()) {
            std::string text;
            messages.push_back(std::to_string(error.getCode()) + " " + error.getMessage().toUTF8String(text));
        }
        if (auto* viewport = ZuCommonNS::zu_cast<PageViewportArea>(page))
            pages.push_back(viewport);
        else if (!page && !formatter->hasError() && formatter->isDoneFormatting())
            break;
    }
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    EXPECT_EQ(pagesOfCalls(pages, ZuName(name::Footnote)), pagesOfCalls(pages, ZuName()));
    EXPECT_THAT(messages, ElementsAre(::testing::MatchesRegex("14850 Area overflow: span@[0-9]+ \\(block 25pt\\).*")));
}

// Mended: in vertical-rl the footnotes of a page stood at its physical bottom, where the default style sheet put
// them, as a narrow float at the end of the lines, and the cells of a table laid out before them ran under them.
// They now stand at the foot of the page in its writing mode, at its left, across the whole length of the lines.
TEST_F(CssNotes, InVerticalTextTheFootnotesStandAtTheFootOfThePageBesideTheTable)
{
    const std::string bodies[] = {
        "<table><tr><td>" + words(1, 6) + note(101, 102) + "</td><td>" + words(7, 12) + "</td></tr><tr><td>" +
            words(13, 20) + note(103, 103) + "</td><td>" + words(21, 24) + "</td></tr></table><p>" + words(25, 40) +
            note(104, 105) + " " + words(41, 60) + "</p>",
        "<p>" + words(1, 30) + note(101, 108) + " " + words(31, 50) + note(109, 109) + " " + words(51, 70) + "</p>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body, "html { writing-mode: vertical-rl } td { border: 0.5pt solid; padding: 0 }");
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        EXPECT_EQ(pagesOfCalls(pages, ZuName(name::Footnote)), pagesOfCalls(pages, ZuName()));
        for (const PageViewportArea* page : pages) {
            // The lines stand from right to left: the footnotes' lines at the left of the body, the text's right
            // of them.
            // A page rectangle is a corner and signed extents.
            const auto leftAndRight = [](const Area* line) {
                const ZuAreaRect rect = line->getPageRect();
                const float x = rect.left, width = rect.right;
                return std::pair{std::min(x, x + width), std::max(x, x + width)};
            };
            float notesRight = 20.0f;
            for (const Area* line : areasNamed(page, name::Line))
                if (insideArea(line, name::Footnote) && !insideArea(line, name::Line)) {
                    const auto [left, right] = leftAndRight(line);
                    EXPECT_GE(left, 20.0f - 0.01f) << lineText(line);
                    EXPECT_GE(std::fabs(float(line->getPageRect().bottom)), 100.0f)
                        << lineText(line) << " runs the length of a line";
                    notesRight = std::max(notesRight, right);
                }
            for (const Area* line : areasNamed(page, name::Line)) {
                if (insideFloat(line) || insideArea(line, name::Line))
                    continue;
                EXPECT_GE(leftAndRight(line).first, notesRight - 0.01f)
                    << lineText(line) << " on page " << page->getAbsPageNumber();
            }
        }
    }
}

// Mended: at the end of the document the footnotes of the last page were taken to be still waiting (their room and
// the text's, each with its margin, came to a few points more than the page, which the page's layout gave them), and
// the split at the end made a page for them that then held nothing: nothing moved into it. That split is made only
// where a footnote or float would go on.
TEST_F(CssNotes, TheLastPageIsNotFollowedByAnEmptyOneForFootnotesThatStandWhole)
{
    const std::string css =
        "@page { size: 260pt 400pt; margin: 24pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'Liberation Mono'; font-size: 10pt; line-height: 1.2 } p { margin: 0 0 3pt 0 }"
        " .fn { float: footnote } .box { border: 0.5pt solid black; padding: 2pt; font-size: 10pt }"
        " .pic { display: block; border: 0.5pt solid gray }"
        " ::footnote-call { content: '[' counter(footnote) ']' }"
        " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }";
    const auto w = [](int from, int to) { return plain(from, to, 'w'); };
    const std::string body =
        "<div style='columns: 2'><p> " + w(2008, 2013) + " <span class='fn'>" + w(2014, 2043) + "</span> " +
        w(2050, 2055) +
        " <span class='fn'></span> <span style='-zu-float: bottom column'><span class='pic'"
        " style='height: 70pt'></span> " +
        w(2067, 2079) + "</span> <span class='fn'></span></p>" +
        "<p style='widows: 4; orphans: 3; margin-top: 12pt; column-span: all'>" + w(2096, 2117) +
        " <span style='-zu-float: top page; width: 172pt' class='box'>" + w(2118, 2134) + "</span> " + w(2135, 2141) +
        " <span style='-zu-float: top page; width: 170pt' class='box'>" + w(2142, 2143) + " " + w(2147, 2169) +
        "</span> " + w(2170, 2205) + " <span class='fn'> " + w(2211, 2240) + "</span> " + w(2241, 2265) + "</p></div>";
    const std::vector<PageViewportArea*> pages = formatHtml(css, body);
    ASSERT_EQ(pages.size(), 2u);
    for (const PageViewportArea* page : pages)
        EXPECT_FALSE(linesOf(page).empty()) << "page " << page->getAbsPageNumber() << " has no text";
}

TEST_F(CssNotes, EveryWordOfTheseDocumentsIsOnThePagesOnce)
{
    const char* documents[] = {
        "<p>w1x<span class='fn'>w2x<span class='fn'>w3x</span> w4x</span> w5x</p>",
        "<table><tr><td>w1x<span class='fn'>w2x</span></td><td>w3x</td></tr></table><p>w4x</p>",
        "<ul><li>w1x<span class='fn'>w2x w3x</span></li><li>w4x<span class='sn'>w5x</span></li></ul>",
        "<div style='float: left; width: 50pt'>w1x</div><p>w2x<span class='fn'>w3x</span> w4x w5x w6x w7x</p>",
        ("<p>w1x</p><p>w2x</p><p>w3x</p><p>w4x<span class='fn'>w5x</span></p><p>w6x<span class='fn'>w7x</span></p>"
         "<p style='page-break-before: always'>w8x<span class='fn'>w9x</span></p>"),
        // The page float laid out after the cell spanning both rows lays the table out again from the bottom
        // float of the second row, which keeps its area and the call in it: the footnote stays.
        ("<table><tr><td rowspan='2'><span style='float: left; width: 40pt'>w1x w2x w3x w4x w5x w6x</span></td>"
         "<span style='-zu-float: top page'>w7x</span><td>w8x</td></tr><tr><td><span style='float: bottom'>w9x"
         "<span class='fn'>w10x w11x w12x w13x w14x w15x w16x w17x</span></span></td></tr></table>"),
    };
    for (const char* body : documents) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const auto pages = format(body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
    }
}

// Mended: a bottom column float in a cell that relocation carried on to the next page, citing a footnote there, came
// back to its page when a page float of a later cell took that page back; the footnote stayed with the later page,
// its citation standing in a float on it, and went with it.
TEST_F(CssNotes, AFootnoteCitedInAFloatCarriedToTheNextPageComesBackWithTheFloat)
{
    const std::string css =
        "@page { size: 360pt 240pt; margin: 41pt 63pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { font: 10pt/1.4 'Liberation Serif' } .fn { float: footnote } table { width: 100% }";
    const std::string body =
        "<span style='float: start; width: 71pt'>w001x w002x w003x w004x w005x w006x w007x</span>"
        " <table><td>w008x w009x w010x w011x <span style='-zu-float: bottom column'> <span "
        "class='fn'>w012x</span></span>"
        " w0013x w0014x w0015x w0016x w0017x w0018x w0019x w0020x w0021x w0022x w0023x w0024x w0025x w0026x w0027x"
        " w0028x w0029x w0030x</td><td>w031x w032x w033x w034x w035x w036x"
        " <span style='-zu-float: top page'>w0037x</span></td></table>";
    const auto pages = formatHtml(css, body);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(wordCounts(pages), wordsWritten(body));
}

// A seeded mix of footnotes short and long, some taller than a page, among paragraphs, side floats and forced
// breaks; side notes too when asked for.
struct GeneratedNotes
{
    std::string body;
    std::map<std::string, int> words;
};

GeneratedNotes generateNotes(unsigned seed, bool sideNotes)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    int counter = 0;
    GeneratedNotes document;
    const auto words = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const std::string word = "w" + std::to_string(counter++) + "x";
            document.words[word] = 1;
            text += (i ? " " : "") + word;
        }
        return text;
    };
    for (int b = 0, blocks = 4 + pick(8); b < blocks; ++b) {
        document.body += pick(6) == 0 ? "<p style='page-break-before: always'>" : "<p>";
        if (pick(5) == 0)
            document.body += "<span style='float: right; width: 40pt'>" + words(1) + "</span>";
        for (int part = 0, parts = 1 + pick(4); part < parts; ++part) {
            document.body += words(1 + pick(12));
            if (pick(3) == 0)
                document.body += "<span class='fn'>" + words(1 + pick(pick(3) == 0 ? 60 : 6)) + "</span>";
            else if (sideNotes && pick(4) == 0)
                document.body += "<span class='sn'>" + words(1 + pick(pick(3) == 0 ? 12 : 3)) + "</span>";
            document.body += " ";
        }
        document.body += "</p>";
    }
    return document;
}

class CssNotesMix : public CssNotes
{
protected:
    void expectEveryWordOnce(unsigned seed, bool sideNotes, Pulled pulled = Pulled::HandedBack)
    {
        SCOPED_TRACE(seed);
        const GeneratedNotes document = generateNotes(seed, sideNotes);
        formatter = nullptr;
        std::map<std::string, int> counts = wordsOfEveryPage(document.body, "", pulled);
        // The words not on the pages once, with their count: a long map compared whole is shown cut short.
        std::vector<std::string> wrong;
        for (const auto& [word, n] : counts)
            if (!document.words.count(word))
                wrong.push_back(word + " x" + std::to_string(n));
        for (const auto& [word, n] : document.words)
            if (counts[word] != n)
                wrong.push_back(word + " x" + std::to_string(counts[word]));
        EXPECT_THAT(wrong, ::testing::IsEmpty()) << document.body;
    }
};

TEST_F(CssNotesMix, EveryWordOfAGeneratedMixIsOnThePagesOnce)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
        expectEveryWordOnce(seed, true);
}

// Mended: the piece of a side note carried on to a later page was taken back by a re-layout once the note's first
// piece stood anchored on a line laid out anew, and its words were lost (the last word of a note split over four
// pages); kept, such a piece had no place of its own either, stayed parked below the text and went on from page to
// page without end.
TEST_F(CssNotesMix, APieceOfASideNoteCarriedOnKeepsItsWords)
{
    for (unsigned seed : {8u, 14u, 25u, 31u, 32u, 40u})
        expectEveryWordOnce(seed, true);
}

// Mended: held by a host that never hands them back, the pages of seeds 12 and 14 ran to the page guard with words
// missing (a side note carried on from a page whose anchor line still stood was parked below the text, page after
// page), while handed back they kept every word (freeing took the anchor away and the piece went on at the top).
// Whether the pages already output are freed changes no page.
TEST_F(CssNotesMix, PagesHeldAreThePagesHandedBack)
{
    for (unsigned seed : {12u, 14u, 25u, 32u}) {
        SCOPED_TRACE(seed);
        expectEveryWordOnce(seed, true, Pulled::Held);
        const GeneratedNotes document = generateNotes(seed, true);
        formatter = nullptr;
        const std::vector<std::string> handedBack = layoutOfEveryPage(document.body, Pulled::HandedBack);
        formatter = nullptr;
        EXPECT_EQ(layoutOfEveryPage(document.body, Pulled::Held), handedBack);
    }
}

// A side note taller than the room of its page, at the top of the page's margin, is cut at the foot of the page and
// goes on over the next ones; so is a note called on the last line its page holds, which goes on whole, standing
// alone, to the top of the next page. Neither passes the room: no overflow is reported (the note that goes on whole
// was, weighed whole), and every word of the note stands once, over more than one page.
TEST_F(CssNotes, ASideNoteTallerThanItsRoomIsCutWithNoOverflowReported)
{
    const std::string css = "@page { size: 280pt 200pt; margin: 20pt 88pt 20pt 24pt;"
                            " @sidenote { float: right; width: 58pt; margin: 0; font-size: 9pt } }"
                            " body { margin: 0; font: 11pt/13.2pt 'Liberation Serif' } p { margin: 0 }"
                            " .sn { float: sidenote }";
    const std::string tallNote = "<span class='sn'>" + words(200, 259) + "</span>";
    const std::string bodies[] = {
        "<p>" + words(0, 0) + tallNote + " " + words(1, 120) + "</p>",
        "<p>" + words(0, 71) + tallNote + " " + words(72, 120) + "</p>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), wordsWritten(body));
        int pagesWithTheNote = 0;
        for (const PageViewportArea* page : pages)
            pagesWithTheNote += linesOf(page, name::SideNote).empty() ? 0 : 1;
        EXPECT_GE(pagesWithTheNote, 2) << "the note is cut over pages";
        EXPECT_THAT(takeCodes(), ::testing::IsEmpty()) << "nothing overflows";
    }
}

// Mended: a side note that a column's cut took out for the re-layout of its column, whose call went on into the next
// column, came back beside its call there, but the lines of that column had been laid out without it and stood
// under it. The column it comes back to is laid out again around it.
TEST_F(CssNotes, ASideNoteBackInTheNextColumnBesideItsCallLeavesTheLinesBesideIt)
{
    const std::string css =
        "@page { size: 360pt 240pt; margin: 44pt 50pt; @footnote { font-size: 7pt; line-height: 9pt } @sidenote {"
        " float: end; width: 60pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } body {"
        " margin: 0; font: 10pt/1.2 'Liberation Sans'; column-count: 2 } p { margin: 0 0 4pt 0 } .fn { float:"
        " footnote; font-size: 8pt; line-height: 10pt } .sn { float: sidenote }"
        " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }";
    // The generator's words: their widths place each break.
    const std::string body =
        "<p style='margin: 10pt 0 7pt 0'>p7w4 p7w5 p7w6 p7w7 p7w8 p7w9 p7w10 p7w11 p7w12</p><p>rt2w2 rt2w3 "
        "rt2w4 rt2w5 rt2w6 rt2w7 rt2w8 rt2w9 rt2w10 rt2w11 rt2w12 rt2w13 rt2w14 rt2w15 rt2w16 rt2w17 "
        "rt2w18 rt2w19</p><p>rt3w4</p>p8w1 p8w2 p8w3 p8w4 p8w5 <span style='float: right; width: 59pt'> "
        "<span class='fn'> </span></span> p8w6 p8w7 p8w8 p8w9 p8w10 p8w11 p8w12 p8w13 p8w14 p8w15 <span "
        "class='fn'>fn5w25 fn5w26 fn5w27 fn5w28 fn5w29 fn5w30 fn5w31 fn5w32 fn5w33 fn5w34 fn5w35 fn5w36 "
        "fn5w37 fn5w38 fn5w39 fn5w40 fn5w41 fn5w42 fn5w43 fn5w44 fn5w45 fn5w46 fn5w47 fn5w48 fn5w49 fn5w50 "
        "fn5w51 fn5w52 fn5w53 fn5w54 fn5w55 fn5w56 fn5w57 fn5w58 fn5w59 fn5w60 fn5w61 fn5w62 fn5w63 fn5w64 "
        "fn5w65 fn5w66 fn5w67 fn5w68 fn5w69 fn5w70 fn5w71 fn5w72 fn5w73 fn5w74 fn5w75 fn5w76 fn5w77 fn5w78 "
        "fn5w79 fn5w80 fn5w81 fn5w82 fn5w83 fn5w84 fn5w85 fn5w86 fn5w87 fn5w88 fn5w89 fn5w90 fn5w91 fn5w92 "
        "fn5w93 fn5w94 fn5w95 fn5w96 fn5w97 fn5w98 fn5w99 fn5w100 fn5w101 fn5w102 fn5w103 fn5w104 fn5w105 "
        "fn5w106 fn5w107 fn5w108 fn5w109 fn5w110 fn5w111 fn5w112</span> p8w16 p8w17 p8w18 p8w19 p8w20 "
        "p8w21 p8w22 p8w23 p8w24 p8w25 p8w26 p8w27 p8w28 <span class='sn'>sn1w6 sn1w7 sn1w8 sn1w9 sn1w10 "
        "sn1w11 sn1w12 sn1w13 sn1w14 sn1w15 sn1w16 sn1w17 sn1w18 sn1w19 sn1w20</span> p8w32 p8w33 p8w34 "
        "p8w35  p8w36 <span class='sn'>sn2w1</span> p8w59 p8w60 p8w61";
    const std::vector<PageViewportArea*> pages = formatHtml(css, body);
    EXPECT_GE(expectNoLineUnderASideNote(pages), 2);
}
// Mended: a table whose last piece held only the rest of a side float cut with its row, the text after it citing
// side notes: the re-layout those notes asked for on that page found no place to begin, the table's piece having no
// content of its own there, and took nothing back; the text went on to the next page, where its notes were made
// again beside the ones carried with it, their words twice.
TEST_F(CssNotes, SideNotesCitedAfterATableEndingInTheRestOfASideFloatStandOnce)
{
    std::string floatWords;
    for (int i = 5; i <= 136; ++i)
        floatWords += " sf3w" + std::to_string(i);
    std::string text;
    for (int i = 52; i <= 64; ++i)
        text += " p1w" + std::to_string(i);
    const std::string body = "<table><td><span style='float: end; width: 80pt'>" + floatWords +
                             "</span></td></table><p>p1w2 <span class='sn'>sn2w1</span> <span class='sn'>sn3w3 "
                             "sn3w4</span>" +
                             text + "</p>";
    const auto pages = formatHtml("@page { size: 500pt 300pt; margin: 49pt 84pt; @sidenote { float: end; width: 58pt; "
                                  "-zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } }"
                                  " body { font: 10pt/14pt 'Liberation Serif' } .sn { float: sidenote }",
                                  body);
    ASSERT_GE(pages.size(), 3u);
    const std::map<std::string, int> counts =
        wordCounts(pages, [](const std::string& word) { return word.find('w') != std::string::npos; });
    std::map<std::string, int> written;
    std::istringstream in(floatWords + text + " p1w2 sn2w1 sn3w3 sn3w4");
    for (std::string word; in >> word;)
        written[word] = 1;
    EXPECT_EQ(counts, written);
}
// Mended: a footnote met in a re-layout set the text beside the side notes again, and a note's float that had gone
// below a right float moved in beside two lines laid out at the full width; they were moved in by the note's width
// and kept their width, their words over the note. Such lines are now laid out again.
TEST_F(CssNotes, LinesBesideASideNoteMovedWhileAFootnoteIsMadeAgainAreLaidOutAgain)
{
    const std::string css =
        "@page { size: 595pt 842pt; margin: 53pt 91pt; @footnote { font-size: 7pt; line-height: 9pt } @sidenote {"
        " float: end; width: 42pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } body {"
        " font: 10pt/1.2 'Liberation Serif' } .fn { float: footnote } .sn { float: sidenote }";
    std::string longNote;
    for (int i = 46; i <= 110; ++i)
        longNote += " sn5w" + std::to_string(i);
    const std::string body =
        "<ol><div style='margin: 0 21pt 4pt 12pt'><span class='sn'>" + longNote +
        "</span><li>li8w1 li8w2 li8w3 li8w4 li8w5 li8w6 li8w7 <span style='float: right; width: 59pt'>sf6w3</span>"
        " li8w9 <span class='sn'>sn6w10 sn6w12</span> li8w15</li> p9w1 p9w2 p9w3 p9w4 p9w5 p9w6 p9w7 p9w8 p9w9"
        " p9w10 p9w11 p9w12 p9w13 p9w14 p9w15 p9w16 p9w17 p9w18 p9w19 p9w20 p9w21 p9w22 <span class='sn'> </span>"
        " <span style='-zu-float: bottom page'> </span> p9w83 <span class='fn'> </span></div><span style='float:"
        " bottom'> <span class='fn'> </span></span></ol>";
    const std::vector<PageViewportArea*> pages = formatHtml(css, body);
    EXPECT_GE(expectNoLineUnderASideNote(pages), 3);
}
} // namespace
} // namespace GyrEngine::testing
