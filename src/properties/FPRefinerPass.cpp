// The main pass of refinement: names and writing modes, font-size and writing-mode first, then every attribute in
// the order of the element's attribute list, then the completions.
#include "properties/FPRefinerPass.h"

#include "common/ZuAttr.h"
#include "common/ZuMutex.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "fotree/PropertyStoreEpoch.h"
#include "fotree/TextFO.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerShorthands.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmSide.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuAttr;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuNamedNodeMap;
using ZuCommonNS::ZuNamedValueMap;
using ZuCommonNS::ZuScopedLock;
using namespace FPNameHelper;

namespace {

// The order of these names is the index into m_sizes, and finish passes the six slots to
// finishWidthHeight by position. Reordering the names means changing that call too.
constexpr int s_sizeCount = 6;
constexpr ZuName s_sizeNames[s_sizeCount] = {name::width,  name::min_width,  name::max_width,
                                             name::height, name::min_height, name::max_height};

bool hasContent(const ZuValue& value)
{
    return value.isCompound() && value.getNamedValueMap() && !value.getNamedValueMap()->empty();
}

// A specified value that says something: not the empty keyword, not an empty text, not null.
bool saysSomething(const ZuValue& value)
{
    return !value.isEmpty();
}

} // namespace

// The order of the steps matters. readNames fills the members that the others use; font size and
// writing mode are computed before the loop, which then skips them because they already have
// computed values. finish comes last because it uses the flags, sizes and margins that the loop
// collected.
void RefinementPass::run()
{
    readNames();
    supplyDefaultPageMargins();
    findWritingModes();

    // Without attributes there is nothing to compute: the object takes the writing mode found
    // above and counts as refined, without the lock or the completions in finish.
    if (!m_fo.hasAttributes()) {
        m_fo.setWritingMode(m_own);
        m_fo.setFlag(FOFlag::Refined);
        return;
    }

    // Readers that go through areas wait for the whole refinement.
    ZuScopedLock refinement(&m_fo.getRefinementLock());
    const NoSharedAnswers unshared;
    m_reRefinement = m_fo.hasFlag(FOFlag::Refined);
    if (!m_reRefinement) {
        m_refiner.expandShorthandProperties();
    } else {
        // The old values are taken away first, since refineAttribute returns early for a property
        // that already has a computed value. finish puts back those that this pass does not
        // compute. The result may be null, so it is tested before use.
        m_savedComputed = m_fo.takeComputedValues();
        if (m_savedComputed)
            m_savedPosition = m_savedComputed->get(FPName(name::position, m_css).toName());
    }

    FPEvaluator evaluator(&m_fo);
    refineFontSize(evaluator);
    refineWritingMode(evaluator);

    if (m_css)
        m_cssAttributes = ZuValue::makeCompound();
    if (const ZuNamedNodeMap* attributes = m_fo.getAttributes()) {
        // Kept alive while rules change the attribute list.
        std::vector<ZuPtr<ZuAttr>> nodes;
        nodes.reserve(static_cast<std::size_t>(attributes->getLength()));
        for (int i = 0; i < attributes->getLength(); ++i)
            nodes.push_back(attributes->item(i));
        // The loop walks the list as it stood before the first rule ran: an attribute that a rule
        // adds is not visited in this pass, and one that a rule removes still is.
        for (const ZuPtr<ZuAttr>& attribute : nodes)
            refineAttribute(evaluator, *attribute);
    }
    finish();
}

// Steps here depend on each other: the writing-mode name needs m_css, and whether it applies needs
// that name.
void RefinementPass::readNames()
{
    m_element = m_fo.getFOName();
    m_css = m_fo.isCSS();
    m_writingModeName = FPName(name::writing_mode, m_css);
    m_writingModeApplies = m_fo.isPropertyApplicable(m_writingModeName);
    m_parent = m_fo.getParentFO();
    m_settings = m_fo.getSettings();
    m_cssPageMaster = m_css && isCssPageMaster(m_fo);
}

