// The PDF option group: versions and what they impose, image profiles, word lists, keys and the file form.
#include "Utf8.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using ZuCommonNS::ZuPtr;
using V = PDFSettings::PDFVERSION;

namespace {

// Reads the element into a container the caller holds, reset first with init.
void loadInto(QmSettings& settings, const std::string& pdfElement, bool init)
{
    // The wrapper makes the fragment a complete document and lets a test add a sibling such as
    // ps-settings.
    std::istringstream in("<formatter-config>" + pdfElement + "</formatter-config>");
    // With init true the container is reset before reading. Tests that check what survives a
    // second load pass false.
    settings.loadSettings(in, init, u"file:///opt/options/");
}

// A new container with the element read into it.
ZuPtr<QmSettings> load(const std::string& pdfElement)
{
    ZuPtr<QmSettings> settings = ZuCommonNS::makeZu<QmSettings>();
    loadInto(*settings, pdfElement, true);
    return settings;
}

// The cut runs from the PDF start tag up to the PostScript group's, so it includes the line break
// after the element. Both tags have to be present in that order.
std::string savedPdf(const QmSettings& settings)
{
    std::ostringstream out;
    settings.saveSettings(out);
    std::string text = out.str();
    auto start = text.find("<pdf-settings");
    auto end = text.find("<ps-settings");
    return text.substr(start, end - start);
}

// Mutable access from a const container, unchecked. The reference is good only while the container
// lives.
PDFSettings& pdf(const QmSettings& settings)
{
    return *settings.getGroup<PDFSettings>();
}

// Tests for presence alone, so the order of attributes in the saved text does not matter to
// callers.
bool has(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

TEST(PdfGroup, Defaults)
{
    PDFSettings group;
    EXPECT_EQ(group.getPDFVersion(), PDFSettings::PDF15);
    // In this getter true asks for the stored choice, and false for what the version in force
    // makes of it.
    EXPECT_EQ(group.getEmbedAllFonts(true), PDFSettings::EMBED_ALL);
    EXPECT_EQ(group.getJPEGQuality(), 80);
    EXPECT_EQ(group.getImageDownSampling(), PDFSettings::DOWNSAMPLING_NONE);
    EXPECT_EQ(group.getImageDownSamplingTarget(), 300);
    // By default, downsampling begins at one and a half times the target: 450 for 300, and 1800
    // for 1200 in the monochrome case.
    EXPECT_EQ(group.getImageDownSamplingDPI(), 450);
    EXPECT_EQ(group.getMonochromeImageDownSamplingTarget(), 1200);
    EXPECT_EQ(group.getMonochromeImageDownSamplingDPI(), 1800);
    // The minimum profile has defaults of its own: auto2k, zlib and no pass-through, where the
    // current profile has auto, ccitt4 and all.
    EXPECT_EQ(group.getImageCompression(PDFSettings::PROFILE_MINIMUM), PDFSettings::COMPRESSION_AUTO2K);
    EXPECT_EQ(group.getMonochromeImageCompression(PDFSettings::PROFILE_MINIMUM), PDFSettings::MONOCHROME_ZLIB);
    EXPECT_EQ(group.getDecimalPartDigits(PDFSettings::PROFILE_MINIMUM), 3);
    EXPECT_EQ(group.getPassThrough(PDFSettings::PROFILE_CURRENT), UnicodeString(u"all"));
    EXPECT_EQ(group.getPassThrough(PDFSettings::PROFILE_DEFAULT), UnicodeString(u"all"));
    EXPECT_EQ(group.getPassThrough(PDFSettings::PROFILE_MINIMUM), UnicodeString(u"none"));
    EXPECT_EQ(group.getPrintingAllowed(), PDFSettings::PRINT_HIGH_RESOLUTION);
    EXPECT_EQ(group.getEncryptionLevel(), PDFSettings::ENCRYPT_128RC4);

    // An element without attributes leaves the defaults in place, and they are written out in
    // full. Values of the minimum profile carry the suffix -minimum.
    auto settings = load("<pdf-settings/>");
    std::string saved = savedPdf(*settings);
    for (const char* piece :
         {R"(<pdf-settings pdf-version="PDF1.5" tagged-pdf="false" import-tagged-pdf="false")",
          R"(embed-all-fonts="true")", R"(encryption-level="128RC4")", R"(printing-allowed="high-resolution")",
          R"(color-compression="auto")", R"(color-compression-minimum="auto2k")", R"(monochrome-compression="ccitt4")",
          R"(monochrome-compression-minimum="zlib")", R"(pass-through-minimum="none")", R"(color-conversion="none")",
          R"(multimedia-treatment="embed")", R"(transparency-color-space="DeviceRGB")", R"(pages-max-kids="10")",
          R"(xmp-padding="2000")"})
        EXPECT_TRUE(has(saved, piece)) << piece;
    // Options that have no value, or stand at a default not worth writing, must leave no trace.
    // The piece "password" covers the user and the owner attribute at once.
    for (const char* absent : {"error-on-tagged-pdf-fault", "accept-all-output-intent", "EPS-processor", "password",
                               "ghostscript", "<embed-font", "<tag-role-map"})
        EXPECT_FALSE(has(saved, absent)) << absent;
    // Without fonts or a role map there are no children, so the element closes itself.
    EXPECT_TRUE(has(saved, "/>\n"));
}

TEST(PdfGroup, VersionTexts)
{
    struct Case
    {
        const char16_t* text;
        int version; // -1: no version
    };
    // Case is ignored and the leading "PDF" may be missing, but a space in front or inside makes
    // the text unreadable. A year selects an edition: PDF/X-1a:2001 is 101, while the undated form
    // is 104. A base version has to suit the standard, so PDF1.6/A-3u is 683 but PDF1.4/A-2 and
    // PDF1.4/UA-1 give no version.
    const Case cases[] = {
        {u"PDF/X-4", 107},
        {u"pdf/x-4:2008", 107},
        {u"/X-4P", 108},
        {u"1.7", 4},
        {u"PDF/X-1a", 104},
        {u"PDF/X-3", 106},
        {u"PDF/X-1a:2001", 101},
        {u"PDF/X-3:2002", 103},
        {u"PDF1.4/A-1a", -1},
        {u"PDF1.4/A-2", -1},
        {u"PDF1.6/A-3u", 683},
        {u"PDF/UA-1", 1002},
        {u"PDF/UA-1:2014", 1002},
        {u"PDF1.7/UA-1", 1004},
        {u" PDF1.4", -1},
        {u"PDF 1.4", -1},
        {u"PDF2.0", 10},
        {u"PDF/A-1b", 400},
        {u"PDF1.5/A-2b:2011", 642},
        {u"PDF1.4/UA-1", -1},
    };
    for (const Case& c : cases) {
        // The result can be empty, so it is tested before it is dereferenced, and an empty one is
        // mapped to -1 to match the table.
        auto version = PDFSettings::readPDFVersion(c.text);
        EXPECT_EQ(version ? int(*version) : -1, c.version) << utf8(c.text);
    }
    // Every version's text reads back as itself.
    for (int value = 0; value <= 1004; ++value) {
        auto v = static_cast<V>(value);
        // The numbering has gaps, so numbers that stand for no version are passed over.
        if (!PDFSettings::isPDFVersion(v))
            continue;
        // The version text is a plain char string. The -1 tells ICU that it ends at the NUL, and
        // US_INV selects the conversion for invariant characters.
        auto read = PDFSettings::readPDFVersion(UnicodeString(PDFSettings::getPDFVersionStr(v), -1, US_INV));
        // ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(read) << value;
        EXPECT_EQ(*read, v);
    }
    EXPECT_STREQ(PDFSettings::getPDFVersionStr(V(7)), "PDF1.4");
    EXPECT_EQ(PDFSettings::getPDFBaseVersion(V(7)), V(7));
    EXPECT_EQ(PDFSettings::getPDFVersionPart(V(7)), 0);
    // 106 and 107 are PDF/X-3 and PDF/X-4 in the table above, the two neighbours between which
    // transparency becomes available.
    EXPECT_FALSE(PDFSettings::isSupportTransparency(V(106)));
    EXPECT_TRUE(PDFSettings::isSupportTransparency(V(107)));
    EXPECT_TRUE(PDFSettings::isControlPermission(V(1003)));
    EXPECT_FALSE(PDFSettings::isControlPermission(V(683)));
    EXPECT_TRUE(PDFSettings::isUnicodeTextRequired(V(653)));
    EXPECT_FALSE(PDFSettings::isUnicodeTextRequired(V(642)));
    EXPECT_TRUE(PDFSettings::isNeedTagged(V(661)));
    EXPECT_FALSE(PDFSettings::isSupportImageColorProfile(V(104)));

    PDFSettings group;
    // A number that is no version is ignored, and the version already set stays in force.
    for (int ignored : {5, 102})
        group.setPDFVersion(V(ignored));
    EXPECT_EQ(group.getPDFVersion(), PDFSettings::PDF15);
    group.setPDFVersion(V(1004));
    EXPECT_EQ(group.getPDFVersion(), PDFSettings::PDF17UA1_2014);
}

TEST(PdfGroup, WhatTheVersionImposes)
{
    PDFSettings group;
    // Both restrictions are stored while the default version is in force, which accepts them.
    // Setting them after the change to PDF/A would have no effect.
    group.setPrintingAllowed(PDFSettings::PRINT_NONE);
    group.members().noChanging = true;
    group.setPDFVersion(PDFSettings::PDFA1b_2005);
    // The version masks the stored value without erasing it: false gives full printing under
    // PDF/A, true still gives PRINT_NONE.
    EXPECT_EQ(group.getPrintingAllowed(false), PDFSettings::PRINT_HIGH_RESOLUTION);
    EXPECT_EQ(group.getPrintingAllowed(true), PDFSettings::PRINT_NONE);
    EXPECT_FALSE(group.isNoChanging(false));
    EXPECT_TRUE(group.isNoChanging(true));
    // Under PDF/A the setter itself does nothing, so the stored value remains PRINT_NONE and does
    // not become low resolution.
    group.setPrintingAllowed(PDFSettings::PRINT_LOW_RESOLUTION);
    EXPECT_EQ(group.getPrintingAllowed(true), PDFSettings::PRINT_NONE);

    group.setPDFVersion(PDFSettings::PDFX1a_2003);
    // Whatever conversion is stored from this list, PDF/X-1a reports conversion to CMYK, even for
    // RGB_NONE.
    for (auto stored : {PDFSettings::RGB_NONE, PDFSettings::RGB_BLACK_TO_CMYK, PDFSettings::RGB_GRAY_TO_CMYK,
                        PDFSettings::RGB_ALL_CMYK}) {
        group.setRGBConversion(stored);
        EXPECT_EQ(group.getRGBConversion(false), PDFSettings::RGB_ALL_CMYK);
    }
    // Conversion to gray is the stored choice that PDF/X-1a leaves alone.
    group.setRGBConversion(PDFSettings::RGB_ALL_GRAY);
    EXPECT_EQ(group.getRGBConversion(false), PDFSettings::RGB_ALL_GRAY);

    group.setPDFVersion(PDFSettings::PDFX3_2002);
    // PDF/X-3 rules tagging out, so both readings stay false after the setter.
    group.setTaggedPDF(true);
    EXPECT_FALSE(group.isTaggedPDF(true));
    EXPECT_FALSE(group.isTaggedPDF(false));
    // PDF/A-2a demands tagging and reports it as on, although it read as off a moment before.
    group.setPDFVersion(PDFSettings::PDFA2a_2011);
    EXPECT_TRUE(group.isTaggedPDF(false));

    group.setPDFVersion(PDFSettings::PDF15UA1_2014);
    group.members().errorOnPdfxFault = false;
    // Set under PDF/UA, EMBED_NONE is not taken: the stored choice is still EMBED_ALL, and the
    // effective one is EMBED_BASE14. The embedding error flag set next is not taken either.
    group.setEmbedAllFonts(PDFSettings::EMBED_NONE);
    group.setErrorOnEmbedFault(true);
    EXPECT_EQ(group.getEmbedAllFonts(true), PDFSettings::EMBED_ALL);
    EXPECT_EQ(group.getEmbedAllFonts(false), PDFSettings::EMBED_BASE14);
    EXPECT_FALSE(group.isErrorOnEmbedFault(true));
    EXPECT_FALSE(group.isErrorOnEmbedFault(false));
    // Writing to the member goes round the setter, so the flag really is stored. The getter still
    // reports false because the version overrides it.
    group.members().noAccessibility = true;
    EXPECT_FALSE(group.isNoAccessibility(false));

    // Here the argument works the other way round from the getters above: true applies the version
    // and false gives the stored flag. The member is not touched between PDF/X-4 and PDF/X-3, so
    // the change from true to false comes from the version alone.
    group.setPDFVersion(PDFSettings::PDFX4_2010);
    EXPECT_TRUE(group.isEmbedStdOutputIntent(true));
    group.setPDFVersion(PDFSettings::PDFX3_2003);
    EXPECT_FALSE(group.isEmbedStdOutputIntent(true));
    group.setPDFVersion(PDFSettings::PDF17);
    // With plain PDF 1.7 the stored flag is set but has no effect, hence false for the first
    // reading and true for the second.
    group.members().embedStdOutputIntent = true;
    EXPECT_FALSE(group.isEmbedStdOutputIntent(true));
    EXPECT_TRUE(group.isEmbedStdOutputIntent(false));
}

TEST(PdfGroup, ProfileSettersClampAndReadWords)
{
    PDFSettings group;
    // Quality is held within 1 to 100, so 0 becomes 1 and 250 becomes 100.
    group.setJPEGQuality(0);
    EXPECT_EQ(group.getJPEGQuality(), 1);
    group.setJPEGQuality(250);
    EXPECT_EQ(group.getJPEGQuality(), 100);
    // Resolutions are raised to at least 9 here, and cut to at most 24000 in the grayscale setter
    // below.
    group.setImageDownSamplingTarget(5);
    EXPECT_EQ(group.getImageDownSamplingTarget(), 9);
    group.setGrayscaleImageDownSamplingDPI(30000, PDFSettings::PROFILE_DEFAULT);
    EXPECT_EQ(group.getGrayscaleImageDownSamplingDPI(PDFSettings::PROFILE_DEFAULT), 24000);
    // The casts make values that no enumerator has. Above or below the range, the setter falls
    // back to automatic compression; the monochrome one falls back to CCITT4.
    group.setImageCompression(PDFSettings::IMAGECOMPRESSION(7));
    EXPECT_EQ(group.getImageCompression(), PDFSettings::COMPRESSION_AUTO);
    group.setImageCompression(PDFSettings::IMAGECOMPRESSION(-2));
    EXPECT_EQ(group.getImageCompression(), PDFSettings::COMPRESSION_AUTO);
    group.setMonochromeImageCompression(PDFSettings::MONOCHROMECOMPRESSION(5));
    EXPECT_EQ(group.getMonochromeImageCompression(), PDFSettings::MONOCHROME_CCITT4);
    group.setImageCompression(UnicodeString(u"JPEG2000"));
    EXPECT_EQ(group.getImageCompression(), PDFSettings::COMPRESSION_JPEG2000);
    // An unknown word leaves the earlier choice standing, unlike a number out of range, which puts
    // the default back.
    group.setImageCompression(UnicodeString(u"lzw"));
    EXPECT_EQ(group.getImageCompression(), PDFSettings::COMPRESSION_JPEG2000);
    // A profile out of range is the current one.
    group.setJPEGQuality(55, PDFSettings::CompressionProfileType(9));
    EXPECT_EQ(group.getJPEGQuality(), 55);
}

TEST(PdfGroup, PassThroughAndAnnotationTypes)
{
    struct Case
    {
        const char16_t* list;
        int types;
    };
    // The types are bits, and all of them together make 63. Taking gif, which is 1, away from all
    // leaves 62. Removing "none" amounts to everything, so "-none jbig2" is 63 as well. Words
    // without a type add nothing: bmp alone gives 0, and "gif  png" gives 1 despite the double
    // space.
    for (Case c : {Case{u"all -gif", 62}, Case{u"-none jbig2", 63}, Case{u"TIFF jpg2k", 18}, Case{u"bmp", 0},
                   Case{u"gif  png", 1}})
        EXPECT_EQ(PDFSettings::getPassThroughType(c.list), c.types) << utf8(c.list);

    PDFSettings group;
    // A blank list falls back to "all" and does not switch pass-through off; that takes the word
    // "none".
    group.setPassThrough(u"  ");
    EXPECT_EQ(group.getPassThrough(), UnicodeString(u"all"));
    // The text is trimmed and otherwise kept, including words that stand for no type.
    group.setPassThrough(u" gif png ");
    EXPECT_EQ(group.getPassThrough(), UnicodeString(u"gif png"));

    // Names are written in the order of their bits: Text is bit 1, Link bit 2 and 3D bit 25. Bit
    // 20 has no name and is left out.
    group.setImportAnnotationTypesEnum((1 << 1) | (1 << 2) | (1 << 25) | (1 << 20));
    EXPECT_EQ(group.members().importAnnotationTypes, UnicodeString(u"Text Link 3D"));
    // A type named twice is still named once, not cancelled.
    group.members().importAnnotationTypes = u"link LINK";
    EXPECT_EQ(group.getImportAnnotationTypesEnum(), 1 << 2);
    // The unknown word is skipped, which leaves Text alone, and 1 << 1 is 2.
    group.members().importAnnotationTypes = u"text Sparkle";
    EXPECT_EQ(group.getImportAnnotationTypesEnum(), 2);

    // The word is found regardless of case. Removing it from the middle must leave a single space
    // between its neighbours.
    group.members().importAnnotationTypes = u"Text 3d Link";
    EXPECT_TRUE(group.isImport3DAnnotation());
    group.setImport3DAnnotation(false);
    EXPECT_EQ(group.members().importAnnotationTypes, UnicodeString(u"Text Link"));
    // Adding to an empty list must not leave a space in front of the word.
    group.members().importAnnotationTypes.remove();
    group.setImport3DAnnotation(true);
    EXPECT_EQ(group.members().importAnnotationTypes, UnicodeString(u"3D"));

    // The getter reports a stored 1 as 0, and passes 8 through unchanged. The member keeps what
    // was read.
    group.members().pagesMaxKids = 1;
    EXPECT_EQ(group.getPagesMaxKids(), 0);
    group.members().pagesMaxKids = 8;
    EXPECT_EQ(group.getPagesMaxKids(), 8);
    // The member holds a code, not the limit itself: 1 stands for 32767, while 0 and 4 mean that
    // no limit is given.
    for (int code : {0, 4}) {
        group.members().realValueLimit = code;
        EXPECT_EQ(group.getRealValueLimit(), 0.0f);
    }
    group.members().realValueLimit = 1;
    EXPECT_EQ(group.getRealValueLimit(), 32767.0f);

    group.setGhostscript(u" /usr/bin/gs ");
    // A reset returns options to their defaults but keeps the program path, which the setter has
    // already trimmed.
    group.init();
    EXPECT_EQ(group.getGhostscript(), UnicodeString(u"/usr/bin/gs"));
}

TEST(PdfGroup, KeysReadUnderTheVersionInForce)
{
    // Attributes take effect in the order they are written. Here no-changing is stored before
    // PDF/A comes into force; in the next element PDF/A is already in force and the key is
    // ignored.
    auto settings = load(R"(<pdf-settings no-changing="true" pdf-version="PDF/A-1b"/>)");
    EXPECT_TRUE(pdf(*settings).isNoChanging(true));
    settings = load(R"(<pdf-settings pdf-version="PDF/A-1b" no-changing="true"/>)");
    EXPECT_FALSE(pdf(*settings).isNoChanging(true));
    // Encryption has no place in PDF/X-4, so a password that follows the version is not stored.
    // Assigning to settings destroys the previous container, so no reference from pdf() may be
    // held across it.
    settings = load(R"(<pdf-settings pdf-version="PDF/X-4" user-password="secret"/>)");
    EXPECT_TRUE(pdf(*settings).getUserPassword().isEmpty());
    // Attribute names are case-sensitive, unlike version texts. The key is unknown and the default
    // version stays.
    settings = load(R"(<pdf-settings Pdf-version="PDF2.0"/>)");
    EXPECT_EQ(pdf(*settings).getPDFVersion(), PDFSettings::PDF15);
}

TEST(PdfGroup, PasswordsStayInMemoryAndOutOfSavedFiles)
{
    // No version is named, so the default one is in force and both passwords are accepted.
    auto settings = load(R"(<pdf-settings user-password="open sesame" owner-password="s3cret"/>)");
    EXPECT_EQ(pdf(*settings).getUserPassword(), UnicodeString(u"open sesame"));
    EXPECT_EQ(pdf(*settings).getOwnerPassword(), UnicodeString(u"s3cret"));
    std::string saved = savedPdf(*settings);
    // Looking for part of the password also catches one that was written in an altered or escaped
    // form.
    EXPECT_FALSE(has(saved, "sesame"));
    EXPECT_FALSE(has(saved, "s3cret"));
}

TEST(PdfGroup, KeyForms)
{
    struct Case
    {
        const char* attribute;
        std::function<bool(const PDFSettings&)> holds;
    };
    using G = PDFSettings;
    // Words are matched regardless of case. An unknown one leaves the default: "64" keeps 128RC4
    // and "some" keeps EMBED_ALL. A percentage outside 0 to 100 gives 100, even for -5, while 0
    // itself is valid. A page width of zero or without a unit counts as not set, and an unreadable
    // number of kids stays at 10. Yes-or-no keys such as no-printing and gif-pass-through are
    // translated into the options that hold these choices, PRINT_NONE and "none".
    const Case cases[] = {
        {R"(encryption-level="40")", [](const G& g) { return g.getEncryptionLevel() == G::ENCRYPT_40RC4; }},
        {R"(encryption-level="40rc4")", [](const G& g) { return g.getEncryptionLevel() == G::ENCRYPT_40RC4; }},
        {R"(encryption-level="256aes")", [](const G& g) { return g.getEncryptionLevel() == G::ENCRYPT_256AES; }},
        {R"(encryption-level="128AES")", [](const G& g) { return g.getEncryptionLevel() == G::ENCRYPT_128AES; }},
        {R"(encryption-level="64")", [](const G& g) { return g.getEncryptionLevel() == G::ENCRYPT_128RC4; }},
        {R"(embed-all-fonts="no")", [](const G& g) { return g.getEmbedAllFonts(true) == G::EMBED_NONE; }},
        {R"(embed-all-fonts="BASE14")", [](const G& g) { return g.getEmbedAllFonts(true) == G::EMBED_BASE14; }},
        {R"(embed-all-fonts="some")", [](const G& g) { return g.getEmbedAllFonts(true) == G::EMBED_ALL; }},
        {R"(pdf-version="PDF/A-2b" embed-all-fonts="no")",
         [](const G& g) { return g.getEmbedAllFonts(true) == G::EMBED_ALL; }},
        {R"(embed-subset-font-percentage="150")",
         [](const G& g) { return g.members().embedSubsetFontPercentage == 100; }},
        {R"(embed-subset-font-percentage="-5")",
         [](const G& g) { return g.members().embedSubsetFontPercentage == 100; }},
        {R"(embed-subset-font-percentage="0")", [](const G& g) { return g.members().embedSubsetFontPercentage == 0; }},
        {R"(EPS-processor="Distiller")", [](const G& g) { return g.getEPSProcessor() == G::EPS_DISTILLER; }},
        {R"(color-conversion="ALL")", [](const G& g) { return g.getRGBConversion(true) == G::RGB_ALL_GRAY; }},
        {R"(color-conversion="cmyk")", [](const G& g) { return g.getRGBConversion(true) == G::RGB_ALL_CMYK; }},
        {R"(scale-page-width="0mm")", [](const G& g) { return g.members().scalePageWidth.isNull(); }},
        {R"(scale-page-width="12")", [](const G& g) { return g.members().scalePageWidth.isNull(); }},
        {R"(pages-max-kids="many")", [](const G& g) { return g.members().pagesMaxKids == 10; }},
        {R"(pages-max-kids="8")", [](const G& g) { return g.members().pagesMaxKids == 8; }},
        {R"(no-printing="true")", [](const G& g) { return g.getPrintingAllowed(true) == G::PRINT_NONE; }},
        {R"(gif-pass-through="false")", [](const G& g) { return g.getPassThrough() == u"none"; }},
        {R"(jpeg-quality="30")", [](const G& g) { return g.getJPEGQuality() == 30; }},
        {R"(multimedia-treatment="'x'")", [](const G& g) { return g.members().multimediaTreatment.isEmpty(); }},
    };
    for (const Case& c : cases) {
        // The attribute text is pasted in as it stands, so a case can hold two attributes. One
        // does, with the version first so that it governs the embedding key after it.
        auto settings = load(std::string("<pdf-settings ") + c.attribute + "/>");
        EXPECT_TRUE(c.holds(pdf(*settings))) << c.attribute;
    }

    // Saving writes the standard word for a choice, not the text that was read: "all" becomes
    // all-gray, and "gs", which names no processor, becomes none. The single kid is saved as 1
    // although its getter reports 0.
    auto settings = load(R"(<pdf-settings EPS-processor="gs" color-conversion="all" scale-page-width="50%"
                                          pages-max-kids="1"/>)");
    std::string saved = savedPdf(*settings);
    EXPECT_TRUE(has(saved, R"(EPS-processor="none")"));
    EXPECT_TRUE(has(saved, R"(color-conversion="all-gray")"));
    EXPECT_TRUE(has(saved, R"(scale-page-width="50%")"));
    EXPECT_TRUE(has(saved, R"(pages-max-kids="1")"));
}

TEST(PdfGroup, OverprintRulesFollowTheirText)
{
    auto settings = load(R"(<pdf-settings overprint="all stroke"/>)");
    // The reference stays bound to the parent's group throughout, so the checks below see both the
    // child's load and the reset from the parent's side.
    const PDFSettings& group = pdf(*settings);
    ZuCommonNS::ZuColor red(0xFFFF0000u);
    // The word "stroke" gives the stroke flag, and the nonzero mode comes along without being
    // named.
    EXPECT_EQ(group.getOverprint().getOverprint(red), QmOverprint::OverprintStroke | QmOverprint::NonzeroMode);
    EXPECT_TRUE(has(savedPdf(*settings), R"(overprint="all stroke")"));
    // A copy for a child container owns its rules; a reset drops them.
    ZuPtr<QmSettings> child(new QmSettings(settings.get()));
    // "auto" stands for no rules at all. The child's set becomes empty while the parent's must
    // stay as it was.
    loadInto(*child, R"(<pdf-settings overprint="auto"/>)", false);
    EXPECT_TRUE(pdf(*child).getOverprint().empty());
    EXPECT_FALSE(group.getOverprint().empty());
    pdf(*settings).init();
    // The parsed rules and the text they came from are cleared together, so they cannot disagree
    // after a reset.
    EXPECT_TRUE(group.getOverprint().empty());
    EXPECT_TRUE(group.getOverprintText().isEmpty());
}

TEST(PdfGroup, FontAndRoleMapChildren)
{
    // Fonts are gathered into one comma-separated list. A derived name given twice keeps its last
    // base name, so Chapter maps to Part. Note has no base name and is dropped, and the unknown
    // child inside Aside does not disturb its element. That leaves two entries.
    auto settings = load(R"(<pdf-settings><embed-font font="A"/><embed-font font="B"/>
        <tag-role-map><tag-element tag-derived-name="Chapter" tag-base-name="Sect"/>
        <tag-element tag-derived-name="Chapter" tag-base-name="Part"/><tag-element tag-derived-name="Note"/>
        <tag-element tag-derived-name="Aside" tag-base-name="Div"><deep/></tag-element></tag-role-map>
        </pdf-settings><ps-settings transparency="true"/>)");
    // This reference is used again after the second load, which works because loading changes the
    // group in place.
    const auto& m = pdf(*settings).members();
    EXPECT_EQ(m.embedFonts, UnicodeString(u"A,B"));
    EXPECT_EQ(m.tagRoleMap.size(), 2u);
    EXPECT_EQ(m.tagRoleMap.at(u"Chapter"), UnicodeString(u"Part"));
    std::string saved = savedPdf(*settings);
    // The list is split again into one element for each font. The role map is written sorted by
    // derived name, so Aside comes before Chapter.
    EXPECT_TRUE(has(saved, "\n<embed-font font=\"A\"/>\n<embed-font font=\"B\"/>\n<tag-role-map>"
                           "<tag-element tag-derived-name=\"Aside\" tag-base-name=\"Div\"/>"
                           "<tag-element tag-derived-name=\"Chapter\" tag-base-name=\"Part\"/></tag-role-map>"
                           "</pdf-settings>\n"));

    // An empty name adds nothing, and the fonts read earlier stay. Without a reset a PDF element
    // adds to what is there, unlike the CGM and MathML elements, which start afresh.
    loadInto(*settings, R"(<pdf-settings><embed-font font=""/></pdf-settings>)", false);
    EXPECT_EQ(m.embedFonts, UnicodeString(u"A,B"));
}

TEST(PdfGroup, ADocumentNamesNoProgramToRun)
{
    // The host's options have no parent container, and there the three program keys are accepted.
    auto host = load(R"(<pdf-settings ghostscript="/usr/bin/gs" gs-add-options="-dSAFER" joboptions="print.jo"
                                      EPS-processor="ghostscript"/>)");
    ZuPtr<QmSettings> document(new QmSettings(host.get()));
    // In a container built from a parent, the program path, its extra options and the job options
    // file are ignored. Ordinary options in the same element still apply, so the quality becomes
    // 20.
    loadInto(*document, R"(<pdf-settings ghostscript="/tmp/evil" gs-add-options="-dNOSAFER" joboptions="/tmp/x.jo"
                          jpeg-quality="20"/>)",
             false);
    // Makes sure that the load gave the document a group of its own. Otherwise the checks below
    // could be reading the host's.
    ASSERT_NE(document->ownGroup(OptionGroup::PDF), nullptr);
    const PDFSettings& own = pdf(*document);
    EXPECT_EQ(own.getGhostscript(), UnicodeString(u"/usr/bin/gs"));
    EXPECT_EQ(own.getGsAddOptions(), UnicodeString(u"-dSAFER"));
    EXPECT_EQ(own.getJoboptions(), UnicodeString(u"print.jo"));
    EXPECT_EQ(own.getJPEGQuality(), 20);
    // The document's quality went into its own copy, so the host still has the default.
    EXPECT_EQ(pdf(*host).getJPEGQuality(), 80);
}

} // namespace
