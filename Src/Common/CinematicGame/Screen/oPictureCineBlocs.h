#pragma once
// Full-screen pictures for the span of a block, usually a black or coloured
// texture that fades the scene out and in, or a title card. The base owns
// the texture, its tint and a hold time; its window is made in the scene's
// fading layer of the game UI when the block's data loads, hidden outside
// the block and shown, fitted to the layer, inside it:
//
// - oCPictureCineBlocFadeIn: held for the hold time, then fades away
//   (with a black picture the scene appears);
// - oCPictureCineBlocFadeOut: fades in, then is held for the hold time;
// - oCPictureCineBlocFadeOutIn: fades in over m_fFadeOutDuration and away
//   over m_fFadeInDuration, no hold.
//
//     oCPictureCineBlocFadeIn& fade = *oNew<oCPictureCineBlocFadeIn>();
//     fade.Ui_SetTexture(oCResourceRef("Textures", "Cinematics/Black.png"));
//     fade.Ui_SetTimeToStayStill(0.5f);
//     cinematic.AddBloc(fade);            // its data loads with the cinematic's
//
// A texture that does not load, or a cinematic without a scene or a game
// UI, leaves the block without a window (with an error for the texture);
// the block then shows nothing. The editor finds the picture property by
// id 110988096 and the tint by its own id 110988097 (stored files hold
// fields by position, so the ids are the editor's alone). Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Resource/oLibrary.h"
#include "Render/Materials/oTexture.h"

class oCUIPicture;

class oIPictureDurationCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oIPictureDurationCineBloc, oIDurationCineBloc, 20520190)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uColorId = 110988097;

	// The duration block part, the texture, the hold time (minor 1), the
	// tint (minor 2).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_rTexture.GetPath(); }
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCResourceRef Ui_GetTexture() const { return m_rTexture; }
	// The editor's change of picture: reloads it while the data is loaded,
	// making or dropping the window; its visibility follows the block's.
	virtual void Ui_SetTexture(oCResourceRef const& ref);
	float GetTimeToStayStill() const { return m_fTimeToStayStill; }
	// Clamped to [0, duration].
	void Ui_SetTimeToStayStill(float seconds);
	// The picture's opacity at block time t, in [0, 1] (NaN gives 0).
	virtual float ComputeOpacity(float t) const = 0;
	oCUIPicture* GetWindow() const { return m_pWindow; }
	oCTResourcePtr<oCTexture> const& GetTexture() const { return m_pTexture; }

	oCColor m_oColor = oColors::White;

protected:
	explicit oIPictureDurationCineBloc(float duration) : oIDurationCineBloc(duration) {}
	oIPictureDurationCineBloc(oIPictureDurationCineBloc const& other);
	~oIPictureDurationCineBloc() override;
	// The fade blocks at entering: fitted to the layer, starting opacity.
	void _EnterFitted(float opacity);
	void _FitWindow();
	static float _Clamp01(float value) { return value > 0.f ? (value < 1.f ? value : 1.f) : 0.f; }

	oCTResourceRef<oCTexture> m_rTexture;
	float m_fTimeToStayStill = 0.f; // seconds

private:
	void _LoadTexture();
	void _DestroyWindow();
	void _CreateWindow();

	unsigned m_uRequest = oCTexture::RqUiStretch;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCUIPicture* m_pWindow = nullptr; // owned through the window tree
};

// The opacity of the three fades follows the block time t; the editor's
// points draw the scene's visibility (the inverse).
class oCPictureCineBlocFadeIn : public oIPictureDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCPictureCineBlocFadeIn, oIPictureDurationCineBloc, 111331870)
public:
	oCPictureCineBlocFadeIn() : oIPictureDurationCineBloc(1.f) {}
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void Ui_SetTexture(oCResourceRef const& ref) override;
	float ComputeOpacity(float t) const override;
};

class oCPictureCineBlocFadeOut : public oIPictureDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCPictureCineBlocFadeOut, oIPictureDurationCineBloc, 111331871)
public:
	oCPictureCineBlocFadeOut() : oIPictureDurationCineBloc(1.f) {}
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void Ui_SetTexture(oCResourceRef const& ref) override;
	float ComputeOpacity(float t) const override;
};

class oCPictureCineBlocFadeOutIn : public oIPictureDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCPictureCineBlocFadeOutIn, oIPictureDurationCineBloc, 303119635)
public:
	oCPictureCineBlocFadeOutIn() : oIPictureDurationCineBloc(1.f) {}
	// The base part, then the fade-out and fade-in lengths.
	bool Serialize(oISerializer& s) override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void Ui_SetTexture(oCResourceRef const& ref) override;
	float ComputeOpacity(float t) const override;

	float m_fFadeOutDuration = 1.f; // seconds: the picture comes in
	float m_fFadeInDuration = 1.f;  // seconds: the picture goes away
};
