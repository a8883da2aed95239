/*
 * Feeds one string of bytes to the engine in the role its kind names: a document, a user style
 * sheet, an option file or a saved area tree. A style sheet or option file is applied to a
 * document built in here, so that it has something to act on. The formatting kinds go through Run,
 * which loads, pulls pages, hands them back and counts messages; a saved tree is read and written
 * out without formatting. All of them write their figures into one Outcome owned by formatInput,
 * and a ZuError thrown on the way ends up there as the fatal flag.
 */
#include "FuzzFormat.h"

#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuError.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuPtr.h"
#include "common/ZuUri.h"
#include "engine/Formatter.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <memory>
#include <sstream>

namespace GyrFuzz {

using GyrEngine::Area;
using GyrEngine::AreaTree;
using GyrEngine::Formatter;
using GyrEngine::QmSettings;
using icu::UnicodeString;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuUri;

namespace {

// Where an input claims to be. The folder does not exist, so that relative references name nothing there; the
// file-access limit refuses every other local file and the network.
constexpr const char16_t* s_inputFolder = u"file:///nonexistent/gyr-fuzz/";

// The document that a user style sheet is applied to: every common element, with classes, ids, languages and
// attributes for selectors to match.
constexpr const char* s_styledDocument = R"html(<!DOCTYPE html>
<html lang="en"><head><title>Styled</title></head>
<body class="main" id="top">
<h1 id="title">A title</h1>
<h2 class="sub">A section <small>with small text</small></h2>
<p class="first">Some <em>emphasised</em>, <strong>strong</strong> and <a href="#title">linked</a> words, a
<code>code</code> span, H<sub>2</sub>O and x<sup>2</sup>, and a long word: internationalisation.<br>After a break.</p>
<p lang="ja" dir="ltr">日本語の文章です。「括弧」と、句読点。</p>
<p dir="rtl" lang="ar">نص عربي قصير</p>
<blockquote><p>Quoted <q>inline quote</q> text.</p></blockquote>
<ul><li>One</li><li class="odd">Two<ol start="3"><li>Three</li><li value="7">Seven</li></ol></li></ul>
<dl><dt>Term</dt><dd>Definition</dd></dl>
<table border="1"><caption>Caption</caption><colgroup><col span="2"></colgroup>
<thead><tr><th>Head</th><th colspan="2">Wide head</th></tr></thead>
<tbody><tr><td rowspan="2">Tall</td><td>b</td><td>c</td></tr><tr><td>e</td><td>f</td></tr></tbody>
<tfoot><tr><td colspan="3">Foot</td></tr></tfoot></table>
<div class="box" style="width: 50%"><span class="note">A note</span> beside <img alt="dot" width="10" height="10"
src="data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"> an image.</div>
<pre>preformatted
  text	with a tab</pre>
<hr>
<form><input type="checkbox" checked> <input type="text" value="field"> <select><option>choice</option></select>
<textarea>area</textarea> <button>Press</button></form>
<ruby>漢<rt>かん</rt>字<rt>じ</rt></ruby>
<address>An address</address>
<p class="last" id="end">The end.</p>
</body></html>
)html";

// The document formatted under an option file: text with hyphenation, a list, a table, a footnote and a leader.
constexpr const char* s_configuredDocument = R"fo(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xml:lang="en">
<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="200pt" page-height="200pt"
margin="10pt"><fo:region-body margin-bottom="20pt"/><fo:region-after extent="15pt"/></fo:simple-page-master>
</fo:layout-master-set>
<fo:page-sequence master-reference="page">
<fo:static-content flow-name="xsl-region-after"><fo:block text-align="center">Page <fo:page-number/> of
<fo:page-number-citation-last ref-id="end"/></fo:block></fo:static-content>
<fo:flow flow-name="xsl-region-body">
<fo:block hyphenate="true" text-align="justify" font-family="serif">Some text that is long enough to be broken into
several lines, with a hyphenated word: internationalisation, and a footnote<fo:footnote><fo:inline
baseline-shift="super">1</fo:inline><fo:footnote-body><fo:block font-size="8pt">The note.</fo:block>
</fo:footnote-body></fo:footnote>.</fo:block>
<fo:block xml:lang="ja" font-family="sans-serif">日本語の文章、「括弧」と句読点。</fo:block>
<fo:block text-align-last="justify">Chapter<fo:leader leader-pattern="dots"/>3</fo:block>
<fo:list-block><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>1.</fo:block>
</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>An item</fo:block>
</fo:list-item-body></fo:list-item></fo:list-block>
<fo:table border="solid 0.5pt" width="100%"><fo:table-header><fo:table-row><fo:table-cell><fo:block>Head</fo:block>
</fo:table-cell></fo:table-row></fo:table-header><fo:table-body><fo:table-row><fo:table-cell><fo:block>Cell
</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>
<fo:block id="end" break-before="page">The end, in <fo:inline font-weight="bold">bold</fo:inline>.</fo:block>
</fo:flow></fo:page-sequence></fo:root>
)fo";

