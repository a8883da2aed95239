// StyleSheet: what every style sheet of a document answers, whatever its language.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"

#include <istream>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuPtr;

class StyleSheet : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(StyleSheet, ZuCommonNS::ZuRCObject, 0xE54D5F4E)
public:
    // Cascade origins, in the order the cascade weighs them.
    enum CascadingOrigin : std::int32_t
    {
        ORIGIN_DEFAULT = 0,
        ORIGIN_AUTHOR = 1,
        ORIGIN_USER = 2
    };

    // The media type, "text/css".
    virtual UnicodeString getType() const = 0;
    virtual StyleSheet* getParentStyleSheet() const = 0;
    virtual bool load(bool firstRuleOnly, const UnicodeString& charset) = 0;
    virtual bool loadStream(std::istream* in, bool firstRuleOnly, const UnicodeString& charset,
                            const UnicodeString& transportCharset) = 0;
    virtual ZuCommonNS::ZuUri getUri() const = 0;
};

} // namespace GyrEngine
