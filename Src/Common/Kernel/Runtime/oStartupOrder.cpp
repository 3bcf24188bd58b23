/*
 * Keeps one constant table of start-up stages and gives it out in two ways: whole, as a pointer
 * and a row count, or one row at a time by an exact search on the priority. The rows are written
 * by hand in descending priority and nothing here sorts them, so a new row has to be put at its
 * place in the order. Both functions return pointers into the same static table, which stay valid
 * for the whole run and are not the caller's to free.
 */
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	using namespace oStartup;

	// First to last; each row's text is what its hooks set up.
	constexpr oSStartupStage c_aStages[] = {
		{c_uPadCreatorXInput, "PadCreatorXInput", "a pad driver creator (held in place here)"},
		{c_uPadCreatorDInput, "PadCreatorDInput", "a pad driver creator (held in place here)"},
		{c_uPadCreatorHid, "PadCreatorHid", "a pad driver creator (held in place here)"},
		{c_uPadCreatorWinmm, "PadCreatorWinmm", "a pad driver creator (held in place here)"},
		{c_uPadCreatorGc, "PadCreatorGc", "a pad driver creator (held in place here)"},
		{c_uPadCreatorIohid, "PadCreatorIohid", "a pad driver creator (held in place here)"},
		{c_uPadCreatorSdl, "PadCreatorSdl", "the SDL pad driver creator; static storage only"},
		{c_uAllocators, "Allocators", "free-list allocators, libraries' allocation hooks"},
		{c_uPlatform, "Platform", "build labels, asserts, console status, platform set-up"},
		{c_uResourceRoot, "ResourceRoot", "the resource root folder"},
		{c_uConfigFile, "ConfigFile", "configuration file names under the resource root"},
		{c_uLibraries, "Libraries", "third-party libraries' hooks"},
		{c_uRegistrations, "Registrations", "decoders and importer modules registered by name"},
		{c_uDefaultModules, "DefaultModules", "the default physics and audio modules created"},
		{c_uMetaIcons, "MetaIcons", "the icon interface of metaclass items"},
		{c_uMetaClassInit, "MetaClassInit", "every registered metaclass initialised"},
		{c_uImporters, "Importers", "importers bound to their classes"},
		{c_uNativeAccesses, "NativeAccesses", "value accesses of the native types"},
		{c_uRootClassHandlers, "RootClassHandlers", "the root class's default UI handlers"},
		{c_uLateMetaClasses, "LateMetaClasses", "collection metaclasses and units"},
		{c_uMetaClassStatics, "MetaClassStatics", "metaclass static constructors"},
		{c_uClassHandlers, "ClassHandlers", "UI handlers and adapters of particular classes"},
		{c_uDummyLabels, "DummyLabels", "labels of classes that have none"},
		{c_uPassToChildren, "PassToChildren", "class declarations passed to subclasses"},
		{c_uFinalNames, "FinalNames", "final class names: every class known"},
		{c_uStoreServices, "StoreServices", "the store's game services"},
		{c_uServices, "Services", "schedulers, pads, render quality, video, input definitions"},
		{c_uLanguages, "Languages", "languages and text kinds, achievements"},
		{c_uGame, "Game", "the application's game object"},
		{c_uFlagManagers, "FlagManagers", "flag managers and the game's flag presets"},
		{c_uUiPreferences, "UiPreferences", "editor preferences of resource references"},
		{c_uResourceDependencies, "ResourceDependencies", "extra resource dependencies"},
		{c_uObjectTransforms, "ObjectTransforms", "game-object transform copying"},
		{c_uImages, "Images", "images and their loaders"},
		{c_uClassIcons, "ClassIcons", "editor icons of sample and test classes"},
		{c_uBuildInfoFile, "BuildInfoFile", "the build information file read"},
		{c_uApplication, "Application", "the application and engine driver started"},
		{c_uPhysicsFlags, "PhysicsFlags", "the default physics flags' labels"},
		{c_uLast, "Last", "the game report's category icons, the UI clipboard"},
	};
} // namespace

// Walk the result from index 0 to count - 1. The rows are not ended by a null entry, so the count
// is the only limit.
oSStartupStage const* oGetStartupStages(unsigned int& count)
{
	// Taken from the array itself, so a new row is counted without a second edit.
	count = unsigned(sizeof(c_aStages) / sizeof(c_aStages[0]));
	return c_aStages;
}

// The match is exact, with no rounding to a neighbouring stage: 3000 finds "Services", while 3002,
// which lies in a gap, gives null.
oSStartupStage const* oFindStartupStage(unsigned int priority)
{
	// A linear scan is enough for a table this short, and it does not depend on the order of the
	// rows.
	for (oSStartupStage const& stage : c_aStages)
		if (stage.m_uPriority == priority)
			return &stage;
	// Null is the only sign of a miss. Priority 0 is a real stage, "Last", so a caller cannot take
	// zero as meaning no stage.
	return nullptr;
}
