#pragma once
// Definitions the level-object library shares with the rest of the game: the
// default language kind of the game's texts, the editor icons of level-object
// classes and the rule that files sample and test classes under their
// editor categories.
//
// The library's four start-up hooks (_oLoadFbxDynamicModule 8999,
// _oRegisterImportersIntoClasses 6999, _oGameBuildInfos 3000,
// _oSetAllSampleTestGoClassIcon 990) are registered and do nothing in this
// program: no importer, no build information of the library, and no hook
// applies the sample/test rule.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

class oIMetaClass;
class oCVec3;
class oCQuaternion;

// "GAM": the language kind of the game's own texts.
extern oCTStr<char> const c_sDefaultGameLanguageKind;

// Editor icons of classes, kept as user data on the metaclass (editor data
// only: nothing at run time depends on them).
struct oSGoClassIcon
{
	static constexpr unsigned c_uUserDataId = 13247;
	// Replaces any icon the class had.
	static void Set(oIMetaClass const& meta, oCTStr<char> const& icon);
	// The class's own icon; empty when it has none.
	static oCTStr<char> Get(oIMetaClass const& meta);
};

// A class whose name contains "Sample" (case-sensitive) joins the "Sample"
// category when still in the default one and gets the help icon; else one
// whose name contains "Test" joins "Test" likewise and gets the test icon;
// other classes are not touched.
void _oSetSampleTestGoClassIcons(oIMetaClass const& meta);

// Every component of both is a finite number: placements and offsets read
// from files are checked before they move anything.
bool oIsFinitePlacement(oCVec3 const& pos, oCQuaternion const& rot);
