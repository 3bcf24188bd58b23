#pragma once
// Animation tracks: a named curve of bone transforms, sampled by time.
//
// A track holds ascending key times in seconds and one key (rotation and
// translation, relative to the parent bone) per time; the last time is the
// track's duration. Tracks are matched to bones by name when an animation is
// bound to a skeleton.
//
//     oCAnimationTrack track;
//     track.SetName(oCTStrLiteral<char>("Spine"));
//     track.AddEndKey(0.f, rest, false);
//     track.AddEndKey(1.f, bent, false);
//     oCAnimKeyTr key;
//     track.ComputeValueAtTime(2.5f, key, true);   // loops: samples 0.5 s
//
// Sampling is a binary search and one slerp, with no allocation and no
// checks: whatever reads a track validates it (stored tracks are refused at
// load when their times do not ascend, are not finite or do not match the key
// count). Two equal times sample the later key.
//
// Stored keys are either plain floats or "F2A2": 16 bytes per key, every
// component quantized to 16 bits over the range the track actually uses
// (oCF2A2AnimKeyQuantizer). The key format only matters when a track is
// written. Plain data: no locks, read-only while anything samples it.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Curves/oQuantizer.h"
#include "Math/Geometry/oBox.h"
#include "Render/Meshes/oAnimKey.h"
#include "Serialization/oSerializableBases.h"

struct oSAnimationKeyFormat
{
	enum EType : uint32_t
	{
		Plain = 0, // times and keys stored as floats
		F2A2 = 1,  // times and keys quantized to 16-bit integers
		Count,
	};
	// "Plain", "F2A2"; empty for anything else.
	static oCTStr<char> GetName(uint32_t value);
};

// One quantized key: eight little-endian 16-bit quanta.
struct oSF2A2AnimKey
{
	uint16_t m_uTime;
	uint16_t m_auTranslation[3];
	uint16_t m_uAngle;
	uint16_t m_auAxis[3];

	static constexpr unsigned c_uStoredSize = 16;
	void Store(uint8_t* out) const;
	void Load(uint8_t const* in);
};

// Quantizes keys as time, translation, axis and angle of the rotation, each
// over the range the track uses, with 65535 levels.
class oCF2A2AnimKeyQuantizer
{
public:
	static constexpr unsigned c_uLevels = 65535;

	// The axis and angle of a rotation; the angle in (−π, π): a half turn
	// comes out as −π. A rotation within 3e-6 (squared) of identity gives
	// axis +Z and angle 0.
	static void ToAxisAngle(oCQuaternion const& q, oCVec3& axis, float& angle);

	// Time over [0, lastTime], the rest over the keys' own ranges.
	void Setup(float lastTime, oCTBuffer<oCAnimKeyTr const> const& keys);
	void Quantize(float time, oCAnimKeyTr const& key, oSF2A2AnimKey& packed) const;
	// The axis is not renormalised.
	void Dequantize(float& time, oCAnimKeyTr& key, oSF2A2AnimKey const& packed) const;
	// Whether every quantum lies within its quantizer's levels (a record
	// written by Quantize always does).
	bool IsValid(oSF2A2AnimKey const& packed) const;

	// A word 0 (ignored when read), then the time, translation, axis and angle
	// quantizers.
	bool Serialize(oISerializer& s, char const* name = nullptr);

	oCFloatQuantizer m_oTime;
	oCVec3LinearQuantizer m_oTranslation;
	oCVec3LinearQuantizer m_oAxis;
	oCFloatQuantizer m_oAngle;
};

class oCAnimationTrack : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimationTrack, oISerializable, 5624)
public:
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	unsigned GetKeyCount() const { return m_afTimes.GetLength(); }
	oCTVector<float> const& GetKeyTimes() const { return m_afTimes; }
	oCTVector<oCAnimKeyTr> const& GetKeys() const { return m_aKeys; }
	uint32_t GetKeyFormat() const { return m_uKeyFormat; }
	void SetKeyFormat(oSAnimationKeyFormat::EType format) { m_uKeyFormat = format; }

	// Time of the last key, 0 without keys.
	float GetDuration() const { return m_afTimes.IsEmpty() ? 0.f : m_afTimes.GetLast(); }

	// False (key untouched) only without keys. One key, a time at or before
	// the first key, a last time of 0, or a time that is not a number give
	// the first key; a time at or past the last (+∞ too) the last key. With
	// loop a time past the last is brought back into (0, last] by whole
	// durations first, so a multiple of the duration samples the last key.
	bool ComputeValueAtTime(float time, oCAnimKeyTr& key, bool loop) const;
	// 0 without keys or for a last time of 0 (or a time that is not a
	// number). With loop, into [0, last] by whole durations (last stays
	// last); without, clamped to [0, last].
	float TimeModulo(float time, bool loop) const;
	// The box of the key translations; untouched without keys.
	void ComputeBounding(oCBox3& box) const;

	// --- editing -------------------------------------------------------------------
	void ClearKeys();
	// Appends time and key; with merge, a last key exactly equal to the new
	// one only has its time moved. The time should not be before the last.
	void AddEndKey(float time, oCAnimKeyTr const& key, bool merge);
	// False (nothing changed) unless the counts match and the times are
	// finite and ascending.
	bool SetAllKeys(oCTBuffer<float const> const& times, oCTBuffer<oCAnimKeyTr const> const& keys);
	// Sets the last key time; nothing without keys.
	void ChangeLastTimeKey(float time);
	// Removes the first key whose time is within tolerance; false when none.
	bool DeleteKey(float time, float tolerance);
	void RemoveKeyAt(unsigned index);
	// Up to the last time, the first key within tolerance of time gets the
	// key (its time stays); otherwise the key goes before the first later
	// time. Past the last time, or on an empty track, appended.
	void SetOrInsertKey(float time, oCAnimKeyTr const& key, float tolerance);

	// Bytes: time capacity × 4 + name capacity + 1 + key capacity × 28.
	unsigned EstimateMemorySize() const;

	// Unnamed: the key format (minor 2 on; older tracks are plain), the name,
	// then the plain times and keys (minor 0: keys as matrices) or the F2A2
	// count, quantizer and record block "vF2A1Keys". A read that fails or
	// finds keys that do not sample soundly leaves the track without keys.
	bool Serialize(oISerializer& s) override;

private:
	friend class oCAnimationUtils;
	bool _SerializePlain(oISerializer& s, unsigned minor);
	bool _SerializeF2A2(oISerializer& s);
	// Checks what was read and takes it, or leaves the track without keys.
	bool _TakeKeys(oCTVector<float>& times, oCTVector<oCAnimKeyTr>& keys);

	oCTString<char> m_sName;
	oCTVector<float> m_afTimes;
	oCTVector<oCAnimKeyTr> m_aKeys;
	uint32_t m_uKeyFormat = oSAnimationKeyFormat::Plain;
};

class oCAnimationUtils
{
public:
	// Removes inner keys equal (within the tolerances: a distance for the
	// translation, an angle in radians for the rotation; 0 means exactly
	// equal) to both neighbours. Nothing when both tolerances are 0 or with
	// two keys or fewer; the first and last keys always stay.
	static void RemoveConstantKeys(oCAnimationTrack& track, float positionTolerance, float angleTolerance);
};
