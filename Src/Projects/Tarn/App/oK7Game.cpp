/*
 * Feeds the constant tables of languages, UI layers and menu keys into the engine as the game
 * starts, and undoes that work as it ends. The settings profile is applied before the modules run,
 * and its object is then dropped. Start keeps the view's pipeline and requests the three text
 * tables; the per-frame update and the text lookups use them and cope with their absence, and Stop
 * releases them. Menu actions live in the game object itself, joining the input module in
 * InitializeGame and leaving it in ExitGame.
 */
#include "Tarn/App/oK7Game.h"

#include "Audio/oAudioModule.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Game/Saves/oSavesManager.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oTypography.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

// --- build variant and languages ---------------------------------------------------------

int oK7Sku::g_oPcType = oK7Sku::oSPc::Default;

void oK7Sku::SetPc(oSPc::EType type) { g_oPcType = type; }
oK7Sku::oSPc::EType oK7Sku::GetPc() { return oSPc::EType(g_oPcType); }
bool oK7Sku::CanChooseLanguage() { return g_oPcType != oSPc::FixedLanguage; }

namespace
{
	oSLanguage::EType const c_aeK7DefaultLangs[] = {oSLanguage::FR, oSLanguage::EN, oSLanguage::DE, oSLanguage::IT,
		oSLanguage::ES, oSLanguage::RU};
	// One entry shorter than the text list: Spanish has texts but no voice language.
	oSLanguage::EType const c_aeK7DefaultAudioLangs[] = {oSLanguage::FR, oSLanguage::EN, oSLanguage::DE, oSLanguage::IT,
		oSLanguage::RU};

	struct oSUiLayer
	{
		char const* m_szLabel;
		int m_iId;
	};
	// Rows follow oSK7GameUiLayer::EType, because GetId and GetLabel index this table with the
	// layer's value. A new layer needs its row at the same place, or the later layers take each
	// other's ids.
	oSUiLayer const c_aUiLayers[oSK7GameUiLayer::Count] = {
		{"InGame", 0x1073B774},
		{"BlackBar", 0x12351E78},
		{"Hud", 0x1190114F},
		{"Menu", 0x117C80AD},
		{"MessageBox", 0x117C80AE},
		{"WarnMessage", 0x117C80AF},
		{"NowSaving", 0x1233EDED},
	};

	// One row of the table below. InitializeGame copies row i into m_aoMenuKeys[i], so the rows
	// must keep the order of EMenuKey; GrabMenuKey would otherwise return another action.
	struct oSMenuKey
	{
		char const* m_szName;
		// Alternatives for the same action; a slot without a key holds None.
		unsigned m_auKeys[3];
		float m_fRepeat; // -1: no repeat
	};
	constexpr unsigned oUnion(unsigned input) { return oSInputKey::UnionPadButton0 + input; }
	// Union pad inputs: 0 QuadDown, 1 QuadRight, 2 QuadLeft, 3 QuadUp, 4
	// ShoulderLeft, 5 ShoulderRight, 12-15 the pad's directions, 16-19 the
	// left stick up, down, left, right.
	oSMenuKey const c_aMenuKeys[oCK7Game::MenuKeyCount] = {
		{"oCK7Game::UpKey", {oSInputKey::Up, oUnion(16), oUnion(12)}, 0.2f},
		{"oCK7Game::DownKey", {oSInputKey::Down, oUnion(17), oUnion(13)}, 0.2f},
		{"oCK7Game::LeftKey", {oSInputKey::Left, oUnion(18), oUnion(14)}, 0.2f},
		{"oCK7Game::RightKey", {oSInputKey::Right, oUnion(19), oUnion(15)}, 0.2f},
		{"oCK7Game::ValidateKey", {oSInputKey::Space, oSInputKey::Return, oUnion(0)}, -1.f},
		{"oCK7Game::CancelKey", {oSInputKey::Escape, oUnion(1), oSInputKey::None}, -1.f},
		{"oCK7Game::CategoryLeft", {oSInputKey::PageUp, oUnion(4), oSInputKey::None}, 0.2f},
		{"oCK7Game::CategoryRight", {oSInputKey::PageDown, oUnion(5), oSInputKey::None}, 0.2f},
		{"oCK7Game::ReplayCamp", {oSInputKey::A + ('R' - 'A'), oUnion(3), oSInputKey::None}, -1.f},
		// The same name as the first replay-camp action.
		{"oCK7Game::ReplayCamp", {oSInputKey::Delete, oUnion(3), oSInputKey::None}, 0.2f},
		{"oCK7Game::Activate100PerMode", {oSInputKey::Delete, oUnion(2), oSInputKey::None}, 0.2f},
	};
}

oCTBuffer<oSLanguage::EType const> oK7GetLangs() { return oCTBuffer<oSLanguage::EType const>(c_aeK7DefaultLangs); }
oCTBuffer<oSLanguage::EType const> oK7GetAudioLangs() { return oCTBuffer<oSLanguage::EType const>(c_aeK7DefaultAudioLangs); }

