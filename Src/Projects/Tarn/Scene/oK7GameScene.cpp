/*
 * Runs the game's side of a level scene: it joins the scene contexts, the HUD, the loading screen
 * and the two hero slots. Assignment creates the contexts and binds handlers to their signals, and
 * clearing unbinds and destroys them, so a change to one needs its match in the other. Between the
 * two, start prepares the HUD, the timers and the hero positions, and the frame update works
 * through its steps in a fixed order. A level change passes through the loading screen's callbacks
 * and waits until the play state has no child state. Level data steers the scene by named events,
 * found in a sorted table and carried out by one switch.
 */
#include "Tarn/Scene/oK7GameScene.h"

#include "Audio/oAudioModule.h"
#include "Basis/oWeatherSceneContext.h"
#include "Bullet/oBulletWorld.h"
#include "Cinematic/oCinematic.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "Game/Cameras/oCameraGo.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Physics/oPhysicModule.h"
#include "Physics/oPhysicSceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oArchive.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Render/oK7LightTypeMaterials.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Tarn/World/oK7WorldObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// AddInGameSettings loads this level as an additional master level, and RemoveInGameSettings names
// it by the same reference.
oCResourceRef const c_rrK7InGameSettingsLevel(oCTStrLiteral<char>("Settings"), oCTStrLiteral<char>("InGameSettings.level.ot"));

void oCK7GameScene::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn game scene")); }
oREGISTER_CLASS(oCK7GameScene)

namespace
{
	// Sized by c_uBodyFlagCount, the count GameAssigned passes along with the table: a label too
	// many does not compile, a label too few leaves a default entry at the end without a word.
	oCTStr<char> const c_asBodyLabels[oCK7GameScene::c_uBodyFlagCount] = {oCTStrLiteral<char>("Hero"), oCTStrLiteral<char>("Brannic"),
		oCTStrLiteral<char>("Gorvald"), oCTStrLiteral<char>("Enemy"), oCTStrLiteral<char>("Dolmar"), oCTStrLiteral<char>("Destructible"),
		oCTStrLiteral<char>("Player"), oCTStrLiteral<char>("Activable"), oCTStrLiteral<char>("Alertable"), oCTStrLiteral<char>("Tent"),
		oCTStrLiteral<char>("Carriable"), oCTStrLiteral<char>("Collectible"), oCTStrLiteral<char>("Pipkin Object"),
		oCTStrLiteral<char>("Raider Target"), oCTStrLiteral<char>("Pipkin"), oCTStrLiteral<char>("Animal")};

	template <class T>
	T* FindContext(oIGameScene const& scene)
	{
		// The tester lets only contexts of kind T through, which is what makes the static_cast
		// valid; a null answer stays null.
		return static_cast<T*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, T>()));
	}

	// Each context is created once per assignment: one already there is
	// looked for first, and the new one is added whatever the answer.
	template <class T>
	T* CreateContext(oIGameScene& scene)
	{
		(void)FindContext<T>(scene);
		// The new context is handed to the scene, and DestroyContext later gives it back to the
		// scene to destroy; nothing in this file deletes one itself.
		T* context = oNew<T>();
		scene.AddSceneContext(*context);
		return context;
	}

	template <class T>
	void DestroyContext(oIGameScene& scene, T*& context)
	{
		// The pointer comes by reference and is nulled afterwards, so clearing twice, or clearing
		// a context that was never made, does nothing.
		if (context)
			scene.DestroySceneContext(*context);
		context = nullptr;
	}
}

oCK7GameScene::oCK7GameScene() { m_oTriangleBuilder.SetScene(this); }

oCK7GameScene::~oCK7GameScene()
{
	// Clearing has to happen in this destructor: once the base destructor runs, this class's
	// members are gone and virtual calls no longer reach its overrides.
	if (GetGame())
		_ClearGame();
}

oCK7Game* oCK7GameScene::GetK7Game() const
{
	return oK7KindCast<oCK7Game>(GetGame());
}

unsigned oCK7GameScene::GetFaidingLayer() const { return unsigned(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Hud)); }

unsigned oCK7GameScene::GetBlackBarLayer() const { return unsigned(oSK7GameUiLayer::GetId(oSK7GameUiLayer::BlackBar)); }

// --- assignment -----------------------------------------------------------------------------

