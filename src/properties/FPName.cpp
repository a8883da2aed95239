#include "properties/FPName.h"

#include "common/ZuNameTable.h"
#include "common/ZuThreadOwned.h"
#include "common/ZuValue.h"
#include "properties/FPDefManager.h"
#include "properties/FPPrefix.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>

namespace GyrEngine {

using namespace FPNameHelper;
using ZuCommonNS::ZuNameTable;
namespace name = ZuCommonNS::name;

namespace {

// The answer of one resolution that took the slow path.
struct Resolution
{
    std::uint32_t index;
    ZuName prefix;
    bool found;
};

// Each thread's memory of slow resolutions is dropped when it grows past this, so that documents full of
// invented attribute names cannot make it grow without end.
constexpr std::size_t s_resolvedLimit = 4096;

const UnicodeString& textOf(ZuName name)
{
    return ZuNameTable::getSharedNameString(name);
}

// The position of a vendor prefix's separator in a CSS name that starts with "-" or "_": the first "-" after the
// first character, unless a "_" comes earlier or there is no "-"; then the first "_". -1 when there is none.
std::int32_t vendorSeparator(const UnicodeString& text)
{
    if (text.isEmpty() || (text[0] != u'-' && text[0] != u'_'))
        return -1;
    const std::int32_t dash = text.indexOf(u'-', 1);
    const std::int32_t underscore = text.indexOf(u'_', 1);
    if (dash >= 1 && (underscore < 1 || dash < underscore))
        return dash;
    return underscore >= 1 ? underscore : -1;
}

// The main part of a compound name when that is a known name; the empty name when it is not, or when the name is
// not compound. Resolution uses it so that attribute names never grow the names table.
ZuName knownMainPart(ZuName compound)
{
    const UnicodeString& text = textOf(compound);
    const std::int32_t dot = text.indexOf(u'.');
    if (dot <= 0)
        return ZuName();
    return ZuName::find(UnicodeString(text, 0, dot));
}

// The form under which a CSS element stores an XSL-FO-only property: the record of its CSS twin (0 when it has
// none) and the prefix. It depends on the definition table alone, and CSS elements read their attributes by it
// again and again, so each record's form is worked out once for the process, by whichever thread asks first (two
// that ask at once find the same form).
struct CssForm
{
    std::uint32_t twin = 0;
    ZuName prefix;
};

// A form is kept as the twin's record above two bits of its prefix and one that says it is known, so that 0 is a
// form not worked out yet.
constexpr std::uint64_t s_formKnown = 1;
constexpr std::uint64_t s_formCss = 2;
constexpr std::uint64_t s_formExtension = 4;

std::uint64_t workOutCssForm(const FPDef& def)
{
    FPName twin;
    std::uint64_t prefix = def.has(FPF_EXTENSION) ? s_formExtension : 0;
    std::uint64_t twinIndex = 0;
    if (twin.init(def.name, true, FPName::RESOLVE_CSS | FPName::RESOLVE_EXTENSION)) {
        twinIndex = twin.getIndex();
        prefix = hasPlainCSSName(twin.getType()) ? s_formCss : s_formExtension;
    }
    return (twinIndex << 3) | prefix | s_formKnown;
}

// Out of line: the other kinds of property, which CSS elements read far more often, then carry none of its weight.
[[gnu::noinline]] CssForm cssFormOf(FPName property)
{
    static const std::unique_ptr<std::atomic<std::uint64_t>[]> s_forms(new std::atomic<std::uint64_t>[s_fpdefCount]());
    std::atomic<std::uint64_t>& slot = s_forms[property.getIndex()];
    std::uint64_t form = slot.load(std::memory_order_relaxed);
    if (form == 0) {
        form = workOutCssForm(property.getDef());
        slot.store(form, std::memory_order_relaxed);
    }
    const ZuName prefix = (form & s_formCss)         ? FPPrefix::CSS
                          : (form & s_formExtension) ? FPPrefix::EXTENSION_CSS
                                                     : FPPrefix::FO;
    return {static_cast<std::uint32_t>(form >> 3), prefix};
}

} // namespace

FPName::FPName(const ZuValue& value, bool cssFirst)
{
    const ZuName asName = value.isName() ? value.getNameValue() : ZuName(value.toString());
    init(asName, cssFirst, RESOLVE_ANY);
}

bool FPName::resolveAs(ZuName name, FPType type) noexcept
{
    if (const std::uint32_t index = FPDefManager::get().getIndexFromName(name, type)) {
        m_def = &s_fpdefs[index];
        return true;
    }
    return false;
}

bool FPName::init(ZuName name, bool cssFirst, int flags)
{
    m_def = s_fpdefs;
    m_prefix = ZuName();
    m_askedName = name;
    if (name.isEmpty())
        return false;

    // Most names are found by the first lookup of the first pass; that answer is final.
    if (cssFirst ? (flags & RESOLVE_CSS) && resolveAs(name, FP_CSS)
                 : (flags & RESOLVE_FO) &&
                       resolveAs(name, flags == (RESOLVE_FO | RESOLVE_EXTENSION) ? FP_FO_EXTENSION : FP_FO))
        return true;

    // The rest take texts apart (prefixes, qualified and compound names), so each thread remembers their answers.
    // The answer depends only on the name, the flags and the order of the passes.
    const std::uint64_t key =
        (std::uint64_t(name.getID()) << 8) | (std::uint64_t(flags & 0x1F) << 1) | (cssFirst ? 1 : 0);
    thread_local ZuCommonNS::ZuThreadOwned<std::unordered_map<std::uint64_t, Resolution>> t_resolvedOwned;
    std::unordered_map<std::uint64_t, Resolution>& t_resolved = *t_resolvedOwned;
    if (auto known = t_resolved.find(key); known != t_resolved.end()) {
        m_def = &s_fpdefs[known->second.index];
        m_prefix = known->second.prefix;
        return known->second.found;
    }
    const bool found = resolveSlowly(name, cssFirst, flags);
    if (t_resolved.size() >= s_resolvedLimit)
        t_resolved.clear();
    t_resolved.emplace(key, Resolution{getIndex(), m_prefix, found});
    return found;
}

bool FPName::resolveSlowly(ZuName name, bool cssFirst, int flags)
{
    const bool found = cssFirst ? (resolveCSS(name, flags) || resolveFO(name, flags))
                                : (resolveFO(name, flags) || resolveCSS(name, flags));
    if (found)
        return true;
    if ((flags & RESOLVE_INTERNAL) && resolveAs(name, FP_INTERNAL))
        return true;
    if (!(flags & RESOLVE_XML)) {
        m_def = s_fpdefs;
        return false;
    }
    return resolveAs(name, FP_XML);
}

bool FPName::resolveCSS(ZuName name, int flags)
{
    if (!(flags & RESOLVE_CSS))
        return false;
    if (resolveAs(name, FP_CSS))
        return true;

    const ZuName local = getLocalPartFromCssName(name);
    if (local != name) {
        m_prefix = getPrefixFromCssName(name);
        if (m_prefix == FPPrefix::EXTENSION_CSS) {
            // The engine's own prefix reaches every kind that CSS may write with it, XSL-FO-only properties and
            // the XML attributes too.
            if (resolveAs(local, FP_CSS_EXTENSION) || resolveAs(local, FP_CSS) || resolveAs(local, FP_FO))
                return true;
            if (resolveAs(local, FP_XML)) {
                m_prefix = FPPrefix::XML;
                return true;
            }
        } else if (m_prefix == FPPrefix::FO) {
            if (resolveAs(local, FP_FO))
                return true;
        } else if (resolveAs(local, FP_CSS)) {
            return true;
        }
    }
    if (const ZuName main = knownMainPart(local); !main.isEmpty() && resolveAs(main, FP_FO))
        return true;
    return (flags & RESOLVE_EXTENSION) && resolveAs(local, FP_CSS_EXTENSION);
}

bool FPName::resolveFO(ZuName name, int flags)
{
    if (!(flags & RESOLVE_FO))
        return false;
    if (flags == (RESOLVE_FO | RESOLVE_EXTENSION) && resolveAs(name, FP_FO_EXTENSION))
        return true;
    if (resolveAs(name, FP_FO))
        return true;

    // A qualified name resolves by its local part; its prefix is not examined.
    ZuName local = name;
    const UnicodeString& text = textOf(name);
    if (const std::int32_t colon = text.indexOf(u':'); colon >= 0) {
        local = ZuName::find(UnicodeString(text, colon + 1));
        if (local != name && !local.isEmpty() && resolveAs(local, FP_FO))
            return true;
    }
    if (local.isEmpty())
        return false;
    if (const ZuName main = knownMainPart(local); !main.isEmpty() && resolveAs(main, FP_FO))
        return true;
    return (flags & RESOLVE_EXTENSION) && resolveAs(local, FP_FO_EXTENSION);
}

void FPName::reset() noexcept
{
    m_def = s_fpdefs;
    m_prefix = ZuName();
    m_askedName = ZuName();
}

bool FPName::construct(ZuName namespaceUri, ZuName localName, bool cssFirst)
{
    switch (namespaceUri) {
    case name::ns_internal: {
        const bool found = init(localName, cssFirst, RESOLVE_INTERNAL);
        m_prefix = FPPrefix::INTERNAL;
        return found;
    }
    case name::ns_extensions: {
        // An extension attribute is tried in the caller's vocabulary first, then in the other one.
        const int fo = RESOLVE_FO | RESOLVE_EXTENSION;
        const int css = RESOLVE_CSS | RESOLVE_EXTENSION;
        const int first = cssFirst ? css : fo;
        const int second = cssFirst ? fo : css;
        if (init(localName, cssFirst, first)) {
            m_prefix = first == css ? FPPrefix::EXTENSION_CSS : FPPrefix::EXTENSION;
            return true;
        }
        if (init(localName, cssFirst, second)) {
            m_prefix = second == css ? FPPrefix::EXTENSION_CSS : FPPrefix::EXTENSION;
            return true;
        }
        reset();
        return false;
    }
    case name::ns_xml: {
        const bool found = init(localName, cssFirst, RESOLVE_XML);
        m_prefix = FPPrefix::XML;
        return found;
    }
    case name::ns_css: {
        const bool found = init(localName, cssFirst, RESOLVE_CSS);
        bool stands;
        const std::int32_t type = m_def->type;
        if (m_prefix.isEmpty()) {
            m_prefix = FPPrefix::CSS;
            stands = isCSSValidType(type);
        } else if (m_prefix == FPPrefix::CSS) {
            stands = isCSSValidType(type);
        } else if (m_prefix == FPPrefix::INTERNAL || m_prefix == FPPrefix::XML || m_prefix == FPPrefix::EXTENSION_CSS) {
            stands = true;
        } else if (m_prefix == FPPrefix::FO) {
            stands = isFOValidType(type);
        } else {
            stands = false;
        }
        if (found && stands)
            return true;
        reset();
        return false;
    }
    case name::ns_fo:
    case 0: {
        const bool found = init(localName, cssFirst, RESOLVE_FO);
        if (found && m_prefix.isEmpty() && isFOValidType(m_def->type)) {
            if (namespaceUri == name::ns_fo)
                m_prefix = FPPrefix::FO;
            return true;
        }
        reset();
        return false;
    }
    default:
        if (init(localName, cssFirst, RESOLVE_ANY) && getNamespaceUri() == namespaceUri)
            return true;
        reset();
        return false;
    }
}

void FPName::fixPrefix(bool onCSSElement)
{
    if (!onCSSElement || !(m_prefix.isEmpty() || m_prefix == FPPrefix::EXTENSION_CSS))
        return;
    switch (m_def->type) {
    case FP_EXTENSION:
    case FP_CSS_EXTENSION:
    case FP_FO_STANDARD:
        m_prefix = FPPrefix::EXTENSION_CSS;
        break;
    case FP_COMMON:
    case FP_CSS:
    case FP_CSS_STANDARD:
        m_prefix = FPPrefix::CSS;
        break;
    case FP_FO:
    case FP_FO_EXTENSION: {
        // An XSL-FO-only property may have a CSS twin; without one it stays in the XSL-FO or extension namespace.
        const CssForm form = cssFormOf(*this);
        if (form.twin != 0) {
            m_askedName = m_def->name;
            m_def = &s_fpdefs[form.twin];
        }
        m_prefix = form.prefix;
        break;
    }
    default:
        break;
    }
}

// A CSS element reads its attributes by this some three million times in a table of 2,000 rows. The attribute of a
// name without a prefix of its own, or with the extension prefix that CSS spells, is that of its record alone
// (fixPrefix gives every such name of one record the same prefix and record, from the definition table), so it is
// worked out once for the process per record, as cssFormOf is: the two ids above each other, 0 not yet known.
FPName::StoredAttribute FPName::storedAttributeOnCSSElement() const
{
    // fixPrefix leaves an XML or engine name's prefix as it stands, so its attribute is not its record's alone.
    const bool fixedByRecord = m_def->type != FP_XML && m_def->type != FP_INTERNAL;
    const bool byRecord = isResolved() && fixedByRecord && (m_prefix.isEmpty() || m_prefix == FPPrefix::EXTENSION_CSS);
    if (!byRecord)
        return {getNamespaceUri(), getLocalName()};
    static const std::unique_ptr<std::atomic<std::uint64_t>[]> s_attributes(
        new std::atomic<std::uint64_t>[s_fpdefCount]());
    std::atomic<std::uint64_t>& slot = s_attributes[getIndex()];
    std::uint64_t known = slot.load(std::memory_order_relaxed);
    if (known == 0) {
        FPName stored = *this;
        stored.fixPrefix(true);
        known = std::uint64_t(stored.getNamespaceUri().getID()) << 32 | stored.getLocalName().getID();
        slot.store(known, std::memory_order_relaxed);
    }
    return {ZuName(static_cast<std::uint32_t>(known >> 32)), ZuName(static_cast<std::uint32_t>(known))};
}

ZuName FPName::getPrefix() const noexcept
{
    if (!m_prefix.isEmpty())
        return m_prefix;
    switch (m_def->type) {
    case FP_EXTENSION:
    case FP_FO_EXTENSION:
    case FP_CSS_EXTENSION:
    case FP_CSS_STANDARD:
    case FP_FO_STANDARD:
        return FPPrefix::EXTENSION_CSS;
    case FP_XML:
        return FPPrefix::XML;
    case FP_INTERNAL:
        return FPPrefix::INTERNAL;
    default:
        return ZuName();
    }
}

ZuName FPName::getQName() const
{
    const ZuName prefix = getPrefix();
    if (prefix.isEmpty() || prefix == FPPrefix::EXTENSION_CSS)
        return getLocalName();
    UnicodeString text(textOf(prefix));
    text.append(u':').append(textOf(getLocalName()));
    return ZuName(text);
}

ZuName FPName::getNamespaceUri() const noexcept
{
    const ZuName prefix = getPrefix();
    if (prefix == FPPrefix::EXTENSION || prefix == FPPrefix::EXTENSION_CSS)
        return name::ns_extensions;
    if (prefix == FPPrefix::INTERNAL)
        return name::ns_internal;
    if (prefix == FPPrefix::XML)
        return name::ns_xml;
    if (prefix == FPPrefix::CSS)
        return name::ns_css;
    if (prefix == FPPrefix::FO)
        return name::ns_fo;
    return ZuName();
}

ZuName FPName::xmlStoreName() const noexcept
{
    return m_def->name == name::id ? ZuName(name::xml_id) : m_def->name;
}

ZuName FPName::getCssName() const
{
    return makeCssName(getPrefix(), getLocalName());
}

ZuValue FPName::getInitialValue() const
{
    return FPDefManager::get().getInitialValue(getIndex());
}

bool FPName::takesEnumToken(ZuName keyword) const noexcept
{
    const FPDefManager::KeywordList* list = FPDefManager::get().getKeywordList(getIndex());
    return list && list->contains(keyword);
}

bool FPName::takesComponent(ZuName component) const noexcept
{
    const auto isOneOf = [component](std::initializer_list<ZuName> names) {
        return std::find(names.begin(), names.end(), component) != names.end();
    };
    // The first compound kind of the definition decides.
    if (has(FPF_SPACE))
        return isOneOf({name::minimum, name::optimum, name::precedence, name::conditionality, name::maximum});
    if (has(FPF_LENGTH_RANGE))
        return isOneOf({name::minimum, name::optimum, name::maximum});
    if (has(FPF_LENGTH_CONDITIONAL))
        return isOneOf({name::conditionality, name::length});
    if (has(FPF_LENGTH_BP_IP_DIRECTION))
        return isOneOf({name::block_progression_direction, name::inline_progression_direction});
    if (has(FPF_KEEP))
        return isOneOf({name::within_column, name::within_line, name::within_page});
    return false;
}

ZuName FPName::getShorthandName() const
{
    const ZuName local = getLocalName();
    switch (m_def->group) {
    case name::common_font:
        return name::font;
    case name::block_and_line:
        switch (local) {
        case name::line_height:
            return name::font;
        case name::linefeed_treatment:
        case name::white_space_collapse:
        case name::white_space_treatment:
        case name::wrap_option:
            return name::white_space;
        default:
            return ZuName();
        }
    case name::area_alignment:
        switch (local) {
        case name::alignment_adjust:
        case name::alignment_baseline:
        case name::baseline_shift:
        case name::dominant_baseline:
            return name::vertical_align;
        default:
            return ZuName();
        }
    case name::common_aural:
        switch (local) {
        case name::cue_after:
        case name::cue_before:
            return name::cue;
        case name::pause_after:
        case name::pause_before:
            return name::pause;
        default:
            return ZuName();
        }
    case name::common_border_padding_and_background: {
        // padding-*, background-*, border-* and outline-* share the group; the third letter tells them apart.
        const UnicodeString& text = textOf(local);
        if (text.length() < 3)
            return ZuName();
        switch (text[2]) {
        case u'd':
            return name::padding;
        case u'c':
            return name::background;
        case u'r':
            return name::border;
        case u't':
            return name::outline;
        default:
            return ZuName();
        }
    }
    case name::common_margin_block:
        return name::margin;
    case name::common_hyphenation:
        switch (local) {
        case name::country:
        case name::language:
            return name::xml_lang;
        default:
            return ZuName();
        }
    case name::keeps_and_breaks:
        switch (local) {
        case name::keep_together:
            return name::page_break_inside;
        case name::keep_with_next:
        case name::break_after:
            return name::page_break_after;
        case name::keep_with_previous:
        case name::break_before:
            return name::page_break_before;
        default:
            return ZuName();
        }
    case name::shorthand:
        switch (local) {
        case name::border_bottom:
        case name::border_color:
        case name::border_left:
        case name::border_right:
        case name::border_style:
        case name::border_top:
        case name::border_width:
        case name::border_clip:
            return name::border;
        case name::background_position:
            return name::background;
        default:
            return local;
        }
    default:
        switch (local) {
        case name::page_height:
        case name::page_width:
            return name::size;
        case name::absolute_position:
        case name::relative_position:
            return name::position;
        case name::border_separation:
            return name::border_spacing;
        case name::list_style_position:
        case name::list_style_image:
        case name::list_style_type:
            return name::list_style;
        default:
            return ZuName();
        }
    }
}

ZuName FPName::makeCompoundName(ZuName base, ZuName component)
{
    if (component.isEmpty())
        return base;
    UnicodeString text(textOf(base));
    text.append(u'.').append(textOf(component));
    return ZuName(text);
}

ZuName FPName::getMainPartFromCompoundName(ZuName name)
{
    const UnicodeString& text = textOf(name);
    const std::int32_t dot = text.indexOf(u'.');
    return dot <= 0 ? name : ZuName(UnicodeString(text, 0, dot));
}

ZuName FPName::getSubPartFromCompoundName(ZuName name)
{
    const UnicodeString& text = textOf(name);
    const std::int32_t dot = text.indexOf(u'.');
    return dot <= 0 ? ZuName() : ZuName(UnicodeString(text, dot + 1));
}

ZuName FPName::getLocalPartFromCssName(ZuName name)
{
    const UnicodeString& text = textOf(name);
    const std::int32_t separator = vendorSeparator(text);
    return separator < 1 ? name : ZuName(UnicodeString(text, separator + 1));
}

ZuName FPName::getPrefixFromCssName(ZuName name)
{
    const UnicodeString& text = textOf(name);
    const std::int32_t separator = vendorSeparator(text);
    if (separator < 1)
        return ZuName();
    const UnicodeString word(text, 1, separator - 1);
    if (word == u"fo")
        return FPPrefix::FO;
    if (word == u"zu" || word == u"kzn")
        return FPPrefix::EXTENSION_CSS;
    if (word == u"css" || word == u"epub")
        return FPPrefix::CSS;
    return ZuName(UnicodeString(text, 0, separator + 1));
}

} // namespace GyrEngine