void RefinementPass::supplyDefaultPageMargins()
{
    if (!m_settings || (m_css ? !m_cssPageMaster : m_element != name::simple_page_master))
        return;
    const FormatterSettings* options = m_settings->getFormatterSettings();
    // The option is separate for CSS and XSL. An explicit margin shorthand on the page master
    // blocks all four defaults.
    if (!options ||
        !(m_css ? options->members().useDefaultPageMarginCSS : options->members().useDefaultPageMarginXSL) ||
        m_fo.hasExplicitProperty(FPName(name::margin, m_css)))
        return;
    const FormatterSettings::Members& members = options->members();
    const std::pair<ZuName, const ZuValue*> margins[] = {
        {name::margin_top, &members.defaultPageMarginTop},
        {name::margin_right, &members.defaultPageMarginRight},
        {name::margin_bottom, &members.defaultPageMarginBottom},
        {name::margin_left, &members.defaultPageMarginLeft},
    };
    for (const auto& [local, value] : margins) {
        const FPName margin(local, m_css);
        // Sides are decided one by one: with an explicit margin-left, the other three still get
        // their defaults, unless a default is null.
        if (!m_fo.hasExplicitProperty(margin) && !value->isNull())
            m_fo.setExplicitProperty(margin, *value);
    }
}

// Finds two modes: m_outer, in which margins, borders and paddings are turned from absolute to
// relative sides, and m_own, which the object ends up with. They start equal; a settled CSS mode
// here or a specified one in refineWritingMode can set them apart.
void RefinementPass::findWritingModes()
{
    if (m_cssPageMaster) {
        // A CSS page is laid out in the document's writing mode.
        const FObject* root = m_fo.getFORoot();
        m_outer = root ? root->getWritingMode() : ZuWritingMode::lr_tb;
    } else {
        // The margins, borders and paddings of an object are expressed in the writing mode it sits in: its
        // parent's, unless it sets the writing mode of its own area or is a flow, whose area the page's region makes.
        const bool inherited =
            !m_parent || m_writingModeApplies || m_element == name::flow || m_element == name::static_content;
        m_outer = inherited ? FPEvaluator::toWritingMode(m_fo.inheritedPropertyValue(m_writingModeName))
                            : m_parent->getWritingMode();
    }
    m_own = m_outer;
    if (!m_css)
        return;
    switch (cssWritingModeSource(m_fo)) {
    case CssWritingModeSource::outer:
        return;
    case CssWritingModeSource::outerOnly:
        // With this false, refineWritingMode does not compute a specified writing mode for an
        // object that has a parent, so m_own stays equal to m_outer.
        m_writingModeApplies = false;
        return;
    case CssWritingModeSource::settled:
        // The CSS refinement has settled the element's writing mode from its direction and block progression;
        // writing-mode carries it to what the element holds and to the areas.
        m_own = m_fo.getWritingMode();
        // The property is written only where the mode changes. refineWritingMode runs later and
        // reads this explicit value like a specified one.
        if (m_own != m_outer)
            m_fo.setExplicitProperty(m_writingModeName, ZuValue(FPEvaluator::toWritingModeName(m_own)));
        m_writingModeApplies = true;
        return;
    }
}

// Runs before the attribute loop because lengths in other properties may be relative to the font
// size. The flag is set first, so each failing path has to clear it again.
void RefinementPass::refineFontSize(FPEvaluator& evaluator)
{
    const FPName fontSize(fp::font_size);
    const ZuValue specified = m_fo.getExplicitProperty(fontSize);
    if (specified.isEmpty())
        return;
    m_fo.setFlag(FOFlag::FontSizeSpecified);
    ZuValue working = evaluator.evalProperty(specified, fontSize, nullptr);
    bool valid = fontSize.checkPropertyValue(working, nullptr, 0);
    if (!valid) {
        // A font size may be given relative to a line height that has not been computed yet.
        const FPName lineHeight(fp::line_height);
        const ZuValue specifiedLineHeight = m_fo.getExplicitProperty(lineHeight);
        if (saysSomething(specifiedLineHeight)) {
            ZuValue height = evaluator.evalProperty(specifiedLineHeight, lineHeight, nullptr);
            if (!std::isnan(float(height.getLengthValue())) && lineHeight.checkPropertyValue(height, nullptr, 0)) {
                // Storing the line height lets the second evaluation of the font size find it. It
                // stays computed even if the font size fails again, and the attribute loop then
                // leaves line-height alone.
                m_fo.setComputedProperty(lineHeight, height);
                working = evaluator.evalProperty(specified, fontSize, nullptr);
                valid = fontSize.checkPropertyValue(working, nullptr, 0);
            }
        }
    }
    if (!valid) {
        m_fo.clearFlag(FOFlag::FontSizeSpecified);
        m_fo.issueError(QmEngineErrorCode::InvalidPropertyValue, fontSize.getQName().toString(), specified.toString(),
                        UnicodeString(), nullptr);
        // Emptying the explicit value keeps the attribute loop from evaluating and reporting the
        // same bad font size a second time.
        m_fo.setExplicitProperty(fontSize, ZuValue::NULL_VALUE);
        return;
    }
    // A negative size is dropped without a message; zero passes and is stored.
    if (working.getRealValue() < 0) {
        m_fo.setExplicitProperty(fontSize, ZuValue::NULL_VALUE);
        m_fo.clearFlag(FOFlag::FontSizeSpecified);
        return;
    }
    m_fo.setComputedProperty(fontSize, working);
}