void oCK7GameScene::GameAssigned()
{
	m_pCameraContext = CreateContext<oCCameraSceneContext>(*this);
	m_pWeatherContext = CreateContext<oCWeatherSceneContext>(*this);
	m_pEntityContext = CreateContext<oCEntitySceneContext>(*this);
	// A handler bound to a context's signal holds this scene's address, so GameClearing removes it
	// before it destroys the context.
	m_pEntityContext->m_oNamedEventSignal.Add(this, &oCK7GameScene::_NamedEvent);
	(void)FindContext<oCGpnSceneContext>(*this);
	// Made by hand instead of through CreateContext, so that the Body root is already registered
	// when the scene receives the context.
	m_pGpnContext = oNew<oCGpnSceneContext>();
	m_pGpnContext->AddGpnRootCustomId(int(c_uBodyGpnId), oCTStrLiteral<char>("Body"), c_uBodyFlagCount, c_asBodyLabels);
	AddSceneContext(*m_pGpnContext);

	// Without a physics module, or when the module makes no context, m_pPhysicsContext stays null
	// and the rest of the assignment goes on.
	if (oIPhysicModule* physics = oIPhysicModule::GetSingleton())
		if ((m_pPhysicsContext = physics->CreateSceneContext()) != nullptr)
		{
			AddSceneContext(*m_pPhysicsContext);
			// The stepping is set only on a Bullet world; a world of another kind keeps its own
			// settings.
			if (oCBulletWorld* world = oK7KindCast<oCBulletWorld>(m_pPhysicsContext->GetWorld()))
			{
				oCBulletWorld& bullet = *world;
				bullet.SetFixedStep(c_fFixedStep);
				bullet.SetMaxSubSteps(c_iMaxSubSteps);
				bullet.SetAdaptiveStep(true);
				bullet.SetForceUpdateAllAabbs(false);
			}
		}

	m_oTriangleBuilder.SetScene(this);
	m_pDetourContext = CreateContext<oCDetourSceneContext>(*this);
	// The world gets the address of a member of this scene, and that builder asks back for the
	// scene when it builds a tile, so SetScene comes first.
	m_pDetourContext->GrabWorld().SetTriangleBuilder(&m_oTriangleBuilder);
	// A level whose navigation mesh cannot be used plays without it.
	m_pDetourContext->GrabWorld().SetLeavesOutUnusableNavMeshes(true);
	m_pAggroContext = CreateContext<oCK7AggroSceneContext>(*this);
	m_pQuestContext = CreateContext<oCK7QuestSceneContext>(*this);
	m_pQuestContext->m_oOnQuestComplete.Add(this, &oCK7GameScene::_OnQuestComplete);
	m_pSavesContext = CreateContext<oCK7SavesSceneContext>(*this);
	m_pSavesContext->m_bRequestsEnabled = false;
	_AssignOcclusion();
	// These three pointers are borrowed from the saves context; GameClearing nulls them after it
	// has destroyed that context.
	m_pGameSave = m_pSavesContext->GetCurrentGameSave();
	m_pSettingsProfile = m_pSavesContext->GetSettingsProfile();
	m_pPlayerProfile = m_pSavesContext->GetPlayerProfile();

	// The callbacks share the work of a level change: the launch call decides when the screen may
	// go on, by m_bReady; the start call asks for the new master level; the end call drops the
	// wait and the travel lock.
	m_oLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7GameScene::_LoadStarted);
	m_oLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7GameScene::_LoadFinished);
	m_oLoadingScreen.m_oLaunch = oCTCall1<oSTime const&>(this, &oCK7GameScene::_LoadFadeEnd);
	if (oCK7Game* game = GetK7Game())
		if (oCGameUiDesktop* desktop = game->GetGameUiDesktop())
			m_oLoadingScreen.Init(*desktop, *game);
	m_oLoadingScreen.m_bUseLaunchCall = true;
	m_oLoadingScreen.m_bStayVisibleAfterEnd = true;
	if (m_bAddInGameSettings)
		AddInGameSettings();
	InitializePlayerProfile();
	// Bound after InitializePlayerProfile, so a request that starts and ends inside that call does
	// not reach this scene's handlers.
	m_pSavesContext->m_oOnRequestStarted.Add(this, &oCK7GameScene::_OnSaveOperationStart);
	m_pSavesContext->m_oOnRequestEnded.Add(this, &oCK7GameScene::_OnSaveOperationEnd);
	m_oMasterLevelChanging.Add(this, &oCK7GameScene::_LevelChanging);
	m_oMasterLevelChanged.Add(this, &oCK7GameScene::_LevelChanged);
}

// Undoes GameAssigned. Handlers come off while their context still exists, and the contexts
// follow. Each pointer is tested first, because an assignment may have left the physics context
// null.
void oCK7GameScene::GameClearing()
{
	if (m_pSavesContext)
	{
		m_pSavesContext->m_oOnRequestStarted.Remove(this, &oCK7GameScene::_OnSaveOperationStart);
		m_pSavesContext->m_oOnRequestEnded.Remove(this, &oCK7GameScene::_OnSaveOperationEnd);
	}
	DestroyContext(*this, m_pPhysicsContext);
	DestroyContext(*this, m_pGpnContext);
	if (m_pEntityContext)
		m_pEntityContext->m_oNamedEventSignal.Remove(this, &oCK7GameScene::_NamedEvent);
	DestroyContext(*this, m_pEntityContext);
	DestroyContext(*this, m_pWeatherContext);
	DestroyContext(*this, m_pCameraContext);
	DestroyContext(*this, m_pDetourContext);
	DestroyContext(*this, m_pAggroContext);
	if (m_pQuestContext)
		m_pQuestContext->m_oOnQuestComplete.Remove(this, &oCK7GameScene::_OnQuestComplete);
	DestroyContext(*this, m_pQuestContext);
	DestroyContext(*this, m_pSavesContext);
	_ClearOcclusion();
	m_pGameSave = nullptr;
	m_pSettingsProfile = nullptr;
	m_pPlayerProfile = nullptr;
	m_oLoadingScreen.Destroy();
	m_pInGameSettingsLevel = nullptr;
	m_oMasterLevelChanged.Remove(this, &oCK7GameScene::_LevelChanged);
	m_oMasterLevelChanging.Remove(this, &oCK7GameScene::_LevelChanging);
}

// The quad occluders of the levels cull the game view's base layer.
void oCK7GameScene::_AssignOcclusion()
{
	m_pOcclusionContext = CreateContext<oCOcclusionSceneContext>(*this);
	oCK7RenderPipeline* pipeline = oK7FindGamePipeline();
	// With no pipeline or no base layer the occlusion context still exists, but no layer is given
	// its culler.
	if (oCViewRenderLayer* base = pipeline ? pipeline->GetBaseLayer() : nullptr)
		base->SetCuller(&m_pOcclusionContext->GrabCuller());
}

void oCK7GameScene::_ClearOcclusion()
{
	// Only the culler this scene gave: a rebuilt pipeline holds none of it.
	oCK7RenderPipeline* pipeline = oK7FindGamePipeline();
	oCViewRenderLayer* base = pipeline ? pipeline->GetBaseLayer() : nullptr;
	// The comparison needs the occlusion context alive, and the layer must let go of the culler
	// before the context it came from is destroyed. Hence the DestroyContext comes last.
	if (base && m_pOcclusionContext && base->GetCuller() == &m_pOcclusionContext->GrabCuller())
		base->SetCuller(nullptr);
	DestroyContext(*this, m_pOcclusionContext);
}

