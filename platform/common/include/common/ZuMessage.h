// Message templates: "{0} is not given." filled with up to three arguments.
//
// {0}, {1} and {2} stand for the arguments (one without its argument becomes empty); two apostrophes stand for one;
// text between single apostrophes is literal, braces included ('{0}' stays as written). A higher placeholder with no
// argument, or an unclosed brace, is kept as it stands.
#pragma once

#include "common/ZuDefs.h"

#include <initializer_list>

namespace ZuCommonNS {

class ZuMessage
{
public:
    explicit ZuMessage(const UnicodeString& pattern) : m_pattern(pattern) {}

    UnicodeString format(const UnicodeString& arg0 = UnicodeString(), const UnicodeString& arg1 = UnicodeString(),
                         const UnicodeString& arg2 = UnicodeString()) const;
    UnicodeString format(std::initializer_list<UnicodeString> args) const;

    static UnicodeString formatPattern(const UnicodeString& pattern, const UnicodeString& arg0,
                                       const UnicodeString& arg1 = UnicodeString(),
                                       const UnicodeString& arg2 = UnicodeString())
    {
        return ZuMessage(pattern).format(arg0, arg1, arg2);
    }

    const UnicodeString& getPattern() const { return m_pattern; }

private:
    UnicodeString formatArgs(const UnicodeString* args, int count) const;

    UnicodeString m_pattern;
};

} // namespace ZuCommonNS
