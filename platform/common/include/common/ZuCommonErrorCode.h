// The codes of the errors the common library raises itself. The level is in the bits, as for every code:
// `code & 0x380` is 0 for the fatal ones, which are thrown, and 0x200 for warnings, which are listed.
#pragma once

#include <cstdint>

namespace ZuCommonNS {

enum ZuCommonErrorCode : std::uint32_t
{
    // The source is not well-formed XML.
    ZU_ERROR_XML_MALFORMED = 0x41,
    // The source names an encoding that cannot be read.
    ZU_ERROR_XML_ENCODING = 0x42,
    // A document, catalog or entity cannot be opened, or the file gate refused it.
    ZU_ERROR_CANNOT_OPEN = 0x43,
    // Elements nest deeper than the parser's limit.
    ZU_ERROR_XML_TOO_DEEP = 0x44,
    // Entity references expand beyond the parser's limit.
    ZU_ERROR_XML_ENTITY_EXPANSION = 0x45,
    // What the serializer wrote did not all reach its file or stream (a full disk, a failed stream).
    ZU_ERROR_CANNOT_WRITE = 0x46,
    // A recoverable fault of the source (a namespace error, an undeclared entity in a document with a DTD).
    ZU_WARNING_XML = 0x246,
};

} // namespace ZuCommonNS