// --- start, stop, pause ----------------------------------------------------------------------

void oCK7GameScene::GameStart()
{
	oCK7Game* game = GetK7Game();
	if (game)
	{
		// Created before the base class starts, so whatever starts in there already finds a HUD.
		m_oHud.Create(*game, *this);
		m_oHud.SetRootVisible(true, true);
		if (oCUIWindow* layer = game->GetGameUiDesktop() ? game->GetUiLayer(oSK7GameUiLayer::InGame) : nullptr)
			layer->_SetVisible(true, true);
	}
	// Only noted: the first GameUpdate carries the teleport out, once everything has been started.
	m_bPendingTeleport = true;
	// The fixed seed makes the heroes' random sequence begin the same at each start; setting it
	// before the base start covers numbers drawn in there too.
	oCK7HeroRandom::Seed(oCK7HeroRandom::c_uStartSeed);
	oCGameScene::GameStart();
	m_oDebugDraw.Start(*this, oK7FindGamePipeline());
	if (m_oHud.IsCreated())
	{
		m_oHud.SetBadgeAmount(0, true);
		if (m_pQuestContext)
			m_oHud.SetupQuestSceneContext(*m_pQuestContext);
	}
	// Replaced by a fresh set at start and again at stop, so a parameter such as the combat
	// intensity written by ComputeAudioListener does not carry over from one run to the next.
	if (oIAudioModule* audio = oIAudioModule::GetSingleton())
		audio->GrabGlobalEventParams() = oCAudioModuleParamSet();
	m_bSacredFlameRunning = false;
	_UpdateHeroCameraStagingActivatorPosition(true);
	_UpdateHerosSectorizationActivatorsPosition();
	if (m_aHeroes[0].m_pController)
		m_aHeroes[0].m_pController->SetCoopModeOfHeroAndPartner(m_b2Players);
	_UpdateHeroesLastValidPosition(false);
	_UpdateHeroesLastValidPositionsForTeleport(false);
	// Both timers start full because the positions were taken just above; the next refresh is due
	// one period later.
	m_fLastValidTimer = c_fLastValidPeriod;
	m_fTeleportTimer = c_fTeleportPeriod;
	if (game && m_pSettingsProfile)
		oCK7GameInput::RefreshInputDefs(*m_pSettingsProfile);
}

void oCK7GameScene::GameStop()
{
	m_oDebugDraw.Stop(oK7FindGamePipeline());
	m_oHud.Destroy();
	m_pCheckpoint = nullptr;
	if (_FindPlayState())
		m_oHud.UnsetupQuestSceneContext();
	if (oIAudioModule* audio = oIAudioModule::GetSingleton())
		audio->GrabGlobalEventParams() = oCAudioModuleParamSet();
	oCGameScene::GameStop();
}

void oCK7GameScene::_StopAllVibrations()
{
	for (oSK7HeroSlot& hero : m_aHeroes)
		if (hero.m_pController)
			hero.m_pController->StopVibration(true);
}

void oCK7GameScene::GamePause(bool paused)
{
	oCGameScene::GamePause(paused);
	// Vibration is cut when the pause begins, and resuming does not bring it back: a hero has to
	// be asked again.
	if (paused)
		_StopAllVibrations();
}

bool oCK7GameScene::CanPlayCinematic(oCCinematic const& cinematic) const
{
	// While a speech bubble shows, a cinematic that opens with a line of its
	// own would talk over it; an ambience line may go on beside it.
	if (!m_bDialogue || cinematic.GetBlocs().IsEmpty())
		return true;
	// Only the first bloc counts: a dialogue line further into the cinematic does not hold it
	// back.
	oCK7DialogLineCineBloc const* line = oCK7DialogLineCineBloc::TryCast(cinematic.GetBlocs()[0]);
	return !line || line->_GetFinalHudDisplay() == oSK7DialogLineHudDisplay::Ambiance;
}

// --- update ----------------------------------------------------------------------------------

oIGameState* oCK7GameScene::_FindPlayState() const
{
	oIGame* game = GetGame();
	// Null without a game or without a play state on the stack. The search goes by the class of
	// oCK7PlayGs, which is what lets callers cast the result to it.
	return game ? game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7PlayGs>::MetaClass()) : nullptr;
}

