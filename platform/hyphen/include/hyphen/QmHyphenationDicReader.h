// Reads an exception file that a document names into the document's hyphenation dictionary.
//
// The file is UTF-8 text in the exception-list format of QmHyphenationDic. It is opened through the common
// library's file gate, so the file-access limits in force decide whether it may be read.
#pragma once

#include "common/ZuUri.h"
#include "hyphen/HyphenationDefs.h"

namespace GyrHyphen {

class QmHyphenationDic;

class QmHyphenationDicReader
{
public:
    QmHyphenationDicReader(const ZuCommonNS::ZuUri& uri, QmHyphenationDic& dictionary);

    // False when the file cannot be read (a ZuError reaches the dictionary's listener) or the listener stopped it.
    bool readExceptionDic();

private:
    ZuCommonNS::ZuUri m_uri;
    QmHyphenationDic& m_dictionary;
};

} // namespace GyrHyphen