// A valid value becomes the object's own mode only where the property applies or there is no
// parent. In every other case, including an invalid value, m_own keeps what findWritingModes
// found, and that is what the last line stores.
void RefinementPass::refineWritingMode(FPEvaluator& evaluator)
{
    const ZuValue specified = m_fo.getExplicitProperty(m_writingModeName);
    if (!specified.isEmpty()) {
        ZuValue working = evaluator.evalProperty(specified, m_writingModeName, nullptr);
        if (!m_writingModeName.checkPropertyValue(working, nullptr, m_css ? FPName::CHECK_CSS_SYNTAX : 0)) {
            m_fo.issueError(QmEngineErrorCode::InvalidPropertyValue, m_writingModeName.getQName().toString(),
                            specified.toString(), UnicodeString(), nullptr);
            m_fo.setExplicitProperty(m_writingModeName, ZuValue::NULL_VALUE);
        } else if (m_writingModeApplies || !m_parent) {
            m_fo.setComputedProperty(m_writingModeName, working);
            m_own = FPEvaluator::toWritingMode(working);
            // The margins of an XSL page master are read in its own writing mode, so the outer
            // mode follows it; finishPageRegionMargin later receives m_outer.
            if (m_element == name::simple_page_master)
                m_outer = m_own;
        }
    }
    m_fo.setWritingMode(m_own);
}

bool RefinementPass::checkValue(FPName property, ZuValue& working, ZuName& failedComponent) const
{
    const std::int32_t kind = property.getType();
    int mode = 0;
    if (m_css && hasPlainCSSName(kind))
        mode |= FPName::CHECK_CSS_SYNTAX;
    if (m_settings && m_settings->isLooseFamilyNameSyntax(m_css))
        mode |= FPName::CHECK_LOOSE_FAMILY;
    return property.checkPropertyValue(working, &failedComponent, mode);
}

void RefinementPass::reportInvalid(FPName property, const ZuValue& specified, const ZuValue& working,
                                   ZuName failedComponent, ZuAttr& attribute) const
{
    UnicodeString nameText = m_css ? FPName::makeCssName(property.getPrefix(), property.getLocalName()).toString()
                                   : property.getQName().toString();
    ZuValue shown = specified;
    // For a compound the message shows the failing part and not the whole: a bad within-page
    // component of keep-together is reported as keep-together.within-page with that component's
    // value.
    if (hasContent(working)) {
        // A compound names the component that failed, or its unnamed item.
        shown = working.getNamedItem(failedComponent);
        if (!failedComponent.isEmpty()) {
            nameText += u'.';
            nameText += failedComponent.toString();
        }
    }
    if (m_css)
        m_fo.issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(), nameText, shown.toValueText(),
                        nullptr);
    else
        m_fo.issueError(QmEngineErrorCode::InvalidPropertyValue, nameText, shown.toString(), UnicodeString(), nullptr);
    // Emptying the attribute makes a later visit return early, since refineAttribute stops at an
    // empty value.
    attribute.setNodeValue(ZuValue::NULL_VALUE);
}

