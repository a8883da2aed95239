#include "graphics/FormFieldArea.h"

#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "graphic/QmGraphicImage.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;
using GyrGraphic::QmGraphicImage;

FormFieldArea::FormFieldArea(ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy) {}

FormFieldArea::~FormFieldArea() = default;

ZuName FormFieldArea::getAreaName() const
{
    return name::FormField;
}

ZuValue FormFieldArea::getGraphicImage(ZuName name) const
{
    QmGraphicImage* image = nullptr;
    if (name == name::field_button_icon)
        image = m_iconImage1.get();
    else if (name == name::field_button_icon_second)
        image = m_iconImage2.get();
    else if (name == name::field_button_icon_third)
        image = m_iconImage3.get();
    return image ? ZuValue(static_cast<ZuRCObject*>(image)) : ZuValue();
}

QmGraphicImage* FormFieldArea::getIcon(int state) const
{
    switch (state) {
    case 0:
        return m_iconImage1.get();
    case 1:
        return m_iconImage2.get();
    case 2:
        return m_iconImage3.get();
    default:
        return nullptr;
    }
}

void FormFieldArea::initIconImage()
{
    const std::pair<ZuPtr<QmGraphicImage>*, ZuName> icons[] = {
        {&m_iconImage1, name::field_button_icon},
        {&m_iconImage2, name::field_button_icon_second},
        {&m_iconImage3, name::field_button_icon_third},
    };
    GraphicImageLoader loader;
    for (const auto& [icon, property] : icons) {
        if (*icon)
            continue;
        ZuPtr<ZuRCObject> image = loader.loadGraphicImage(this, property, -1);
        *icon = zu_cast<QmGraphicImage>(image.get());
    }
}

void FormFieldArea::begin()
{
    InlineArea::begin();
    initIconImage();
}

ZuPtr<Area> FormFieldArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineArea::clone(deep);
    if (auto* field = zu_cast<FormFieldArea>(copy.get())) {
        field->m_iconImage1 = m_iconImage1;
        field->m_iconImage2 = m_iconImage2;
        field->m_iconImage3 = m_iconImage3;
    }
    return copy;
}

void FormFieldArea::finishAttributes()
{
    InlineArea::finishAttributes();
    if (hasFlag(AreaFlag::Loaded))
        initIconImage();
}

} // namespace GyrEngine