// One run of a formatter over a loaded document, pulling pages as the gyr command does.
class Run
{
public:
    // Keeps a reference, so the outcome must outlive the run; figures written before an exception
    // are still there for the caller.
    explicit Run(Outcome& outcome) : m_outcome(outcome) {}

    // Must come before load, format and formatter(), which use the pointer without testing it.
    // Null settings are passed where the input brings no options.
    void make(Formatter::FormatterType type, QmSettings* settings)
    {
        m_formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, settings, false));
    }
    Formatter& formatter() { return *m_formatter; }

    // Takes the settings' messages: an option file reports what it cannot read.
    void takeErrors(QmSettings& settings)
    {
        while (settings.hasError()) {
            settings.popError();
            ++m_outcome.errors;
        }
    }

    // The text is copied into a stream that the run owns, so the caller's string may go once this
    // returns. Messages from loading are counted before formatting starts.
    void load(const std::string& document, const UnicodeString& uri)
    {
        m_document = std::make_unique<std::istringstream>(document);
        m_formatter->loadDocument(*m_document, uri);
        takeErrors();
    }

    // Formats the loaded document: twice when the settings ask for two passes, the first without output.
    void format(bool twoPass)
    {
        // The page count of the first pass is dropped, but its messages stay in the total: one
        // reported in both passes counts twice.
        if (twoPass) {
            m_formatter->prepareTwoPassFormatting(1);
            formatPages();
            m_formatter->prepareTwoPassFormatting(2);
        }
        m_outcome.pages = formatPages();
    }

    ~Run()
    {
        // Reached with m_finished false when an exception leaves formatPages midway. The pointer
        // is still null when an option file fails fatally before make was called.
        if (m_formatter && !m_finished)
            m_formatter->abortFormatting();
    }

private:
    // Pulls pages until the document ends or s_pageLimit pages are made. It returns the pages
    // handed back, not the pages made, and the two can differ when the limit stops the run.
    int formatPages()
    {
        // Cleared before startFormatting, so that an exception from that very call also makes the
        // destructor abort.
        m_finished = false;
        m_formatter->startFormatting();
        int done = 0;
        // Hands back the pages that have become ready since the last call. Page numbers start at 1
        // while done counts from 0: with done at 2 and ready at 5 it asks for pages 3, 4 and 5.
        auto handBack = [&] {
            const int ready = m_formatter->getTotalPagesForRenderer(false);
            while (done < ready) {
                Area* page = m_formatter->getPageForRender(done + 1);
                // A page that is not to be had ends this round without raising done, so the next
                // call asks for the same number again.
                if (!page)
                    break;
                ++done;
                m_formatter->setDoneOutput(page);
            }
            if (!m_formatter->isKeepOutput())
                m_formatter->freeDomTreeDoneOutput();
        };
        for (int made = 0; made < s_pageLimit;) {
            Area* page = m_formatter->nextPage();
            // Emptied before the page is looked at, because a null page has two meanings: with
            // messages taken the loop goes on, without any the document has ended. Such a round
            // does not count towards the limit.
            const bool reported = takeErrors();
            if (page)
                ++made;
            else if (!reported)
                break;
            handBack();
        }
        // The loop ends in two ways, and only a run stopped by the limit still has pages to come.
        if (m_formatter->hasNextPage()) {
            // Longer than the limit: stopped here, as a host stops a run.
            m_formatter->abortFormatting();
            // Keeps the destructor from aborting a second time.
            m_finished = true;
            return done;
        }
        m_formatter->setDoneFormatting(false);
        // A last round, for pages that were not yet ready while the loop ran.
        handBack();
        takeErrors();
        m_finished = true;
        return done;
    }

    bool takeErrors()
    {
        bool any = false;
        while (m_formatter->hasError()) {
            m_formatter->popError();
            ++m_outcome.errors;
            any = true;
        }
        // True when at least one message was taken, which is how formatPages tells a pause from
        // the end.
        return any;
    }

    Outcome& m_outcome;
    ZuPtr<Formatter> m_formatter;
    std::unique_ptr<std::istringstream> m_document; // read on demand, so it lives as long as the formatter
    // True from the start, so that a run which never began formatting is not aborted.
    bool m_finished = true;
};

