// The part of the image library's parameter record that comes from the settings: the loader, the network and
// program options, the MathML and CGM settings, the multimedia types, the GS1-128 identifiers and the font manager.
// Image loading adds what comes from the area; the settings' graphic information fills the rest from the defaults.
#pragma once

#include "graphic/GYRParameters.h"

#include <map>

namespace GyrEngine {

class QmSettings;

struct SettingsParameters
{
    GyrGraphic::GYRMultimediaMime multimedia;
    std::map<int, GyrGraphicBarcode::GS1_128_AI> gs1Identifiers;
};

// Fills `parameters` from `settings`; `storage` keeps what the record points to and must outlive it.
void fillFromSettings(const QmSettings& settings, GyrGraphic::GYRParameters& parameters, SettingsParameters& storage);

} // namespace GyrEngine
