// gyr-docs: writes the reference pages of docs/ from the engine's own tables.
//
//     gyr-docs NOTES DIR            writes DIR/extensions.md, DIR/options.md and DIR/errors.md
//     gyr-docs --check NOTES DIR    exits 1, naming the pages, when a page in DIR differs from what it would write
//
// extensions.md lists the extension properties of the property table and the extension elements of the element
// table; options.md every key and child element of every option group, with the value it has in a group at its
// defaults; errors.md every code with its level and wording, from the message table and from the reports that word
// themselves (glyph reports, area-tree loading, the analyzer). NOTES gives each extension its
// one line of explanation ("property NAME | text" or "element NAME | text"); an extension without a note and a note
// that names no extension are errors, so the notes and the tables cannot drift apart.
#include "analyzer/AnalyzerTask.h"
#include "areas/treefile/AreaTreeMessages.h"
#include "common/ZuError.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuStringUtil.h"
#include "engine/Errors.h"
#include "engine/MissingGlyphReport.h"
#include "fotree/elements/FOElement.h"
#include "properties/FPDef.h"
#include "settings/OptionGroups.h"
#include "settings/OptionTable.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GyrEngine;
using namespace GyrEngine::FPNameHelper;
using ZuCommonNS::ZuName;
namespace name = ZuCommonNS::name;

const char* const s_generatedNote = "<!-- Written by gyr-docs from the engine's tables: `cmake --build --preset dev "
                                    "--target docs`. Do not edit by hand. -->\n\n";

std::string utf8(const UnicodeString& text)
{
    return ZuCommonNS::ZuUtil::toUtf8(text);
}

