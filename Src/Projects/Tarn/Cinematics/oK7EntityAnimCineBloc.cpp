/*
 * Plays up to three animations through one node that the block owns, by offering itself to an
 * entity's animation player as a blend source. Entering and Update turn the block time into a part
 * and an animation time; _EnteringAnim takes the player over, _UpdateAnim writes the time into the
 * node, and _ExitingAnim hands the player back. The entity, player, state and character pointers
 * are borrowed and dropped together when the entity's destroyed signal fires. After a blended exit
 * a second pair of pointers watches the player that still shows the node, and _ReleaseFade must
 * run before that node is reused or goes away.
 */
#include "Tarn/Cinematics/oK7EntityAnimCineBloc.h"

#include "Basis/oGameReport.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"

#include <cmath>
#include <utility>

namespace
{
	// The enum travels as an int in both directions, with 0 and end handed on as its range; the
	// caller casts it back.
	bool oK7SerializeEnum(oISerializer& s, int& value, int end)
	{
		return s.IsSaving() ? _oSaveEnumValue(s, value, nullptr, 0, end) : _oLoadEnumValue(s, value, nullptr, 0, end);
	}

	template <class T>
	T* oK7FindNamed(oCEntity& entity, oCTString<char> const& name)
	{
		// An empty name becomes a default id, which stands for the first component of class T. The
		// search is made by T's own meta class, which is what the static_cast below relies on; a
		// null result stays null.
		oCHashId const id = name.IsEmpty() ? oCHashId() : oCHashId(name);
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), id, false));
	}
} // namespace

void oCK7EntityAnimCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Entity Anim");
	meta.SetHelp("Plays a start, loop and end animation on an entity for the block's span, its player taken over and locked.");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Animation);
}
oREGISTER_CLASS(oCK7EntityAnimCineBloc)

oCK7EntityAnimCineBloc::oCK7EntityAnimCineBloc() : oIDurationCineBloc(1.f), m_oEntitySpawner(*this, oSGoPtrContext::Default) {}

oCK7EntityAnimCineBloc::~oCK7EntityAnimCineBloc()
{
	if (IsEntered())
		_ExitingAnim(0.f);
	_UnsubscribeToEntityDestroyedCallback();
	_ReleaseFade();
}

bool oCK7EntityAnimCineBloc::Serialize(oISerializer& s)
{
	// A local copy carries the value: saving reads it, loading overwrites it. The member is
	// assigned only after the whole chain succeeded, so a failed load leaves m_eRootMotion as it
	// was.
	int rootMotion = int(m_eRootMotion);
	if (!oIDurationCineBloc::Serialize(s) || !m_oEntitySpawner.Serialize(s, nullptr) || !s.Serialize(m_sPlayerCpntName, nullptr) ||
		!oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rLoopAnim, nullptr) || !s.Serialize(m_bLoop, nullptr) ||
		!s.Serialize(m_fSpeed, nullptr) || !oK7SerializeEnum(s, rootMotion, int(oSRootMotion::Count)))
		return false;
	m_eRootMotion = oSRootMotion::EType(rootMotion);
	// Saving writes the newest layout, loading follows the minor version found in the data. Data
	// of minor 1, for instance, yields the state name but no blend times, so a fresh block keeps
	// its 0.2 s blend-in. The order of the calls is the format: a new field goes last, behind a
	// raised c_uMinor.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 1 || s.Serialize(m_sStateCpntName, nullptr)) &&
		   (minor < 2 ||
			   (s.Serialize(m_fBlendIn, nullptr) && s.Serialize(m_fBlendOut, nullptr) && s.Serialize(m_fLoopStartOffset, nullptr))) &&
		   (minor < 3 || (oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rStartAnim, nullptr) &&
							 oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rEndAnim, nullptr)));
}

void oCK7EntityAnimCineBloc::GetUiPoints(oCTVector<oCVec2>& points) const { GetFadeInOutPoints(points, m_fBlendIn, 0.f); }

void oCK7EntityAnimCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	m_oEntitySpawner.GameCheck(type, report, atom, 0);
	// Only an unset reference is reported; one that is set but fails to load passes this check.
	if (!m_rLoopAnim.IsEmpty())
		return;
	oCTString<char> name;
	BuildBlocName(name);
	oCTString<char> text;
	text += "The bloc \"";
	text += name;
	text += "\" of type K7 Entity Anim doesn't have at least an animation loop";
	report.AddEntry(oSGameReportLevel::Warn, text, 0, atom);
}

