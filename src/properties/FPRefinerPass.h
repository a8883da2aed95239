// The refinement pass over one formatting object, as a class whose fields are the pass's working state and whose
// methods are its phases. Private to the refiner's sources.
#pragma once

#include "common/ZuNamedValueMap.h"
#include "common/ZuValue.h"
#include "properties/FPRefiner.h"

#include <optional>

namespace ZuCommonNS {
class ZuAttr;
}

namespace GyrEngine {

class FPEvaluator;
class QmSettings;

// The writing mode of the page maker that places a CSS element; none when there is none.
std::optional<ZuWritingMode> pageMakerWritingMode(const FObject& fo);

// Where the content of a CSS element takes its writing mode from (the CSS elements answer it).
enum class CssWritingModeSource : std::uint8_t
{
    outer,     // no display model yet: the writing mode it sits in, its own writing-mode applying as anywhere
    outerOnly, // any other box: the writing mode it sits in, its own writing-mode having no effect
    settled,   // a block container, a table or one of its row parts, a page master or a page-margin box: the
               // writing mode that its direction and block progression settled
};
CssWritingModeSource cssWritingModeSource(const FObject& fo);
// Whether the object is the page master of a CSS page.
bool isCssPageMaster(const FObject& fo);

// One stands on the stack for each refinement, and its fields stand by the phase that uses them rather than in the
// order that packs them tightest.
class RefinementPass // NOLINT(clang-analyzer-optin.performance.Padding)
{
public:
    RefinementPass(FPRefiner& refiner, FObject& fo) : m_refiner(refiner), m_fo(fo) {}
    void run();

    // What one attribute's rule decided.
    enum class Outcome : std::uint8_t
    {
        store,   // go on and store the working value
        done,    // nothing more for this attribute
        invalid, // handle it as a value that failed its check
    };

private:
    // The phases, in order.
    void readNames();
    void supplyDefaultPageMargins();
    void findWritingModes();
    void refineFontSize(FPEvaluator& evaluator);
    void refineWritingMode(FPEvaluator& evaluator);
    void refineAttribute(FPEvaluator& evaluator, ZuCommonNS::ZuAttr& attribute);
    void finish();

    // Steps of one attribute.
    bool checkValue(FPName property, ZuValue& working, ZuName& failedComponent) const;
    void reportInvalid(FPName property, const ZuValue& specified, const ZuValue& working, ZuName failedComponent,
                       ZuCommonNS::ZuAttr& attribute) const;
    void applyGroupActions(FPName property, const ZuValue& working);
    void setCorresponding(FPName property, ZuValue value);
    // What box-decoration-break and border-break say of the sides' retention at a break.
    struct BreakTreatment
    {
        ZuName boxDecorationBreak;
        bool borderBreakCloses = false;
    };
    const BreakTreatment& breakTreatment();
    void setCorrespondingMargin(FPName relative, ZuValue value);

    // The property-specific rules (FPRefinerRules.cpp).
    void ruleBeforeCheck(FPName property, const ZuValue& specified, ZuValue& working, FPEvaluator& evaluator) const;
    Outcome rulesAfterCheck(FPName& property, const ZuValue& specified, ZuValue& working,
                            ZuCommonNS::ZuAttr& attribute);
    void registerId(FPName property, const ZuValue& specified, const ZuValue& working);
    void checkReservedRegionName(FPName property, const ZuValue& working, ZuCommonNS::ZuAttr& attribute) const;
    // Where XSL gives glyph-orientation-vertical, the extension text-orientation is none unless given too.
    void turnTextOrientationOff();
    void reportObsoleteKeyword(FPName property, const ZuValue& working, ZuName obsolete) const;
    void reportUnsupportedKeyword(FPName property, const ZuValue& working) const;
    void checkPageNumberReference(FPName property, ZuValue& working);
    void completeCompound(FPName property, ZuValue& working) const;
    Outcome extensionRules(FPName& property, ZuValue& working, ZuCommonNS::ZuAttr& attribute);
    // margin-before, -after, -start and -end stand for the space of their side, unless that is given itself.
    Outcome marginAsSpace(FPName& property, const ZuValue& working);
    void resolveAgainstBaseUri(FPName property, ZuValue& working) const;
    // letter-spacing-by-count and start-space-by-count set the property their length serves.
    void takeSpaceByCount(FPName property, const ZuValue& working, ZuCommonNS::ZuAttr& attribute);
    // Reports a value that a rule refuses, drops it and clears the attribute.
    void refuseValue(FPName property, ZuValue& working, ZuCommonNS::ZuAttr& attribute) const;
    void reportDeprecation(FPName property);
    // Reports a value that a rule refuses, in the form of the object's vocabulary.
    void reportRuleError(FPName property, const ZuValue& working) const;

    FPRefiner& m_refiner;
    FObject& m_fo;

    ZuName m_element;
    bool m_css = false;
    FPName m_writingModeName;
    bool m_writingModeApplies = false;
    FObject* m_parent = nullptr;
    QmSettings* m_settings = nullptr;
    // A CSS page master: its page is laid out in the writing mode of the document's root.
    bool m_cssPageMaster = false;
    ZuWritingMode m_own = ZuWritingMode::lr_tb;
    ZuWritingMode m_outer = ZuWritingMode::lr_tb;
    bool m_reRefinement = false;

    // The six size values (width, min-width, max-width, height, min-height, max-height) and the two side margins
    // that the finishing steps read.
    ZuValue m_sizes[6];
    bool m_sizesSeen = false;
    ZuValue m_startMargin;
    ZuValue m_endMargin;
    bool m_indentsSeen = false;
    // CSS: attributes that are not explicit properties yet, set as such at the end.
    ZuValue m_cssAttributes;
    // Read once for the borders and paddings of the pass: refining either property reads it again.
    std::optional<BreakTreatment> m_breakTreatment;
    // Re-refinement: what the first pass computed, and its position.
    ZuCommonNS::ZuPtr<ZuCommonNS::ZuNamedValueMap> m_savedComputed;
    ZuValue m_savedPosition;
};

} // namespace GyrEngine