void RefinementPass::refineAttribute(FPEvaluator& evaluator, ZuAttr& attribute)
{
    ZuName namespaceUri = attribute.getNamespaceUri();
    ZuName localName = attribute.getLocalName();
    // The call may rewrite both names, for instance xml:base into an extension property, so the
    // property has to be built from them afterwards. True means that the attribute is no property
    // here.
    if (FPRefiner::refineProperties_ckeckNamespace(m_css, namespaceUri, localName))
        return;
    FPName property;
    property.construct(namespaceUri, localName, m_css);
    if (!property.isResolved() || property.has(FPF_INTERNAL) || property.has(FPF_SHORTHAND))
        return;
    // breakTreatment keeps its answer between calls. The answer is dropped when one of its two
    // sources comes up, because the steps below may change that value.
    if (property.getLocalName() == name::box_decoration_break || property.getLocalName() == name::border_break)
        m_breakTreatment.reset();
    // A CSS element resolves its content and string-set values itself (into its children, into its named strings);
    // they were checked when they were read, and what content() gives there (before, after) and the commas between
    // assignments are no values of the property.
    if (m_css && (property.toName() == name::content || property.toName() == name::string_set))
        return;

    const ZuValue specified = attribute.getNodeValue();
    // Besides font size and writing mode, this meets relative borders and paddings that
    // setCorresponding has already derived from an absolute side. Returning here keeps the derived
    // value.
    if (m_fo.hasComputedProperty(property)) {
        // A CSS compound given in parts is completed part by part.
        const bool compoundParts = m_css && property.has(FPF_COMPOUND_MASK) && hasContent(specified);
        if (!compoundParts)
            return;
    }
    if (specified.isEmpty())
        return;

    if (m_css && !m_fo.hasExplicitProperty(property)) {
        // An attribute that the namespace check turned into a property becomes an explicit one at the end.
        m_cssAttributes.setNamedItem(property.toName(), specified);
        // A non-empty list is only carried over to finish as an explicit value; it is not
        // evaluated or computed here.
        if (specified.isList() && specified.getArrayCount() > 0)
            return;
    }

    ZuValue working = evaluator.evalProperty(specified, property, nullptr);
    ruleBeforeCheck(property, specified, working, evaluator);
    ZuName failedComponent;
    bool valid = checkValue(property, working, failedComponent);
    if (!valid && m_css && working.isName()) {
        // CSS keywords are not case-sensitive: the lower-case form is the one every reader compares.
        ZuValue lowered(FPEvaluator::toLowerName(working.getNameValue()));
        if (checkValue(property, lowered, failedComponent)) {
            working = lowered;
            valid = true;
        }
    }
    // The rules run only on a value that passed the check, and they can still declare it invalid.
    Outcome outcome = valid ? rulesAfterCheck(property, specified, working, attribute) : Outcome::invalid;
    if (outcome == Outcome::invalid) {
        reportInvalid(property, specified, working, failedComponent, attribute);
        return;
    }
    // Here nothing is stored, and the group actions and the corresponding property are left out as
    // well.
    if (outcome == Outcome::done)
        return;

    if (m_css && m_fo.hasComputedProperty(property)) {
        // Components given in parts complete what was computed before; a plain value there stays as the base.
        ZuValue existing = m_fo.getComputedProperty(property);
        // New components replace those of the same name and the rest stay: a stored within-page
        // always and a new within-column auto give a compound with both.
        if (hasContent(working))
            for (const auto& [component, item] : *working.getNamedValueMap())
                existing.setNamedItem(component, item);
        working = existing;
    }
    if (hasContent(working) && !working.isColor()) {
        completeCompound(property, working);
    } else if (property.has(FPF_EXTENSION) || property.getPrefix() == name::kzn) {
        if (extensionRules(property, working, attribute) == Outcome::done)
            return;
    }
    m_fo.setComputedProperty(property, working);
    applyGroupActions(property, working);
    reportDeprecation(property);
    // Absolute sides are carried over to their relative counterparts at once. Area dimensions are
    // left out because finish hands the sizes to finishWidthHeight together.
    if (property.getTraitMapping() == name::disappears && property.getGroup() != name::area_dimension)
        setCorresponding(property, working);
}