void oCK7EntityAnimCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_oEntitySpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	// Loading here spares _EnteringAnim the load in the middle of the cinematic; it still retries
	// a reference that has no resource by then.
	for (oCTResourceRef<oCAnimation>* ref : {&m_rStartAnim, &m_rLoopAnim, &m_rEndAnim})
		if (!ref->IsEmpty())
			oLoadTypedResourceRef(*ref);
}

void oCK7EntityAnimCineBloc::OnPostGameRegister()
{
	oIDurationCineBloc::OnPostGameRegister();
	m_oEntitySpawner.SceneChanged();
}

void oCK7EntityAnimCineBloc::UnloadData()
{
	// The order matters: the player is handed back first, then a fade left by an earlier Exiting
	// is cut, then the node drops its animation, and only then are the resources unloaded that the
	// node was using. A later _ExitingAnim from the destructor finds null pointers and does
	// nothing.
	if (IsEntered())
		_ExitingAnim(0.f);
	_ReleaseFade();
	m_oEntitySpawner.Unresolve();
	m_oAnimNode.ReleaseAnimation();
	for (oCTResourceRef<oCAnimation>* ref : {&m_rStartAnim, &m_rLoopAnim, &m_rEndAnim})
		ref->Unload();
	oIDurationCineBloc::UnloadData();
}

oCTResourceRef<oCAnimation> const& oCK7EntityAnimCineBloc::_Ref(EPart part) const
{
	return part == EPart::Start ? m_rStartAnim : part == EPart::End ? m_rEndAnim
																	: m_rLoopAnim;
}

oCTResourceRef<oCAnimation>& oCK7EntityAnimCineBloc::_Ref(EPart part)
{
	// Casting const away is valid because this overload is only reached on a non-const block; the
	// choice of member stays in one place.
	return const_cast<oCTResourceRef<oCAnimation>&>(std::as_const(*this)._Ref(part));
}

oCAnimation const* oCK7EntityAnimCineBloc::_PlayableAnim(EPart part) const
{
	// Null until the resource is loaded. The length test is applied to the loop alone, and as !(x
	// > limit) it also turns down a NaN duration.
	oCAnimation const* animation = _Ref(part).Get();
	// A loop of no length has nothing to loop over: the part is empty.
	if (part == EPart::Loop && animation && !(animation->GetDuration() > c_fAnimShortestDuration))
		return nullptr;
	return animation;
}

oCK7EntityAnimCineBloc::EPart oCK7EntityAnimCineBloc::_GetAnimAtTime(float t, float& animTime, oCAnimation const** animation) const
{
	// Example: duration 10, speed -2, start animation 4 s, end animation 2 s, loop offset 0.5.
	// Then s = 2, a = 2 and d = 9. Block time 1 gives the start part at 2 s, block time 5 the loop
	// at 2 * (5 - 2 + 0.5) = 7 s, block time 9.5 the end part at 1 s.
	float const s = std::fabs(m_fSpeed);
	// A speed of 0 freezes every part at its first frame: the start and
	// end parts then have no length instead of an infinite one.
	bool const moving = s > c_fAnimShortestDuration;
	float d = GetDuration();
	oCAnimation const* start = m_rStartAnim.Get();
	oCAnimation const* end = m_rEndAnim.Get();
	// A start animation that is not loaded takes no time, so the loop begins at block time 0; a
	// missing end animation likewise leaves d at the full duration.
	float const a = start && moving ? start->GetDuration() / s : 0.f;
	if (end && moving)
		d -= end->GetDuration() / s;
	EPart part = EPart::Loop;
	oCAnimation const* playing = _PlayableAnim(EPart::Loop);
	// The start part is tested first, so it wins when start and end overlap in a short block.
	// Times exactly at a or d belong to the loop.
	if (t < a)
	{
		part = EPart::Start;
		playing = start;
		animTime = s * t;
	}
	else if (t > d && end)
	{
		part = EPart::End;
		playing = end;
		animTime = s * (t - d);
	}
	else
	{
		// Not wrapped to the loop's length: the value keeps growing, and the node's m_bLoop flag
		// decides what happens past the end.
		animTime = s * (t - a + m_fLoopStartOffset);
	}
	if (animation)
		*animation = playing;
	return part;
}

