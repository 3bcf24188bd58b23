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
class oCTypedPtr;
class oIRenderWindow;

// The four globals of the standard camera manipulation: the wanted camera
// position and look-at point and the smoothed values given to the camera.
extern oCVec3 g_v3GameCamPos;
extern oCVec3 g_v3GameCamTarget;
extern oCVec3 g_v3GameCamPosSmooth;
extern oCVec3 g_v3GameCamTargetSmooth;

// A stick deflection eased from 0 at the dead zone to 1 at full
// deflection; 0 below the dead zone, and for a value that is not a number.
// A dead zone of 1 or more leaves no range: 0 below it, 1 from it on.
float oNormalizeDeadZone(float value, float deadZone);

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
	bool IsFreeCamEnabled() const { return m_bFreeCamera; }
	bool IsFreeCamWithInput() const { return m_bFreeCameraAllowed; }
	// Whether the free camera also culls (else the game camera does).
	void EnableFreeCamCulling(bool enable) { m_bFreeCameraCulling = enable; }
	bool IsFreeCamCullingEnabled() const { return m_bFreeCameraCulling; }
	bool GetLevelOptimization() const { return m_bLevelOptimization; }
	void SetLevelOptimization(bool on) { m_bLevelOptimization = on; }

	// --- camera manipulation and script input queries (main thread) ------------------
	// With copy (and enable), the free camera takes every member of the game camera.
	void EnableFreeCam(bool enable, bool copyFromGameCamera, bool withInput);
	// The wanted position and target become the camera's; unless kept, the
	// smoothed ones too (no glide).
	void ForceStandardMouseManipulationPosition(oCCamera const& camera, bool keepSmoothed);
	// The editor's mouse camera over the input module's keys: Alt or the
	// middle button makes it active; orbit (left button), pan (middle),
	// drag zoom (right), wheel zoom, Shift ten times faster; the camera
	// glides to the wanted placement. The mouse move is the window's (the
	// input module's without one).
	void ApplyStandardMouseManipulation(oCCamera& camera, oSTime const& time, oIRenderWindow* window);
	// The vector queries answer a static vector that the next call overwrites.
	// Direction keys and the first pad's left stick in the XZ plane (Up +Z,
	// Left +X): one key gives length 1, two or more a unit vector, then each
	// stick axis from 0.1 adds its deflection.
	oCVec3* Sc_GetInputsDirection();
	// The same along the game camera's flat forward and left directions.
	oCVec3* Sc_GetInputsCameraDirection();
	// The input module's last mouse move, (x, y, 0).
	oCVec3* Sc_GetMouseLastMove();
	// The main render window's desktop (null target when none).
	oCTypedPtr Sc_GetDesktop();
	// Where the mouse ray through the game camera meets the horizontal plane
	// at that height; (0, 0, 0) without a ray or a crossing.
	oCVec3* Sc_GetMousePosOnPlane(float height);
	// Keys by label, without regard to case; unknown labels and "None" answer false.
	bool Sc_IsKeyDown(char const* label);
	bool Sc_IsKeyJustStroke(char const* label);
	bool Sc_IsKeyJustReleased(char const* label);
	void Sc_MessageBox(char const* text);
	void Sc_Log(char const*) {}
	void Sc_LogWarning(char const*) {}
	void Sc_LogError(char const*) {}

private:
	void _FileClassesUnderGameCategory();
	// The direction queries: forward and left are the unit axes or the
	// camera's flat ones.
	oCVec3 _InputsDirection(oCVec3 const& forward, oCVec3 const& left) const;

	oCGameStateStack m_oStateStack;
	oCTString<char> m_sString;
	oCGameUiDesktop* m_pGameUiDesktop = nullptr;
	oCCamera m_oGameCamera;
	oCCamera m_oFreeCamera;
	oSTime m_oTime;
	bool m_bRunning = false;
	bool m_bExiting = false;
	bool m_bFreeCamera = false;        // the free camera is in use
	bool m_bFreeCameraAllowed = false; // ... and takes input
	bool m_bFreeCameraCulling = false; // ... and culls
	oCUIWindowMgr* m_pUIWindowMgr = nullptr;
	oCLocalGameInfoManager* m_pLocalGameInfoManager = nullptr;
	bool m_bLevelOptimization = true;
};
