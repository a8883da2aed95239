// The names the option-setting file is read by: its namespaces, its root and group elements, and the words of its
// values. Each is interned once and then compared as a number.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine::settingsNames {

using ZuCommonNS::ZuName;

#define GYR_SETTINGS_NAME(function, text)                                                                              \
    inline ZuName function()                                                                                           \
    {                                                                                                                  \
        static const ZuName s_name(u"" text);                                                                          \
        return s_name;                                                                                                 \
    }

GYR_SETTINGS_NAME(settingsNamespace, "urn:gyr:settings")
GYR_SETTINGS_NAME(extensionNamespace, "urn:gyr:extensions")
GYR_SETTINGS_NAME(root, "formatter-config")
GYR_SETTINGS_NAME(formatterGroup, "formatter-settings")
GYR_SETTINGS_NAME(fontGroup, "font-settings")
GYR_SETTINGS_NAME(pdfGroup, "pdf-settings")
GYR_SETTINGS_NAME(textGroup, "text-settings")
GYR_SETTINGS_NAME(xsltGroup, "xslt-settings")
GYR_SETTINGS_NAME(mathmlGroup, "mathml-settings")
GYR_SETTINGS_NAME(svgGroup, "svg-settings")
GYR_SETTINGS_NAME(mifGroup, "mif-settings")
GYR_SETTINGS_NAME(cgmGroup, "cgm-settings")
GYR_SETTINGS_NAME(psGroup, "ps-settings")
GYR_SETTINGS_NAME(analyzerGroup, "analyzer-settings")
GYR_SETTINGS_NAME(trueWord, "true")
GYR_SETTINGS_NAME(yesWord, "yes")
GYR_SETTINGS_NAME(html, "html")
GYR_SETTINGS_NAME(xhtml, "xhtml")

#undef GYR_SETTINGS_NAME

} // namespace GyrEngine::settingsNames
