// An object for shorthand tests: attributes as a document writes them, explicit properties beside them, and every
// report kept with its arguments.
#pragma once

#include "EvaluatorTestObject.h"
#include "properties/FPRefinerShorthands.h"

#include <optional>

namespace GyrEngine::testing {

// Shorthand expansion is run here on plain containers instead of a parsed document. A test first
// adds attributes and explicit values, then calls expand(), which hands the host to
// expandShorthandAttributes(), and finally reads the results with text(), value() and codes(). The
// expansion reads and writes the same containers through the overridden functions, and each
// problem it raises is kept as a Report with its code and its arguments in UTF-8.
struct Report
{
    std::uint32_t code;
    std::string arg0, arg1, arg2;
};

class ShorthandTestHost : public ShorthandHost
{
public:
    // The evaluation object gets the same setting, so values are evaluated by the rules the host
    // claims to follow. Changing css later would not reach it.
    explicit ShorthandTestHost(bool css = false) : css(css) { object.css = css; }

    // An attribute of the element; it is an explicit property too, as on a formatting object.
    ShorthandTestHost& attribute(ZuName namespaceUri, const char16_t* local, const char16_t* text)
    {
        const ZuName localName{UnicodeString(local)};
        attributes.push_back({namespaceUri, localName, raw(text)});
        FPName property;
        ZuName ns = namespaceUri;
        ZuName name = localName;
        // A name that makes no property stays in the attribute list only: the expansion still sees
        // it, while text() answers "null" for it.
        if (property.construct(ns, name, css))
            explicitValues[property.toName().getID()] = raw(text);
        return *this;
    }
    // An attribute in the namespace an element of this kind writes its properties in.
    ShorthandTestHost& operator()(const char16_t* local, const char16_t* text)
    {
        return attribute(css ? name::ns_css : ZuName(), local, text);
    }
    ShorthandTestHost& extension(const char16_t* local, const char16_t* text)
    {
        return attribute(name::ns_extensions, local, text);
    }
    // Sets a property with no attribute beside it, for cases where the expansion meets a value
    // that came from elsewhere.
    ShorthandTestHost& explicitValue(FPName property, const ZuValue& value)
    {
        explicitValues[property.toName().getID()] = value;
        return *this;
    }

    ShorthandTestHost& expand()
    {
        expandShorthandAttributes(*this);
        return *this;
    }

    // The explicit property's text as a document would write it, "null" when absent.
    std::string text(FPName property) const
    {
        const auto found = explicitValues.find(property.toName().getID());
        return found == explicitValues.end() ? "null" : textOf(found->second);
    }
    // "name" or "name.component".
    std::string text(const char16_t* property) const
    {
        const UnicodeString whole(property);
        const std::int32_t dot = whole.indexOf(u'.');
        // Without a dot the whole string is the property name. With one, "space-before.length" is
        // read as the component length of space-before.
        if (dot < 0)
            return text(FPName(ZuName(whole), css));
        // The temporary substring lives until value() has returned, so the buffer passed to it
        // stays valid for the call.
        const ZuValue compound = value(UnicodeString(whole, 0, dot).getTerminatedBuffer());
        return compound.isNull() ? "null" : textOf(compound.getNamedItem(ZuName(UnicodeString(whole, dot + 1))));
    }
    ZuValue value(const char16_t* property) const
    {
        const auto found = explicitValues.find(FPName(ZuName(UnicodeString(property)), css).toName().getID());
        return found == explicitValues.end() ? ZuValue() : found->second;
    }
    std::vector<std::uint32_t> codes() const
    {
        std::vector<std::uint32_t> out;
        for (const Report& report : reports)
            out.push_back(report.code);
        return out;
    }

    bool isCSS() const override { return css; }
    int getAttributeCount() const override { return static_cast<int>(attributes.size()); }
    Attribute getAttribute(int index) const override { return attributes[index]; }
    // Changes the attribute alone; the explicit property recorded for it by attribute() keeps its
    // value.
    void setAttributeValue(int index, const ZuValue& value) override { attributes[index].value = value; }
    // An entry holding a null value counts as absent, so the expansion can take a property back by
    // setting it to null.
    bool hasExplicitProperty(FPName property) const override { return !getExplicitProperty(property).isNull(); }
    ZuValue getExplicitProperty(FPName property) const override
    {
        const auto found = explicitValues.find(property.toName().getID());
        return found == explicitValues.end() ? ZuValue() : found->second;
    }
    void setExplicitProperty(FPName property, const ZuValue& value) override
    {
        explicitValues[property.toName().getID()] = value;
    }
    ZuValue getInheritedWritingMode() const override { return writingMode; }
    std::optional<ZuWritingMode> getParentWritingMode() const override { return parentWritingMode; }
    std::optional<ZuWritingMode> getPageMakerWritingMode() const override { return pageMakerWritingMode; }
    ZuLength getDefaultPageWidth() const override { return pageWidth; }
    ZuLength getDefaultPageHeight() const override { return pageHeight; }
    const FPEvaluatorContext* getEvaluationContext() const override { return &object; }
    void issueError(QmEngineErrorCode code, const UnicodeString& arg0, const UnicodeString& arg1,
                    const UnicodeString& arg2) const override
    {
        reports.push_back({toCode(code), utf8(arg0), utf8(arg1), utf8(arg2)});
    }

    bool css;
    TestObject object;
    std::vector<Attribute> attributes;
    // Keyed by the ID of the property's name, which every access here derives in the same way.
    std::map<std::uint32_t, ZuValue> explicitValues;
    ZuValue writingMode = keyword(u"lr-tb");
    // Empty unless a test sets it, which stands for an object without such a mode to take over.
    std::optional<ZuWritingMode> parentWritingMode;
    std::optional<ZuWritingMode> pageMakerWritingMode;
    ZuLength pageWidth = 595, pageHeight = 842;
    // Mutable because the expansion reports through a const function.
    mutable std::vector<Report> reports;
};

} // namespace GyrEngine::testing