void oCK7EntityAnimCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	float animTime = 0.f;
	// The part comes from the current time and is not assumed to be the start, so a block entered
	// midway begins with the right animation.
	EPart const part = _GetAnimAtTime(time.m_fCurrent, animTime);
	_EnteringAnim(part, m_fBlendIn);
	if (m_pPlayer)
		_UpdateAnim(part, animTime);
}

void oCK7EntityAnimCineBloc::_EnteringAnim(EPart part, float blendTime)
{
	oCTResourceRef<oCAnimation>& ref = _Ref(part);
	if (!ref.IsEmpty() && !ref.Get())
		oLoadTypedResourceRef(ref);
	oCEntitySpawnerGo* spawner = m_oEntitySpawner.Get();
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	if (!entity)
	{
		// With its animation released the node differs from any playable part, which makes Update
		// call _EnteringAnim again until the spawner has an entity.
		m_oAnimNode.ReleaseAnimation();
		return;
	}
	// Unsubscribing also nulls the borrowed pointers, so it has to come before m_pEntity is set.
	// Ending the old fade here frees the node for its new animation.
	_UnsubscribeToEntityDestroyedCallback();
	_ReleaseFade();
	m_pEntity = entity;
	_SubscribeToEntityDestroyedCallback();
	// The character may supply its own player through the second argument. A configured name
	// overrides that player; without a name the search runs only if the character gave none.
	m_pCharacter = oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(entity, &m_pPlayer, nullptr);
	if (!m_sPlayerCpntName.IsEmpty() || !m_pPlayer)
		m_pPlayer = oK7FindNamed<oCEntityCpntAnimPlayer>(*entity, m_sPlayerCpntName);
	m_pStateCpnt = m_sStateCpntName.IsEmpty() ? nullptr : oK7FindNamed<oCEntityCpntState>(*entity, m_sStateCpntName);
	oCAnimation const* const animation = _PlayableAnim(part);
	if (!m_pPlayer || !animation)
	{
		// A null m_pPlayer marks that nothing was taken over: Entering and Update then skip
		// _UpdateAnim, and _ExitingAnim leaves the player alone.
		m_pPlayer = nullptr;
		m_oAnimNode.ReleaseAnimation();
		return;
	}
	if (oCEntityCpnt3dGraphicObject* graphic = m_pPlayer->GetGraphicObjectCpnt())
		if (graphic->GetSkeleton())
			m_oAnimNode.SetSkeleton(graphic->GetSkeleton());
	// Remembers what to blend back to. If the player already shows this block there is nothing to
	// return to, and storing the block itself would make the exit blend back into it.
	oIEntityCpntBlendable* const current = m_pPlayer->GetCurBlendable();
	m_pPreviousSource = current != this ? current : nullptr;
	// The node gets its animation before the player blends to it. The lock follows the block's own
	// blend, and _ExitingAnim lifts it before blending back.
	m_oAnimNode.SetAnimation(ref.m_pResource);
	m_pPlayer->BlendAnimNode(*this, blendTime);
	m_pPlayer->SetBlendLocked(true);
	if (m_pCharacter)
		m_pCharacter->CinematicPlayAnimStart(this, true);
	if (m_pStateCpnt && !m_pStateCpnt->IsActivated())
		oIEntityCpnt::SafeActivate(m_pStateCpnt);
}

void oCK7EntityAnimCineBloc::Update(oSTime const& time)
{
	oIDurationCineBloc::Update(time);
	float animTime = 0.f;
	oCAnimation const* animation = nullptr;
	EPart const part = _GetAnimAtTime(time.m_fCurrent, animTime, &animation);
	// Comparing animations instead of parts catches part changes as well as a failed takeover that
	// can be retried. Two neighbouring parts that share one animation cause no handover; just the
	// time and loop flag change. An empty part matches the empty node, so nothing is retried for
	// it.
	if (m_oAnimNode.GetAnimation().Get() != animation)
	{
		_ExitingAnim(0.f);
		_EnteringAnim(part, 0.f);
	}
	if (m_pPlayer)
		_UpdateAnim(part, animTime);
}

void oCK7EntityAnimCineBloc::_UpdateAnim(EPart part, float animTime)
{
	// Start and end parts never loop, whatever m_bLoop says. The speed is already contained in
	// animTime, so a changed m_fSpeed counts from the next update.
	m_oAnimNode.m_bLoop = part == EPart::Loop && m_bLoop;
	m_oAnimNode.m_fCurTime = animTime;
	m_oAnimNode.m_eRootMotion = m_eRootMotion;
}

