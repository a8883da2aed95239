// Small area trees for the area tests: a formatter's area tree with a root, pages and areas appended by name.
#pragma once

#include "Utf8.h"
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/Formatter.h"

#include <string>

namespace GyrEngine::testing {

// A page that answers the numbers it is given, whatever page making would store.
class NumberedPage : public PageViewportArea
{
public:
    NumberedPage(AreaTree* tree, int number) : PageViewportArea(tree, nullptr), m_number(number) {}
    int getPageNumber() const override { return m_number; }
    int getAbsPageNumber() const override { return m_number; }

private:
    int m_number;
};

struct AreaFixture
{
    ZuPtr<Formatter> formatter;
    ZuPtr<AreaTree> tree;
    ZuPtr<Area> root;

    AreaFixture()
    {
        formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
        tree = ZuPtr<AreaTree>(new AreaTree(formatter.get()));
        formatter->setAreaTree(tree.get());
        root = tree->createArea(ZuCommonNS::name::AreaRoot, nullptr);
        tree->appendChild(root.get());
    }

    // A new area of that kind, appended to `parent` when one is given.
    Area* add(ZuName kind, Area* parent, FObject* fo = nullptr)
    {
        ZuPtr<Area> area = tree->createArea(kind, fo);
        if (parent)
            parent->appendChild(area.get());
        else
            detached.push_back(area);
        return area.get();
    }

    PageViewportArea* page(int number)
    {
        ZuPtr<PageViewportArea> page(new NumberedPage(tree.get(), number));
        root->appendChild(page.get());
        return page.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the root holds the page
    }

    std::vector<ZuPtr<Area>> detached;
};

} // namespace GyrEngine::testing
