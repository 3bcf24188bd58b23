#pragma once
// The timeline blocks of scheduled visual effects (oScheduledVfx.h). A
// control block plays one named visual effect of the effect's group while
// the playhead is inside it: entering starts it, leaving stops it and lets
// its particles live out. An event block sends a named event at its instant,
// named by the block's own name. Both are resolved by the scheduled effect
// after each copy of its timeline (copies start unresolved); an unresolved
// block does nothing.

#include "Cinematic/oCineBloc.h"

class oCVisualEffectRtPool;
class oCVisualEffectSettings;
class oIGameNamedEventReceiver;
class oIVisualEffect;

class oCVfxControlCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCVfxControlCineBloc, oIDurationCineBloc, 127740852)
public:
	// Low-performance blocks do nothing while this switch is on; nothing
	// turns it on.
	static inline bool m_bLowPerfFxEnable = false;

	oCVfxControlCineBloc() : oIDurationCineBloc(1.f) {}
	// A copy names the same effect but starts unresolved: the resolved
	// runtime belongs to the original's pool.
	oCVfxControlCineBloc(oCVfxControlCineBloc const& other)
		: oIDurationCineBloc(other), m_sVfxName(other.m_sVfxName), m_bLowPerf(other.m_bLowPerf)
	{
	}

	// The duration block, the effect's name, the low-performance flag (from
	// minor 1).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sVfxName; }
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	// "CineBloc with empty VFX name found" for an empty name.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;

	// The runtime of the first setting of the group named as the block, at
	// the same index of the pool; none without a match or a name.
	void ResolveVfx(oCVisualEffectSettings const& group, oCVisualEffectRtPool& pool);
	oIVisualEffect* GetResolvedVfx() const { return m_pResolved; }

	oCTString<char> m_sVfxName;
	bool m_bLowPerf = false;

private:
	bool _Plays() const { return !(m_bLowPerf && m_bLowPerfFxEnable); }

	oIVisualEffect* m_pResolved = nullptr; // in the owner's pool
};

class oCVfxEventCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCVfxEventCineBloc, oICineBloc, 127731852)
public:
	oCVfxEventCineBloc() = default;
	oCVfxEventCineBloc(oCVfxEventCineBloc const& other) : oIInstantCineBloc(other) {}

	// The block part; a minor-0 file carries the name once more, which
	// becomes the block's name.
	bool Serialize(oISerializer& s) override;
	// The event of the block's name to the receiver, then to the host of the
	// cinematic's context, each when set.
	void Entering(oSTime const& time) override;

	void ResolveNotified(oIGameNamedEventReceiver& receiver) { m_pReceiver = &receiver; }

private:
	oIGameNamedEventReceiver* m_pReceiver = nullptr;
};
