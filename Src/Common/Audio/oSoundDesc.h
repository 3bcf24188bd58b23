#pragma once
// oCSoundDesc: how a plain sound file is played wherever one is described
// (game-object components, level sound points, calls, game buttons): its
// volume, 3D distances, pitch with a random spread, fade, 2D or 3D, whether
// it may loop, and a minimum interval between two plays.
//
//     desc.GameRegister();                      // requests the sound
//     desc.Play3d(position, sceneTime, 0, &instance);
//     desc.Play2d(0.f, 0, nullptr);             // time 0: never throttled
//     desc.GameUnregister();                    // releases it
//
// A play is refused (silently) while the sound is not loaded or fell back
// to its stand-in, and when it comes less than the interval after the
// previous one. The first play after registration always passes, so that
// sounds at the start of a level are not lost; a time earlier than the last
// play (a restarted clock) passes too. Main thread only.

#include "Audio/oSound.h"
#include "Kernel/Numbers/oRandom.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

class oCSoundDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSoundDesc, oISerializable, 0x090E7B29)
public:
	oCSoundDesc() = default;
	oCSoundDesc(oCSoundDesc const& other);
	oCSoundDesc& operator=(oCSoundDesc const& other);
	~oCSoundDesc() override;

	// The sound, interval, volume, distances, pitch and its variation, the
	// fade, the 2D and loop flags.
	bool Serialize(oISerializer& s) override;
	// The class label for an empty reference; else the sound's file name
	// and " (2D)" or " (3D)".
	void BuildShortName(oCTString<char>& out) const override;

	// Resets the play clock and requests the sound.
	void GameRegister();
	void GameUnregister();

	// time: the caller's clock in seconds (0 without one); loops: the
	// instance's loop count (0 once, 0xFFFFFFFF until stopped); instance:
	// stopped and reused, or null for a play nobody stops.
	void Play2d(float time, unsigned loops, oCSoundInstance* instance) { Play2d(time, loops, 1.f, instance); }
	void Play2d(float time, unsigned loops, float volumeFactor, oCSoundInstance* instance);
	void Play3d(oCVec3 const& position, float time, unsigned loops, oC3dSoundInstance* instance);

	bool Get2d() const { return m_b2d; }
	bool GetCanLoop() const { return m_bCanLoop; }
	// A loaded sound is requested again when the kind really changes.
	void Set2d(bool on);
	void SetCanLoop(bool on);

	// The sound loaded and not its stand-in.
	bool IsPlayable() const;
	// The play gate alone (no state change).
	bool _PassesGate(float time) const;
	oCSound* GetSound() const { return m_pSound.Get(); }
	// Plays a sound the caller already holds (a generated one) instead of
	// the referenced file.
	void _UseSound(oCTResourcePtr<oCSound> const& sound) { m_pSound = sound; }
	float GetLastPlayTime() const { return m_fLastPlayTime; }
	void _SetLastPlayTime(float time) { m_fLastPlayTime = time; }
	// The play clock as a registration leaves it: the next play passes the
	// interval whatever its time. The sound stays requested.
	void ResetPlayClock()
	{
		m_fLastPlayTime = 0.f;
		m_bPlayedSinceRegister = false;
	}
	// The pitch generator shared by every description.
	static oCRandom& _GrabPitchRandom();

	oCTResourceRef<oCSound> m_rSound;
	float m_fMinReplayInterval = 0.25f; // seconds
	float m_fVolume = 0.5f;
	float m_fDistMin = 25.f;
	float m_fDistMax = 100.f;
	float m_fPitch = 1.f;
	float m_fPitchVariation = 0.f;
	oCSoundFade m_oFade;
	bool m_b2d = false;
	bool m_bCanLoop = false;

private:
	void _LoadRef();
	void _UnloadRef();
	// The gate passed: stores the time and marks the first play done.
	bool _TakePlay(float time);
	void _SetFlag(bool& flag, bool on);

	oCTResourcePtr<oCSound> m_pSound;
	float m_fLastPlayTime = 0.f;
	bool m_bPlayedSinceRegister = false;
};
