// What the drawn PDF says besides its pages: link annotations to ids and to URIs, the outline of the bookmarks,
// and the document title.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

// Formats documents with the command, opens the PDFs through poppler and compares their links,
// outline, title and dates with what the source asked for. Helpers flatten poppler's structures
// into strings or counts, so that the tests can compare whole lists at once. This document serves
// the first two tests; the second one edits it by searching for exact pieces of its markup, so a
// change to those tags or their attribute order must be made there as well.
const char* const linkedDocument = R"FO(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">
<fo:layout-master-set>
<fo:simple-page-master master-name="page" page-width="300pt" page-height="200pt" margin="20pt">
<fo:region-body/>
</fo:simple-page-master>
</fo:layout-master-set>
<fo:declarations><kzn:document-info name="title" value="Links &amp; Marks"/></fo:declarations>
<fo:bookmark-tree>
  <fo:bookmark internal-destination="second"><fo:bookmark-title>Second's page</fo:bookmark-title>
    <fo:bookmark external-destination="url('http://example.org/')"><fo:bookmark-title>Away</fo:bookmark-title>
    </fo:bookmark>
  </fo:bookmark>
  <fo:bookmark internal-destination="first"><fo:bookmark-title>First</fo:bookmark-title></fo:bookmark>
</fo:bookmark-tree>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">
<fo:block id="first">Go to <fo:basic-link internal-destination="second">the second page</fo:basic-link>
or <fo:basic-link external-destination="url('http://example.org/x')">away</fo:basic-link>.</fo:block>
<fo:block break-before="page" id="second">Here.</fo:block>
</fo:flow></fo:page-sequence></fo:root>
)FO";

struct Link
{
    // An action that is neither, or a destination action without a destination, gets the kind
    // "other" and an empty target, which matches no expectation.
    std::string kind; // "dest" or "uri"
    std::string target;
};

// The target of an action: a destination's page number, or a URI.
Link linkOf(PopplerDocument* document, const PopplerAction* action)
{
    if (action->type == POPPLER_ACTION_URI)
        return {"uri", action->uri.uri ? action->uri.uri : ""};
    if (action->type != POPPLER_ACTION_GOTO_DEST || !action->goto_dest.dest)
        return {"other", ""};
    PopplerDest* dest = action->goto_dest.dest;
    // A named destination has to be looked up in the document to learn its page; when the lookup
    // finds nothing, the number in the action stands. Poppler counts these pages from 1, so the
    // block on the second page gives "page 2", while poppler_document_get_page counts from 0.
    int page = dest->page_num;
    PopplerDest* found = nullptr;
    if (dest->type == POPPLER_DEST_NAMED && (found = poppler_document_find_dest(document, dest->named_dest)))
        page = found->page_num;
    // The looked-up destination belongs to the caller and is freed here. The one in dest belongs
    // to the action and goes with it.
    if (found)
        poppler_dest_free(found);
    return {"dest", "page " + std::to_string(page)};
}

// The links of a page, each as its kind, target and the text under it, sorted.
std::vector<std::string> pageLinks(PopplerDocument* document, int index)
{
    std::vector<std::string> links;
    PopplerPage* page = poppler_document_get_page(document, index);
    // A missing page gives an empty list, which the callers' check for two links reports.
    if (!page)
        return links;
    GList* mapping = poppler_page_get_link_mapping(page);
    for (GList* item = mapping; item; item = item->next) {
        auto* link = static_cast<PopplerLinkMapping*>(item->data);
        // An annotation with an empty or sliver-thin rectangle fails here, even if its target is
        // right. As an EXPECT, it lets the loop go on to the frees below.
        EXPECT_GT(link->area.x2 - link->area.x1, 5.0);
        EXPECT_GT(link->area.y2 - link->area.y1, 5.0);
        gchar* text = poppler_page_get_text_for_area(page, &link->area);
        const Link target = linkOf(document, link->action);
        links.push_back(target.kind + " " + target.target + ": " + (text ? text : ""));
        g_free(text);
    }
    // This frees the actions and areas along with the list, so everything needed from them has
    // been copied into strings by now.
    poppler_page_free_link_mapping(mapping);
    g_object_unref(page);
    // Sorting puts "dest" before "uri", so the tests can take index 0 as the internal link and
    // index 1 as the external one, whatever order poppler lists them in.
    std::sort(links.begin(), links.end());
    return links;
}

