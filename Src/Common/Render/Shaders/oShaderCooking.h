#pragma once
// The cooked whole-shader pair: for each shader description "<name>.px.ot" of
// the "shaders" archive, "_Cooking/@shaders/<name>.px.ot.Shader.gls" and
// ".vx.ot.Shader.gls", each its GLSL source ("<name>.gl.px", "<name>.gl.vx"
// or the default vertex stage "_default_vx.gl.vx") with every include
// inlined and every conditional kept, so that the install still chooses the
// variant's lines. Installs with cooked variants on read these pairs.
//
//     unsigned written = 0;
//     if (!oCookShaderArchive(written)) ... // a source is missing or an include fails

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCArchiveEntry;

// One description: its pixel and vertex stages, and its geometry stage
// ("<name>.gl.gs") when it has one. A stage that is already as it would be
// written is left alone (written unchanged); false with a line on the error
// channel when a source cannot be read or an include fails.
bool oCookWholeShaderPair(oCTStr<char> const& descriptionPath, oCTStr<char> const& defaultVertexPath,
	oCTVector<oCTString<char>> const& includes, oCTStr<char> const& cookedFolder, unsigned& written);

// "<cookedFolder>/<name>.VariantList": the words to cook for the platform
// (oCShaderVariant::GetShaderUseVariantsForCooking), 8 little-endian bytes
// each; removed when there are none. False when the profile is refused or
// the file cannot be written.
bool oCookShaderVariantList(oCTStr<char> const& descriptionPath, oCTStr<char> const& platform, oCTStr<char> const& cookedFolder, unsigned& written);

// Every description, with its variant list, of the "shaders" archive of the archive manager, into the
// resource root's "_Cooking/@shaders/". True when there is no such archive.
// onDescription, when set, is told each description's entry before its
// files are cooked (so that a tool can tell which description wrote what).
bool oCookShaderArchive(unsigned& written, oCTCall1<oCArchiveEntry const&> const& onDescription = oCTCall1<oCArchiveEntry const&>());
