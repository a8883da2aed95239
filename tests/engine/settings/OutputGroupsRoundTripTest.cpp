// An option file that sets every key of every output group to a value other than its default survives a load,
// a save and a second load.
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;

namespace {

// Writes the same run of compression and downsampling keys three times, with the suffixes "",
// "-default" and "-minimum". The numbers are shifted by n, so a value read into the wrong profile
// no longer matches: the second round gives color-jpeg-quality-default="52",
// color-downsampling-target-dpi-default="102" and monochrome-downsampling-above-dpi-default="902".
std::string pdfProfiles()
{
    // Every piece appended ends with a space, the last one too, because the caller puts its next
    // attribute directly behind the result.
    std::string keys;
    // The empty suffix yields the plain key names. The compression word applies to the color and
    // grayscale keys; the monochrome keys take runlength in each round.
    const std::pair<const char*, const char*> profiles[] = {
        {"", "jpeg"}, {"-default", "zlib"}, {"-minimum", "keeplzw"}};
    int n = 0;
    for (const auto& [suffix, compression] : profiles) {
        // Counted up before use, so n runs from 1 to 3 and decimal-part-digits becomes 1, 2 and 3.
        ++n;
        // Both families get equal values within a round; it is n and the compression word that
        // tell the rounds apart.
        for (const char* family : {"color", "grayscale"})
            keys += std::string(family) + "-compression" + suffix + "=\"" + compression + "\" " + family +
                    "-jpeg-quality" + suffix + "=\"" + std::to_string(50 + n) + "\" " + family + "-downsampling" +
                    suffix + "=\"average\" " + family + "-downsampling-target-dpi" + suffix + "=\"" +
                    std::to_string(100 + n) + "\" " + family + "-downsampling-above-dpi" + suffix + "=\"" +
                    std::to_string(600 + n) + "\" ";
        keys += std::string("monochrome-compression") + suffix + "=\"runlength\" monochrome-downsampling" + suffix +
                "=\"subsampling\" monochrome-downsampling-target-dpi" + suffix + "=\"" + std::to_string(700 + n) +
                "\" monochrome-downsampling-above-dpi" + suffix + "=\"" + std::to_string(900 + n) +
                "\" text-and-lineart-compression" + suffix + "=\"false\" object-compression" + suffix +
                "=\"false\" pass-through" + suffix + "=\"png jpeg\" decimal-part-digits" + suffix + "=\"" +
                std::to_string(n) + "\" ";
    }
    return keys;
}

// One configuration with nine group elements. The test compares values as text, so each must be
// spelled the way a save writes it: eol-marker is "crlf" here, because "CRLF" would load as well
// but come back in lower case. A key added to a group has to be added here too, with a value other
// than its default, or the test reports it as not set.
std::string everyKey()
{
    // The raw string is cut in two to let the profile keys in between. The blank before its first
    // closing delimiter keeps transparency="false" apart from the first of them.
    return R"(<formatter-config>
<pdf-settings pdf-version="PDF2.0" tagged-pdf="true" error-on-tagged-pdf-fault="true" import-tagged-pdf="true"
  new-tagging-mode="true" default-output-intent="FOGRA39" accept-all-output-intent="false" error-on-pdfx-fault="false"
  EPS-processor="distiller" ghostscript="/usr/bin/gs" gs-add-options="-dSAFER" joboptions="print.joboptions"
  embed-all-fonts="base14" error-on-embed-fault="true" error-on-missing-glyph="true" embed-font-encoding="UTF-16"
  embed-subset-font-percentage="40" encryption-level="256AES" encrypt-metadata="false"
  printing-allowed="low-resolution" no-changing="true" no-content-copying="true"
  no-adding-or-changing-comments="true" no-fill-form="true" no-accessibility="true" no-assemble-doc="true"
  image-color-profile="false" transparency="false" )" +
           pdfProfiles() +
           R"(use-launch-for-local-file="false" color-conversion="black-to-cmyk" multimedia-treatment="link"
  page-labels="false" scale-page-width="90%" scale-page-height="200mm" linearized="true" overprint="all stroke"
  real-value-limit="3" real-value-limit-modify="true" reverse-page="true" import-annotation-types="Text Link"
  embed-std-output-intent="true" transparency-color-space="DeviceCMYK" remove-IVS-from-bookmark="true"
  pages-max-kids="8" xmp-padding="100" creator="Maker" producer="Producer" draw-test-border="true"
  allow-javascript="false" embed-lower-pdf-in-upper-majaor-version="true" allow-deprecated-annotation="false"
  check-tag-relationship="true">
<embed-font font="Serif"/><embed-font font="Sans"/>
<tag-role-map><tag-element tag-derived-name="Chapter" tag-base-name="Sect"/></tag-role-map></pdf-settings>
<ps-settings noembed-font="true" use-launch-for-local-file="false" transparency="true"/>
<mathml-settings scriptminsize="6pt" thinLine="1px" mathDisplay="block" miColor="green">
<variant-font mathvariant="bold" fontfamily="Serif Bold" center-shift="0.5">
<font-entry script="Grek" fontfamily="Greek" scale="1.2" unicode-range="U+391-3A9"/></variant-font>
<operator-dictionary><entry operator="+" form="infix" lspace="2pt"/></operator-dictionary></mathml-settings>
<svg-settings svg-version="Tiny" gzip-compression="true" image-processing="copy" copy-image-path="images"
  embed-all-fonts="true" error-on-embed-fault="false" format="2" image-conversion="png" jpeg-quality="60"
  singlefile="true" rename-copy-image="true" copy-image-prefix="img-" encoding="UTF-16"
  image-downsampling-dpi="150" image-downsampling-method="2" single-page-number="true"
  single-file-max-height="30cm" single-file-max-pages="4"><embed-font font="Mono"/></svg-settings>
<mif-settings output-mode="block" units="cm" char-units="q" image-processing="link"/>
<cgm-settings output-text="true" output-text-ext="txt" issue-unknown-element="true"
  issue-unsupported-element="true" default-absolute-line-width-ratio="0.5"
  default-absolute-bundled-line-width-ratio="0.6" default-absolute-hatch-line-width-ratio="0.7"
  default-absolute-marker-size-ratio="0.8" default-absolute-bundled-marker-size-ratio="0.9"
  default-line-cap="round" default-edge-cap="square" default-line-join="bevel" default-edge-join="round"
  default-mitre-limit="4" default-restricted-text-type="boxed-cap" line-terminator-arrowhead="open"
  line-terminator-dot="filled" highlight-color="yellow" highlight-operation="xor" fallback-font="Arial">
<line-style index="3" pattern="4 2" cycle-length="6" dash-cap="butt" line-cap="round" line-join="bevel"/>
</cgm-settings>
<text-settings encoding="ISO-8859-1" eol-marker="crlf"/>
<xslt-settings command="xsltproc" param-option="--stringparam" xinclude="true">
<param name="lang" value="de"/><stylesheet ns="urn:doc" href="doc.xsl"/></xslt-settings>
<analyzer-settings analyze="false" end-blank-pages="false" end-blank-pages-limit="4" hyphen="false"
  hyphen-limit="5" line-start-end="false" line-start-limit="6" line-start-repeat-limit="3" line-end-limit="7"
  line-end-repeat-limit="4" page-widow="false" page-widow-limit-em="3.5" page-widow-limit-percent="20"
  paragraph-widow="false" paragraph-widow-limit-em="1.5" paragraph-widow-limit-percent="10"
  unbalanced-spread="false" unbalanced-spread-limit="2mm" units="in"/>
</formatter-config>
)";
}

