// Formatter options that shape what the engine reports and writes rather than how text is set: suppressed warnings,
// unresolved destinations, unspecified properties, invalid combining marks, area ids and computed properties in the
// output trees, the sizing of SVG images, page links of CSS documents, the display of alternative text, and two
// options kept for the host.
#include "common/ZuCStr.h"
#include "common/ZuNames.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

void FormatterSettings::addNoDispWarnings(const UnicodeString& text)
{
    m_members.noDispWarningsText = text;
    // Codes may be decimal or hexadecimal, the latter with 0x or just x in front. "12 0x1F x20 abc
    // 7" adds 12, 31 and 32 and then stops at abc, so the 7 is not reached.
    ZuCommonNS::ZuCStr bytes(text);
    const char* at = bytes.c_str();
    // Codes are separated by white space; anything else that is not a number ends the list.
    while (true) {
        // The cast is needed because isspace() is undefined for negative values, which a plain
        // char can hold for bytes outside ASCII.
        while (*at && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        if (!*at)
            return;
        // The base is chosen here and not left to strtoll(): a bare x would not be understood
        // there, and automatic detection would read 010 as octal 8 instead of 10.
        int base = 10;
        if (*at == 'x' || *at == 'X') {
            base = 16;
            ++at;
        } else if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
            base = 16;
            at += 2;
        }
        char* end = nullptr;
        long long code = std::strtoll(at, &end, base);
        if (end == at)
            return;
        // A code outside 1 to INT_MAX is skipped without ending the list. This covers overflow
        // too, as strtoll() then returns the largest or smallest long long.
        if (code >= 1 && code <= INT_MAX)
            m_members.noDispWarnings.insert(static_cast<std::int32_t>(code));
        // Since end lies beyond at here, each round consumes at least one character and the loop
        // is sure to finish.
        at = end;
    }
}

QmEngineErrorCode QmSettings::getUnresolvedInternalDestinationError() const
{
    // Level 0 returns error code zero instead of one of the named codes. The named codes are
    // chosen by the level itself, so 2, 3 and 4 must keep their numbers in stored options.
    switch (formatter().unresolvedInternalDestination) {
    case 0:
        return QmEngineErrorCode(0);
    case 2:
        return QmEngineErrorCode::UnresolvedDestinationOfLink;
    case 3:
        return QmEngineErrorCode::UnresolvedDestinationWarning;
    case 4:
        return QmEngineErrorCode::UnresolvedDestination;
    // Level 1, the default of -1 and any number without a case of its own all give the notice.
    default:
        return QmEngineErrorCode::UnresolvedDestinationNotice;
    }
}

bool QmSettings::isVerboseXmlOutput() const
{
    return formatter().verboseXmlOutput;
}

bool QmSettings::isWarnUnspecifiedProperty() const
{
    return formatter().warnUnspecifiedProperty;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

const UnicodeString& viewBox()
{
    // Built on first use and then shared, so the reader and the writer of responsive-svg-size work
    // with one spelling.
    static const UnicodeString s_text(u"viewBox");
    return s_text;
}

const UnicodeString& reference()
{
    static const UnicodeString s_text(u"reference");
    return s_text;
}

} // namespace

Topic outputAndDiagnostics()
{
    Topic topic;
    // img-alt and display-alttext set the same member. The older name has no writer, so the value
    // is saved under display-alttext alone.
    topic.keys = {
        Keys::custom(
            u"no-disp-warnings", [](S& s, const OptionValue& v) { s.addNoDispWarnings(v.text().trim()); },
            [](const S& s) -> std::optional<UnicodeString> {
                // The text is saved as the user gave it, not rebuilt from the set of codes, so a
                // hexadecimal code stays hexadecimal.
                const UnicodeString& text = s.members().noDispWarningsText;
                return text.isEmpty() ? std::nullopt : std::optional(text);
            },
            [](S& s) {
                // The set and its text are cleared together; otherwise a reset would still save
                // codes that no longer apply.
                s.members().noDispWarnings.clear();
                s.members().noDispWarningsText.remove();
            }),
        Keys::integer(u"unresolved-internal-destination", &M::unresolvedInternalDestination, -1)
            .withWriter([](const S& s) -> std::optional<UnicodeString> {
                // A negative mode stands for "not given" and is left out, while 0 is a real choice
                // and is written.
                std::int32_t mode = s.members().unresolvedInternalDestination;
                return mode < 0 ? std::nullopt : std::optional(optionText::integer(mode));
            }),
        Keys::boolean(u"warn-unspecified-property", &M::warnUnspecifiedProperty, false, Save::WhenTrue),
        Keys::boolean(u"invalid-combining-mark", &M::invalidCombiningMark, true, Save::WhenFalse),
        Keys::boolean(u"report-invalid-combining", &M::reportInvalidCombining, false, Save::WhenTrue),
        Keys::boolean(u"output-area-id", &M::outputAreaId, false, Save::WhenTrue),
        Keys::boolean(u"output-fo-tree", &M::outputFoTree, false, Save::WhenTrue),
        Keys::boolean(u"verbose-xml-output", &M::verboseXmlOutput, false, Save::Never),
        Keys::integer(u"processing-pages", &M::processingPages, 1, Save::Never,
                      [](std::int32_t n) { return n > 0 ? std::optional(n) : std::nullopt; }),
        // Exactly one of the two words, as written.
        Keys::custom(
            u"responsive-svg-size",
            [](S& s, const OptionValue& v) {
                // The comparison is case-sensitive and takes no surrounding space. Any other value
                // leaves the flag as it was, whether set or not.
                if (v.raw() == viewBox())
                    s.members().responsiveSvgSize.set(true);
                else if (v.raw() == reference())
                    s.members().responsiveSvgSize.set(false);
            },
            [](const S& s) -> std::optional<UnicodeString> {
                const OptionFlag& flag = s.members().responsiveSvgSize;
                // The flag has three states: unset writes nothing, true writes viewBox and false
                // writes reference. Testing value alone would save an unset flag as one of the
                // words.
                if (!flag.isSet())
                    return std::nullopt;
                return flag.value ? viewBox() : reference();
            },
            [](S& s) { s.members().responsiveSvgSize = OptionFlag(); }),
        Keys::flag(u"href-page-link", &M::hrefPageLink),
        // The older spelling of display-alttext, which writes the field.
        Keys::custom(
            u"img-alt",
            [](S& s, const OptionValue& v) { s.members().displayAlttext = v.isTrue() ? name::true_ : name::false_; },
            nullptr),
        Keys::keyword(u"display-alttext", &M::displayAlttext, name::false_),
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
