// The words of the PDF group's image compression and downsampling options, shared by its setters and its keys.
#pragma once

#include "settings/OutputOptionForms.h"
#include "settings/PDFSettings.h"

namespace GyrEngine::pdfWords {

// Pairs each lower-case word with its PDFSettings constant, so that code which reads an option and
// code which writes it can share one spelling. Being inline, each list exists once in the program
// however many sources include the header.
inline const std::vector<OptionWord> compression = {
    {u"auto", PDFSettings::COMPRESSION_AUTO},          {u"jpeg", PDFSettings::COMPRESSION_JPEG},
    {u"zlib", PDFSettings::COMPRESSION_ZLIB},          {u"jpeg2000", PDFSettings::COMPRESSION_JPEG2000},
    {u"keeplzw", PDFSettings::COMPRESSION_KEEPLZW},    {u"auto2k", PDFSettings::COMPRESSION_AUTO2K},
    {u"keeplzw2k", PDFSettings::COMPRESSION_KEEPLZW2K}};
inline const std::vector<OptionWord> downsampling = {{u"none", PDFSettings::DOWNSAMPLING_NONE},
                                                     {u"average", PDFSettings::DOWNSAMPLING_AVERAGE},
                                                     {u"bicubic", PDFSettings::DOWNSAMPLING_BICUBIC},
                                                     {u"subsampling", PDFSettings::DOWNSAMPLING_SUBSAMPLING}};
// A word has meaning only within its own list: "zlib" here is MONOCHROME_ZLIB but COMPRESSION_ZLIB
// above, and "none" also stands in the downsampling list with another constant.
inline const std::vector<OptionWord> monochrome = {{u"ccitt4", PDFSettings::MONOCHROME_CCITT4},
                                                   {u"ccitt3", PDFSettings::MONOCHROME_CCITT3},
                                                   {u"runlength", PDFSettings::MONOCHROME_RUNLENGTH},
                                                   {u"zlib", PDFSettings::MONOCHROME_ZLIB},
                                                   {u"none", PDFSettings::MONOCHROME_NONE}};

} // namespace GyrEngine::pdfWords
