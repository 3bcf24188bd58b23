#pragma once
// oCK7EntityAnimCineBloc plays an animation on an entity (a hero, the dog
// or any entity with an animation player) for the block's span: an
// optional start animation, a loop animation filling the middle and an
// optional end animation, all on the cinematic's clock. It takes the
// entity's animation player over for its span (blending in from what
// played before and back to it at the end, the player locked meanwhile),
// puts the character's controller into its cinematic play-animation state
// and can switch one state component of the entity on for the span.
//
//     block time:  [0, a)          start animation at s·t
//                  [a, d]          loop animation at s·(t − a + loop offset)
//                  (d, duration]   end animation at s·(t − d)
//     with s = |speed|, a = start length / s, d = duration − end length / s
//
// Parts switch without a cross-fade. A spawner without entity, an entity
// without player, or a part whose animation did not load: nothing is taken
// over (a loaded part is tried again each update). A loop animation of no
// length (or a speed of 0) leaves its part empty. The entity may vanish at
// any time: the block forgets it. While the player fades back after the
// block, the block's node stays in it until the block's data unloads, the
// block plays again or the entity goes. A skip does not enter the block.
// Main thread only.

#include "Cinematic/oCineBloc.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Render/Animation/oAnimNode.h"
#include "Render/Animation/oAnimation.h"
#include "Resource/oLibrary.h"

class oCEntity;
class oCEntityCpntAnimPlayer;
class oCEntityCpntState;
class oCEntitySpawnerGo;
class oIK7CinematicCharacter;

class oCK7EntityAnimCineBloc : public oIDurationCineBloc, public oIEntityCpntBlendable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityAnimCineBloc, oIDurationCineBloc, 293619052)
public:
	static constexpr unsigned c_uMinor = 3;

	enum class EPart
	{
		Start,
		Loop,
		End,
	};

	oCK7EntityAnimCineBloc();
	oCK7EntityAnimCineBloc(oCK7EntityAnimCineBloc const&) = delete;
	oCK7EntityAnimCineBloc& operator=(oCK7EntityAnimCineBloc const&) = delete;
	~oCK7EntityAnimCineBloc() override;

	// The duration block, spawner, player name, loop animation, loop, speed,
	// root motion; then by minor: the state name (1), blend-in, blend-out and
	// loop offset (2), start and end animations (3).
	bool Serialize(oISerializer& s) override;
	// Fade points: blend-in, no fade-out.
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	bool IgnoreBlocOnSkip() const override { return true; }
	// The spawner's check; "Warn" without a loop animation.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;
	oIAnimNode& GrabAnimNode() override { return m_oAnimNode; }

	// The part at block time t and the animation time inside it; the part's
	// animation (null when its part is empty or did not load).
	EPart _GetAnimAtTime(float t, float& animTime, oCAnimation const** animation = nullptr) const;

	oCAnimEvalNode const& GetAnimNode() const { return m_oAnimNode; }
	oCEntityCpntAnimPlayer* GetPlayer() const { return m_pPlayer; }
	oCEntity* GetEntity() const { return m_pEntity; }
	oIK7CinematicCharacter* GetCharacter() const { return m_pCharacter; }

	oCTGoPtr<oCEntitySpawnerGo> m_oEntitySpawner;
	oCTString<char> m_sPlayerCpntName; // empty: the character's player, else the first
	oCTResourceRef<oCAnimation> m_rLoopAnim;
	bool m_bLoop = true;
	float m_fSpeed = 1.f; // only its absolute value counts
	oSRootMotion::EType m_eRootMotion = oSRootMotion::None;
	oCTString<char> m_sStateCpntName; // empty: none
	float m_fBlendIn = 0.2f;          // [Limit: >= 0] [Units: s]
	float m_fBlendOut = 0.f;          // [Limit: >= 0] [Units: s]
	float m_fLoopStartOffset = 0.f;   // [Units: s] of block time
	oCTResourceRef<oCAnimation> m_rStartAnim;
	oCTResourceRef<oCAnimation> m_rEndAnim;

private:
	void _EnteringAnim(EPart part, float blendTime);
	void _UpdateAnim(EPart part, float animTime);
	void _ExitingAnim(float blendTime);
	void _OnEntityDestroyed(oCEntity& entity);
	void _SubscribeToEntityDestroyedCallback();
	void _UnsubscribeToEntityDestroyedCallback();
	void _Forget();
	// Takes the block's node out of the player it faded back from.
	void _ReleaseFade();
	void _OnFadingEntityDestroyed(oCEntity& entity);
	oCTResourceRef<oCAnimation> const& _Ref(EPart part) const;
	oCTResourceRef<oCAnimation>& _Ref(EPart part);
	// The part's animation when loaded; none for a loop of no length.
	oCAnimation const* _PlayableAnim(EPart part) const;

	oCAnimEvalNode m_oAnimNode;
	oCEntityCpntAnimPlayer* m_pPlayer = nullptr;        // not owned
	oCEntityCpntState* m_pStateCpnt = nullptr;          // not owned
	oIEntityCpntBlendable* m_pPreviousSource = nullptr; // the player's, before the block
	oCEntity* m_pEntity = nullptr;                      // not owned
	oIK7CinematicCharacter* m_pCharacter = nullptr;     // the entity's
	bool m_bSubscribed = false;
	oCEntityCpntAnimPlayer* m_pFadingPlayer = nullptr; // still fading from the node
	oCEntity* m_pFadingEntity = nullptr;               // its entity, watched
};