void oCK7EntityAnimCineBloc::Exiting(oSTime const& time)
{
	_ExitingAnim(m_fBlendOut);
	oIDurationCineBloc::Exiting(time);
}

void oCK7EntityAnimCineBloc::_ExitingAnim(float blendTime)
{
	bool fading = false;
	if (m_pPlayer)
	{
		m_pPlayer->SetBlendLocked(false);
		if (m_pPreviousSource)
		{
			m_pPlayer->BlendAnimNode(*m_pPreviousSource, blendTime);
			// Only a blend with a length leaves the node in use after the exit. With the default
			// blend-out of 0 no fade is watched.
			fading = blendTime > 0.f;
		}
		else if (m_pPlayer->GetCurBlendable() == this)
			// Nothing played before: the player must not keep pointing at
			// this block once it is gone.
			m_pPlayer->ClearAnimNode();
	}
	if (m_pCharacter)
		m_pCharacter->CinematicPlayAnimStop(this);
	if (m_pStateCpnt && m_pStateCpnt->IsActivated())
		oIEntityCpnt::SafeDeactivate(m_pStateCpnt);
	// Copied first, because unsubscribing nulls both members and the fade watch below still needs
	// them.
	oCEntityCpntAnimPlayer* const player = m_pPlayer;
	oCEntity* const entity = m_pEntity;
	_UnsubscribeToEntityDestroyedCallback();
	// The fade back still shows this block's node: the player is watched
	// until the block lets its node go (a cinematic unloaded while a hero
	// that outlives it fades back).
	if (fading && entity)
	{
		// No older fade can be pending here: _EnteringAnim released it before it took the player,
		// so the signal is not added twice.
		m_pFadingPlayer = player;
		m_pFadingEntity = entity;
		m_pFadingEntity->m_oDestroyedSignal.Add(this, &oCK7EntityAnimCineBloc::_OnFadingEntityDestroyed);
	}
}

void oCK7EntityAnimCineBloc::_ReleaseFade()
{
	// The fading entity and player are set and cleared together, so testing one is enough.
	if (!m_pFadingEntity)
		return;
	// The cast relies on the player's own node being an oCAnimMultiBlendNode.
	static_cast<oCAnimMultiBlendNode&>(m_pFadingPlayer->GrabAnimNode()).ClearReferenceTo(&m_oAnimNode);
	m_pFadingEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityAnimCineBloc::_OnFadingEntityDestroyed);
	m_pFadingEntity = nullptr;
	m_pFadingPlayer = nullptr;
}

void oCK7EntityAnimCineBloc::_OnFadingEntityDestroyed(oCEntity& entity)
{
	// Unlike _ReleaseFade this leaves the player's node untouched, since the player is going with
	// its entity.
	if (&entity != m_pFadingEntity)
		return;
	m_pFadingEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityAnimCineBloc::_OnFadingEntityDestroyed);
	m_pFadingEntity = nullptr;
	m_pFadingPlayer = nullptr;
}

void oCK7EntityAnimCineBloc::_OnEntityDestroyed(oCEntity& entity)
{
	// The player is neither unlocked nor blended back, as it dies with the entity. The node keeps
	// its animation, so Update looks for an entity again only when the wanted animation changes.
	if (&entity == m_pEntity)
		_UnsubscribeToEntityDestroyedCallback();
}

void oCK7EntityAnimCineBloc::_SubscribeToEntityDestroyedCallback()
{
	if (m_bSubscribed || !m_pEntity)
		return;
	m_pEntity->m_oDestroyedSignal.Add(this, &oCK7EntityAnimCineBloc::_OnEntityDestroyed);
	m_bSubscribed = true;
}

void oCK7EntityAnimCineBloc::_UnsubscribeToEntityDestroyedCallback()
{
	// Removal needs m_pEntity, so the pointers are cleared last. They are cleared even when
	// nothing was subscribed.
	if (m_bSubscribed && m_pEntity)
		m_pEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityAnimCineBloc::_OnEntityDestroyed);
	m_bSubscribed = false;
	_Forget();
}

void oCK7EntityAnimCineBloc::_Forget()
{
	// Leaves the fading pair alone, because that watch outlives the block's hold on the entity.
	m_pPlayer = nullptr;
	m_pStateCpnt = nullptr;
	m_pCharacter = nullptr;
	m_pEntity = nullptr;
	m_pPreviousSource = nullptr;
}
