#pragma once
// Animatics: an animation that carries its own cinematic, run on the
// animation's clock so that blocks fire at fixed points of the motion.
//
// - oCAnimatic: the animation reference, the cinematic, a play-speed factor
//   and a reverse flag.
// - oCAlternateAnimatic: an animatic inside a group, with the weight it
//   stored itself (files of group version 1.0 keep the weights there).
// - oCAnimaticsGroup: interchangeable alternates of one action with one
//   weight each (defaults, stored; current, used by the draw), and the
//   cross-fade time used when one of them is blended in.
// - oCExternalAnimaticsGroup: a group lent to a set by another object; the
//   player writes the id the set gave it (-1 while not lent).
// - oCAnimaticsGroupProbabilities: another set of weights for a group.
// - oCAnimaticsSet: the groups an object can play: its own (internal, ids 0,
//   1, 2, ...) and lent ones (external, ids -2, -3, ...; never reused), and
//   the cinematic context of every animatic it holds.
//
//     oCAnimaticsGroup& idle = *set.AddInternalGroup();   // one alternate
//     idle.GetAlternate(0)->SetAnim(idleRef);
//     idle.AddAlternate()->SetAnim(idle2Ref);
//     idle.SetDefaultProbability(1, 3.f);
//     idle.ResetProbabilitiesToDefault();
//     set.SetCinematicContext(scene, level);
//     set.Load(oCRscRequest(oCRscRequest::Default));
//     oCAlternateAnimatic* drawn = idle.GetRandomAlternate();  // one oRand()
//
// The draw: a single alternate answers 0 without drawing; otherwise one
// r = oRand(); with a weight sum above 1e-7, x = sum * (r mod 1000) * 0.001
// walks down the weights and the first that brings it to 0 or below wins
// (the last one otherwise); with no weight, r mod n. A group without
// alternates draws nothing: an error, no index (0xFFFFFFFF) and no alternate.
//
// Stored forms: animatic 1.5 (reference; an old event track up to minor 4,
// read and dropped; the cinematic from 1; the speed from 3; the reverse flag
// from 4; the old name "oCAnimRefWithEvents" reads as an animatic),
// alternate 1.0 (the animatic, its weight), group 1.2 (name, alternates,
// blend-in time, the default weights from 1; a 1.0 file takes the weights of
// its alternates; the current weights are reset after reading; a stored
// "oCAnimaticsGroup" up to 1.1 reads where an external group is expected),
// probabilities 1.0 (weights, an animation list nothing reads), set 1.0 (the
// internal groups). A group copy gets the alternates with weights 1 (copied
// animatics, fresh weights), whatever the source's weights were. Main
// thread only; each set, group and animatic belongs to one host.

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Animation/oAnimation.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oCAnimaticsGroup;
class oCAnimaticsGroupProbabilities;
class oCAnimaticsSet;
class oCGameLevel;
class oCGameNamedEvent;
class oIGameScene;

// The link hook of this folder: nothing to do, it makes the program hold
// the folder's classes.
int _oForceLoadAnimatic();

// Group ids travel as unsigned 32-bit values and are tested as signed: 0 and
// above an internal group, -2 and below an external one, -1 none.
constexpr int c_iNoAnimaticsGroup = -1;
constexpr unsigned c_uNoAnimaticsIndex = 0xFFFFFFFFu;

class oCAnimatic : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimatic, oISerializable, 109162378)
public:
	static constexpr unsigned c_uMinor = 5;

	oCAnimatic() = default;
	oCAnimatic(oCTStr<char> const& archiveId, oCTStr<char> const& path) : m_rAnimation(archiveId, path) {}
	// The reference, speed and reverse flag, and a copy of the cinematic's
	// blocks (a cinematic has no copy constructor of its own).
	oCAnimatic(oCAnimatic const& other);
	oCAnimatic& operator=(oCAnimatic const&) = delete;
	~oCAnimatic() override;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The animation's file name.
	void BuildShortName(oCTString<char>& out) const override;

	void CopyFromAnimatic(oCAnimatic const& other);
	// The cinematic's block data, then the animation (when the reference is
	// not empty and holds nothing yet). True when a load was asked for.
	bool LoadIfNotNull(oCRscRequest const& request);
	// Drops the animation and unloads the cinematic's block data.
	void Unload();
	// Replaces the reference; a loaded animation is loaded again from the
	// new one with the request it was loaded with.
	void SetAnim(oCResourceRef const& ref);
	// Seconds; 0 while no animation is loaded.
	float GetAnimDuration() const;
	// Loaded and ready to be played.
	bool IsAnimLoaded() const;
	oCTResourceRef<oCAnimation> const& GetAnimRef() const { return m_rAnimation; }
	oCTResourcePtr<oCAnimation> const& GetAnimation() const { return m_rAnimation.m_pResource; }
	// The animation file name (without folders), for the editor's context line.
	void ContextStackAppend(oCTString<char>& out) const;

	oCCinematic& GrabCinematic() { return m_oCinematic; }
	oCCinematic const& GetCinematic() const { return m_oCinematic; }

	oCTResourceRef<oCAnimation> m_rAnimation;
	oCCinematic m_oCinematic;
	float m_fPlaySpeed = 1.f; // ratio, at least 0.01 in the editor
	bool m_bRevertAnimation = false;

