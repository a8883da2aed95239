/*
 * Copies the settings that image loading needs into the image library's parameter record, some by
 * value and some as pointers. The MathML and CGM pointers lead into the settings' own groups,
 * while the multimedia types and the GS1 table are built in the caller's storage, so the settings
 * have to outlive the record as well. A settings group that is absent leaves its fields of the
 * record as the caller had them.
 */
#include "graphics/GraphicParameters.h"

#include "settings/CgmSettings.h"
#include "settings/FormatterSettings.h"
#include "settings/MathMLSettings.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

void fillFromSettings(const QmSettings& settings, GyrGraphic::GYRParameters& parameters, SettingsParameters& storage)
{
    parameters.loader = settings.getGraphicLoader();
    parameters.fontManager = settings.getFontManager();
    parameters.connectTimeout = settings.getInternetConnectTimeout();
    parameters.connectRetries = settings.getInternetConnectRetries();
    parameters.connectBackoff = settings.getInternetConnectBackoff();
    parameters.ignoreCertificateErrors = settings.isIgnoreCertificateError();
    parameters.responsiveSvgSize = settings.isResponsiveSvgSize();
    parameters.externalEntities = settings.isExternalEntity();
    if (const PDFSettings* pdf = settings.getGroup<PDFSettings>()) {
        // The value crosses as a plain number, so the two enumerations have to keep matching
        // values.
        parameters.epsProcessor = GyrGraphic::EPSPROCESSOR(int(pdf->getEPSProcessor()));
        parameters.ghostscript = pdf->getGhostscript();
        parameters.ghostscriptOptions = pdf->getGsAddOptions();
        parameters.jobOptions = pdf->getJoboptions();
    }
    if (const MathMLSettings* mathML = settings.getGroup<MathMLSettings>())
        parameters.mathML = &mathML->members();
    if (const CgmSettings* cgm = settings.getGroup<CgmSettings>())
        parameters.cgm = &cgm->members();
    if (const FormatterSettings* formatter = settings.getFormatterSettings()) {
        const FormatterSettings::MultimediaTypes& types = formatter->members().multimedia;
        // One list with content is enough to hand over all three; otherwise the pointer is left
        // alone.
        if (!types.audio.empty() || !types.video.empty() || !types.flash.empty()) {
            storage.multimedia = {types.audio, types.video, types.flash};
            parameters.multimedia = &storage.multimedia;
        }
        // Keyed by the identifier's digits as a number, a wildcard digit as 9.
        for (const FormatterSettings::GS1ApplicationIdentifier& ai : formatter->members().gs1Identifiers) {
            GyrGraphicBarcode::GS1_128_AI record;
            record.digitCount = ai.digitCount;
            int key = 0;
            // All four slots are copied, but only the first digitCount enter the key: 3, 1, 0 and
            // 0xFF give 3109 with a count of 4, and 31 with a count of 2.
            for (int i = 0; i < 4; ++i) {
                record.digits[i] = ai.digits[i];
                if (i < ai.digitCount)
                    key = key * 10 + (ai.digits[i] == 0xFF ? 9 : ai.digits[i]);
            }
            record.minimumLength = ai.minimumLength;
            record.maximumLength = ai.maximumLength;
            record.dataType = ai.dataType;
            // A later identifier with the same key replaces the earlier one.
            storage.gs1Identifiers[key] = record;
        }
        if (!storage.gs1Identifiers.empty())
            parameters.gs1Identifiers = &storage.gs1Identifiers;
    }
}

} // namespace GyrEngine
