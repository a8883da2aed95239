// The option groups a settings container holds, and how each is made, copied, reset, loaded and saved.
//
// QmSettings holds one object of each group, or none (then its nearest ancestor's answers). It knows the groups
// only through their kinds: each group class defines its kind beside itself, so that the container creates, copies
// and walks the groups as data, in the orders the file format and the container's rules fix.
#pragma once

#include "common/ZuName.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ZuCommonNS {
class ZuRCObject;
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

class QmSettings;
struct OptionDescription;

enum class OptionGroup : std::uint8_t
{
    Formatter,
    PDF,
    TEXT,
    XSLT,
    MathML,
    SVG,
    MIF,
    CGM,
    PS,
    Analyzer,
};

inline constexpr int s_optionGroupCount = 10;

struct OptionGroupKind
{
    OptionGroup group;
    // The group's element beneath the root of the option-setting file.
    ZuCommonNS::ZuName element;
    // A new group at its defaults; `owner` is the container that will hold it. Null while the group is not built.
    ZuCommonNS::ZuRCObject* (*create)(const QmSettings* owner);
    // A copy for a child container that loads the group. Null: the group is never copied, and a child that does not
    // own one skips its element.
    ZuCommonNS::ZuRCObject* (*copy)(const ZuCommonNS::ZuRCObject& group);
    // Back to the defaults, before a resetting load. Null: a resetting load keeps the group as it is.
    void (*reset)(ZuCommonNS::ZuRCObject& group);
    // Reads the group's element, on which the parser stands.
    void (*load)(ZuCommonNS::ZuRCObject& group, ZuCommonNS::ZuXmlParser& parser);
    void (*save)(const ZuCommonNS::ZuRCObject& group, ZuCommonNS::ZuXmlSerializer& serializer);
    // Undoes what a document's own configuration may not change: given the group a child container loaded and the
    // parent's group, puts the parent's value back wherever the child's would loosen a limit or name a program or
    // folder. Null: nothing to restrict.
    void (*restrict)(ZuCommonNS::ZuRCObject& child, const ZuCommonNS::ZuRCObject& parent);
    // The group's keys and child elements, with the defaults of `defaults` (a group as `create` and `reset` make it).
    std::vector<OptionDescription> (*describe)(const ZuCommonNS::ZuRCObject& defaults);
};

// The kind of each group, defined beside the group's class.
const OptionGroupKind& formatterGroupKind();
const OptionGroupKind& pdfGroupKind();
const OptionGroupKind& textGroupKind();
const OptionGroupKind& xsltGroupKind();
const OptionGroupKind& mathmlGroupKind();
const OptionGroupKind& svgGroupKind();
const OptionGroupKind& mifGroupKind();
const OptionGroupKind& cgmGroupKind();
const OptionGroupKind& psGroupKind();
const OptionGroupKind& analyzerGroupKind();

const OptionGroupKind& optionGroupKind(OptionGroup group);

} // namespace GyrEngine