// The order carries meaning. Loading, the end of combat, death or respawn and the pending teleport
// are settled before the base update, so the objects updated there see the outcome. The listener
// is placed before it too, from the positions as they then stand. The activators, the HUD and the
// last valid positions come after it and use where the heroes ended up.
void oCK7GameScene::GameUpdate(oSTime const& time)
{
	_Step(1);
	// _LoadFadeEnd sets m_bWait when a child state still lay over play. This polls until that
	// state is gone and only then lets the loading screen go on.
	if (m_bWait)
		if (oIGameState* play = _FindPlayState(); play && !play->GetChildState())
		{
			m_oLoadingScreen.m_bReady = true;
			m_bWait = false;
		}
	_Step(2);
	if (m_oLoadingScreen.IsActive())
		m_oLoadingScreen.UpdateLoadProgress(time);
	else
	{
		m_oLoadingScreen.UpdateFading(time);
		m_bCheckpointReplaceable = true;
	}
	_Step(3);
	if (m_fCombatTimer > 0.f)
	{
		// The end is reached once: with 0.01 s left and a frame of 0.016 s the timer falls to
		// -0.006, the branch runs, and the next frame fails the test above.
		m_fCombatTimer -= time.m_fDelta;
		if (m_fCombatTimer <= 0.f)
		{
			// Emptied first, so _CombatModeEnd runs with no combat enemies listed.
			m_apCombatEnemies.Clear();
			_CombatModeEnd();
		}
	}
	_Step(4);
	// Death shuts the respawn branch out: while m_bDeath is set, the heroes' respawn flags simply
	// stay pending.
	if (m_bDeath)
		_DeathStep();
	else if ((m_aHeroes[0].m_bRespawn || m_aHeroes[1].m_bRespawn) && m_oHud.GetBlackScreenFullyVisible())
	{
		// The heroes are moved only behind a fully black screen, so the jump is not seen. One fade
		// serves both heroes, which is why both flags are handled before the screen is lifted.
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_bRespawn)
			{
				if (hero.m_pController)
					InstantRespawnHeroToLastValidPosition(*hero.m_pController, true, true);
				// Cleared even for a slot without a controller; otherwise the flag would bring the
				// branch back on each later black screen.
				hero.m_bRespawn = false;
			}
		m_oHud.SetBlackScreenVisible(false, c_fRespawnFade);
	}
	_Step(5);
	if (m_bPendingTeleport)
	{
		TeleportHerosPosToCheckPoint();
		m_bPendingTeleport = false;
	}
	_ApplyPendingHeroRecords();
	_Step(6);
	_UpdateAudioListener();
	_Step(7);
	oCGameScene::GameUpdate(time);
	_Step(8);
	_UpdateHeroCameraStagingActivatorPosition(false);
	_UpdateHerosSectorizationActivatorsPosition();
	_Step(9);
	if (m_oHud.IsCreated())
		m_oHud.Update(time);
	_Step(10);
	m_fLastValidTimer -= time.m_fDelta;
	// When no valid position could be taken, the next attempt comes after the retry time instead
	// of the full period. The timer is set anew, not added to, so one long frame gives one attempt
	// and not several.
	if (m_fLastValidTimer <= 0.f)
		m_fLastValidTimer = _UpdateHeroesLastValidPosition(false) ? c_fLastValidPeriod : c_fLastValidRetry;
	_Step(11);
	m_fTeleportTimer -= time.m_fDelta;
	if (m_fTeleportTimer <= 0.f)
	{
		_UpdateHeroesLastValidPositionsForTeleport(false);
		m_fTeleportTimer = c_fTeleportPeriod;
	}
}

// The position starts at the camera, is drawn towards the heroes' focus, and is then drawn towards
// the audio follow point while one is active. The forward vector comes from the camera alone. When
// the camera is refused neither argument is written, so a caller must pass in the values it wants
// kept, as _UpdateAudioListener does with its members.
void oCK7GameScene::ComputeAudioListener(oCVec3& position, oCVec3& forward)
{
	oIGame* game = GetGame();
	oCVec3 const camera = game ? game->GrabGameCamera().GetPosition() : oCVec3(0.f, 0.f, 0.f);
	oCVec3 const target = game ? game->GrabGameCamera().GetTarget() : oCVec3(0.f, 0.f, 1.f);
	// A camera placed at no number leaves the listener where it was; said
	// once until the camera is sound again.
	bool const finite = std::isfinite(camera.m_fX + camera.m_fY + camera.m_fZ) && std::isfinite(target.m_fX + target.m_fY + target.m_fZ);
	// A NaN or an infinity in one component makes its whole sum non-finite, so one test covers
	// three numbers.
	if (!finite)
	{
		if (!m_bListenerCameraRefused)
			oReportError("Game scene", "the game camera's position or target is not a number: the audio listener stays where it was");
		m_bListenerCameraRefused = true;
		return;
	}
	m_bListenerCameraRefused = false;
	position = camera;
	oSK7HeroSlot const& h1 = m_aHeroes[0];
	oSK7HeroSlot const& h2 = m_aHeroes[1];
	if (h1.IsRegistered() && h2.IsRegistered())
	{
		// With two players the focus lies midway between the heroes; with one it is the hero being
		// played. The first hero's controller decides, and without that controller the second hero
		// is taken.
		oCVec3 focus;
		if (h1.m_pController && h1.m_pController->m_bTwoPlayersMode)
			focus = (h1.m_pEntity->GetPosition() + h2.m_pEntity->GetPosition()) * 0.5f;
		else if (h1.m_pController && h1.m_pController->m_bPlayerMachineActive)
			focus = h1.m_pEntity->GetPosition();
		else
			focus = h2.m_pEntity->GetPosition();
		// The weight and the height used when no audio settings are set: the listener then sits
		// 1.5 above the focus and the camera's position has no share.
		float weight = 1.f;
		float height = 1.5f;
		if (m_pAudioSettings)
		{
			weight = m_pAudioSettings->m_fListenerWeight;
			height = m_pAudioSettings->m_fListenerHeightOffset;
			if (oIAudioModule* audio = oIAudioModule::GetSingleton(); audio && !m_pAudioSettings->m_sParamName.IsEmpty())
				audio->GrabGlobalEventParams().SetParam(m_pAudioSettings->m_sParamName, m_pAudioSettings->m_fCombatIntensity);
		}
		// The height offset is weighted together with the focus. With weight 0.75, height 1.5, a
		// focus at height 0 and the camera at 9.5, the listener ends at 1.5 × 0.75 + 9.5 × 0.25 =
		// 3.5.
		position = (focus + oCVec3(0.f, height, 0.f)) * weight + camera * (1.f - weight);
	}
	// Applied on top of the blend above, and also when the heroes are not registered. A follow
	// weight of 1 replaces the position altogether.
	if (m_iAudioFollowCounter > 0)
		position = m_v3AudioFollowPos * m_fAudioFollowWeight + position * (1.f - m_fAudioFollowWeight);
	// Divided by its own length: the vector's normalisation leaves vectors
	// shorter than about 1.7 mm as they are, which is no direction.
	oCVec3 const look = target - camera;
	float const length = look.GetNorm();
	// Two finite ends can lie so far apart that the length overflows to infinity; that case, like
	// a target on the camera, takes the fallback direction.
	if (length > 1e-12f && std::isfinite(length))
		forward = look * (1.f / length);
	else
		forward = _ComputeCameraForward();
}

