// Texts in UTF-8, for tests that compare them with string literals or show them in their messages.
#pragma once

#include "common/ZuStringUtil.h"

#include <string>

inline std::string utf8(const icu::UnicodeString& text)
{
    return ZuCommonNS::ZuUtil::toUtf8(text);
}