int oSK7GameUiLayer::GetId(unsigned layer) { return layer < Count ? c_aUiLayers[layer].m_iId : 0; }
oCTStr<char> oSK7GameUiLayer::GetLabel(unsigned layer) { return layer < Count ? oCTStr<char>(c_aUiLayers[layer].m_szLabel) : oCTStr<char>(); }

// --- the game object -----------------------------------------------------------------------

oREGISTER_CLASS(oCK7Game)
void oCK7Game::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn game")); }

oCK7Game::oCK7Game()
{
	g_oK7GameFlagsMgr.SetAsSingleFlagsMgr();
	// Label tables and their counts are set in pairs, so a count must not exceed the length of its
	// table.
	oCHmCharacterInteractionLayerEffector::s_UserFlagNames = c_asK7PhysicUserFlagsLabel;
	oCHmCharacterInteractionLayerEffector::s_uUserFlagCount = 4;
	oCHmCharacterInteractionLayerEffector::s_SurfaceFlagNames = c_asSurfaceFlagTypeLabels;
	oCHmCharacterInteractionLayerEffector::s_uSurfaceFlagCount = oSSurfaceFlag::Count;
	// Row 0 is a valid row, so "not searched yet" needs -1 rather than a zeroed array.
	for (int& row : m_aiCommonTextRows)
		row = -1;
}

oIMetaClass const* oCK7Game::GetFirstGameStateMetaClass() const { return oCTRegisterClass<oCK7RootGs>::MetaClass(); }

oIMetaClass const* oCK7Game::GetSceneMetaClass() const { return oCTRegisterClass<oCK7GameScene>::MetaClass(); }

oCK7GameScene* oCK7Game::GrabGameScene()
{
	// Of kind: a game built on this one may derive its own root state.
	oIGameState* root = GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass());
	// The cast relies on the search above, which accepts only oCK7RootGs or a class derived from
	// it.
	return root ? &static_cast<oCK7RootGs*>(root)->GrabK7Scene() : nullptr;
}

void oCK7Game::ComputeSettingsFilePath(oCTString<char>& out)
{
	// The assignment discards what the caller's string held. No separator is added between the
	// save folder and the game's name.
	out = oFile::GetCurrentUserSaveGameDirectory();
	out += c_sK7GameName;
	out += "/";
	out += c_sDefaultSettingsSaveFileName;
	out += c_sGameSaveBinaryFileExt;
}

void oCK7Game::PreModuleInitialization(oIGameState& rootState)
{
	oIGame::PreModuleInitialization(rootState);
	// The text languages are registered before the profile is applied, so that its language
	// settings meet a kind that already has its list.
	oLocal::AddKind(c_sK7DefaultGameKind, oK7GetLangs());
	// Without an audio module the voice languages are skipped and the rest of the preload still
	// runs.
	if (oIAudioModule* audio = oIAudioModule::GetSingleton())
		for (oSLanguage::EType language : oK7GetAudioLangs())
			audio->GrabVoiceLanguages().AddCopy(language);

	oCTString<char> path;
	ComputeSettingsFilePath(path);
	oCK7SettingsProfile profile;
	oCMemoryBinaryStream stream;
	// A missing or damaged file leaves every default in place: the texts
	// still take the player's language (not the list's first), while the
	// start size and vibration come from the configuration alone.
	bool const read = stream.ReadFileContent(path, true) && oCSaveHelper::LoadObjectFromBinaryStream(profile, stream);
	// Decoding can fail after some fields were filled, so the whole profile is reset before its
	// language is used.
	if (!read)
		profile.Reset();
	profile.ApplyLanguageSettings();
	if (!read)
		return;
	profile.ApplyVibrationSetting();
	profile.ApplyGraphicsAtStartSettings();
}

void oCK7Game::Start(oSTime const& time)
{
	oIGame::Start(time);
	oCRscRequest const request(oCRscRequest::Default);
	m_pCommonTexts = oCLocalText::Request(c_rrK7CommonLocalText, request);
	m_pNamesTexts = oCLocalText::Request(c_rrK7NamesText, request);
	m_pLanguagesTexts = oCLocalText::Request(c_rrK7LanguagesLocalText, request);

	// Each link may be missing, and the cast gives null when the view holds another pipeline
	// class. The game then runs with a null m_pRenderPipeline, which PreUpdate and Stop test.
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* window = engine ? engine->GetMainRenderWindow() : nullptr;
	oCGfxView* view = window ? window->GetGfxView() : nullptr;
	m_pRenderPipeline = view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	if (m_pRenderPipeline)
		m_pRenderPipeline->Init();

	// Colour i goes to flag i: flag 0 is black, flag 1 light blue, flag 5 red.
	oCColor const flagColors[oCDetourFlagSet::c_uFlagCount] = {oColors::Black, oColors::LightBlue, oColors::Blue, oColors::Cyan,
		oColors::Purple, oColors::Red};
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		g_oDetourFlagsMgr.SetFlagColor(i, flagColors[i]);

	g_oGameInputs.Init(*this);
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->RefreshPadDriver();
}

