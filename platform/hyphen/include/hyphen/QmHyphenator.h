// The hyphenator behind the settings' pattern engine (the one for the languages listed in hyphenation-TeX).
#pragma once

#include "hyphen/QmHyphenatorBase.h"

namespace GyrHyphen {

class QmHyphenator : public QmHyphenatorBase
{
public:
    explicit QmHyphenator(const UnicodeString& dictionaryPath) : QmHyphenatorBase(dictionaryPath) {}
};

} // namespace GyrHyphen