private:
	oCRscRequest m_oLoadRequest; // what the animation was loaded with
	bool m_bAnimRequested = false;
};

class oCAlternateAnimatic : public oCAnimatic
{
	oREFLECTED_VIRTUAL_CLASS(oCAlternateAnimatic, oCAnimatic, 109162379)
public:
	oCAlternateAnimatic() = default;
	// A default alternate: default animatic state, weights 1, no group.
	oCAlternateAnimatic(oCAlternateAnimatic const&) : oCAlternateAnimatic() {}
	oCAlternateAnimatic& operator=(oCAlternateAnimatic const&) = delete;

	bool Serialize(oISerializer& s) override;
	// Group name, "(", animation file name, ")".
	void BuildShortName(oCTString<char>& out) const override;
	void ContextStackAppend(oCTString<char>& out) const;

	void CopyFromAltAnimatic(oCAlternateAnimatic const& other);
	// The owning group's default weight of this alternate (1 without group).
	float _Ui_GetDefaultProbability() const;
	void _Ui_SetDefaultProbability(float value);

	oCAnimaticsGroup* GetGroup() const { return m_pGroup; }
	void _SetGroup(oCAnimaticsGroup* group) { m_pGroup = group; }

	float m_fStoredProbability = 1.f;
	float m_fCurrentProbability = 1.f;

private:
	oCAnimaticsGroup* m_pGroup = nullptr; // not owned
};

class oCAnimaticsGroup : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticsGroup, oISerializable, 109162380)
public:
	static constexpr unsigned c_uMinor = 2;

	oCAnimaticsGroup() = default;
	// Not loaded, in no set; the alternates copied with weights 1.
	oCAnimaticsGroup(oCAnimaticsGroup const& other);
	oCAnimaticsGroup& operator=(oCAnimaticsGroup const& other);
	~oCAnimaticsGroup() override;

	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sName; }

	oCAlternateAnimatic* AddAlternate();
	// A copy inserted after the source, with its weights; null past the end.
	oCAlternateAnimatic* CloneAlternate(unsigned index);
	// False past the end.
	bool RemoveAlternate(unsigned index);
	void ClearAlternates();
	unsigned GetAlternateCount() const { return m_vpAlternates.GetLength(); }
	// Null past the end.
	oCAlternateAnimatic* GetAlternate(unsigned index) const;
	// c_uNoAnimaticsIndex when not here.
	unsigned GetAlternateIndex(oCAlternateAnimatic const* alternate) const;
	bool Contains(oCAlternateAnimatic const* alternate) const { return GetAlternateIndex(alternate) != c_uNoAnimaticsIndex; }
	bool ContainsCinematic(oCCinematic const* cinematic) const { return FindAnimaticFromCinematic(cinematic) != nullptr; }
	oCAlternateAnimatic* FindAnimaticFromCinematic(oCCinematic const* cinematic) const;
	oCAlternateAnimatic* FindAnimaticFromAnimation(oCAnimation const* animation) const;
	oCAlternateAnimatic* FindAnimaticFromAnimation(oCResourceRef const& ref) const;

	// Index-taking setters do nothing past the end.
	void SetDefaultProbability(unsigned index, float value);
	void SetCurrentProbability(unsigned index, float value);
	// The leading weights (as many as both hold).
	void SetCurrentProbabilities(oCTBuffer<float const> const& values);
	void ResetProbabilitiesToDefault() { m_vfCurrentProbabilities.CopyFrom(m_vfDefaultProbabilities); }
	oCTVector<float> const& GetDefaultProbabilities() const { return m_vfDefaultProbabilities; }
	oCTVector<float> const& GetCurrentProbabilities() const { return m_vfCurrentProbabilities; }
	void SetBlendInDuration(float seconds) { m_fBlendInDuration = seconds; }
	float GetBlendInDuration() const { return m_fBlendInDuration; }

	unsigned GetRandomAlternateIndex() const;
	oCAlternateAnimatic* GetRandomAlternate() const;

	void Load(oCRscRequest const& request);
	void Unload();
	bool IsLoaded() const { return m_bLoaded; }
	void SetAllCinematicsContext(oIGameScene* scene, oCGameLevel* level);
	void SetAllCinematicsContext(oCTBuffer<oCCinematic* const> const& list);
	// 1 when the call stopped the walk (answered 1), else 0.
	unsigned IterateCinematics(oCTCall1<oCCinematic&, unsigned> const& call);
	// The other's alternates copied (weights 1), loaded with the request when
	// this group is; then its name and blend-in time.
	void CopyAnimaticsGroup(oCAnimaticsGroup const& other, oCRscRequest const& request);

	oCAnimaticsSet* GetSet() const { return m_pSet; }
	void _SetSet(oCAnimaticsSet* set) { m_pSet = set; }
	void _Attach(oCAnimaticsGroupProbabilities& probabilities);
	void _Detach(oCAnimaticsGroupProbabilities& probabilities);
	oCTVector<oCAlternateAnimatic*> const& GetAlternates() const { return m_vpAlternates; }

	oCTString<char> m_sName;
	float m_fBlendInDuration = 0.2f;                // seconds
	oCTVector<oCAlternateAnimatic*> m_vpAlternates; // owned

