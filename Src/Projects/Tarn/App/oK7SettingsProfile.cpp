#include "Tarn/App/oK7SettingsProfile.h"

#include "Engine/App/oIEngine.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	struct oSControl
	{
		char const* m_szLabel;
		oSInputKey::EType m_eKeyboard;
	};
	constexpr oSInputKey::EType oLetter(char c) { return oSInputKey::EType(oSInputKey::A + (c - 'A')); }
	constexpr oSInputKey::EType oDigit(unsigned d) { return oSInputKey::EType(oSInputKey::N0 + d); }

	oSControl const c_aControls[oSK7KeyboardControl::Count] = {
		{"Hero Move Up", oSInputKey::Up},
		{"Hero Move Down", oSInputKey::Down},
		{"Hero Move Right", oSInputKey::Right},
		{"Hero Move Left", oSInputKey::Left},
		{"Hero Carry Object", oLetter('E')},
		{"Hero Interact", oLetter('E')},
		{"Hero Attack", oLetter('L')},
		{"Hero Dash", oSInputKey::Space},
		{"Hero Crush", oLetter('K')},
		{"Hero Switch Main Character", oSInputKey::Tab},
		{"Hero Lurk", oSInputKey::None},
		{"Hero Giver Order", oSInputKey::None},
		{"Hero Combo Mode", oLetter('Y')},
		{"Hero Combo Power Charge", oLetter('U')},
		{"Hero Combo UpperCut", oLetter('I')},
		{"Hero Combo Swing", oLetter('I')},
		{"Hero Combo 360", oLetter('O')},
		{"Hero Combo Grab Enemy", oLetter('P')},
		{"Hero Change Dolmar Mode", oLetter('Q')},
		{"Hero Set Dolmar Rock", oDigit(1)},
		{"Hero Set Dolmar Fire", oDigit(2)},
		{"Hero Set Dolmar Ice", oDigit(3)},
		{"Hero Set Dolmar Magnetic", oDigit(4)},
		{"Hero Use Pipkin", oLetter('R')},
		{"Hero Drink Potion", oLetter('R')},
		{"Hero Walk", oSInputKey::Shift},
	};
}

oCTStr<char> oSK7KeyboardControl::GetLabel(unsigned control)
{
	return control < Count ? oCTStr<char>(c_aControls[control].m_szLabel) : oCTStr<char>();
}

oSInputKey::EType oSK7KeyboardControl::GetDefaultKeyKeyboard(unsigned control)
{
	return control < Count ? c_aControls[control].m_eKeyboard : oSInputKey::None;
}

oREGISTER_CLASS(oCK7SettingsProfile)
void oCK7SettingsProfile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 8));
	meta.SetLabel(oCTStrLiteral<char>("K7 Settings Profile"));
}

void oCK7SettingsProfile::Reset()
{
	ResetControls();
	ResetGraphics();
}

void oCK7SettingsProfile::ResetControls()
{
	for (unsigned i = 0; i < oSK7KeyboardControl::Count; ++i)
		m_aeKeyboardBindings[i] = oSK7KeyboardControl::GetDefaultKeyKeyboard(i);
	m_bVibration = true;
}

void oCK7SettingsProfile::ResetGraphics()
{
	m_fGamma = 0.5f;
	m_bBloom = m_bAmbientOcclusion = m_bIndirectLighting = m_bDepthOfField = true;
}

void oCK7SettingsProfile::ChangeControlKeyboard(unsigned control, oSInputKey::EType key)
{
	if (control < oSK7KeyboardControl::Count)
		m_aeKeyboardBindings[control] = key;
}

void oCK7SettingsProfile::ApplyLanguageSettings()
{
	m_oApplied.Add("ApplyLanguageSettings");
	if (!oK7Sku::CanChooseLanguage())
		return;
	oSLanguage::EType const language = oLocal::GetSystemLanguage();
	if (oLocal::GetKindAvailableLanguage(c_sK7DefaultGameKind, language))
		oLocal::ChangeKindCurrentLanguage(c_sK7DefaultGameKind, language);
}

void oCK7SettingsProfile::ApplyGraphicsSettings() const
{
	m_oApplied.Add("ApplyGraphicsSettings");
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.5f - m_fGamma;
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* window = engine ? engine->GetMainRenderWindow() : nullptr;
	oCGfxView* view = window ? window->GetGfxView() : nullptr;
	oCK7RenderPipeline* pipeline = view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	if (!pipeline)
		return;
	pipeline->UpdateGammaSettings();
	pipeline->SetActivateBloom(m_bBloom);
	pipeline->SetActivateSSAO(m_bAmbientOcclusion);
	pipeline->SetActivateSSGI(m_bIndirectLighting);
	pipeline->SetActivateDof(m_bDepthOfField);
}