std::string save(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    return out.str();
}

// The attributes of each group element, by group, as a saved file holds them.
std::map<std::string, std::map<std::string, std::string>> attributesByGroup(const std::string& file)
{
    // A group enters the map through its first attribute, so an element without attributes leaves
    // no entry. If a group element occurs twice, its keys merge and the later value stays.
    std::map<std::string, std::map<std::string, std::string>> groups;
    // The name must end in "-settings", which passes over formatter-config and children such as
    // embed-font. The attributes may be spread over several lines, since \s also matches line
    // breaks, and the tag may close with or without a slash.
    static const std::regex element(R"re(<([a-z]+-settings)((?:\s+[A-Za-z-]+="[^"]*")*)\s*/?>)re");
    // This pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string; hence the delimiter "re".
    static const std::regex attribute(R"re(([A-Za-z-]+)="([^"]*)")re");
    for (std::sregex_iterator it(file.begin(), file.end(), element), end; it != end; ++it) {
        // A named copy, because the inner iterator keeps pointing into this string while it runs;
        // a temporary would be gone after the iterator was made.
        std::string attributes = (*it)[2];
        // The default-constructed iterator from the outer loop marks the end for this one as well.
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a)
            groups[(*it)[1]][(*a)[1]] = (*a)[2];
    }
    return groups;
}

