#pragma once
// Cinematic blocks: one action of a timeline, placed at a start time on an
// editor line and lasting for a duration. Every block class derives from
// oICineBloc, through oIDurationCineBloc when its duration is stored and
// through oIInstantCineBloc when it has none.
//
//     class oCFadeBloc : public oIDurationCineBloc
//     {   oCFadeBloc() : oIDurationCineBloc(1.f) {}
//         void Entering(oSTime const& t) override { oIDurationCineBloc::Entering(t); ...start }
//         void Exiting(oSTime const& t) override  { ...stop; oIDurationCineBloc::Exiting(t); }
//     };
//     bloc._SetGoPtrHost(&levelObject);  // where its game-object pointers resolve
//     bloc._LoadData(); bloc._Entering(time); ... bloc._Exiting(time); bloc._UnloadData();
//
// A block that overrides a hook calls the base one (first when loading and
// entering, last when exiting), so the loaded and entered flags stay true
// between the pairs. A block resolves its pointers through a host owner set
// by whoever plays it, else through its cinematic context's host object;
// without either nothing resolves. Main thread only.

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

class oCCinematic;
class oCCinematicContext;
class oCGameNamedEvent;
class oCGameReport;
class oIGameScene;

class oICineBloc : public oISerializable, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oICineBloc, oISerializable, 20520188)
	oREFLECTED_ABSTRACT
public:
	oICineBloc() = default;
	oICineBloc(oICineBloc const&) = default;
	oICineBloc& operator=(oICineBloc const&) = delete;
	// Leaves the cinematic that plays it.
	~oICineBloc() override;

	// The serializable part, the start time, then by stored minor: enabled
	// (1), the name (4; at 2 and 3 only in files not cooked), the line (3).
	bool Serialize(oISerializer& s) override;
	// Data of version 1.0 stored the class as "oCCineBloc".
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	virtual bool CanSetDuration() const { return false; }
	// Only for blocks whose duration can be set.
	virtual void SetDuration(float seconds);
	virtual float GetDuration() const = 0;
	virtual void OnPostGameRegister() {}
	virtual void LoadData() { m_bDataLoaded = true; }
	virtual void UnloadData() { m_bDataLoaded = false; }
	virtual void Entering(oSTime const& time) { m_bEntered = true; }
	virtual void Exiting(oSTime const& time) { m_bEntered = false; }
	virtual void Update(oSTime const& time) {}
	// True: a fast-forward of the player past the block's start does not
	// enter it (a block already entered is run through all the same).
	virtual bool IgnoreBlocOnSkip() const { return false; }
	// After a fast-forward ran through the block to its end.
	virtual void OnSkip() {}
	// The editor's curve points of the block (time in seconds, value).
	virtual void GetUiPoints(oCTVector<oCVec2>& points) const {}
	// The host moved by offset; blocks that hold world positions add it.
	virtual void OffsetBloc3dPosition(oCVec3 const& offset) {}
	// A named event sent to the cinematic's player, entered or not.
	virtual void OnEvent(oCGameNamedEvent const& event) {}
	// The player is about to exit the block because time left it.
	virtual void PreExitingBecauseOfTime() {}
	// Adds entries for what the block lacks; atom is the object holding the
	// cinematic.
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const {}

	// The players go through these, never through the hooks directly.
	void _LoadData() { LoadData(); }
	void _OnPostGameRegister() { OnPostGameRegister(); }
	void _UnloadData() { UnloadData(); }
	void _Entering(oSTime const& time)
	{
		Entering(time);
		ms_oBlocEntered.Call(*this);
	}
	void _Exiting(oSTime const& time) { Exiting(time); }
	void _Update(oSTime const& time) { Update(time); }

	bool IsDataLoaded() const { return m_bDataLoaded; }
	bool IsEntered() const { return m_bEntered; }
	unsigned GetLine() const { return m_uLine; }
	void SetLine(unsigned line) { m_uLine = line; }
	float GetStartTime() const { return m_fStartTime; }
	void SetStartTime(float seconds) { m_fStartTime = seconds; }
	bool IsEnabled() const { return m_bEnabled; }
	void SetEnabled(bool enabled) { m_bEnabled = enabled; }
	oCTString<char> const& GetBlocName() const { return m_sBlocName; }
	void SetBlocName(oCTStr<char> const& name) { m_sBlocName = name; }
	// The name when set, else the short name of the block.
	void BuildBlocName(oCTString<char>& out) const;
	// Editor curve of a block with fades: (0, 0), (fade, 1),
	// (duration - fade, 1), (duration, 0); a fade not above 0 leaves the
	// points as they are. The second form always replaces them.
	void GetFadeInOutPoints(oCTVector<oCVec2>& points, float fade) const;
	void GetFadeInOutPoints(oCTVector<oCVec2>& points, float fadeIn, float fadeOut) const;
	// The weight at block time t of a block faded in and out linearly: 1,
	// else the fade-in's ramp before fadeIn, replaced by the fade-out's
	// after duration - fadeOut (each at most 1); fades of 1e-7 s or less
	// count as none.
	static float ComputeFadeInOutWeight(float t, float duration, float fadeIn, float fadeOut);

	// Called after every block's Entering, by any player (tools and tests
	// follow a cinematic's order with it).
	static oCTCallSignal1<oICineBloc&> ms_oBlocEntered;

	// The cinematic that plays the block (set by it), its scene and its
	// context of users; null when none.
	oCCinematic* GetCinematic() const { return m_pCinematic; }
	oIGameScene* GetCinematicScene() const;
	oCCinematicContext* GetCinematicContext() const;
	void _SetCinematic(oCCinematic* cinematic) { m_pCinematic = cinematic; }

	// Not owned; the object whose contexts the block's pointers resolve in.
	void _SetGoPtrHost(oIGoPtrOwner* host) { m_pHost = host; }
	oIGoPtrOwner* GetActualOwner() const override;

private:
	unsigned m_uLine = 0;
	float m_fStartTime = 0.f; // seconds
	oCTString<char> m_sBlocName;
	bool m_bEnabled = true;
	bool m_bDataLoaded = false;
	bool m_bEntered = false;
	oIGoPtrOwner* m_pHost = nullptr;
	oCCinematic* m_pCinematic = nullptr; // not owned
};

// A block without length, acting once when the playhead reaches it. It has
// no class of its own: its kinds name oICineBloc as their super class.
class oIInstantCineBloc : public oICineBloc
{
public:
	oIInstantCineBloc() = default;
	float GetDuration() const override { return 0.f; }
};

class oIDurationCineBloc : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oIDurationCineBloc, oICineBloc, 20520189)
	oREFLECTED_ABSTRACT
public:
	// The concrete class gives the initial duration, in seconds.
	explicit oIDurationCineBloc(float duration) : m_fDuration(duration)
	{}

	// The block part, then the duration.
	bool Serialize(oISerializer& s) override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }

private:
	float m_fDuration;
};