// Collects what finish and later readers need: flags for what was specified, the sizes, and the
// start and end margins. It runs after the value has passed the check, so refused values leave no
// trace here.
void RefinementPass::applyGroupActions(FPName property, const ZuValue& working)
{
    const ZuName group = property.getGroup();
    const ZuName local = property.getLocalName();
    if (group == name::area_dimension) {
        for (int i = 0; i < s_sizeCount; ++i)
            if (s_sizeNames[i] == local)
                m_sizes[i] = working;
        // The two progression dimensions have no slot in m_sizes, but they too must make finish
        // call finishWidthHeight.
        if (local == name::width || local == name::min_width || local == name::max_width || local == name::height ||
            local == name::min_height || local == name::max_height || local == name::inline_progression_dimension ||
            local == name::block_progression_dimension)
            m_sizesSeen = true;
        if (m_element == name::float_ && !m_css) {
            // A float's extent comes from its content; sizes given on it have no effect.
            m_fo.setExplicitProperty(property, ZuValue::NULL_VALUE);
            m_fo.issueError(QmEngineErrorCode::IneffectiveProperty, property.getQName().toString(), m_fo.getNodeName(),
                            UnicodeString(), nullptr);
        }
        return;
    }
    if (group == name::block_and_line) {
        if (local == name::linefeed_treatment || local == name::white_space_collapse ||
            local == name::white_space_treatment || local == name::wrap_option)
            m_fo.setFlag(FOFlag::WhiteSpaceSpecified);
        return;
    }
    if (group == name::common_border_padding_and_background) {
        const ZuName shorthand = property.getShorthandName();
        if (shorthand == name::border) {
            m_fo.setFlag(FOFlag::BorderSpecified);
        } else if (shorthand == name::padding) {
            m_fo.setFlag(FOFlag::PaddingSpecified);
        } else if (shorthand == name::background && !m_fo.hasFlag(FOFlag::BackgroundSpecified)) {
            // Opaque white shares its word with no colour: the kind tells them apart.
            const ZuColor background = working.getColorValue();
            const bool colour = local == name::background_color && !background.isNone() && !background.isInvalid();
            const bool image =
                local == name::background_image && !working.isEmpty() && working.getNameValue() != name::none;
            // background-image none or a background colour of none leaves the flag clear, so it
            // tells of something to paint and not merely of a property that was given.
            if (colour || image)
                m_fo.setFlag(FOFlag::BackgroundSpecified);
        }
        return;
    }
    if (group == name::common_margin_block || group == name::common_margin_inline) {
        if (!property.has(FPF_INHERITED))
            m_fo.setFlag(FOFlag::MarginSpecified);
        if (!m_css)
            return;
        // A relative margin is recorded only while its slot is null, whereas
        // setCorrespondingMargin overwrites the slot. An absolute margin therefore wins whichever
        // of the two comes first.
        if (local == name::space_start && m_startMargin.isNull())
            m_startMargin = working;
        else if (local == name::space_end && m_endMargin.isNull())
            m_endMargin = working;
        if (local == name::space_before || local == name::space_after || local == name::space_start ||
            local == name::space_end) {
            // In CSS a relative margin also supplies its absolute side, but not over an absolute
            // margin that was given explicitly.
            FPName absolute;
            absolute.init(QmSide::toAbsoluteName(local, m_outer), true, FPName::RESOLVE_ANY);
            if (absolute.isResolved() && !m_fo.hasExplicitProperty(absolute))
                m_fo.setComputedProperty(absolute, working);
        }
    }
}

void RefinementPass::setCorresponding(FPName property, ZuValue value)
{
    FPName relative;
    relative.init(QmSide::toRelativeName(property.getLocalName(), m_outer), m_css, FPName::RESOLVE_ANY);
    if (!relative.isResolved() || relative == property)
        return;
    const ZuName local = property.getLocalName();
    if (local == name::margin_top || local == name::margin_right || local == name::margin_bottom ||
        local == name::margin_left) {
        setCorrespondingMargin(relative, value);
        return;
    }

    // Borders and paddings.
    const ZuValue relativeSpecified = m_fo.getExplicitProperty(relative);
    const ZuName relativeLocal = relative.getLocalName();
    const bool relativeWidthOrPadding = QmSide::removeSideFromName(relativeLocal) == name::padding ||
                                        QmSide::removeSideFromName(relativeLocal) == name::border_width;
    const BreakTreatment& treatment = breakTreatment();
    const ZuName boxBreak = treatment.boxDecorationBreak;
    const bool clone = boxBreak == name::clone || treatment.borderBreakCloses;
    const auto retain = [&value] { value.setNamedItem(name::conditionality, ZuValue(name::retain)); };
    if (relativeSpecified.isCompound() &&
        relativeSpecified.getNamedItem(name::conditionality).getNameValue() == name::retain)
        retain();
    else if (clone && relativeWidthOrPadding)
        retain();
    else if (boxBreak == name::padding && QmSide::removeSideFromName(relativeLocal) == name::padding)
        retain();
    // The absolute property wins over the relative one on the same object.
    m_fo.setComputedProperty(relative, value);
}

// Every side of a border or padding given absolutely asks for them; they are explicit values, which the pass writes
// only while it refines them.
const RefinementPass::BreakTreatment& RefinementPass::breakTreatment()
{
    if (!m_breakTreatment)
        m_breakTreatment = BreakTreatment{
            m_fo.getExplicitProperty(FPName(name::box_decoration_break, m_css)).getNameValue(),
            m_css && m_fo.getExplicitProperty(FPName(name::border_break, m_css)).getNameValue() == name::close};
    return *m_breakTreatment;
}