private:
	void _CopyAlternates(oCAnimaticsGroup const& other, oCRscRequest const& request);

	oCTVector<float> m_vfDefaultProbabilities;
	oCTVector<float> m_vfCurrentProbabilities;
	oCTVector<oCAnimaticsGroupProbabilities*> m_vpAttached; // not owned
	oCAnimaticsSet* m_pSet = nullptr;                       // not owned
	bool m_bLoaded = false;
};

class oCExternalAnimaticsGroup : public oCAnimaticsGroup
{
	oREFLECTED_VIRTUAL_CLASS(oCExternalAnimaticsGroup, oCAnimaticsGroup, 220711507)
public:
	oCExternalAnimaticsGroup() = default;
	oCExternalAnimaticsGroup(oCExternalAnimaticsGroup const& other) : oCAnimaticsGroup(other) {}
	oCExternalAnimaticsGroup& operator=(oCExternalAnimaticsGroup const& other)
	{
		oCAnimaticsGroup::operator=(other);
		return *this;
	}
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	int GetExternalId() const { return m_iExternalId; }
	void _SetExternalId(int id) { m_iExternalId = id; }

private:
	int m_iExternalId = c_iNoAnimaticsGroup; // not stored
};

class oCAnimaticsGroupProbabilities : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticsGroupProbabilities, oISerializable, 126369050)
public:
	oCAnimaticsGroupProbabilities() = default;
	oCAnimaticsGroupProbabilities(oCAnimaticsGroupProbabilities const&) = delete;
	oCAnimaticsGroupProbabilities& operator=(oCAnimaticsGroupProbabilities const&) = delete;
	~oCAnimaticsGroupProbabilities() override { Detach(); }

	bool Serialize(oISerializer& s) override;

	// Attaches and takes the group's default weights.
	void Initialize(oCAnimaticsGroup& group);
	void Attach(oCAnimaticsGroup& group);
	void Detach();
	// The values become the group's current weights.
	void Apply() const;
	float GetValuesSum() const;
	// values[index] / sum; 1/count when the sum is below 1e-7; 0 without
	// values or past the end.
	float GetValueProbability(unsigned index) const;
	oCAnimaticsGroup* GetGroup() const { return m_pGroup; }
	void _ForgetGroup() { m_pGroup = nullptr; }

	oCTVector<float> m_vfValues;
	oCTVector<oCResourceRef> m_arAnimations; // stored, not read by anything

private:
	oCAnimaticsGroup* m_pGroup = nullptr; // not owned
};

