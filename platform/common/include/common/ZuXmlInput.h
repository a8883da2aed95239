// An input of the XML parser made from bytes already read: what an entity loader hands back once it has read an
// external DTD or entity through the file gate.
#pragma once

#include <libxml/parser.h>
#include <string>

namespace ZuCommonNS {

// An input that reads `bytes` (copied) under the name `name`, for the parser of `context`; null when none can be made.
xmlParserInputPtr makeXmlInputFromBytes(xmlParserCtxtPtr context, const std::string& bytes, const std::string& name);

} // namespace ZuCommonNS