UnicodeString inputUri(const char16_t* name)
{
    return UnicodeString(s_inputFolder) + name;
}

// The limit in force while the input is read and formatted: no local file and no remote resource. What the host
// sets up before (the formatter and its default style sheet) is outside it.
ZuCommonNS::ZuFileGate::Scope confinement()
{
    // The caller has to keep the result in a named variable: the limit holds for the lifetime of
    // the Scope, and a discarded one would lift it at once.
    return ZuCommonNS::ZuFileGate::Scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelfOffline, ZuUri(inputUri(u"input"))));
}

void formatDocument(Outcome& outcome, Formatter::FormatterType type, std::string_view bytes, const char16_t* name)
{
    Run run(outcome);
    run.make(type, nullptr);
    // Placed after make, so the formatter is created outside the limit, and before load, so
    // everything the input refers to falls under it.
    const ZuCommonNS::ZuFileGate::Scope gate = confinement();
    run.load(std::string(bytes), inputUri(name));
    run.format(false);
}

void formatStyled(Outcome& outcome, std::string_view sheet)
{
    Run run(outcome);
    run.make(Formatter::FormatterType::Html, nullptr);
    const ZuCommonNS::ZuFileGate::Scope gate = confinement();
    std::istringstream css{std::string(sheet)};
    // Attached before the document is loaded. Only the address is passed, so css stays a local of
    // this function and lasts through load and format.
    run.formatter().attachUserCSS(&css);
    run.load(s_styledDocument, inputUri(u"styled.html"));
    run.format(false);
}

void formatConfigured(Outcome& outcome, std::string_view options)
{
    // Declared before the run and therefore released after it, since the formatter is created with
    // a plain pointer to these settings.
    ZuPtr<QmSettings> settings(new QmSettings());
    Run run(outcome);
    // Unlike in the other functions, the limit comes before make: the option file is itself the
    // input, so reading it has to be confined, and the formatter is then created under the limit
    // too.
    const ZuCommonNS::ZuFileGate::Scope gate = confinement();
    std::istringstream in{std::string(options)};
    settings->loadSettings(in, true, inputUri(u"options.xml"));
    settings->loadHyphenation();
    run.takeErrors(*settings);
    run.make(Formatter::FormatterType::XslFo, settings.get());
    run.load(s_configuredDocument, inputUri(u"configured.fo"));
    // The input itself decides here whether one pass or two are made.
    run.format(settings->getFormatterSettings()->isTwoPassFormatting());
}

// Reads a saved tree as the gyr command draws one, page by page, each written out again and freed once read.
void readAreaTree(Outcome& outcome, std::string_view bytes)
{
    const ZuPtr<Formatter> formatter =
        ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(formatter.get());
    formatter->setAreaTree(tree.get());
    const ZuCommonNS::ZuFileGate::Scope gate = confinement();
    std::istringstream in{std::string(bytes)};
    tree->load(in, inputUri(u"saved.xml"));
    std::ostringstream out;
    if (Area* root = tree->getAreaRoot())
        for (Area* page = root->getFirstChildArea(); page;) {
            // Taken before removeChild, which unlinks the page from its siblings. Children that
            // are not page viewports are removed as well, but neither written nor counted.
            Area* next = page->getNextSiblingArea();
            if (page->getAreaName() == ZuCommonNS::name::PageViewport) {
                tree->save(out, page);
                ++outcome.pages;
            }
            root->removeChild(page);
            page = next;
        }
    // Messages are counted only once the whole tree is read, so a fatal error before this point
    // leaves them out.
    while (formatter->hasError()) {
        formatter->popError();
        ++outcome.errors;
    }
}

} // namespace

Outcome formatInput(InputKind kind, std::string_view bytes)
{
    // Lives outside the try block, so that what was counted before a fatal error is still
    // returned. For formatted kinds that means messages only, as pages is set when format
    // completes; a saved tree counts its pages one by one.
    Outcome outcome;
    try {
        switch (kind) {
        case InputKind::XslFo:
            formatDocument(outcome, Formatter::FormatterType::XslFo, bytes, u"input.fo");
            break;
        case InputKind::Html:
            formatDocument(outcome, Formatter::FormatterType::Html, bytes, u"input.html");
            break;
        case InputKind::Css:
            formatStyled(outcome, bytes);
            break;
        case InputKind::OptionFile:
            formatConfigured(outcome, bytes);
            break;
        case InputKind::AreaTree:
            readAreaTree(outcome, bytes);
            break;
        }
    } catch (const ZuError&) {
        // Only ZuError is turned into a result; an exception of another type passes on to the
        // caller.
        outcome.fatal = true;
    }
    return outcome;
}

} // namespace GyrFuzz
