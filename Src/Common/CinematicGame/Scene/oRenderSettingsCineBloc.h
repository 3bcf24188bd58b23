#pragma once
// oCCineBlocRenderSettings blends render-settings level objects over the
// main view while the playhead is inside the block: one settings user per
// named object goes on the main view pipeline's stack, its intensity rising
// linearly over the fade-in and falling over the fade-out (where the two
// overlap the fade-out's value stands), and comes off at the exit.
//
//     oCCineBlocRenderSettings& dusk = *oNew<oCCineBlocRenderSettings>();
//     dusk.m_oSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
//     dusk.SetDuration(4.f);
//     dusk.m_fFadeIn = dusk.m_fFadeOut = 1.f;    // 0.5 at 0.5 s and 3.5 s
//     cinematic.AddBloc(dusk);
//
// A skip never enters it, so a skipped cinematic flashes no settings. An
// object that is not found gets a user without owner, never pushed. The
// pipeline is looked up at every use (none: nothing is pushed). Main thread
// only.

#include "Cinematic/oCineBloc.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

class oCCineBlocRenderSettings : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocRenderSettings, oIDurationCineBloc, 295711821)
public:
	oCCineBlocRenderSettings();
	oCCineBlocRenderSettings(oCCineBlocRenderSettings const&) = delete;
	// Its users leave the stack with it.
	~oCCineBlocRenderSettings() override;

	// The duration block part, the fade-in, the fade-out, the list in place.
	bool Serialize(oISerializer& s) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeIn, m_fFadeOut); }
	bool IgnoreBlocOnSkip() const override { return true; }
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	// The intensity at block time t.
	float ComputeIntensity(float t) const;
	oCTVector<oCRenderPipelineSettingsUser> const& GetUsers() const { return m_aUsers; }

	float m_fFadeIn = 0.f;   // seconds
	float m_fFadeOut = 0.f;  // seconds
	oCGoPtrList m_oSettings; // of oCRenderSettingsGo

private:
	// Every user off the stack, then dropped.
	void _ClearData();

	oCTVector<oCRenderPipelineSettingsUser> m_aUsers; // sized once per entry: the stack holds their addresses
};
