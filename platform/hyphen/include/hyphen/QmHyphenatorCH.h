// The hyphenator behind the settings' optional engine. It is the pattern hyphenator itself: both engine kinds of
// the settings hyphenate alike, so that choosing one for a language changes no result.
#pragma once

#include "hyphen/QmHyphenatorBase.h"

namespace GyrHyphen {

class QmHyphenatorCH : public QmHyphenatorBase
{
public:
    explicit QmHyphenatorCH(const UnicodeString& dictionaryPath) : QmHyphenatorBase(dictionaryPath) {}
};

} // namespace GyrHyphen
