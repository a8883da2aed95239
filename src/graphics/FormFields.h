// Interactive forms: the document-wide registry of form fields and the four formatting steps that the extension
// form elements hand their hooks to.
//
// A form becomes a block area listing its fields' names; a field becomes an inline form-field area whose traits
// carry what a renderer needs to write the field; options and event scripts become lines of that area's option
// and event lists. Fields that share a name are one field: the first of a name is recorded in the area root's
// QmFieldManager, and later fields of that name are compared with the record and take its values.
#pragma once

#include "common/ZuValue.h"
#include "properties/FPName.h"

#include <array>
#include <cstdint>
#include <map>

namespace GyrEngine {

class Area;
class FObject;

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuValue;

// The record of the first field registered under a name.
struct QmFieldInfo
{
    static constexpr int s_valueCount = 27;

    // The properties recorded, in record order.
    static const std::array<FPName, s_valueCount>& recordedProperties();

    QmFieldInfo() = default;
    QmFieldInfo(const QmFieldInfo& other) = default;
    QmFieldInfo& operator=(const QmFieldInfo& other) = default;

    std::int32_t fieldType = 0; // the name id of the field-type keyword
    std::array<ZuValue, s_valueCount> values;
};

// Field names (ordered by UTF-16 code units) to the record of their first field; owned by the area root.
class QmFieldManager : public std::map<UnicodeString, QmFieldInfo>
{
};

// The formatting steps of a form.
class FormImpl
{
public:
    static void startFormatting(FObject* fo);
    static void endFormatting(FObject* fo);
};

// The formatting steps of a form field.
class FormFieldImpl
{
public:
    static void beforeFormatting(FObject* fo);
    static void startFormatting(FObject* fo);
    static void endFormatting(FObject* fo);

    // Compares the field area with the record of its name (entering it when the name is new): a differing type is
    // reported, and each differing property the type compares is reported and takes the recorded value.
    static void registerField(FObject* fo, Area* area, QmFieldManager& manager);
};

// One option of a list or combo box: a line of its field's option list.
class FormFieldOptionImpl
{
public:
    static void startFormatting(FObject* fo);
};

// An event script of a field: a line of its field's event list.
class FormFieldEventImpl
{
public:
    static void startFormatting(FObject* fo);
};

} // namespace GyrEngine