class oCAnimaticsSet : public oISerializable, public oIGameNamedEventReceiver
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimaticsSet, oISerializable, 109162381)
public:
	oCAnimaticsSet() = default;
	oCAnimaticsSet(oCAnimaticsSet const&) = delete;
	oCAnimaticsSet& operator=(oCAnimaticsSet const&) = delete;
	// Destroys the internal groups; the external ones are let go.
	~oCAnimaticsSet() override;

	bool Serialize(oISerializer& s) override;
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }
	void OnGameNamedEvent(oCGameNamedEvent const& event) override;

	// --- internal groups --------------------------------------------------------------
	void SetInternalGroupsCount(unsigned count);
	oCAnimaticsGroup* AddInternalGroup() { return InsertInternalGroup(m_vpInternalGroups.GetLength()); }
	// A new group of one alternate; the index is clamped to the count.
	oCAnimaticsGroup* InsertInternalGroup(unsigned index);
	bool RemoveInternalGroup(unsigned index);
	bool RemoveInternalGroup(oCAnimaticsGroup& group);
	unsigned GetInternalGroupCount() const { return m_vpInternalGroups.GetLength(); }
	// Null past the end.
	oCAnimaticsGroup* GetInternalGroup(unsigned index) const;

	// --- external groups --------------------------------------------------------------
	// The id given (-2, -3, ...), as unsigned.
	unsigned AddExternalGroup(oCAnimaticsGroup& group);
	// Nothing for a group that is not one of this set's external groups.
	void RemoveExternalGroup(oCAnimaticsGroup& group);
	bool HasExternalGroup(unsigned id) const { return GetExternalGroup(id) != nullptr; }
	oCAnimaticsGroup* GetExternalGroup(unsigned id) const;
	unsigned GetExternalGroupCount() const { return m_vpExternalGroups.GetLength(); }
	oCAnimaticsGroup* GetExternalGroupAt(unsigned index) const
	{
		return index < m_vpExternalGroups.GetLength() ? m_vpExternalGroups[index] : nullptr;
	}

	// Internal for ids 0 and above, external otherwise; null for none.
	oCAnimaticsGroup* GetGroup(unsigned id) const;
	// Internal index, else external id, else c_uNoAnimaticsIndex.
	unsigned GetGroupId(oCAnimaticsGroup const* group) const;
	oCAnimaticsGroup* FindGroup(oCAlternateAnimatic const* alternate) const;
	bool Contains(oCAlternateAnimatic const* alternate, unsigned* id = nullptr) const;
	oCAlternateAnimatic* FindAnimatic(oCAnimation const* animation) const;
	oCAlternateAnimatic* FindAnimaticFromAnimation(oCResourceRef const& ref) const;
	oCAlternateAnimatic* FindAnimaticFromCinematic(oCCinematic const* cinematic) const;
	unsigned IterateInternalCinematics(oCTCall1<oCCinematic&, unsigned> const& call);

	// --- cinematic contexts -----------------------------------------------------------
	void SetCinematicContext(oIGameScene* scene, oCGameLevel* level);
	void ClearCinematicContext() { SetCinematicContext(nullptr, nullptr); }
	bool IsCinematicContextSet() const { return m_pScene != nullptr; }
	// The transform of every animatic cinematic's context.
	void UpdateCinematicContext(oCMatrix4 const& matrix);
	oCTVector<oCCinematic*> const& GetContextCinematics() const { return m_vpContextCinematics; }
	oIGameScene* GetScene() const { return m_pScene; }
	oCGameLevel* GetLevel() const { return m_pLevel; }

	void Load(oCRscRequest const& request);
	void Unload();
	bool IsLoaded() const { return m_bLoaded; }

	// Where the named events of the animatics' cinematics go (set by the host).
	oCTCall1<oCGameNamedEvent const&> m_cNamedEventForward;
	oCTVector<oCAnimaticsGroup*> m_vpInternalGroups; // owned

	void _SetAllCinematicContexts();

private:
	oCAnimaticsGroup* _NewGroup();
	void _DestroyGroup(oCAnimaticsGroup* group);
	void _ClearInternalGroups();
	void _LetGoExternalGroups();
	void _BuildContextCinematics();
	template <class F>
	oCAlternateAnimatic* _FindInGroups(F const& find) const;

	oCTVector<oCAnimaticsGroup*> m_vpExternalGroups; // not owned
	oCTVector<unsigned> m_auExternalIds;
	int m_iNextExternalId = -2;
	oCTVector<oCCinematic*> m_vpContextCinematics;
	oIGameScene* m_pScene = nullptr;
	oCGameLevel* m_pLevel = nullptr;
	bool m_bLoaded = false;
};