oCVec3 oCK7GameScene::_ComputeCameraForward() const
{
	// A camera placed by a matrix looks along the matrix's -Z; one whose
	// target is on its position has no view and looks along +Z.
	oIGame* game = GetGame();
	if (!game || !game->GrabGameCamera().IsForced())
		return oCVec3(0.f, 0.f, 1.f);
	oCMatrix4 world;
	game->GrabGameCamera().ComputeInvertedViewMatrix(world);
	// The row of the inverted view matrix is the camera's own Z axis in world space; negated, it
	// points where the camera looks.
	oCVec3 const at = world.GetRow(2) * -1.f;
	float const length = at.GetNorm();
	return length > 1e-12f && std::isfinite(length) ? at * (1.f / length) : oCVec3(0.f, 0.f, 1.f);
}

void oCK7GameScene::_UpdateAudioListener()
{
	ComputeAudioListener(m_v3ListenerPos, m_v3ListenerForward);
	if (oIAudioModule* audio = oIAudioModule::GetSingleton())
		audio->Set3dListenner(m_v3ListenerPos, m_v3ListenerForward, oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 0.f));
}

void oCK7GameScene::_UpdateHeroCameraStagingActivatorPosition(bool)
{
	// A custom position takes precedence over the heroes, and it moves only the first hero's
	// activator.
	if (m_bCustomCameraActivator)
	{
		if (m_aHeroes[0].m_pController && m_aHeroes[0].m_pController->m_pCameraStagingActivator)
			m_aHeroes[0].m_pController->m_pCameraStagingActivator->SetCurPos(m_v3CustomCameraActivator);
		return;
	}
	oSK7HeroSlot const* hero = nullptr;
	if (IsBrannicFirstPad())
		hero = &m_aHeroes[0];
	else if (IsGorvaldFirstPad())
		hero = &m_aHeroes[1];
	if (!hero || !hero->m_pEntity || !hero->m_pController->m_pCameraStagingActivator)
		return;
	// In a game for one player, a hero who is dead or down leaves the activator at its last place;
	// with two players it goes on following.
	if (!m_b2Players && hero->m_pController->IsDeadOrDown())
		return;
	hero->m_pController->m_pCameraStagingActivator->SetCurPos(hero->m_pEntity->GetPosition());
}

// Moves each hero's own activator, and for a hero holding the first pad also two far ones, set out
// ahead of the camera on both sides of its view.
void oCK7GameScene::_UpdateHerosSectorizationActivatorsPosition()
{
	oIGame* game = GetGame();
	oCVec3 const camera = game ? game->GrabGameCamera().GetPosition() : oCVec3(0.f, 0.f, 0.f);
	oCVec3 view = game ? game->GrabGameCamera().GetTarget() - camera : oCVec3(0.f, 0.f, 1.f);
	// Flattened to the ground plane, so the far points do not depend on the camera's pitch. A
	// camera looking straight down leaves no direction, and +Z is taken.
	view.m_fY = 0.f;
	view = view.GetSafeNormalized(oCVec3(0.f, 0.f, 1.f));
	// Negative means no far distance. The static switch goes before the arena camera's own
	// distance, and neither counts while sectorization is off.
	float distance = -1.f;
	if (m_pEntityContext && m_pEntityContext->IsSectorizationOn())
	{
		if (oCCameraSceneContext::s_bFarSectorizationActivators)
			distance = oCCameraSceneContext::s_fFarSectorizationActivatorsDistance;
		else if (m_pCameraContext && m_pCameraContext->m_bAllowArenaFarSectorization)
			if (oCK7CameraArenaGo const* arena = oK7KindCast<oCK7CameraArenaGo>(m_pCameraContext->GetCurrentCamera()))
				if (arena->HasFarSectorizationDistance())
					distance = arena->m_fFarSectorizationActivatorsDistance;
	}
	oCVec3 far[2] = {camera, camera};
	if (distance >= 0.f)
		for (int i = 0; i < 2; ++i)
		{
			// The two turns mirror each other about the view. With a view of (0, 0, 1), a half
			// angle of 30° and a distance of 100, the points lie at x = -50 and x = 50, both at z
			// = 86.6 from the camera.
			float const a = (i == 0 ? -1.f : 1.f) * c_fFarHalfAngle;
			float const c = std::cos(a), s = std::sin(a);
			// About +Y: x' = x c + z s, z' = -x s + z c.
			oCVec3 const turned(view.m_fX * c + view.m_fZ * s, 0.f, -view.m_fX * s + view.m_fZ * c);
			far[i] = camera + turned * distance;
		}
	for (unsigned h = 0; h < 2; ++h)
	{
		oSK7HeroSlot const& hero = m_aHeroes[h];
		if (!hero.m_pEntity || !hero.m_pController)
			continue;
		oCVec3 const at = hero.m_pEntity->GetPosition();
		// While a follow is active, each hero has a follow point of its own, but both share one
		// weight; at weight 0 the activator stays on the hero.
		if (oCGameObject* own = hero.m_pController->m_pSectorizationActivator)
			own->SetCurPos(m_iSectorFollowCounter > 0 ? m_v3SectorFollowPos[h] * m_fSectorFollowWeight + at * (1.f - m_fSectorFollowWeight) : at);
		if (!hero.m_pController->m_bHasFirstPad)
			continue;
		// A far point takes x and z from the camera's side but its height from the hero. Without a
		// far distance both activators are put on the hero, so none stays behind at an old far
		// point.
		for (int i = 0; i < 2; ++i)
			if (oCGameObject* activator = hero.m_pController->m_apFarSectorizationActivators[i])
				activator->SetCurPos(distance >= 0.f ? oCVec3(far[i].m_fX, at.m_fY, far[i].m_fZ) : at);
		// The point follows a hero with the first pad; if both slots had one, the second would
		// win, being handled last.
		if (m_pCameraContext)
			m_pCameraContext->m_v3SectorizationPoint = at;
	}
}