void RefinementPass::setCorrespondingMargin(FPName relative, ZuValue value)
{
    if (!m_css && value.getNameValue() == name::auto_)
        return;
    const ZuName local = relative.getLocalName();
    const bool blockSide = local == name::space_before || local == name::space_after;
    // On an XSL inline object the before and after margins get no relative counterpart; in CSS all
    // four sides do.
    if (m_fo.isInline()) {
        if (!blockSide || m_css)
            m_fo.setComputedProperty(relative, value);
        return;
    }
    if (blockSide) {
        if (!m_css) {
            value.setNamedItem(name::conditionality, ZuValue(name::retain));
        } else {
            // margin-break decides whether the margin survives a break, for each of the two sides.
            const ZuValue marginBreak = m_fo.getExplicitProperty(FPName(name::margin_break, true));
            ZuValue condition;
            // With two words the first belongs to space-before and the second to space-after. A
            // single keyword reaches space-before alone, and space-after then gets no
            // conditionality from it.
            if (marginBreak.isString() && marginBreak.getUnit() == ZuCommonNS::ZuUnitType::rawString) {
                ZuCommonNS::ZuTokenizer tokens(marginBreak.getStringValue(), ZuCommonNS::ZuTokenizer::css);
                const ZuValue first = tokens.nextTokenValue(false);
                const ZuValue second = tokens.nextTokenValue(false);
                condition = local == name::space_before ? first : second;
            } else if (!marginBreak.isEmpty() && local == name::space_before) {
                condition = marginBreak;
            }
            if (!condition.isNull())
                value.setNamedItem(name::conditionality, condition);
        }
        m_fo.setComputedProperty(relative, value);
        return;
    }
    // space-start and space-end feed the indents.
    (local == name::space_start ? m_startMargin : m_endMargin) = value;
    // An XSL object needs this flag before finish works out its indents. There the margin goes
    // into the slots only, while CSS also stores it as a computed value.
    m_indentsSeen = true;
    if (m_css)
        m_fo.setComputedProperty(relative, value);
}

void RefinementPass::finish()
{
    // Attributes held back during the loop become explicit before the completions below run.
    // Outside CSS the compound is not created.
    if (m_css && m_cssAttributes.getNamedValueMap())
        for (const auto& [local, value] : *m_cssAttributes.getNamedValueMap()) {
            FPName property;
            property.init(local, true, FPName::RESOLVE_ANY);
            m_fo.setExplicitProperty(property, value);
        }

    if (m_fo.hasFlag(FOFlag::BorderSpecified) || m_fo.hasFlag(FOFlag::PaddingSpecified))
        m_refiner.finishBorder();
    if (m_sizesSeen)
        m_refiner.finishWidthHeight(m_own, m_sizes[0], m_sizes[1], m_sizes[2], m_sizes[3], m_sizes[4], m_sizes[5]);

    // CSS decides by the kind of object, even when no margin was given. XSL needs both a start or
    // end margin and an object that has the block margin group.
    bool indents = false;
    if (m_css) {
        indents = m_fo.isBlock() || m_fo.isOutOfLine() || m_fo.isTableCaption();
    } else if (m_indentsSeen) {
        for (ZuName group : m_fo.getCommonPropertyGroupNameList())
            indents = indents || group == name::common_margin_block;
    }
    if (indents)
        m_refiner.finishStartEndIndent(m_startMargin, m_endMargin);
    if (m_element == name::region_body || m_element == name::simple_page_master)
        m_refiner.finishPageRegionMargin(m_outer);

    // The restored values only fill gaps: if the earlier pass computed two properties and this one
    // computes the first again, the first keeps its new value and the second gets its old one
    // back.
    if (m_reRefinement && m_savedComputed) {
        // What the first pass computed and this one did not stays.
        for (const auto& [key, value] : *m_savedComputed) {
            // The map knows xml:id by its qualified name, which resolved as a name would be the id property.
            FPName property = fp::xml_id;
            if (key != name::xml_id)
                property.init(key, m_css, FPName::RESOLVE_ANY);
            if (!m_fo.hasComputedProperty(property))
                m_fo.setComputedProperty(property, value);
        }
    }
    m_fo.setFlag(FOFlag::Refined);

    // The text is read after the restoring step, so a repeated pass that did not compute the
    // character again still finds its earlier value.
    if (m_element == name::character)
        if (auto* text = ZuCommonNS::zu_cast<TextFO>(&m_fo))
            text->setText(m_fo.getComputedProperty(fp::character).toString());
}

} // namespace GyrEngine
