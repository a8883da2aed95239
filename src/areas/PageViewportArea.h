// PageViewportArea: one page. It keeps the page's numbers (0: derived from the previous page), the page master
// it was made from, whether the host has output it, whether it is a blank page, and two locks: one guards late
// changes to the page's pending areas, the other is held while the page's areas change under a rendering host.
#pragma once

#include "areas/AbsoluteViewportArea.h"
#include "common/ZuMutex.h"

namespace GyrEngine {

class PageViewportArea : public AbsoluteViewportArea
{
    ZU_DECLARE_TYPE(PageViewportArea, AbsoluteViewportArea, 0x9F28A9E8)
public:
    PageViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~PageViewportArea() override;

    ZuName getAreaName() const override;
    // A page has no margins or borders of its own; it keeps padding and background as a viewport does.
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool isLineGridRoot() const override { return true; }
    int getPageNumber() const override;
    int getAbsPageNumber() const override;
    // Stores the absolute number and answers the one it had.
    int setAbsPageNumber(int number) override;
    void setPageNumber(int number) { m_pageNumber = number; }
    int getAbsVolumeNumber() const override { return m_absVolumeNumber; }
    void setAbsVolumeNumber(int number) { m_absVolumeNumber = number; }
    FObject* getFOPageMaster() const override { return m_pageMaster.get(); }
    void setFOPageMaster(FObject* master);
    UnicodeString getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* number,
                                         PageNumberType type = PAGE_NUMBER, int value = 0, int base = 0) const override;
    UnicodeString getFormat() const override;
    bool getOutputVolumeBreak() const override;
    UnicodeString getOutputVolumeFilename() const override;
    void begin() override;
    void finish() override;
    bool isFinished() const override;
    ZuPtr<Area> clone(bool deep) const override;
    // Remakes the page from another master: its traits, background and regions.
    void remakePage(FObject* master);
    // A page number counted from `offset` (negative: added) or back from `total`, as citations ask for it.
    static int adjustPageNumber(int n, int offset, int total);

    bool isOutputDone() const { return m_outputDone; }
    void setOutputDone(bool done) { m_outputDone = done; }
    // Whether what the page holds past the foot of its room has been reported (once, when the page is handed out).
    bool isPastTheFootWeighed() const { return m_pastTheFootWeighed; }
    void setPastTheFootWeighed() { m_pastTheFootWeighed = true; }
    // Whether the side floats that reach past the page have been reported (once, when the page is handed out).
    bool isSideFloatsWeighed() const { return m_sideFloatsWeighed; }
    void setSideFloatsWeighed() { m_sideFloatsWeighed = true; }
    // Set by the column-reflow checks of page making and of the reflower, cleared when a column is split.
    bool isReflowCheck() const { return m_reflowCheck; }
    void setReflowCheck(bool check) { m_reflowCheck = check; }
    // Set once page finishing has run on the page.
    bool isFinishPass() const { return m_finishPass; }
    void setFinishPass(bool finished) { m_finishPass = finished; }
    bool isBlankPage() const { return m_blankPage; }
    void setBlankPage(bool blank) { m_blankPage = blank; }
    bool isContentPage() const { return m_contentPage; }
    void setContentPage(bool content) { m_contentPage = content; }
    ZuCommonNS::ZuMutex& pendingAreaLock() const { return m_pendingAreaLock; }
    ZuCommonNS::ZuMutex& renderingLock() const { return m_renderingLock; }

protected:
    int m_pageNumber = 0;
    int m_absPageNumber = 0;
    int m_absVolumeNumber = 0;
    ZuPtr<FObject> m_pageMaster;
    bool m_outputDone = false;
    bool m_pastTheFootWeighed = false;
    bool m_sideFloatsWeighed = false;
    bool m_reflowCheck = false;
    bool m_finishPass = false;
    bool m_blankPage = false;
    bool m_contentPage = false;
    mutable ZuCommonNS::ZuMutex m_pendingAreaLock;
    mutable ZuCommonNS::ZuMutex m_renderingLock;
};

} // namespace GyrEngine