// --- level change ----------------------------------------------------------------------------

void oCK7GameScene::AsyncChangeMasterLevelWithLoadingScreen(oCResourceRef const& level)
{
	// A request made while a loading screen is active is dropped, so it cannot swap m_oTargetLevel
	// in the middle of a change.
	if (m_oLoadingScreen.IsActive())
		return;
	if (oIGameState* play = _FindPlayState())
		static_cast<oCK7PlayGs*>(play)->m_bMenusAllowed = false;
	// Copied into a member because the loading screen is given its address and _LoadStarted reads
	// it later, when the caller's reference may be gone.
	m_oTargetLevel = level;
	m_oLoadingScreen.StartLoading(m_bNoFade ? 0.f : c_fLevelChangeFade, &m_oTargetLevel, true);
	// The flag serves one change only: NO_FADE_LOADING_SCREEN sets it, the line above uses it, and
	// the next change fades again.
	m_bNoFade = false;
}

// The level must not change beneath a menu or another child state. With a child present it is
// asked to pop and the loading screen is held; GameUpdate releases it later. Without a play state
// neither flag is touched.
void oCK7GameScene::_LoadFadeEnd(oSTime const&)
{
	oIGameState* play = _FindPlayState();
	if (!play)
		return;
	if (play->GetChildState())
	{
		play->AskPopChildStateRec();
		m_oLoadingScreen.m_bReady = false;
		m_bWait = true;
	}
	else
	{
		m_oLoadingScreen.m_bReady = true;
		m_bWait = false;
	}
}

void oCK7GameScene::_LoadStarted(oSTime const&)
{
	// Stopped before the change is asked for, while the old level's heroes can still be reached
	// through their slots.
	_StopAllVibrations();
	AsyncChangeMasterLevel(m_oTargetLevel);
}

void oCK7GameScene::_LoadFinished(oSTime const&)
{
	m_bWait = false;
	// A lock set by LOCK_TRAVEL ends with the load, even if no UNLOCK_TRAVEL ever comes.
	m_bTravelLock = false;
}


void oCK7GameScene::AddInGameSettings()
{
	// The handle doubles as the sign that the level is in. After a failure it stays null, so a
	// later call tries again.
	if (m_pInGameSettingsLevel)
		return;
	char const* const archive = c_rrK7InGameSettingsLevel.GetArchiveId().GetPtr();
	char const* const path = c_rrK7InGameSettingsLevel.GetPath().GetPtr();
	// Asked for only when the resources hold it: a missing level would leave
	// its library's placeholder behind for the rest of the run.
	if (g_oArchiveManager.FindArchiveEntry(c_rrK7InGameSettingsLevel) == nullptr)
	{
		oReportError("Game scene", "the in-game settings level %s/%s is not in the resources: the game goes on without it", archive, path);
		return;
	}
	oCStreamedGameLevel* level = nullptr;
	if (!GrabStreamer().AddMasterLevel(c_rrK7InGameSettingsLevel, level, true))
	{
		oReportError("Game scene", "the in-game settings level %s/%s does not load: the game goes on without it", archive, path);
		// A refused load must leave no handle, whatever the call wrote into the pointer, or
		// RemoveInGameSettings would try to remove a level that never came in.
		level = nullptr;
	}
	m_pInGameSettingsLevel = level;
}

void oCK7GameScene::RemoveInGameSettings()
{
	// By reference: the handle may outlive its level when every master went.
	if (m_pInGameSettingsLevel)
		GrabStreamer().RemoveMasterLevel(c_rrK7InGameSettingsLevel);
	m_pInGameSettingsLevel = nullptr;
}


// --- named events ----------------------------------------------------------------------------

namespace
{
	// FindNamedEvent returns these as plain integers and uses -1 for an unknown name, so no
	// enumerator may be negative.
	enum EEvent : int
	{
		PipkinOff,
		PipkinOn,
		// Reached by two names, TP_AI and TP_AI_OFF_SCREEN_NEAR_P1.
		TpAi,
		TpAiNearP1,
		TpBrannicOffScreenNearGorvald,
		TpBrannicNearGorvald,
		TpGorvaldOffScreenNearBrannic,
		TpGorvaldNearBrannic,
		TryToTpInCombatZone,
		LockPotion,
		UnlockPotion,
		LockSwitch,
		UnlockSwitch,
		DamagePlayer,
		ZoneChangeHeal,
		GameOverFail,
		// This and the next two must stay together in this order: _NamedEvent subtracts
		// GameOverDiscretion to index the HUD's sentences, so GameOverVase gives 1 and
		// GameOverBarrel 2.
		GameOverDiscretion,
		GameOverVase,
		GameOverBarrel,
		PlayerDeath,
		DolmarAvailable,
		DolmarNotAvailable,
		ShowScoring,
		ExitCamp,
		ShowQuestPanel,
		RequestSaveEvent,
		PlayerForceDrop,
		SacredFlameStart,
		SacredFlameStartBurning,
		SacredFlameStopBurning,
		SacredFlameEnd,
		OpenShop,
		EndGame,
		EndInteraction,
		BlackLoadingScreen,
		NoFadeLoadingScreen,
		LockTravel,
		UnlockTravel,
		GameEndPopup,
	};

	struct oSEventRow
	{
		char const* m_sName;
		EEvent m_eEvent;
	};

