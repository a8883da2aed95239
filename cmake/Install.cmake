# What `cmake --install` gives: the engine library with the platform libraries it links against publicly, the
# headers a host includes, the files the engine reads beside itself, the gyr command, and the CMake package
# (`find_package(Gyr)`, target `Gyr::GyrEngine`).
#
# The public headers are what a host needs to format a document and read its area tree: what host/ includes of
# the engine and the platform, and what those headers include in turn. They are installed under include/Gyr with
# the layout the build sees (`areas/Area.h`, `common/ZuName.h`). The generated ones, `common/ZuNames.h` and
# `properties/FPNames.h`, join the set where they are generated.
# scripts/check-install compiles every installed header against the installed copy, so a public header that comes
# to include one not listed here fails there.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(NOT TARGET GyrEngine)
    return()
endif()

set(gyr_engine_headers
    analyzer/AnalyzerErrors.h analyzer/AnalyzerTask.h
    areas/AbsoluteReferenceArea.h areas/Area.h areas/AreaFlags.h areas/AreaOpacity.h areas/AreaTree.h areas/FlowReferenceArea.h
    areas/QmLink.h areas/QmOutlineItem.h
    areas/text/InlineArea.h areas/text/LeaderArea.h areas/text/QmLeader.h areas/text/TextArea.h areas/text/TextFont.h
    css/StyleSheetPI.h
    engine/Errors.h engine/Formatter.h engine/KeepBreak.h
    fotree/FOFlags.h fotree/FOTree.h fotree/FObject.h
    graphics/GraphicArea.h graphics/GraphicImageLoader.h
    lines/QmLineNumber.h
    properties/FPDef.h properties/FPEvaluatorContext.h properties/FPName.h properties/TrueKeyword.h
    settings/FormatterSettings.h settings/OptionGroups.h settings/OptionTable.h settings/PDFSettings.h
    settings/QmSettings.h
    tables/BorderPadding.h tables/TableCellArea.h
    traits/AdjacentCellInfoHelper.h traits/CellBorderReads.h traits/QmAnnotation.h traits/QmBackground.h traits/QmBorder.h
    traits/QmBorderInfo.h traits/QmBorderInfoAdjacent.h traits/QmCompoundRect.h traits/QmLengthRange.h
    traits/QmOverprint.h traits/QmSide.h traits/QmSpace.h traits/QmTextDecoration.h)

set(gyr_common_headers
    common/QmLang.h common/ZuAttr.h common/ZuChar.h common/ZuColor.h common/ZuDefs.h common/ZuDocument.h
    common/ZuElement.h common/ZuError.h common/ZuFileGate.h common/ZuLang.h common/ZuLength.h common/ZuLoadedLibrary.h
    common/ZuInlineVector.h common/ZuMutex.h
    common/ZuNPtr.h common/ZuName.h common/ZuNamedNodeMap.h common/ZuNamedValueMap.h common/ZuNode.h
    common/ZuObjectBase.h common/ZuProcessingInstruction.h common/ZuPtr.h common/ZuRCObject.h common/ZuRectT.h
    common/ZuScript.h common/ZuSizeT.h common/ZuStringUtil.h common/ZuText.h common/ZuTransMatrix.h
    common/ZuUnitType.h common/ZuUri.h common/ZuValue.h common/ZuWritingMode.h common/ZuXmlCatalogs.h
    common/ZuXmlParser.h common/ZuXmlUtil.h)
set(gyr_font_headers
    font/FS_FontFeatureSettings.h font/FS_FontInfo.h font/FontTypes.h font/GlyphIDPosition.h font/QmFont.h
    font/QmStringWithGlyphInfo.h)
set(gyr_graphic_headers graphic/QmGraphicError.h graphic/QmGraphicImage.h graphic/QmGraphicLibraries.h graphic/QmGraphicPDF.h)
set(gyr_text_headers text/BidiDocument.h text/BidiElement.h text/QmText.h)

gyr_public_headers(GyrEngine ${CMAKE_SOURCE_DIR}/src ${gyr_engine_headers})
gyr_public_headers(GyrCommon ${CMAKE_SOURCE_DIR}/platform/common/include ${gyr_common_headers})
gyr_public_headers(GyrFont ${CMAKE_SOURCE_DIR}/platform/font/include ${gyr_font_headers})
gyr_public_headers(GyrGraphic ${CMAKE_SOURCE_DIR}/platform/graphic/include ${gyr_graphic_headers})
gyr_public_headers(GyrText ${CMAKE_SOURCE_DIR}/platform/text/include ${gyr_text_headers})

# Everything the engine links against publicly goes with it. The libraries find each other in their own folder,
# and the command finds them in the library folder beside its own, wherever the copy is installed.
set(gyr_installed_libraries GyrEngine)
foreach(platform_library GyrCommon GyrText GyrFont GyrHyphen GyrGraphic ZuCGM ZuMathML)
    if(TARGET ${platform_library})
        list(APPEND gyr_installed_libraries ${platform_library})
    endif()
endforeach()
set_target_properties(${gyr_installed_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${gyr_installed_libraries} EXPORT GyrTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Gyr)
if(TARGET gyr)
    file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(gyr PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
    install(TARGETS gyr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The default HTML style sheet (and any other file of data/) lies beside the library, where the engine looks.
file(GLOB gyr_engine_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
install(FILES ${gyr_engine_data} DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The package: the exported targets, and the packages their public headers and links need (ICU).
set(gyr_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Gyr)
install(EXPORT GyrTargets NAMESPACE Gyr:: DESTINATION ${gyr_package_dir})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/GyrConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/cmake/GyrConfig.cmake INSTALL_DESTINATION ${gyr_package_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/GyrConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/GyrConfig.cmake ${CMAKE_BINARY_DIR}/cmake/GyrConfigVersion.cmake
        DESTINATION ${gyr_package_dir})
