#pragma once
// The start-up order in one place: every start-up and shut-down hook
// (oCGlobalFunction, Kernel/Runtime/oGlobalFunction.h) registers at one of
// the stages named here. Kernel start-up runs the stages from the first
// (highest number) to the last; shut-down stops them from the last back to
// the first. So a hook may use, while it starts and while it stops,
// everything the stages above it hold, and nothing of the stages below.
// Hooks of one stage run in registration order, which differs between
// programs: a hook never relies on another of its own stage.
//
//     static oCGlobalFunction s_oHook(&MyHook, oStartup::c_uServices, "MyHook");
//
// The numbers are the order itself: tools and tests start ranges of them
// (the class registry, oStartup::c_uClassRegistryLast to
// c_uClassRegistryFirst), and the gaps leave room. A new hook takes one of
// these stages; a new stage is added here and to oGetStartupStages(), whose
// table the tests check every linked hook against.

struct oSStartupStage
{
	unsigned int m_uPriority;
	char const* m_sName;
	// What the stage sets up and what its hooks may take as ready.
	char const* m_sReady;
};

namespace oStartup
{
	// --- platform: static storage only ----------------------------------------------------
	// Pad driver creators, one per platform; only the SDL one is live here,
	// the others hold their places (a creator registered earlier is tried
	// first).
	inline constexpr unsigned int c_uPadCreatorXInput = 10010;
	inline constexpr unsigned int c_uPadCreatorDInput = 10009;
	inline constexpr unsigned int c_uPadCreatorHid = 10008;
	inline constexpr unsigned int c_uPadCreatorWinmm = 10007;
	inline constexpr unsigned int c_uPadCreatorGc = 10006;
	inline constexpr unsigned int c_uPadCreatorIohid = 10005;
	inline constexpr unsigned int c_uPadCreatorSdl = 10004;
	// The free-list allocators and the libraries' allocation hooks (Detour's).
	inline constexpr unsigned int c_uAllocators = 10000;
	// Build labels, asserts, the console's status, the game's platform
	// set-up (store glue, the resource folder's start); allocators ready.
	inline constexpr unsigned int c_uPlatform = 9999;
	// The resource root folder chosen from the command line or the program's
	// folder.
	inline constexpr unsigned int c_uResourceRoot = 9501;
	// Configuration file names, under the resource root.
	inline constexpr unsigned int c_uConfigFile = 9500;
	// Third-party libraries' own hooks (Bullet's allocation and asserts).
	inline constexpr unsigned int c_uLibraries = 9000;
	// Video decoders and importer modules registered by name; nothing
	// created yet.
	inline constexpr unsigned int c_uRegistrations = 8999;
	// The default physics and audio modules created (not yet started).
	inline constexpr unsigned int c_uDefaultModules = 8000;

	// --- the class registry: metaclasses, from registration to final names ----------------
	// The icon interface of metaclass items; the first stage of the registry.
	inline constexpr unsigned int c_uMetaIcons = 7001;
	// Every registered metaclass initialised: members, bases, ids.
	inline constexpr unsigned int c_uMetaClassInit = 7000;
	// Importers bound to the classes they create.
	inline constexpr unsigned int c_uImporters = 6999;
	// Text, string-format and UI value accesses of the native types.
	inline constexpr unsigned int c_uNativeAccesses = 6000;
	// The root class's default UI handlers (over the native accesses).
	inline constexpr unsigned int c_uRootClassHandlers = 5000;
	// Collection metaclasses and units, set up once the classes they hold are.
	inline constexpr unsigned int c_uLateMetaClasses = 4001;
	// The metaclasses' static constructors (class defaults, labels).
	inline constexpr unsigned int c_uMetaClassStatics = 4000;
	// UI handlers and adapters of particular classes.
	inline constexpr unsigned int c_uClassHandlers = 3900;
	// Labels of classes that have none.
	inline constexpr unsigned int c_uDummyLabels = 3800;
	// What a class declares passed down to its subclasses.
	inline constexpr unsigned int c_uPassToChildren = 3701;
	// Final class names; the last stage of the registry.
	inline constexpr unsigned int c_uFinalNames = 3700;
	inline constexpr unsigned int c_uClassRegistryFirst = c_uMetaIcons;
	inline constexpr unsigned int c_uClassRegistryLast = c_uFinalNames;

	// --- services: every class known ------------------------------------------------------
	// The store's game services.
	inline constexpr unsigned int c_uStoreServices = 3001;
	// Engine services: task and frame schedulers, game pads, render quality,
	// video decoders, the game's input definitions, shortcut signals, build
	// infos.
	inline constexpr unsigned int c_uServices = 3000;
	// Languages and text kinds, the achievements manager (services ready).
	inline constexpr unsigned int c_uLanguages = 2999;

	// --- the game: its object, flags and resources ----------------------------------------
	// The application's game object created (its module objects exist).
	inline constexpr unsigned int c_uGame = 1751;
	// Flag managers (game, physics, navigation, debug drawing) and the
	// game's flag presets.
	inline constexpr unsigned int c_uFlagManagers = 1750;
	// Editor preferences of resource references.
	inline constexpr unsigned int c_uUiPreferences = 1520;
	// Extra resource dependencies (textures, audio event projects).
	inline constexpr unsigned int c_uResourceDependencies = 1500;
	// Game-object transform copying.
	inline constexpr unsigned int c_uObjectTransforms = 1250;
	// Images and their loaders.
	inline constexpr unsigned int c_uImages = 1000;
	// Editor icons of the sample and test classes.
	inline constexpr unsigned int c_uClassIcons = 990;
	// The resource root's build information file read.
	inline constexpr unsigned int c_uBuildInfoFile = 601;
	// The application and engine driver started (windows, modules), the
	// render-state table, timers, the GL programs' clean-up: everything above
	// is ready.
	inline constexpr unsigned int c_uApplication = 600;
	// The default physics flags manager's labels.
	inline constexpr unsigned int c_uPhysicsFlags = 400;
	// Last: the game report's category icons, the UI clipboard; stopped
	// first.
	inline constexpr unsigned int c_uLast = 0;
} // namespace oStartup

// Every named stage, first to last (descending priority); count receives
// their number.
oSStartupStage const* oGetStartupStages(unsigned int& count);
// The stage of a priority, or null when it has no name.
oSStartupStage const* oFindStartupStage(unsigned int priority);
