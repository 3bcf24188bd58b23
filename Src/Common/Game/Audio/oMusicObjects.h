#pragma once
// Streamed music in levels. oCGoCptMusic is a component holding a music
// reference and the volume it plays at; oCBasicMusicGo is a placed object
// carrying one, playing it when the game starts (by default) and offering
// Sc_Play and Sc_Stop. The position is kept for the editor only: music is
// not positional.
//
//     music.GrabMusic().UISetMusicRef(ref);   // releases the old, requests the new
//     music.Sc_Play();                        // at the component's volume (0.5)
//
// Stored forms: the component (1.0) the reference and the volume; the object
// (1.1) the component in place, play-on-start, from minor 1 the position and
// rotation. Main thread only.

#include "Audio/oSound.h"
#include "Engine/Objects/oGameObject.h"

class oCGoCptMusic : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptMusic, oCGoComponent, 0x02159448)
public:
	oCGoCptMusic() = default;

	bool Serialize(oISerializer& s) override;
	// Requests the music unless the reference is empty.
	void OnGameRegister() override;
	// Releases it.
	void OnGameUnregister() override;

	// Each does nothing while no music is loaded.
	void Play();
	void Stop();
	bool IsPlaying() const;

	oCResourceRef const& UIGetMusicRef() const { return m_rMusic; }
	// Releases the old music and requests the new one (it does not start).
	void UISetMusicRef(oCResourceRef const& ref);
	oCMusic* GetMusic() const { return m_pMusic.Get(); }

	oCTResourceRef<oCMusic> m_rMusic;
	float m_fVolumeMultiplier = 0.5f;

private:
	oCTResourcePtr<oCMusic> m_pMusic;
};

class oCBasicMusicGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicMusicGo, oCGameObject, 0x0299A320)
public:
	static constexpr unsigned c_uMinor = 1;

	oCBasicMusicGo();

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameStop() override;
	oCVec3 GetInitialPos() const override { return m_v3Pos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetInitialRot() const override { return m_qRot; }
	void SetInitialRot(oCQuaternion const& rot) override { m_qRot = rot; }
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& pos) override { m_v3Pos = pos; }
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& rot) override { m_qRot = rot; }

	void Sc_Play() { m_oMusicCpt.Play(); }
	void Sc_Stop() { m_oMusicCpt.Stop(); }
	oCGoCptMusic& GrabMusic() { return m_oMusicCpt; }

	oCGoCptMusic m_oMusicCpt;
	bool m_bPlayOnStart = true;

private:
	oCVec3 m_v3Pos = oCVec3::Null;
	oCQuaternion m_qRot = oCQuaternion::Identity;
};