std::string utf8(std::u16string_view text)
{
    return utf8(UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(ZuName name)
{
    return utf8(name.toString());
}

// Text for a table cell: the characters that Markdown would read as markup are escaped, line feeds shown as such.
std::string cell(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '|':
        case '*':
        case '_':
        case '`':
        case '[':
        case ']':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string code(const std::string& text)
{
    return "`" + text + "`";
}

std::string joined(const std::vector<std::string>& items, const char* separator = ", ")
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : separator) + item;
    return out;
}

// --- The notes.

// The notes of one kind, and the names that the pages asked for.
struct NoteTable
{
    std::map<std::string, std::string> notes;
    std::set<std::string> used;

    std::set<std::string> missing;

    std::string of(const std::string& name)
    {
        auto it = notes.find(name);
        if (it == notes.end()) {
            missing.insert(name);
            return {};
        }
        used.insert(name);
        return it->second;
    }
};

struct Notes
{
    NoteTable properties;
    NoteTable elements;
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool readNotes(const char* path, Notes& notes)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "gyr-docs: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    int number = 0;
    bool good = true;
    while (std::getline(in, line)) {
        ++number;
        if (trimmed(line).empty() || line[0] == '#')
            continue;
        const auto bar = line.find('|');
        const auto space = line.find(' ');
        const std::string kind = line.substr(0, space);
        if (bar == std::string::npos || space > bar || (kind != "property" && kind != "element")) {
            std::cerr << path << ":" << number << ": expected 'property NAME | text' or 'element NAME | text'\n";
            good = false;
            continue;
        }
        auto& table = kind == "property" ? notes.properties.notes : notes.elements.notes;
        const std::string key = trimmed(line.substr(space, bar - space));
        if (!table.emplace(key, trimmed(line.substr(bar + 1))).second) {
            std::cerr << path << ":" << number << ": a second note for " << kind << " " << key << "\n";
            good = false;
        }
    }
    return good;
}

// --- Extension properties and elements.

// The extension records, and the standard XSL-FO properties that CSS knows only under the extension prefix.
bool isDocumentedExtension(const FPDef& def)
{
    if (def.name.getID() == 0 || def.has(FPF_INTERNAL))
        return false;
    return def.has(FPF_EXTENSION) || def.type == FP_FO_STANDARD;
}

// How the property is written in an XSL-FO document and in a style sheet; empty where it does not exist.
std::pair<std::string, std::string> spellings(const FPDef& def)
{
    const std::string local = utf8(def.name);
    switch (static_cast<FPType>(def.type)) {
    case FP_EXTENSION:
        return {"kzn:" + local, "-zu-" + local};
    case FP_FO_EXTENSION:
        return {"kzn:" + local, {}};
    case FP_CSS_EXTENSION:
        return {{}, "-zu-" + local};
    case FP_CSS_STANDARD:
        return {"kzn:" + local, local};
    case FP_FO_STANDARD:
        return {local, "-zu-" + local};
    case FP_COMMON:
        return {local, local};
    case FP_FO:
        return {local, {}};
    case FP_CSS:
        return {{}, local};
    case FP_XML:
        return {"xml:" + local, {}};
    case FP_INTERNAL:
        return {};
    }
    return {};
}

struct TypeWord
{
    std::uint32_t flag;
    const char* word;
};

constexpr TypeWord s_typeWords[] = {
    {FPF_INTEGER, "integer"},
    {FPF_NUMBER, "number"},
    {FPF_LENGTH, "length"},
    {FPF_PERCENTAGE, "percentage"},
    {FPF_LENGTH_RANGE, "length range"},
    {FPF_LENGTH_CONDITIONAL, "conditional length"},
    {FPF_LENGTH_BP_IP_DIRECTION, "length pair"},
    {FPF_SPACE, "space"},
    {FPF_KEEP, "keep"},
    {FPF_ANGLE, "angle"},
    {FPF_TIME, "time"},
    {FPF_FREQUENCY, "frequency"},
    {FPF_RESOLUTION, "resolution"},
    {FPF_COLOR, "colour"},
    {FPF_CHARACTER, "character"},
    {FPF_STRING, "string"},
    {FPF_NAME, "name"},
    {FPF_ID, "id"},
    {FPF_LANGUAGE, "language"},
    {FPF_URI, "URI"},
};

// The value types and keywords the property takes.
std::string valuesOf(const FPDef& def)
{
    std::vector<std::string> parts;
    for (const TypeWord& type : s_typeWords)
        if (def.has(type.flag))
            parts.emplace_back(type.word);
    std::string values = joined(parts);
    if (def.enumTokens && *def.enumTokens)
        values += (values.empty() ? "" : "; ") + std::string(def.enumTokens);
    if (def.has(FPF_SHORTHAND))
        values = "shorthand" + (values.empty() ? std::string() : ": " + values);
    if (def.has(FPF_COMMA_LIST))
        values += ", comma-separated list";
    else if (def.has(FPF_MULTIPLE) || def.has(FPF_MULTI_PART))
        values += ", several";
    return values;
}

std::string elementName(const FOElementSpec& spec)
{
    return (spec.namespaceUri == name::ns_extensions ? "kzn:" : "fo:") + utf8(spec.element);
}

// The elements that list the property by name or by one of their property groups.
std::vector<std::string> listingElements(const FPDef& def)
{
    std::vector<std::string> elements;
    for (const FOElementSpec& spec : FOElementSpec::all()) {
        if (spec.element.getID() == 0)
            continue;
        const bool byGroup = def.group.getID() != 0 && std::ranges::find(spec.groups, def.group) != spec.groups.end();
        const bool byName = std::ranges::find(spec.properties, def.name) != spec.properties.end();
        if (byGroup || byName)
            elements.push_back(code(elementName(spec)));
    }
    return elements;
}

std::string placementText(FOPlacement placement)
{
    switch (placement) {
    case FOPlacement::Anywhere:
        return {};
    case FOPlacement::InTable:
        return "directly in fo:table";
    case FOPlacement::InTableOrTableAndCaption:
        return "in fo:table or fo:table-and-caption";
    case FOPlacement::InRowGroupOrRow:
        return "in a table body, header, footer or row";
    case FOPlacement::InRowGroupOrMarker:
        return "in a table body, header or footer, or a marker";
    case FOPlacement::OutsideFootnoteInline:
        return "not in the citation of a footnote";
    case FOPlacement::OutsideFloatOrFootnote:
        return "not in a float or a footnote";
    case FOPlacement::OutsideFloat:
        return "not in a float";
    case FOPlacement::InFootnoteInline:
        return "in the citation of a footnote";
    case FOPlacement::InFootnoteBody:
        return "in the body of a footnote";
    case FOPlacement::InTableHeaderOrFooter:
        return "in a table header or footer";
    case FOPlacement::InTableCell:
        return "directly in fo:table-cell";
    case FOPlacement::InRuby:
        return "directly in kzn:ruby or kzn:ruby-container";
    }
    return {};
}

std::string kindText(const FOElementSpec& spec)
{
    if (spec.has(FOKind::Marker))
        return "marker";
    if (spec.has(FOKind::Block))
        return "block";
    if (spec.has(FOKind::Inline))
        return "inline";
    if (spec.has(FOKind::Neutral))
        return "neutral";
    return "-";
}

constexpr std::uint32_t s_contentKinds = FOKind::Block | FOKind::Inline | FOKind::Neutral | FOKind::Marker;

// The parents that name the element in their content rules, and whether a rule takes it by its kind.
std::string parentsOf(const FOElementSpec& element)
{
    std::vector<std::string> parents;
    bool byKind = false;
    for (const FOElementSpec& spec : FOElementSpec::all()) {
        if (spec.element.getID() == 0)
            continue;
        bool named = false;
        for (const FOAccept& rule : spec.content) {
            named = named || std::ranges::find(rule.child.names, element.element) != rule.child.names.end();
            byKind = byKind || (rule.child.kinds & element.kinds & s_contentKinds) != 0;
        }
        if (named)
            parents.push_back(code(elementName(spec)));
    }
    std::string text = joined(parents);
    if (byKind)
        text += (text.empty() ? "where " : "; where ") + kindText(element) + " content is allowed";
    const std::string placement = placementText(element.placement);
    if (!placement.empty())
        text += (text.empty() ? "" : "; ") + placement;
    return text.empty() ? "-" : text;
}

std::string elementProperties(const FOElementSpec& spec)
{
    std::vector<std::string> parts;
    for (ZuName group : spec.groups)
        parts.push_back(utf8(group));
    for (ZuName property : spec.properties)
        parts.push_back(code(utf8(property)));
    return parts.empty() ? "-" : joined(parts);
}

std::string extensionsPage(Notes& notes)
{
    std::ostringstream page;
    page << "# Extension properties and elements\n\n" << s_generatedNote;
    page << "The properties and elements that the engine adds to the XSL-FO and CSS vocabularies. In XSL-FO they are "
            "written in the namespace `urn:gyr:extensions` (prefix `kzn:` here); in CSS a property takes the prefix "
            "`-zu-` (`-kzn-` is read too). The standard XSL-FO properties that CSS takes as extensions (with the "
            "prefix; the plain "
            "name is read too) are listed as well.\n\n";

    page << "## Properties\n\n"
            "A property that no element lists by name or group is accepted on every element and read where it "
            "applies.\n\n"
            "| Property | XSL-FO | CSS | Values | Initial | Inherited | Listed by | What it does |\n"
            "|---|---|---|---|---|---|---|---|\n";
    std::vector<const FPDef*> properties;
    for (std::uint32_t i = 0; i < s_fpdefCount; ++i)
        if (isDocumentedExtension(s_fpdefs[i]))
            properties.push_back(&s_fpdefs[i]);
    std::ranges::stable_sort(properties, {}, [](const FPDef* def) { return utf8(def->name); });
    for (const FPDef* def : properties) {
        const auto [fo, css] = spellings(*def);
        const std::string local = utf8(def->name);
        const std::string initial = def->initialValue && *def->initialValue ? def->initialValue : "";
        const auto listing = listingElements(*def);
        page << "| " << local << " | " << (fo.empty() ? "-" : code(fo)) << " | " << (css.empty() ? "-" : code(css))
             << " | " << cell(valuesOf(*def)) << " | " << (initial.empty() ? "-" : cell(initial)) << " | "
             << (def->isInherited() ? "yes" : "no") << " | " << (listing.empty() ? "every element" : joined(listing))
             << " | " << cell(notes.properties.of(local)) << " |\n";
    }

    page << "\n## Elements\n\n"
            "| Element | Kind | Stands | Properties | What it does |\n"
            "|---|---|---|---|---|\n";
    std::vector<const FOElementSpec*> elements;
    for (const FOElementSpec& spec : FOElementSpec::all())
        if (spec.namespaceUri == name::ns_extensions && spec.element.getID() != 0)
            elements.push_back(&spec);
    std::ranges::stable_sort(elements, {}, [](const FOElementSpec* spec) { return utf8(spec->element); });
    for (const FOElementSpec* spec : elements)
        page << "| " << code(elementName(*spec)) << " | " << kindText(*spec) << " | " << parentsOf(*spec) << " | "
             << elementProperties(*spec) << " | " << cell(notes.elements.of(utf8(spec->element))) << " |\n";
    return page.str();
}

// --- Option keys.

std::string defaultCell(const OptionDescription& option)
{
    if (!option.defaultText)
        return "not set";
    return option.defaultText->isEmpty() ? "empty" : cell(utf8(*option.defaultText));
}

std::string optionsPage()
{
    std::ostringstream page;
    page << "# Option-setting file\n\n" << s_generatedNote;
    page << "The option-setting file has the root `formatter-config` in the namespace `urn:gyr:settings` and one "
            "element per option group beneath it. A group's keys are attributes of its element; its child "
            "elements hold lists and records. The default is the key's value in a group that the file does not "
            "change; \"not set\" leaves the choice to the engine, which decides it from the document or from "
            "another key.\n";
    for (int i = 0; i < s_optionGroupCount; ++i) {
        const OptionGroupKind& kind = optionGroupKind(static_cast<OptionGroup>(i));
        page << "\n## " << utf8(kind.element) << "\n\n";
        if (!kind.create || !kind.describe) {
            page << "This group is not read from the file.\n";
            continue;
        }
        ZuCommonNS::ZuPtr<ZuCommonNS::ZuRCObject> defaults(kind.create(nullptr));
        if (kind.reset)
            kind.reset(*defaults);
        std::vector<std::string> children;
        std::string keys;
        for (const OptionDescription& option : kind.describe(*defaults)) {
            const std::string key = utf8(option.name);
            switch (option.kind) {
            case OptionDescription::Kind::Element:
                children.push_back(code(key));
                break;
            case OptionDescription::Kind::Alias:
                keys += "| " + code(key) + " | an older spelling of another key, read only |\n";
                break;
            case OptionDescription::Kind::Key:
                keys += "| " + code(key) + " | " + defaultCell(option) + " |\n";
                break;
            }
        }
        if (!keys.empty())
            page << "| Key | Default |\n|---|---|\n" << keys;
        if (!children.empty())
            page << (keys.empty() ? "" : "\n") << "Child elements: " << joined(children) << ".\n";
    }
    return page.str();
}

// --- Error codes.

const char* levelWord(std::uint32_t code)
{
    switch (ZuCommonNS::ZuError::levelOf(code)) {
    case ZuCommonNS::ZuErrorLevel::information:
        return "information";
    case ZuCommonNS::ZuErrorLevel::warning:
        return "warning";
    case ZuCommonNS::ZuErrorLevel::error:
        return "error";
    case ZuCommonNS::ZuErrorLevel::fatal:
        return "fatal";
    }
    return "error";
}

std::string errorsPage()
{
    std::ostringstream page;
    page << "# Error codes\n\n" << s_generatedNote;
    page << "Every message the engine reports has a code; its level is in the code's bits. Fatal errors end the "
            "run; the others are queued for the host, which prints them as `file:line:column: warning 10754: "
            "Unknown property: 'x'.`. In a message, {0}, {1}, ... stand for what the report names; a part "
            "in brackets is added only under the condition it names, and \\\\n is a line break.\n\n"
            "| Code | Hex | Level | Message |\n|---|---|---|---|\n";
    std::map<std::uint32_t, std::string> messages;
    // The message table's codes, then those that their issuers word themselves.
    std::vector<ErrorMessagePiece> pieces = errorMessagePieces();
    for (std::vector<ErrorMessagePiece> more :
         {GyrEngine::glyphReportMessages(), GyrEngine::areaTreeLoadingMessages(), GyrAnalyzer::findingMessages()})
        pieces.insert(pieces.end(), more.begin(), more.end());
    for (const ErrorMessagePiece& piece : pieces) {
        std::string text = cell(utf8(piece.text));
        if (!piece.condition.empty())
            text = "[" + cell(utf8(piece.condition)) + ": " + trimmed(text) + "]";
        std::string& message = messages[piece.code];
        message += (message.empty() || piece.condition.empty() ? "" : " ") + text;
    }
    for (const auto& [number, message] : messages) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", number);
        page << "| " << number << " | " << hex << " | " << levelWord(number) << " | " << message << " |\n";
    }
    return page.str();
}

