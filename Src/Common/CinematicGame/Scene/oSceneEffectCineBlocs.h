#pragma once
// Blocks that play an effect at the cinematic's origin for their span:
// oCCineBlocParticle runs a particle effect of its own settings under a node
// of the scene graph placed at the context's translation (world axes);
// oCCineBlocSound plays its sound description in 2D, or in 3D at that
// translation, and stops it when the playhead leaves the block.
//
//     oCCineBlocSound& bell = *oNew<oCCineBlocSound>();
//     bell.m_oDesc.m_rSound = oCResourceRef("Sounds", "bell.wav");
//     bell.m_oDesc.SetCanLoop(true);       // rings until the block ends
//     bell.SetDuration(3.f);
//     cinematic.AddBloc(bell);
//
// The effect exists only between entry and exit (a skip creates and destroys
// it within the fast-forward). The sound's replay interval is measured on
// the scene's clock, and the exit resets it, so that the block plays again
// on its next entry however soon that comes. Without a game scene in the
// context both blocks do nothing; a sound that is not loaded or an effect
// whose settings do not build stays silent, with an error once per load.
// Main thread only.

#include "Audio/oSoundDesc.h"
#include "Cinematic/oCineBloc.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Scene/o3dGraphNode.h"

class oCGameScene;

// The game scene of the block's context, or null.
oCGameScene* oCineGameSceneOf(oICineBloc const& bloc);
// The translation of the block's context transform (the origin without one).
oCVec3 oCineOriginOf(oICineBloc const& bloc);

class oCCineBlocParticle : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocParticle, oICineBloc, 73763137)
public:
	static constexpr unsigned c_uDurationAttributeId = 96732296;
	static constexpr unsigned c_uSettingAttributeId = 96730643;

	oCCineBlocParticle() = default;
	oCCineBlocParticle(oCCineBlocParticle const&) = delete;
	// A running effect is stopped and destroyed, the node leaves the graph.
	~oCCineBlocParticle() override;

	// The block part, the settings in place, the duration.
	bool Serialize(oISerializer& s) override;
	float GetDuration() const override { return m_fDuration; }
	void LoadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oC3dParticleEffect const* GetEffect() const { return m_pEffect; }
	oCBasic3dGraphNode const& GetNode() const { return m_oNode; }

	oC3dParticleEffectSetting m_oParticleSetting;
	float m_fDuration = 5.f; // seconds

private:
	void _DestroyEffect();

	oCBasic3dGraphNode m_oNode;
	oC3dParticleEffect* m_pEffect = nullptr; // owned, between entry and exit
	bool m_bWarned = false;
};

class oCCineBlocSound : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocSound, oICineBloc, 20520690)
public:
	static constexpr unsigned c_uMinor = 2;
	static constexpr unsigned c_uDescAttributeId = 115140316;
	static constexpr unsigned c_uDurationAttributeId = 115140315;

	oCCineBlocSound() = default;
	oCCineBlocSound(oCCineBlocSound const&) = delete;
	// A voice still playing is stopped.
	~oCCineBlocSound() override;

	// The block part, (minors 0 and 1: the sound reference alone), the
	// duration, (from minor 2) the description in place.
	bool Serialize(oISerializer& s) override;
	// The description's: the sound's file name and " (2D)" or " (3D)".
	void BuildShortName(oCTString<char>& out) const override { m_oDesc.BuildShortName(out); }
	float GetDuration() const override { return m_fDuration; }
	// Requests the sound; the description gives it back when the block goes.
	void LoadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCSoundInstance const& Get2dInstance() const { return m_o2dInstance; }
	oC3dSoundInstance const& Get3dInstance() const { return m_o3dInstance; }

	float m_fDuration = 5.f; // seconds
	oCSoundDesc m_oDesc;

private:
	void _StopVoices();

	oC3dSoundInstance m_o3dInstance;
	oCSoundInstance m_o2dInstance;
	bool m_bWarned = false;
};
