// FontFaceImpl and ScriptFontImpl: the font declarations a document makes, for both vocabularies (the extension
// elements and the holders that CSS documents make of @font-face and @script-font rules).
//
// A font face registers a font under a family: its sources are tried in order (installed fonts named by local(),
// font files that pass the file-access check) until one registers, and an installed name that did not is tried as
// a file last. A script font sets, for one script, the families that the generic names stand for.
#pragma once

namespace GyrEngine {

class FObject;

class FontFaceImpl
{
public:
    static void startFormatting(FObject* declaration);
};

class ScriptFontImpl
{
public:
    static void startFormatting(FObject* declaration);
};

} // namespace GyrEngine
