#pragma once
// oCCameraShake: a stored description of a procedural camera shake, seven
// sine oscillators (oCCameraShakeAxis) for the camera's move on three axes,
// its turn on three axes and its field of view, each with an amplitude, a
// frequency and a sign drawn at random when the shake starts. While it runs
// it drives a transform modifier under the scene camera context's root, so
// the shake blends over whatever camera is in use:
//
//     shake.Init(*oCCameraSceneContext::FindInScene(scene));
//     shake.Start(time);       // full weight at once, new random draws
//     shake.Update(time);      // every frame, at time - start time
//     shake.Stop();            // fades out over 0.1 s, then leaves the tree
//
// Without a camera context Start, Update and Stop do nothing. Every axis is
// 0 at the start (sin 0), so a shake starts without a jump. The draws use
// oRand(). Main thread only.

#include "Basis/oCameraModifier.h"
#include "Serialization/oSerializer.h"

class oCCameraSceneContext;

class oCCameraShakeAxis : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraShakeAxis, oISerializable, 278172385)
public:
	// Draws the amplitude and frequency offsets within ± their biases, and
	// the sign when m_bInverseSinRand is set.
	void Start();
	// (mean + offset) · amplitudeScale · sin(±t · (frequency + offset) · π · frequencyScale).
	float Compute(float t, float amplitudeScale, float frequencyScale) const;
	// "Yes (amplitude > 0)" when the mean or the bias is above 0, else "No".
	void BuildShortName(oCTString<char>& out) const override;
	// The four floats, then (from minor 1) the sign flag. Minor 1 stored the
	// biases as full ranges: they are halved into the means.
	bool Serialize(oISerializer& s) override;

	// Amplitudes are in the unit of the value they shake (metres for the
	// moves; the camera modifier's own for its turns and field of view);
	// frequencies in half-cycles a second
	// (sin(t · f · π): 1 is one full swing every 2 s).
	float m_fAmplitudeMean = 0.f;
	float m_fAmplitudeBias = 0.f; // [Limit: >= 0]
	float m_fFrequenceMean = 1.f; // [Limit: >= 0.1]
	float m_fFrequenceBias = 0.f; // [Limit: >= 0]
	bool m_bInverseSinRand = true;

	// Drawn at Start.
	float m_fAmplitudeOffset = 0.f;
	float m_fFrequenceOffset = 0.f;
	bool m_bInverted = false;
};

class oCCameraShake : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraShake, oISerializable, 278149850)
public:
	void Init(oCCameraSceneContext& context) { m_pContext = &context; }
	// Restarts: the modifier under the context's root at full weight (fading
	// out over 0.1 s when stopped), the time from now, new draws, the
	// shake at 0.
	void Start(oSTime const& time);
	// The shake at time - start time.
	void Update(oSTime const& time);
	// The modifier fades out and leaves the root.
	void Stop();
	// The seven axes as embedded objects, in field order.
	bool Serialize(oISerializer& s) override;

	oCTransformCameraModifier& GrabModifier() { return m_oModifier; }
	oCCameraSceneContext* GetContext() const { return m_pContext; }
	void SetScales(float amplitude, float frequency)
	{
		m_fAmplitudeScale = amplitude;
		m_fFrequencyScale = frequency;
	}

	oCCameraShakeAxis m_oMoveX, m_oMoveY, m_oMoveZ; // metres
	oCCameraShakeAxis m_oRollX, m_oRollY, m_oRollZ; // radians
	oCCameraShakeAxis m_oFov;                       // degrees

private:
	void _Evaluate(float t);

	oCCameraSceneContext* m_pContext = nullptr;
	oCTransformCameraModifier m_oModifier;
	float m_fStartTime = 0.f;
	float m_fAmplitudeScale = 1.f;
	float m_fFrequencyScale = 1.f;
};