	// Sorted by name once, then searched by halves.
	oSEventRow c_aEvents[] = {{"PIPKIN_OFF", PipkinOff}, {"PIPKIN_ON", PipkinOn}, {"TP_AI", TpAi}, {"TP_AI_OFF_SCREEN_NEAR_P1", TpAi},
		{"TP_AI_NEAR_P1", TpAiNearP1}, {"TP_BRANNIC_OFF_SCREEN_NEAR_GORVALD", TpBrannicOffScreenNearGorvald},
		{"TP_BRANNIC_NEAR_GORVALD", TpBrannicNearGorvald}, {"TP_GORVALD_OFF_SCREEN_NEAR_BRANNIC", TpGorvaldOffScreenNearBrannic},
		{"TP_GORVALD_NEAR_BRANNIC", TpGorvaldNearBrannic}, {"TRY_TO_TP_IN_COMBAT_ZONE_IF_BLOCKED", TryToTpInCombatZone},
		{"LOCK_POTION", LockPotion}, {"UNLOCK_POTION", UnlockPotion}, {"LOCK_SWITCH", LockSwitch}, {"UNLOCK_SWITCH", UnlockSwitch},
		{"DAMAGE_PLAYER", DamagePlayer}, {"ZONE_CHANGE_HEAL_PLAYER", ZoneChangeHeal}, {"GAME_OVER_FAIL", GameOverFail},
		{"GAME_OVER_DISCRETION", GameOverDiscretion}, {"GAME_OVER_VASE", GameOverVase}, {"GAME_OVER_BARREL", GameOverBarrel},
		{"PLAYER_DEATH", PlayerDeath}, {"DOLMAR_AVAILABLE", DolmarAvailable}, {"DOLMAR_NOT_AVAILABLE", DolmarNotAvailable},
		{"SHOW_SCORING", ShowScoring}, {"EXIT_CAMP", ExitCamp}, {"SHOW_QUEST_PANEL", ShowQuestPanel}, {"REQUEST_SAVE", RequestSaveEvent},
		{"PLAYER_FORCE_DROP", PlayerForceDrop}, {"SACRED_FLAME_QUEST_START", SacredFlameStart},
		{"SACRED_FLAME_QUEST_OBJECT_START_BURNING", SacredFlameStartBurning}, {"SACRED_FLAME_QUEST_OBJECT_STOP_BURNING", SacredFlameStopBurning},
		{"SACRED_FLAME_QUEST_END", SacredFlameEnd}, {"OPEN_SHOP", OpenShop}, {"END_GAME", EndGame}, {"END_INTERACTION", EndInteraction},
		{"BLACK_LOADING_SCREEN", BlackLoadingScreen}, {"NO_FADE_LOADING_SCREEN", NoFadeLoadingScreen}, {"LOCK_TRAVEL", LockTravel},
		{"UNLOCK_TRAVEL", UnlockTravel}, {"GAME_END_POPUP", GameEndPopup}};
	constexpr unsigned c_uEventCount = sizeof(c_aEvents) / sizeof(c_aEvents[0]);

	oSEventRow const* SortedEvents()
	{
		// The static's initialiser runs at the first call only and sorts the table in place, which
		// is why the table is not const and why new rows may be written in any order.
		static bool const s_bSorted = [] {
			std::sort(c_aEvents, c_aEvents + c_uEventCount, [](oSEventRow const& a, oSEventRow const& b) { return std::strcmp(a.m_sName, b.m_sName) < 0; });
			return true;
		}();
		(void)s_bSorted;
		return c_aEvents;
	}
}

// Gives the event's EEvent value, or -1 when no row matches. Upper and lower case count as
// different.
int oCK7GameScene::FindNamedEvent(oCTStr<char> const& name)
{
	oSEventRow const* rows = SortedEvents();
	// The open part of the table is [lo, hi), with hi excluded; each round leaves mid out, so the
	// search ends even for an unknown name.
	unsigned lo = 0, hi = c_uEventCount;
	while (lo < hi)
	{
		unsigned const mid = (lo + hi) / 2;
		size_t const len = std::strlen(rows[mid].m_sName);
		// Compares the shared length first; if that agrees, the shorter text sorts first, as in
		// the strcmp order of the table. Row TP_AI against the name TP_AI_NEAR_P1: five characters
		// agree, 5 < 13 gives -1, and the search goes on above the row.
		int c = std::strncmp(rows[mid].m_sName, name.GetPtr(), std::min<size_t>(len, name.GetLength()));
		if (c == 0)
			c = len < name.GetLength() ? -1 : (len > name.GetLength() ? 1 : 0);
		if (c == 0)
			return rows[mid].m_eEvent;
		if (c < 0)
			lo = mid + 1;
		else
			hi = mid;
	}
	return -1;
}