// Drawn directly, and drawn from the area tree saved on the way.
TEST_F(GyrCommand, LinksBookmarksAndTitleReachThePdf)
{
    const fs::path input = write("links.fo", linkedDocument);
    const fs::path direct = folder / "links.pdf", tree = folder / "links.xml", again = folder / "again.pdf";
    Outcome outcome = run({input.string(), "-o", direct.string(), "--area-tree", tree.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    // The saved tree is the only input of this run, so links, bookmarks and title reach the second
    // PDF only if the tree carries them.
    outcome = run({tree.string(), "-o", again.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    for (const fs::path& output : {direct, again}) {
        SCOPED_TRACE(output.filename().string());
        PopplerDocument* document = openPdf(output.string());
        ASSERT_NE(document, nullptr);

        gchar* title = poppler_document_get_title(document);
        EXPECT_STREQ(title, "Links & Marks");
        g_free(title);

        // The outline: two top-level items, the first with a child, each going where its bookmark says.
        std::vector<std::string> outline;
        // Runs parallel to outline: each item adds one entry to both. The children's titles are
        // indented by two spaces, so the flat list still shows the nesting.
        std::vector<std::string> targets;
        // A PDF without an outline gives no iterator here; both lists then stay empty and the
        // comparisons below fail.
        if (PopplerIndexIter* top = poppler_index_iter_new(document)) {
            // A new iterator already stands on its first item, so the body has to run before the
            // first step forward; a plain while loop would skip that item.
            do {
                PopplerAction* action = poppler_index_iter_get_action(top);
                // The title sits in the part that all kinds of action share, so it can be read
                // before the type is known.
                outline.push_back(action->any.title ? action->any.title : "");
                targets.push_back(linkOf(document, action).target);
                poppler_action_free(action);
                if (PopplerIndexIter* child = poppler_index_iter_get_child(top)) {
                    do {
                        PopplerAction* inner = poppler_index_iter_get_action(child);
                        outline.push_back(std::string("  ") + (inner->any.title ? inner->any.title : ""));
                        targets.push_back(linkOf(document, inner).target);
                        poppler_action_free(inner);
                    } while (poppler_index_iter_next(child));
                    poppler_index_iter_free(child);
                }
            } while (poppler_index_iter_next(top));
            poppler_index_iter_free(top);
        }
        EXPECT_EQ(outline, (std::vector<std::string>{"Second's page", "  Away", "First"}));
        EXPECT_EQ(targets, (std::vector<std::string>{"page 2", "http://example.org/", "page 1"}));

        // The links of the first page, each over its text.
        const std::vector<std::string> links = pageLinks(document, 0);
        ASSERT_EQ(links.size(), 2u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The text under the link is then searched for a part only, as the area may take
        // in spacing or neighbouring letters.
        EXPECT_EQ(links[0].rfind("dest page 2: ", 0), 0u) << links[0];
        EXPECT_NE(links[0].find("second page"), std::string::npos) << links[0];
        EXPECT_EQ(links[1].rfind("uri http://example.org/x: ", 0), 0u) << links[1];
        EXPECT_NE(links[1].find("away"), std::string::npos) << links[1];
        g_object_unref(document);
    }
}

TEST_F(GyrCommand, LinksAndDestinationsInsideTranslucentAreasReachThePdf)
{
    // A translucent block holding a translucent link and a plain one, and the link's target in a translucent
    // block of its own: groups inside groups, with links and destinations in both.
    std::string translucent = linkedDocument;
    // Each first string must stand in linkedDocument exactly as written, since replacing at npos
    // throws. The last two pairs belong together: one opens an extra block, keeping the break on
    // the outer one and the id on the inner one, and the other adds its closing tag.
    for (const auto& [plain, faint] :
         {std::pair{std::string(R"(<fo:block id="first">)"), std::string(R"(<fo:block id="first" kzn:opacity="0.5">)")},
          std::pair{std::string(R"(<fo:basic-link internal-destination="second">)"),
                    std::string(R"(<fo:basic-link internal-destination="second" kzn:opacity="0.5">)")},
          std::pair{std::string(R"(<fo:block break-before="page" id="second">)"),
                    std::string(R"(<fo:block break-before="page" kzn:opacity="0.5"><fo:block id="second">)")},
          std::pair{std::string("Here.</fo:block>"), std::string("Here.</fo:block></fo:block>")}})
        translucent.replace(translucent.find(plain), plain.size(), faint);
    const fs::path input = write("faint.fo", translucent);
    const fs::path output = folder / "faint.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    PopplerDocument* document = openPdf(output.string());
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> links = pageLinks(document, 0);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].rfind("dest page 2: ", 0), 0u) << links[0];
    EXPECT_NE(links[0].find("second page"), std::string::npos) << links[0];
    EXPECT_NE(links[1].find("away"), std::string::npos) << links[1];
    g_object_unref(document);
}

} // namespace

namespace {

// The titles of the top-level outline items.
std::vector<std::string> topTitles(PopplerDocument* document)
{
    std::vector<std::string> titles;
    // Only siblings are visited; children of an item are not looked at.
    if (PopplerIndexIter* top = poppler_index_iter_new(document)) {
        do {
            PopplerAction* action = poppler_index_iter_get_action(top);
            titles.push_back(action->any.title ? action->any.title : "");
            poppler_action_free(action);
        } while (poppler_index_iter_next(top));
        poppler_index_iter_free(top);
    }
    return titles;
}

TEST_F(GyrCommand, TheOutlineDropsVariationSelectorsWhenThePdfOptionsSaySo)
{
    const fs::path input = write("selectors.fo", R"FO(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">
<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="200pt" page-height="200pt">
<fo:region-body/></fo:simple-page-master></fo:layout-master-set>
<fo:bookmark-tree><fo:bookmark internal-destination="a"><fo:bookmark-title>&#x8FBA;&#xE0100;&#xFE00;A</fo:bookmark-title>
</fo:bookmark></fo:bookmark-tree>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:block id="a">x</fo:block>
</fo:flow></fo:page-sequence></fo:root>
)FO");
    const fs::path settings = write(
        "selectors.xml", R"(<formatter-config><pdf-settings remove-IVS-from-bookmark="true"/></formatter-config>)");
    // The UTF-8 bytes of the bookmark title: U+8FBA, U+E0100, U+FE00 and A. The A needs a literal
    // of its own, because a hexadecimal escape takes in every hex digit after it and would read
    // \x80A as one number.
    const std::string kept = "\xE8\xBE\xBA\xF3\xA0\x84\x80\xEF\xB8\x80"
                             "A";
    // Only U+E0100 goes; U+FE00 is a variation selector too, but it stays.
    const std::string removed = "\xE8\xBE\xBA\xEF\xB8\x80"
                                "A";
    for (const bool remove : {false, true}) {
        const fs::path output = folder / (remove ? "removed.pdf" : "kept.pdf");
        std::vector<std::string> arguments{input.string(), "-o", output.string()};
        // The run without settings shows that keeping the selectors is the default.
        if (remove)
            arguments.insert(arguments.end(), {"--settings", settings.string()});
        Outcome outcome = run(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        PopplerDocument* document = openPdf(output.string());
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(topTitles(document), std::vector<std::string>{remove ? removed : kept});
        g_object_unref(document);
    }
}

} // namespace

namespace {

// The dates of the document information reach the PDF's, given in ISO 8601 or in the PDF's own form; a text that
// is no date leaves the date cairo gives a new file (the time of the run) rather than a damaged one.
TEST_F(GyrCommand, TheDocumentInformationDatesReachThePdf)
{
    struct Case
    {
        const char* created;
        const char* modified;
        gint64 createdSeconds; // 0: the time of the run
        // A positive value is the exact time expected; -1 means that the PDF must have no
        // modification date at all.
        gint64 modifiedSeconds;
    };
    // Seconds since 1970 in UTC, so offsets are taken off: 10:30 at +09:00 is 01:30 UTC, or
    // 1705282200. The modification dates of the first two rows are one moment in two notations,
    // 08:00 UTC and 17:00 at +09'00', hence the same number.
    const Case cases[] = {
        {"2024-01-15T10:30:00+09:00", "2024-03-01T08:00Z", 1705282200, 1709280000},
        {"D:20230704120000Z", "D:20240301170000+09'00'", 1688472000, 1709280000},
        {"yesterday", "2024-13-01T00:00:00Z", 0, -1},
    };
    for (const Case& c : cases) {
        const fs::path input =
            write("dated.fo", std::string(R"FO(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions">
<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="200pt" page-height="200pt">
<fo:region-body/></fo:simple-page-master></fo:layout-master-set>
<fo:declarations><kzn:document-info name="creation-date" value=")FO") +
                                  c.created + R"FO("/><kzn:document-info name="modification-date" value=")FO" +
                                  c.modified + R"FO("/></fo:declarations>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body"><fo:block>x</fo:block>
</fo:flow></fo:page-sequence></fo:root>
)FO");
        const fs::path output = folder / "dated.pdf";
        // Taken before the run, so a creation time set during it cannot be earlier; the check
        // below still allows two seconds of slack.
        const gint64 start = g_get_real_time() / G_USEC_PER_SEC;
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        PopplerDocument* document = openPdf(output.string());
        ASSERT_NE(document, nullptr);
        GDateTime* created = poppler_document_get_creation_date_time(document);
        ASSERT_NE(created, nullptr) << c.created;
        if (c.createdSeconds)
            EXPECT_EQ(g_date_time_to_unix(created), c.createdSeconds) << c.created;
        else
            EXPECT_GE(g_date_time_to_unix(created), start - 2) << c.created;
        g_date_time_unref(created);
        GDateTime* modified = poppler_document_get_modification_date_time(document);
        if (c.modifiedSeconds > 0) {
            ASSERT_NE(modified, nullptr) << c.modified;
            EXPECT_EQ(g_date_time_to_unix(modified), c.modifiedSeconds) << c.modified;
        } else {
            EXPECT_EQ(modified, nullptr) << c.modified;
        }
        if (modified)
            g_date_time_unref(modified);
        g_object_unref(document);
    }
}

} // namespace

namespace {

// The items of the outline and the depth of its deepest one, walked without recursion.
std::pair<int, int> outlineItemsAndDepth(PopplerDocument* document)
{
    int items = 0, deepest = 0;
    // Iterators still to be walked, each with the depth of its items, counted from 1 at the top.
    // The list owns them: each is taken off, walked along its siblings and freed.
    std::vector<std::pair<PopplerIndexIter*, int>> open;
    if (PopplerIndexIter* top = poppler_index_iter_new(document))
        open.emplace_back(top, 1);
    while (!open.empty()) {
        // The pair is copied out before the pop, because adding children below may move the
        // vector's storage.
        auto [iter, depth] = open.back();
        open.pop_back();
        do {
            ++items;
            deepest = std::max(deepest, depth);
            if (PopplerIndexIter* child = poppler_index_iter_get_child(iter))
                open.emplace_back(child, depth + 1);
        } while (poppler_index_iter_next(iter));
        poppler_index_iter_free(iter);
    }
    return {items, deepest};
}

// A saved tree may nest its outline deeper than any document's elements can: the PDF keeps every entry, the ones
// past its deepest level beside their ancestor there, and is written in time (cairo takes time in proportion to an
// item's depth).
TEST_F(GyrCommand, AnOutlineNestedThousandsOfLevelsDeepKeepsEveryEntryAtABoundedDepth)
{
    constexpr int levels = 3000;
    std::string nested;
    // Every round leaves its brace open, and the line after the loop closes them all. Two levels
    // would give {title: entry 0; child: {title: entry 1; child: {title: last}}}.
    for (int i = 0; i < levels; ++i)
        nested += "{title: entry " + std::to_string(i) + "; child: ";
    nested += "{title: last}" + std::string(levels, '}');
    const std::string text =
        R"(<?xml version="1.0"?><AreaRoot xmlns="urn:gyr:area-tree" version="700.0")"
        R"( bookmark-tree.title="top" bookmark-tree.child=")" +
        nested +
        R"(">)"
        R"(<PageViewport width="100pt" height="100pt" is-first="true" is-last="true"/></AreaRoot>)";
    const fs::path tree = write("deep.xml", text);
    const fs::path output = folder / "deep.pdf";
    const Outcome outcome = run({tree.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    PopplerDocument* document = openPdf(output.string());
    ASSERT_NE(document, nullptr);
    const auto [items, deepest] = outlineItemsAndDepth(document);
    // The 3000 numbered entries plus "top" and "last" make 3002.
    EXPECT_EQ(items, levels + 2);
    // Left unbounded, "top" would be at depth 1, entry 0 at 2 and "last" at 3002. With the bound,
    // nesting stops at 256 and the deeper entries are siblings there, so a change of the limit has
    // to be made here too.
    EXPECT_EQ(deepest, 256);
    g_object_unref(document);
}

} // namespace