// Two checks complete each other. Equal saves show that the written form is stable, but a key
// dropped by the first load would be absent from both, so the saved file is also compared key by
// key with the input.
TEST(OutputGroupsRoundTrip, EveryKeyOfEveryGroupSurvivesLoadSaveLoad)
{
    ZuPtr<QmSettings> first(new QmSettings());
    std::istringstream in(everyKey());
    first->loadSettings(in, true, u"file:///opt/options/");
    std::string saved = save(*first);

    // A fresh container, so that whatever the second save holds can only have come from the saved
    // text.
    ZuPtr<QmSettings> second(new QmSettings());
    std::istringstream again(saved);
    second->loadSettings(again, true, u"file:///opt/options/");
    // Compares the whole text, which also covers child elements and their order.
    EXPECT_EQ(save(*second), saved);

    // Every key the file named is written back, with a value that reads back to itself.
    auto written = attributesByGroup(everyKey());
    auto reread = attributesByGroup(saved);
    // pdf, ps, mathml, svg, mif, cgm, text, xslt and analyzer. An element that the pattern failed
    // to match would otherwise drop out of both loops unnoticed.
    ASSERT_EQ(written.size(), 9u);
    // And the file names every key that a group writes: none is left at its default.
    for (const auto& [group, attributes] : written)
        for (const auto& [key, value] : reread[group])
            EXPECT_TRUE(attributes.count(key)) << "not set by the file: " << group << " " << key;
    // Indexing a missing group or key creates an empty entry, so a lost key fails as an empty
    // string against the expected value. This also catches a whole group that was not saved, over
    // which the loop before has nothing to visit.
    for (const auto& [group, attributes] : written)
        for (const auto& [key, value] : attributes)
            EXPECT_EQ(reread[group][key], value) << group << " " << key;
    // The map holds only attributes of the group elements themselves, so the children are looked
    // up as text. Some entries are just the beginning or a part of an element.
    for (const char* child :
         {"<embed-font font=\"Serif\"/>", "<embed-font font=\"Sans\"/>", "tag-derived-name=\"Chapter\"",
          "<variant-font mathvariant=\"bold\"", "unicode-range=\"U+391-3A9\"",
          "<entry operator=\"+\" form=\"infix\" lspace=\"2pt\"/>", "<embed-font font=\"Mono\"/>",
          "<line-style index=\"3\" pattern=\"4 2\" cycle-length=\"6\"", "<param name=\"lang\" value=\"de\"/>",
          "<stylesheet ns=\"urn:doc\" href=\"doc.xsl\"/>"})
        EXPECT_NE(saved.find(child), std::string::npos) << child;
}

} // namespace