// Most cases break and fall through to the end, where the same name is offered to the HUD and then
// to the fighting upgrades. A name without a row gets there as well, so such events need no entry
// in the table. PLAYER_DEATH and END_INTERACTION return early and are offered to neither.
void oCK7GameScene::_NamedEvent(oCGameNamedEvent const& event)
{
	oCTStr<char> const& name = event.GetName();
	int const found = FindNamedEvent(name);
	oCK7EntityCpntHeroController* const h1 = m_aHeroes[0].m_pController;
	oCK7EntityCpntHeroController* const h2 = m_aHeroes[1].m_pController;
	// The order for the events served to both heroes through this array: the second hero first,
	// then the first.
	oCK7EntityCpntHeroController* const h2First[2] = {h2, h1};
	switch (found)
	{
	case PipkinOff:
		if (m_pPipkinController)
			m_pPipkinController->DisablePipkin();
		break;
	case PipkinOn:
		if (m_pPipkinController)
			m_pPipkinController->EnablePipkin();
		break;
	case TpAi:
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pController)
				hero.m_pController->ForceTeleportOffScreenNearP1_IfAi();
		break;
	case TpAiNearP1:
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pController)
				hero.m_pController->ForceTeleportNearP1_IfAi();
		break;
	case TpBrannicOffScreenNearGorvald:
		if (h1)
			h1->ForceTeleportOffScreenNearGorvald_IfBrannic();
		break;
	case TpBrannicNearGorvald:
		if (h1)
			h1->ForceTeleportNearGorvald_IfBrannic();
		break;
	case TpGorvaldOffScreenNearBrannic:
		if (h2)
			h2->ForceTeleportOffScreenNearBrannic_IfGorvald();
		break;
	case TpGorvaldNearBrannic:
		if (h2)
			h2->ForceTeleportNearBrannic_IfGorvald();
		break;
	case TryToTpInCombatZone:
		// Detection is refreshed before the heroes are asked, so they decide on the present
		// attackers.
		if (m_pAggroContext)
			m_pAggroContext->ForceUpdateAllAttackerDetection();
		for (oSK7HeroSlot& hero : m_aHeroes)
			if (hero.m_pController)
				hero.m_pController->TryToTpInCombatZoneIfBlocked(true);
		break;
	case LockPotion:
	case UnlockPotion:
		// Both labels share this code, and found tells them apart; only the first hero's
		// controller is given the potion lock.
		if (h1)
			h1->LockPotion(found == LockPotion);
		break;
	case LockSwitch:
	case UnlockSwitch:
		for (oCK7EntityCpntHeroController* hero : h2First)
			if (hero)
				hero->m_bHeroSwitchLocked = found == LockSwitch;
		break;
	case DamagePlayer:
		for (oCK7EntityCpntHeroController* hero : h2First)
			if (hero)
				hero->Damage(2.f, false);
		break;
	case ZoneChangeHeal:
		for (oCK7EntityCpntHeroController* hero : h2First)
			if (hero)
				hero->ChangeZoneHeal(GetGameDifficulty());
		break;
	case GameOverFail:
		ForceGameOver(oCTStr<char>());
		break;
	case GameOverDiscretion:
	case GameOverVase:
	case GameOverBarrel:
		ForceGameOver(m_oHud.m_asGameOverSentences[found - GameOverDiscretion]);
		break;
	case PlayerDeath:
		return;
	case DolmarAvailable:
	case DolmarNotAvailable:
		SetDolmarAvailable(found == DolmarAvailable, false);
		break;
	case EEvent::ShowScoring:
		ShowCampScoring();
		break;
	case EEvent::ExitCamp:
		ExitCamp(false);
		break;
	case ShowQuestPanel:
		if (m_oHud.IsCreated())
			m_oHud.ShowQuestPanel();
		break;
	case RequestSaveEvent:
		RequestSave();
		break;
	case PlayerForceDrop:
		for (oCK7EntityCpntHeroController* hero : h2First)
			if (hero)
				hero->DropCarriedObject(true); // the hero chooses the place
		break;
	case SacredFlameStart:
		m_bSacredFlameRunning = true;
		m_iSacredFlameCount = 0;
		break;
	case SacredFlameStartBurning:
		if (m_bSacredFlameRunning)
			++m_iSacredFlameCount;
		break;
	case SacredFlameStopBurning:
		// Compares the count before lowering it, so the game is lost when the last burning object
		// goes out. With two burning, the first stop compares 2 and leaves 1; the second compares
		// 1 and ends the game.
		if (m_bSacredFlameRunning && m_iSacredFlameCount-- == 1)
		{
			ForceGameOver(oCTStr<char>());
			m_bSacredFlameRunning = false;
		}
		break;
	case SacredFlameEnd:
		m_bSacredFlameRunning = false;
		break;
	case OpenShop:
		// Only over a play state without a child: no shop opens elsewhere.
		if (oIGameState* play = _FindPlayState(); play && !play->GetChildState())
			play->PushChildState(*oNew<oCK7ShopMenuGs>(*this));
		break;
	case EndGame:
	{
		// Finishing on a difficulty also grants the achievements below it: a lowest difficulty of
		// 2 completes 2, 1 and 0, while 0 completes only 0. The clamp keeps a value outside 0 to 2
		// from reaching other achievements.
		unsigned const lowest = unsigned(std::clamp(int(m_oProgression.m_eLowestDifficulty), 0, 2));
		for (int i = int(lowest); i >= 0; --i)
		{
			m_auCompletedAchievements.AddCopy(unsigned(i));
			if (m_pPlayerProfile)
				m_pPlayerProfile->GrabAchievementProgression().CompleteBoolAchievement(unsigned(i));
		}
		// Every chapter played shows done on the world map from now on.
		m_oProgression.OpenChaptersAtTheEnd(m_uChapter);
		// The end is kept like a checkpoint: the profile's achievements and
		// the chapters with it.
		RequestSave();
		if (oIGameState* play = _FindPlayState())
			static_cast<oCK7PlayGs*>(play)->ShowCredits();
		break;
	}
	case EndInteraction:
		// Only a hero under a player's control and in the crank state is released; one with a
		// sub-state pending is left to finish that change.
		for (oCK7EntityCpntHeroController* hero : {h1, h2})
			if (hero && hero->m_bPlayerMachineActive && hero->m_bInCrankUseState && !hero->m_bPendingSubState)
				hero->ChangeStateToDefault();
		return;
	case BlackLoadingScreen:
		oCK7LoadingScreen::SetBlackLoadingScreen(true);
		break;
	case NoFadeLoadingScreen:
		m_bNoFade = true;
		break;
	case LockTravel:
	case UnlockTravel:
		m_bTravelLock = found == LockTravel;
		break;
	case GameEndPopup:
		if (m_oHud.IsCreated())
			m_oHud.ShowGameEndPopup();
		break;
	default:
		break;
	}
	// A name the HUD accepts ends here. Without a created HUD the call is skipped and the name
	// goes straight to the upgrades.
	if (m_oHud.IsCreated() && m_oHud.SetElementVisibleFromEvent(name))
		return;
	// Index 0 is a valid upgrade, so only a negative answer means that the name unlocks none.
	if (int const upgrade = oSK7FightingUpgrades::FindByUnlockEvent(name); upgrade >= 0)
		SetFightingUpgradeUnlocked(unsigned(upgrade), true, true, false);
}
