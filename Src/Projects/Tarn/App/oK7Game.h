#pragma once
// oCK7Game: the game object, which the engine application creates by class
// id (0x0E83DF4B) at start-up. It reads the player's settings before the
// engine modules start, registers the game's languages, installs the game
// pipeline on every view, adds the seven UI layers and the eleven menu key
// actions, fills the game's input definitions, and initialises the saves
// manager; the engine calls, in order:
//
//     PreModuleInitialization (settings preload, languages) -> modules start
//       -> Start (texts, pipeline, navigation flag colours, input definitions)
//       -> InitializeGame (UI layers, root state pushed, key actions, saves)
//       -> PreUpdate every frame (state stack, pipeline cameras)
//       -> ExitGame (key actions removed, states popped) -> Stop
//
// Beside it: the build variant (oK7Sku), the game's text and voice
// languages, and its UI layers (oSK7GameUiLayer).

#include "Engine/App/oGame.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Platform/oLanguage.h"
#include "Localization/oLocalText.h"
#include "Tarn/App/oK7Common.h"

class oCK7GameScene;
class oCK7RenderPipeline;
class oCUIWindow;

namespace oK7Sku
{
	struct oSPc
	{
		enum EType : int
		{
			Default = 0,
			// The player may not choose the language.
			FixedLanguage = 1,
			Store = 2,
		};
	};
	extern int g_oPcType;
	void SetPc(oSPc::EType type);
	oSPc::EType GetPc();
	// True unless the variant is FixedLanguage.
	bool CanChooseLanguage();
}

// French, English, German, Italian, Spanish, Russian.
oCTBuffer<oSLanguage::EType const> oK7GetLangs();
// French, English, German, Italian, Russian.
oCTBuffer<oSLanguage::EType const> oK7GetAudioLangs();

// The seven UI layers in drawing order; their ids are fixed constants.
struct oSK7GameUiLayer
{
	enum EType : unsigned
	{
		InGame,
		BlackBar,
		Hud,
		Menu,
		MessageBox,
		WarnMessage,
		NowSaving,
		Count,
	};
	// 0 and empty past the table.
	static int GetId(unsigned layer);
	static oCTStr<char> GetLabel(unsigned layer);
};

class oCK7Game : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCK7Game, oIGame, 0x0E83DF4B)

public:
	// The eleven menu key actions, in the order they join the input module.
	enum EMenuKey : unsigned
	{
		UpKey,
		DownKey,
		LeftKey,
		RightKey,
		ValidateKey,
		CancelKey,
		CategoryLeftKey,
		CategoryRightKey,
		ReplayCampKey,
		ReplayCampSecondKey,
		Activate100PerModeKey,
		MenuKeyCount,
	};

	oCK7Game();
	~oCK7Game() override = default;

	// Languages, then the settings file of the saves manager: applied
	// (language, vibration, start graphics) only when it reads and decodes.
	void PreModuleInitialization(oIGameState& rootState) override;
	void Start(oSTime const& time) override;
	// The UI layers first, so that the root state finds them when it enters,
	// then the base (root state pushed), the key actions and the saves.
	void InitializeGame(oSTime const& time, oIGameState& rootState) override;
	void ExitGame(oSTime const& time) override;
	void Stop(oSTime const& time) override;
	// Mode 0: the game pipeline's full layers; any other: its environment ones.
	void SetupRenderPipeline(oCGfxView& view, unsigned int mode) override;
	// False once the state stack is empty; otherwise the kept pipeline culls
	// with the free camera when it is enabled for culling (else the game
	// camera) and renders with the free camera when it is enabled.
	bool PreUpdate(oSTime const& time) override;
	oIMetaClass const* GetFirstGameStateMetaClass() const override;
	// The class of the game's one scene (oCK7GameScene).
	oIMetaClass const* GetSceneMetaClass() const;
	// The scene of the topmost root state; null while none is on the stack.
	oCK7GameScene* GrabGameScene();
	oCTStr<char> GetAcronym() const override { return oCTStrLiteral<char>("K7"); }
	oCTStr<char> GetShortName() const override { return c_sK7GameName; }
	oCTStr<char> GetName() const override { return c_sK7GameName; }
	bool GetAllowPlayInEditor() const override { return true; }

	// The sentence of a common text (oSK7LocalTextCommon); its row is
	// searched once and kept, an absent one is searched at every call and
	// gives the empty string.
	oCTStr<char> GetCommonLocalText(unsigned value);
	// The sentence of a names-table id; empty when absent.
	oCTStr<char> GetNameText(oCTStr<char> const& id) const;
	// The window of a layer; the UI desktop's main layer for an unknown one.
	oCUIWindow* GetUiLayer(unsigned layer) const;

	oCInputKeyAction& GrabMenuKey(EMenuKey key) { return m_aoMenuKeys[key]; }
	oCK7RenderPipeline* GetRenderPipeline() const { return m_pRenderPipeline; }
	oCTResourcePtr<oCLocalText>& GrabCommonTexts() { return m_pCommonTexts; }
	oCTResourcePtr<oCLocalText>& GrabNamesTexts() { return m_pNamesTexts; }
	oCTResourcePtr<oCLocalText>& GrabLanguagesTexts() { return m_pLanguagesTexts; }
	// The kept row of a common text (-1: none yet).
	int GetCommonTextRow(unsigned value) const { return value < oSK7LocalTextCommon::c_uCount ? m_aiCommonTextRows[value] : -1; }

	// The settings file: save folder, "Tarn", "/", "Settings", ".ob".
	static void ComputeSettingsFilePath(oCTString<char>& out);

private:
	oCInputKeyAction m_aoMenuKeys[MenuKeyCount];
	oCK7RenderPipeline* m_pRenderPipeline = nullptr;
	oCTResourcePtr<oCLocalText> m_pCommonTexts;
	oCTResourcePtr<oCLocalText> m_pNamesTexts;
	oCTResourcePtr<oCLocalText> m_pLanguagesTexts;
	int m_aiCommonTextRows[oSK7LocalTextCommon::c_uCount];
};