// --- Writing and checking.

struct Page
{
    const char* file;
    std::string text;
};

bool sameAsFile(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream current;
    current << in.rdbuf();
    return current.str() == text;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "usage: gyr-docs [--check] NOTES DIR\n";
        return 2;
    }
    const char* notesPath = argv[check ? 2 : 1];
    const std::string dir = argv[check ? 3 : 2];

    Notes notes;
    if (!readNotes(notesPath, notes))
        return 2;
    const Page pages[] = {
        {"extensions.md", extensionsPage(notes)},
        {"options.md", optionsPage()},
        {"errors.md", errorsPage()},
    };

    int status = 0;
    for (const auto& [table, kind] :
         {std::pair{&notes.properties, "property"}, std::pair{&notes.elements, "element"}}) {
        for (const auto& entry : table->notes)
            if (!table->used.contains(entry.first)) {
                std::cerr << notesPath << ": the note for " << kind << " " << entry.first
                          << " names no extension of the engine's tables\n";
                status = 1;
            }
        for (const std::string& missing : table->missing) {
            std::cerr << notesPath << ": " << kind << " " << missing << " has no note\n";
            status = 1;
        }
    }

    for (const Page& page : pages) {
        const std::string path = dir + "/" + page.file;
        if (check) {
            if (!sameAsFile(path, page.text)) {
                std::cerr << path
                          << " is not what the engine's tables say: run `cmake --build --preset dev "
                             "--target docs` and commit the result\n";
                status = 1;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << page.text;
        if (!out) {
            std::cerr << "gyr-docs: cannot write " << path << "\n";
            status = 2;
        }
    }
    return status;
}
