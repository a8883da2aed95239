// A folder holding an HTML or XML document and the sheets it names, loaded into a CSS formatter.
#pragma once

#include "CssSheetFixture.h"
#include "FOFixtures.h"
#include "TestFolder.h"
#include "areas/PageViewportArea.h"
#include "common/ZuError.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "engine/Formatter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing_css {

class CssDocumentFolder : public TestFolder
{
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        std::filesystem::create_directories(m_folder / "doc");
    }
    void TearDown() override
    {
        formatter = nullptr;
        TestFolder::TearDown();
    }

    // Writes a file of the folder; its path.
    std::string write(const std::string& name, const std::string& text) { return writeFile(name, text).string(); }

    // A formatter of that type holding the document written under `name`, read to its end.
    XcssDocument* load(const std::string& name, const std::string& text,
                       Formatter::FormatterType type = Formatter::FormatterType::Html)
    {
        if (!formatter)
            make(type);
        const std::string path = write(name, text);
        formatter->loadDocument(UnicodeString::fromUTF8("file://" + path));
        XcssDocument* document = zu_cast<XcssDocument>(formatter->getFODocument());
        if (document && document->getDocumentElement())
            document->getDocumentElement()->finishLoading();
        return document;
    }

    // Starts the loaded document and pulls every page, holding each until all are made, so that corrections made
    // after a page was handed out still reach it.
    std::vector<ZuPtr<Area>> formatHeldPages()
    {
        formatter->startFormatting();
        std::vector<ZuPtr<Area>> pages;
        for (int guard = 0; guard < 50; ++guard) {
            Area* page = formatter->nextPage();
            if (!page)
                break;
            pages.emplace_back(page);
        }
        return pages;
    }

    // Formats an HTML page written with the style sheet given and answers its pages.
    std::vector<PageViewportArea*> formatHtml(const std::string& css, const std::string& body)
    {
        if (!load("doc/page.html", "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>"))
            return {};
        return formatLoaded();
    }

    // Starts the loaded document and answers its pages, pulled until the formatter has no more (a hundred at most).
    std::vector<PageViewportArea*> formatLoaded()
    {
        formatter->startFormatting();
        std::vector<PageViewportArea*> pages;
        for (int guard = 0; guard < 100; ++guard) {
            Area* page = formatter->nextPage();
            if (!page)
                break;
            if (auto* viewport = zu_cast<PageViewportArea>(page))
                pages.push_back(viewport);
        }
        return pages;
    }

    Formatter* make(Formatter::FormatterType type = Formatter::FormatterType::Html)
    {
        formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, nullptr, false));
        return formatter.get();
    }

    // The errors queued since the last call, in order.
    std::vector<ZuCommonNS::ZuError> takeErrors()
    {
        std::vector<ZuCommonNS::ZuError> errors;
        while (formatter->hasError())
            errors.push_back(formatter->popError());
        return errors;
    }
    std::vector<unsigned> takeCodes()
    {
        std::vector<unsigned> codes;
        for (const ZuCommonNS::ZuError& error : takeErrors())
            codes.push_back(error.getCode());
        return codes;
    }

    // The first element of that local name in document order.
    XcssElement* find(const char16_t* localName) const
    {
        ZuCommonNS::ZuElement* root = formatter->getFODocument()->getDocumentElement();
        if (root && root->getLocalName() == ZuName(localName))
            return zu_cast<XcssElement>(root);
        if (!root)
            return nullptr;
        auto all = root->getElementsByTagName(ZuName(localName));
        return all.empty() ? nullptr : zu_cast<XcssElement>(all.front().get());
    }

    // The element of that id.
    XcssElement* byId(const char16_t* id) const
    {
        for (ZuCommonNS::ZuNode* node = formatter->getFODocument()->getDocumentElement(); node;
             node = testing::nextInDocument(node))
            if (auto* element = ZuCommonNS::zu_cast<XcssElement>(node); element && element->getId(false) == ZuName(id))
                return element;
        return nullptr;
    }

    ZuPtr<Formatter> formatter;
};

} // namespace GyrEngine::testing_css
