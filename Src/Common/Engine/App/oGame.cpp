/*
 * Carries the game object through its life between the engine and the state stack. Before the
 * modules start, the engine's config is turned into start options; later the root state is pushed
 * and the game's own classes are filed under its category. From then on Update drives the stack
 * and reports whether a state is left. The time given to Start, PreUpdate and Stop is kept for
 * GetTime, and network messages go to the top state alone.
 */
#include "Engine/App/oGame.h"

#include "Engine/App/oIEngine.h"
#include "Engine/App/oLocalGameInfo.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaCategory.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Views/oViewRenderLayer.h"

oREGISTER_CLASS(oIGame)

void oIGame::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Game"));
	// Abstract: only the concrete game classes below it are made.
	meta.AddFlags(0x04 | oSMetaFlags::Abstract);
}

namespace
{
	// The class ids the game files under its own category.
	constexpr unsigned int c_uGameObjectClassId = 6033;
	constexpr unsigned int c_uEntityCpntSettingsClassId = 0x0C608329;
}

oIGame::oIGame() : m_oStateStack(*this)
{
	m_oFreeCamera.SetPosition(oCVec3(100.0f, 30.0f, 80.0f));
	m_oFreeCamera.SetTarget(oCVec3(0.0f, 0.0f, 0.0f));
	// Wanted and smoothed values start equal, so the mouse manipulation has no gap to glide across
	// at first.
	g_v3GameCamPos = g_v3GameCamPosSmooth = m_oFreeCamera.GetPosition();
	g_v3GameCamTarget = g_v3GameCamTargetSmooth = m_oFreeCamera.GetTarget();
}

oIGame::~oIGame() {}

void oIGame::SetupRenderPipeline(oCGfxView& view, unsigned int)
{
	oCViewRenderLayer* scene = new oCViewRenderLayer();
	scene->SetName(oCTStrLiteral<char>("scene"));
	scene->AddDefaultOpaquePass();
	scene->AddDefaultTransparentPass();
	scene->AddDefaultAdditivePass();
	// A root of the ordering: drawn although nothing takes it as input.
	scene->SetOutput(true);
	view.GrabPipeline().AddLayer(*scene);
}

void oIGame::PreModuleInitialization(oIGameState&)
{
	oIEngine* engine = oIEngine::GetSingleton();
	if (engine == nullptr)
		return;
	oCConfigFile const& config = engine->GrabEngineConfigFile();
	oCTStrLiteral<char> const render("Render");
	// A screen chosen by index is kept whatever the full-screen choice: the
	// window opens on it, windowed or full screen.
	oCTString<char> screen;
	unsigned int index = 0;
	if (config.ReadUInt(render, oCTStrLiteral<char>("StartScreenIndex"), index))
		oPlatform::GetScreenName(index, screen);
	unsigned int fullScreen = 0;
	config.ReadUInt(render, oCTStrLiteral<char>("FullScreen"), fullScreen);
	// The two flags are opposites: a FullScreen value of 1 passes true and false, 0 passes false
	// and true.
	engine->SetStartOptions(oCUInt2(0, 0), fullScreen != 0, screen, fullScreen == 0);
}

oIMetaClass const* oIGame::GetFirstGameStateMetaClass() const { return oCTRegisterClass<oIGameState>::MetaClass(); }

void oIGame::InitializeGame(oSTime const& time, oIGameState& rootState)
{
	m_oStateStack.Push(time, rootState);
	_FileClassesUnderGameCategory();
}

void oIGame::_FileClassesUnderGameCategory()
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	oIMetaClass const* gameObject = lister->TryFindMetaClass(c_uGameObjectClassId);
	oIMetaClass const* settings = lister->TryFindMetaClass(c_uEntityCpntSettingsClassId);
	// One of the two base classes is enough to go on; the tests in the loop skip whichever is
	// null.
	if (gameObject == nullptr && settings == nullptr)
		return;
	oCMetaClassCategory const category(GetName(), GetMetaClass() ? GetMetaClass()->GetIcon() : oCTStr<char>());
	oCTStr<char> const acronym = GetAcronym();
	for (oIMetaClass const* meta : lister->GetMetaClasses())
	{
		oCTStr<char> const name = meta->GetName();
		// The "oC" test comes first, so the name has at least two characters when they are cut
		// off. With an acronym "Ab", oCAbDoor passes and oCDoor does not.
		if (!name.StartsWith(oCTStrLiteral<char>("oC")) || !oCTStr<char>(name.GetPtr() + 2, name.GetLength() - 2).StartsWith(acronym))
			continue;
		if (!(gameObject && meta->IsKindOf(*gameObject)) && !(settings && meta->IsKindOf(*settings)))
			continue;
		oCMetaClassCategory const* current = oCMetaClassCategory::Get(*meta);
		// Only a class with no category or the default one is filed, so a category chosen
		// elsewhere is kept.
		if (current == nullptr || *current == oCMetaClassCategory::Default())
			oCMetaClassCategory::Set(*const_cast<oIMetaClass*>(meta), category);
	}
}

void oIGame::ExitGame(oSTime const& time)
{
	// Set before the stack is emptied, so that states being popped already see IsExiting answer
	// true.
	m_bExiting = true;
	m_oStateStack.PopAll(time);
}

void oIGame::Start(oSTime const& time)
{
	m_bRunning = true;
	m_oTime = time;
	oPlatform::StartInteractiveMode();
}

void oIGame::Stopping() { m_oStateStack.StoppingGame(); }

void oIGame::Stop(oSTime const& time)
{
	m_bRunning = false;
	m_oTime = time;
	oPlatform::StopInteractiveMode();
}

bool oIGame::PreUpdate(oSTime const& time)
{
	m_oTime = time;
	m_oStateStack.Update(time);
	return !m_oStateStack.IsEmpty();
}

// PostUpdate is skipped once PreUpdate leaves the stack empty. The stack is asked again at the end
// because a derived PostUpdate can change it.
bool oIGame::Update(oSTime const& time)
{
	if (!PreUpdate(time))
		return false;
	PostUpdate(time);
	return !m_oStateStack.IsEmpty();
}

void oIGame::OnIncomingMessage(oIIncomingNetworkMessage& message)
{
	if (oIGameState* top = m_oStateStack.GetTop())
		top->OnIncomingMessage(message);
}

void oIGame::LoadConfigAndRpcIdentify(oCCommandLine const&, bool)
{
	if (m_pLocalGameInfoManager)
		m_pLocalGameInfoManager->CreateDefaultProfile();
}
