// The keys of the `formatter-settings` element, by topic.
//
// Each topic gives the keys and child elements of its options, with their conventions and defaults; `table()` puts
// them together in the order in which the element is written (which is fixed by the file format, and mixes the
// topics). A topic adds a key by listing it in its function; the order list in FormatterOptionKeys.cpp says where
// it is written.
#pragma once

#include "settings/FormatterSettings.h"
#include "settings/OptionTable.h"

#include <vector>

namespace GyrEngine::formatterOptions {

using Keys = OptionKeys<FormatterSettings>;
using M = FormatterSettings::Members;

struct Topic
{
    std::vector<OptionKey<FormatterSettings>> keys;
    std::vector<OptionChild<FormatterSettings>> children;
};

// Resources, network and run: style sheets, catalogs, colour profile, HTML input, file access, network, barcodes.
Topic resources();
// Page size and margins, fonts, colours, languages, border widths, pixel size.
Topic pageFontsAndColours();
// Tables, footnotes, overflow, tabs, first letters, floats, baselines, decorations, normalization, list markers.
Topic layoutBehaviour();
Topic watermarksAndPrinterMarks();
// CJK spacing, punctuation, quotation marks and line-break character classes.
Topic cjkTypography();
// Script characters, script languages and vertical orientation.
Topic scriptCharacters();
Topic outputAndDiagnostics();
Topic totalFitLineBreaking();
Topic hyphenation();
Topic unbreakableWords();

// Every key of every topic, in writing order.
const OptionTable<FormatterSettings>& table();

} // namespace GyrEngine::formatterOptions
