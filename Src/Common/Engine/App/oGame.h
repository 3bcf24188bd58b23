#pragma once
// oIGame: the base of the game object, the one object that holds the
// game-state stack, the game and free cameras and the game UI desktop, and
// that goes through the game's life:
//
//     PreModuleInitialization (start options) -> modules start
//       -> PostModuleInitialization (game UI desktop) -> Start
//       -> InitializeGame (root state pushed) -> Update every frame
//       -> Stopping -> ExitGame (stack emptied) -> Stop
//
// Update answers whether the stack still holds a state: the engine ends the
// run when it does not. The concrete game class derives from it and is
// created by class id through its metaclass.

#include "Basis/oCamera.h"
#include "Engine/App/oGameState.h"
#include "Threading/oScheduler.h"
#include "Kernel/Strings/oString.h"
#include "Serialization/oSerializer.h"

class oCGameUiDesktop;
class oCLocalGameInfoManager;
class oCCommandLine;

// The four globals of the standard camera manipulation: the wanted camera
// position and look-at point and the smoothed values given to the camera.
extern oCVec3 g_v3GameCamPos;
extern oCVec3 g_v3GameCamTarget;
extern oCVec3 g_v3GameCamPosSmooth;
extern oCVec3 g_v3GameCamTargetSmooth;

class oCGfxView;
class oIGame : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIGame, oISerializable, 0x0000169D)

public:
	// The game class picked when none is named, never this one.
	static constexpr unsigned int c_uExcludedGameClassId = 0x314;
	static constexpr char const* mc_sLogFieldCategory = "Log";

	oIGame();
	~oIGame() override;
	oIGame(oIGame const&) = delete;
	oIGame& operator=(oIGame const&) = delete;

	// Pushes the root state (entered, focused), then files the game's classes
	// under a category named after the game.
	virtual void InitializeGame(oSTime const& time, oIGameState& rootState);
	// Exiting, then every state popped, top first.
	virtual void ExitGame(oSTime const& time);
	// Reads "FullScreen" and "StartScreenIndex" (section "Render") into the
	// engine's start options.
	virtual void PreModuleInitialization(oIGameState& rootState);
	// Remembers the UI window manager and the local game info manager,
	// creates the game UI desktop under desktop 0 and fits it to it.
	virtual void PostModuleInitialization();
	// Builds the render pipeline of a view (mode 0: the game's full one). The
	// base adds one view layer "scene" with the default opaque, transparent
	// and additive passes, an output of the pipeline, whatever the mode.
	virtual void SetupRenderPipeline(oCGfxView& view, unsigned int mode);
	virtual oIMetaClass const* GetFirstGameStateMetaClass() const;
	virtual oCTStr<char> GetAcronym() const { return oCTStr<char>(); }
	virtual oCTStr<char> GetShortName() const { return oCTStrLiteral<char>("IGame"); }
	virtual oCTStr<char> GetName() const { return oCTStrLiteral<char>("Game interface"); }
	virtual void Start(oSTime const& time);
	virtual void Stopping();
	virtual void Stop(oSTime const& time);
	virtual bool GetAllowPlayInEditor() const { return false; }
	// Stores the time and updates the stack; whether the stack is not empty.
	virtual bool PreUpdate(oSTime const& time);
	virtual void PostUpdate(oSTime const&) {}
	virtual void OnIncomingMessage(oIIncomingNetworkMessage& message);

	// The game's frame: PreUpdate, PostUpdate; whether a state is left.
	bool Update(oSTime const& time);
	// Has the local game info manager create the default profile.
	void LoadConfigAndRpcIdentify(oCCommandLine const& commandLine, bool flag);

	oCGameStateStack& GetStateStack() { return m_oStateStack; }
	oCGameStateStack const& GetStateStack() const { return m_oStateStack; }
	oSTime const& GetTime() const { return m_oTime; }
	bool IsRunning() const { return m_bRunning; }
	bool IsExiting() const { return m_bExiting; }
	oCGameUiDesktop* GetGameUiDesktop() const { return m_pGameUiDesktop; }
	oCUIWindowMgr* GetUiMgr() const { return m_pUIWindowMgr; }
	oCUIDesktop* GetDesktop() const;
	oCLocalGameInfoManager* GetLocalGameInfoManager() const { return m_pLocalGameInfoManager; }
	oCCamera& GrabGameCamera() { return m_oGameCamera; }
	oCCamera& GrabFreeCamera() { return m_oFreeCamera; }
	bool GetLevelOptimization() const { return m_bLevelOptimization; }
	void SetLevelOptimization(bool on) { m_bLevelOptimization = on; }

private:
	void _FileClassesUnderGameCategory();

	oCGameStateStack m_oStateStack;
	oCTString<char> m_sString;
	oCGameUiDesktop* m_pGameUiDesktop = nullptr;
	oCCamera m_oGameCamera;
	oCCamera m_oFreeCamera;
	oSTime m_oTime;
	bool m_bRunning = false;
	bool m_bExiting = false;
	bool m_bFreeCamera = false;
	bool m_bFreeCameraAllowed = false;
	oCUIWindowMgr* m_pUIWindowMgr = nullptr;
	oCLocalGameInfoManager* m_pLocalGameInfoManager = nullptr;
	bool m_bLevelOptimization = true;
};