void oCK7Game::InitializeGame(oSTime const& time, oIGameState& rootState)
{
	// Before the root state enters: its screens look their layers up.
	if (oCGameUiDesktop* desktop = GetGameUiDesktop())
		for (unsigned layer = 0; layer < oSK7GameUiLayer::Count; ++layer)
			desktop->AddGameUiLayer(oSK7GameUiLayer::GetId(layer), oSK7GameUiLayer::GetLabel(layer));
	oIGame::InitializeGame(time, rootState);
	oCStaticMeshGO::SetRestrictedToUniformScaleDefault(false);
	oCLocalPolicy::ApplyDefaultPolicies();
	for (unsigned i = 0; i < MenuKeyCount; ++i)
	{
		oCInputKeyAction& action = m_aoMenuKeys[i];
		oSMenuKey const& key = c_aMenuKeys[i];
		action.SetCategory(oCInputKeyAction::GamePlayCategory);
		action.SetName(oCTStr<char>(key.m_szName));
		action.SetKeys(oSInputKey::EType(key.m_auKeys[0]), oSInputKey::EType(key.m_auKeys[1]), oSInputKey::EType(key.m_auKeys[2]));
		action.SetAutoRestrikeDelay(key.m_fRepeat);
	}
	// The actions are filled in either way but join only an existing input module, which is why
	// ExitGame asks each one whether it was added.
	if (oCInputModule::GetSingleton())
		for (oCInputKeyAction& action : m_aoMenuKeys)
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
	g_oSavesMgr.Initialize();
}

void oCK7Game::ExitGame(oSTime const& time)
{
	// The module is given up first, while the actions and the game are still whole; an action that
	// never joined is left alone.
	for (oCInputKeyAction& action : m_aoMenuKeys)
		if (action.IsAddedToModule())
			action.RemoveFromModule();
	g_oSavesMgr.Terminate();
	oIGame::ExitGame(time);
}

void oCK7Game::Stop(oSTime const& time)
{
	// The pipeline was obtained from the view, so it gets Destroy and the pointer is dropped
	// without a delete here.
	if (m_pRenderPipeline)
		m_pRenderPipeline->Destroy();
	m_pRenderPipeline = nullptr;
	// With the pointers cleared, GetCommonLocalText and GetNameText return the empty string.
	m_pCommonTexts.Clear();
	m_pNamesTexts.Clear();
	m_pLanguagesTexts.Clear();
	// Undoes the Init made in Start: the prompt style is unregistered and the list of input
	// definitions is cleared.
	oCK7GameInput::Shutdown();
	oIGame::Stop(time);
}

void oCK7Game::SetupRenderPipeline(oCGfxView& view, unsigned int mode) { oK7SetupRenderPipeline(view, mode); }

bool oCK7Game::PreUpdate(oSTime const& time)
{
	// The base has the last word: when it returns false, the cameras are not touched and the
	// caller gets false too.
	if (!oIGame::PreUpdate(time))
		return false;
	if (m_pRenderPipeline)
	{
		// Culling and rendering choose their camera separately. With the free camera enabled but
		// its culling off, the picture follows the free camera while culling stays with the game
		// camera, which shows from outside what the game camera keeps.
		m_pRenderPipeline->SetMainCullingCamera(IsFreeCamCullingEnabled() ? &GrabFreeCamera() : &GrabGameCamera());
		m_pRenderPipeline->UpdateRenderCam(IsFreeCamEnabled() ? GrabFreeCamera() : GrabGameCamera());
	}
	return true;
}

oCTStr<char> oCK7Game::GetCommonLocalText(unsigned value)
{
	// The range test must come before the row array is indexed, and the table test before anything
	// is searched.
	if (value >= oSK7LocalTextCommon::c_uCount || !m_pCommonTexts)
		return oCTStr<char>();
	// A reference, so that the search result below is stored in the member array. If a text is
	// found at row 12, the first call stores 12 and later calls go straight to GetSentence(12).
	int& row = m_aiCommonTextRows[value];
	if (row == -1)
	{
		unsigned const found = m_pCommonTexts->FindIndexFromId(oSK7LocalTextCommon::GetId(value));
		// The table's own "no row" value becomes -1, the same mark as "not searched", so a missing
		// text is looked for again next time.
		row = found == oCLocalText::c_uNoRow ? -1 : int(found);
	}
	return row < 0 ? oCTStr<char>() : oCTStr<char>(m_pCommonTexts->GetSentence(unsigned(row)));
}

oCTStr<char> oCK7Game::GetNameText(oCTStr<char> const& id) const
{
	if (!m_pNamesTexts)
		return oCTStr<char>();
	// The id is free text with no index to keep a row under, so each call searches the table.
	unsigned const row = m_pNamesTexts->FindIndexFromId(id);
	return row == oCLocalText::c_uNoRow ? oCTStr<char>() : oCTStr<char>(m_pNamesTexts->GetSentence(row));
}

oCUIWindow* oCK7Game::GetUiLayer(unsigned layer) const
{
	oCGameUiDesktop* desktop = GetGameUiDesktop();
	// GetId turns a layer past the table into 0, so GetUiLayer(7) asks the desktop for id 0. The
	// result is null when there is no desktop.
	return desktop ? desktop->GetGameUiLayer(oSK7GameUiLayer::GetId(layer)) : nullptr;
}
