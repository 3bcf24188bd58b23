/*
 * Samples, edits and stores tracks whose times and keys sit in two parallel arrays, so an edit
 * that adds or removes an entry does so at the same index in both. Sampling clamps or wraps the
 * time, bisects the times and interpolates between the two neighbouring keys. Loading fills local
 * vectors first, and _TakeKeys swaps them into the track only once they pass its checks. The F2A2
 * form measures the range of the whole track before packing a single key, and writes those ranges
 * ahead of the records because decoding needs them. Bones sample through the same path and fall
 * back to their bind pose when a track has no keys.
 */
#include "Render/Animation/oAnimationTrack.h"

#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Meshes/oSkeleton.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

// Keys in a stored vector: the quaternion, then the translation, unnamed.
template <>
struct oSTSerialize<oCAnimKeyTr>
{
	static bool Serialize(oISerializer& s, oCAnimKeyTr& v, char const* name) { return v.Serialize(s, name); }
};

namespace
{
	constexpr float c_fHalfTurn = 3.1415927f;
	// ToAxisAngle subtracts this to wrap an angle and Dequantize adds it back, so both must use
	// the same value.
	constexpr float c_fFullTurn = 6.2831855f;

	// Sampling makes no such test, so a NaN or infinity read from a stream has to be caught here,
	// before the key enters a track.
	bool IsFinite(oCAnimKeyTr const& k)
	{
		oCQuaternion const& q = k.m_qRotation;
		oCVec3 const& t = k.m_v3Translation;
		return std::isfinite(q.m_fX) && std::isfinite(q.m_fY) && std::isfinite(q.m_fZ) && std::isfinite(q.m_fW) &&
			   std::isfinite(t.m_fX) && std::isfinite(t.m_fY) && std::isfinite(t.m_fZ);
	}

	// Finite and never descending: what sampling's binary search relies on.
	bool TimesAscend(oCTBuffer<float const> const& times)
	{
		// Finiteness is tested as well as order because a NaN compares false with everything and
		// would pass the order test alone. Times 0, 1, 1, 2 pass, 0, 2, 1 fail at index 2, and an
		// empty buffer passes.
		for (unsigned i = 0, n = times.GetLength(); i < n; ++i)
			if (!std::isfinite(times[i]) || (i > 0 && times[i] < times[i - 1]))
				return false;
		return true;
	}

	// Assembled byte by byte, low byte first, so the result depends on neither the machine's byte
	// order nor the alignment of p: bytes 0x34, 0x12 give 0x1234.
	uint16_t LoadU16(uint8_t const* p) { return uint16_t(p[0] | (p[1] << 8)); }
	void StoreU16(uint8_t* p, uint16_t v)
	{
		p[0] = uint8_t(v);
		p[1] = uint8_t(v >> 8);
	}
} // namespace

oCTStr<char> oSAnimationKeyFormat::GetName(uint32_t value)
{
	switch (value)
	{
	case Plain:
		return oCTStrLiteral<char>("Plain");
	case F2A2:
		return oCTStrLiteral<char>("F2A2");
	default:
		return oCTStr<char>();
	}
}

// --- F2A2 -------------------------------------------------------------------------------

void oSF2A2AnimKey::Store(uint8_t* out) const
{
	// This order is the stored layout: time at byte 0, translation at 2, angle at 8, axis at 10.
	// Load uses the same offsets, so the two must change together.
	uint16_t const words[8] = {m_uTime, m_auTranslation[0], m_auTranslation[1], m_auTranslation[2], m_uAngle, m_auAxis[0], m_auAxis[1],
		m_auAxis[2]};
	for (unsigned k = 0; k < 8; ++k)
		StoreU16(out + 2 * k, words[k]);
}

void oSF2A2AnimKey::Load(uint8_t const* in)
{
	m_uTime = LoadU16(in);
	for (unsigned k = 0; k < 3; ++k)
		m_auTranslation[k] = LoadU16(in + 2 + 2 * k);
	m_uAngle = LoadU16(in + 8);
	for (unsigned k = 0; k < 3; ++k)
		m_auAxis[k] = LoadU16(in + 10 + 2 * k);
}

void oCF2A2AnimKeyQuantizer::ToAxisAngle(oCQuaternion const& q, oCVec3& axis, float& angle)
{
	float const s2 = q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ;
	// Written as a negated comparison so that a NaN also ends here. Under the limit, a turn of
	// about 0.0035 radian for a unit quaternion, dividing by the tiny length would make an axis
	// out of rounding noise.
	if (!(s2 > 3e-6f))
	{
		axis = oCVec3(0.f, 0.f, 1.f);
		angle = 0.f;
		return;
	}
	float const s = std::sqrt(s2);
	axis = oCVec3(q.m_fX / s, q.m_fY / s, q.m_fZ / s);
	// Rounding can leave w slightly outside [-1, 1], where acos returns NaN.
	float const w = q.m_fW < -1.f ? -1.f : (q.m_fW > 1.f ? 1.f : q.m_fW);
	angle = 2.f * std::acos(w);
	// Twice the arc cosine lies in [0, 2π], and the upper half is moved below zero: w = -0.5 gives
	// 4.1888, stored as -2.0944.
	if (angle >= c_fHalfTurn)
		angle -= c_fFullTurn;
}

// Must see the same keys that Quantize packs later. Both go through ToAxisAngle, so the ranges
// gathered here cover the packed values as long as the keys do not change in between.
void oCF2A2AnimKeyQuantizer::Setup(float lastTime, oCTBuffer<oCAnimKeyTr const> const& keys)
{
	oCFloatQuantizerCalibration time(0.f, lastTime), angle;
	oCVec3LinearQuantizerCalibration translation, axis;
	translation.Reset();
	axis.Reset();
	for (oCAnimKeyTr const& key : keys)
	{
		oCVec3 a;
		float radians = 0.f;
		ToAxisAngle(key.m_qRotation, a, radians);
		translation.Add(key.m_v3Translation);
		axis.Add(a);
		angle.Add(radians);
	}
	// With 65535 levels the word 0xFFFF is never a valid quantum, which _SerializeF2A2 counts on
	// when it prefills its block.
	m_oTime.Set(time, c_uLevels);
	m_oTranslation.Set(translation, c_uLevels);
	m_oAxis.Set(axis, c_uLevels);
	m_oAngle.Set(angle, c_uLevels);
}

void oCF2A2AnimKeyQuantizer::Quantize(float time, oCAnimKeyTr const& key, oSF2A2AnimKey& packed) const
{
	oCVec3 axis;
	float angle = 0.f;
	ToAxisAngle(key.m_qRotation, axis, angle);
	packed.m_uTime = uint16_t(m_oTime.Quantize(time));
	m_oTranslation.Quantize(key.m_v3Translation, packed.m_auTranslation);
	packed.m_uAngle = uint16_t(m_oAngle.Quantize(angle));
	m_oAxis.Quantize(axis, packed.m_auAxis);
}

void oCF2A2AnimKeyQuantizer::Dequantize(float& time, oCAnimKeyTr& key, oSF2A2AnimKey const& packed) const
{
	time = m_oTime.Dequantize(packed.m_uTime);
	m_oTranslation.Dequantize(packed.m_auTranslation, key.m_v3Translation);
	oCVec3 axis;
	m_oAxis.Dequantize(packed.m_auAxis, axis);
	float const angle = m_oAngle.Dequantize(packed.m_uAngle);
	// Undoes the wrap of ToAxisAngle: -2.0944 becomes 4.1888 again, whose half has cosine -0.5.
	// The quaternion so returns with the sign it had instead of as its negated twin.
	float const half = (angle < 0.f ? angle + c_fFullTurn : angle) * 0.5f;
	key.m_qRotation = oCQuaternion(axis * std::sin(half), std::cos(half));
}

bool oCF2A2AnimKeyQuantizer::IsValid(oSF2A2AnimKey const& packed) const
{
	// The limits are asked of the quantizers themselves, not taken from c_uLevels, because on
	// loading they were just read from the stream.
	if (packed.m_uTime > m_oTime.GetHighestQuantum() || packed.m_uAngle > m_oAngle.GetHighestQuantum())
		return false;
	for (unsigned k = 0; k < 3; ++k)
		if (packed.m_auTranslation[k] > m_oTranslation.GetAxis(k).GetHighestQuantum() ||
			packed.m_auAxis[k] > m_oAxis.GetAxis(k).GetHighestQuantum())
			return false;
	return true;
}

bool oCF2A2AnimKeyQuantizer::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	// The order of this chain is the stored order for both directions, and the first failure stops
	// it.
	return s.Serialize(version, nullptr) && m_oTime.Serialize(s) && m_oTranslation.Serialize(s) && m_oAxis.Serialize(s) &&
		   m_oAngle.Serialize(s);
}

// --- sampling ---------------------------------------------------------------------------

bool oCAnimationTrack::ComputeValueAtTime(float time, oCAnimKeyTr& key, bool loop) const
{
	unsigned const n = m_afTimes.GetLength();
	if (n == 0)
		return false;
	float const* t = m_afTimes.GetData();
	oCAnimKeyTr const* keys = m_aKeys.GetData();
	float const last = t[n - 1];
	// A NaN time compares false everywhere: it takes the first key here.
	if (n == 1 || !(time > t[0]) || last == 0.f)
	{
		key = keys[0];
		return true;
	}
	// Infinity is kept out because fmod would turn it into NaN; it reaches the last-key test below
	// instead.
	if (loop && time > last && last > 0.f && time != INFINITY)
	{
		// One step instead of one subtraction per period, into (0, last]:
		// a whole number of periods lands on the last key, not the first.
		time = std::fmod(time, last);
		// With a last time of 2, a time of 5 wraps to 1, while 4 leaves a remainder of 0 and is
		// put back to 2.
		if (time == 0.f)
			time = last;
		else if (time <= t[0])
		{
			// A track may start after 0: with times 0.5 and 2, a time of 2.25 wraps to 0.25,
			// before the first key, where the search's starting condition would not hold.
			key = keys[0];
			return true;
		}
	}
	if (time >= last)
	{
		key = keys[n - 1];
		return true;
	}
	// t[lo] <= time < t[hi] from the start (t[0] < time < last) and through
	// every step, so the two keys around the time never share it: equal
	// times sample the later key, and the span below is never 0.
	unsigned lo = 0, hi = n - 1;
	// With times 0, 1, 1, 2 and time 1, lo goes 0, 1, 2 while hi stays 3, so the result is key 2
	// at factor 0.
	while (hi - lo > 1)
	{
		unsigned const mid = (lo + hi) >> 1;
		if (time < t[mid])
			hi = mid;
		else
			lo = mid;
	}
	key.SetLerp(keys[lo], keys[hi], (time - t[lo]) / (t[hi] - t[lo]));
	return true;
}

float oCAnimationTrack::TimeModulo(float time, bool loop) const
{
	float const last = GetDuration();
	if (m_afTimes.IsEmpty() || last == 0.f || std::isnan(time))
		return 0.f;
	// When looping, any finite time goes to the modulo, also one below 0, whereas
	// ComputeValueAtTime wraps only times past the last. An infinite time is clamped below: +∞
	// gives last, -∞ gives 0.
	if (loop && std::isfinite(time))
		return oModuloInc(time, last, 0.f);
	if (time <= 0.f)
		return 0.f;
	return time >= last ? last : time;
}

void oCAnimationTrack::ComputeBounding(oCBox3& box) const
{
	if (m_aKeys.IsEmpty())
		return;
	// Starting from the first key keeps the origin out of the box unless the keys enclose it.
	oCVec3 const first = m_aKeys[0].m_v3Translation;
	box = {first, first};
	for (oCAnimKeyTr const& key : m_aKeys)
		box.Extend(key.m_v3Translation);
}

// --- editing ----------------------------------------------------------------------------

void oCAnimationTrack::ClearKeys()
{
	m_afTimes.Clear();
	m_aKeys.Clear();
}

void oCAnimationTrack::AddEndKey(float time, oCAnimKeyTr const& key, bool merge)
{
	if (merge && !m_aKeys.IsEmpty() && m_aKeys.GetLast() == key)
	{
		// The repeated key is kept once, at its newest time: A at 0 followed by A at 1 leaves a
		// single key at 1.
		m_afTimes.GetLast() = time;
		return;
	}
	m_afTimes.AddCopy(time);
	m_aKeys.AddCopy(key);
}

bool oCAnimationTrack::SetAllKeys(oCTBuffer<float const> const& times, oCTBuffer<oCAnimKeyTr const> const& keys)
{
	// Both checks come before either copy, so a refusal cannot leave new times beside old keys.
	if (times.GetLength() != keys.GetLength() || !TimesAscend(times))
		return false;
	m_afTimes.CopyFrom(times);
	m_aKeys.CopyFrom(keys);
	return true;
}

// This also changes the duration. The caller keeps the time at or after the key before it, since
// sampling needs ascending times.
void oCAnimationTrack::ChangeLastTimeKey(float time)
{
	if (!m_afTimes.IsEmpty())
		m_afTimes.GetLast() = time;
}

bool oCAnimationTrack::DeleteKey(float time, float tolerance)
{
	for (unsigned i = 0, n = m_afTimes.GetLength(); i < n; ++i)
		if (std::fabs(m_afTimes[i] - time) <= tolerance)
		{
			RemoveKeyAt(i);
			return true;
		}
	return false;
}

void oCAnimationTrack::RemoveKeyAt(unsigned index)
{
	if (index >= m_afTimes.GetLength())
		return;
	m_afTimes.Remove(index);
	m_aKeys.Remove(index);
}

void oCAnimationTrack::SetOrInsertKey(float time, oCAnimKeyTr const& key, float tolerance)
{
	unsigned const n = m_afTimes.GetLength();
	// Tested ahead of the tolerance: with the last key at 1, a time of 1.05 is appended even when
	// the tolerance is 0.1.
	if (n == 0 || time > m_afTimes.GetLast())
	{
		AddEndKey(time, key, false);
		return;
	}
	for (unsigned i = 0; i < n; ++i)
		if (std::fabs(m_afTimes[i] - time) <= tolerance)
		{
			m_aKeys[i] = key;
			return;
		}
	unsigned at = 0;
	// Times 0, 1, 3 and a new time of 2 give index 2, just ahead of 3. Inserting at that index in
	// both arrays keeps each time with its key.
	while (at < n && !(m_afTimes[at] > time))
		++at;
	m_afTimes.InsertCopy(at, time);
	m_aKeys.InsertCopy(at, key);
}

unsigned oCAnimationTrack::EstimateMemorySize() const
{
	// A time is 4 bytes and a key 28, its seven floats. Capacities are counted instead of lengths,
	// so reserved room is included.
	return m_afTimes.GetCapacity() * 4u + m_sName.GetCapacity() + 1u + m_aKeys.GetCapacity() * 28u;
}

void oCAnimationUtils::RemoveConstantKeys(oCAnimationTrack& track, float positionTolerance, float angleTolerance)
{
	if ((positionTolerance == 0.f && angleTolerance == 0.f) || track.GetKeyCount() <= 2)
		return;
	float const p2 = positionTolerance * positionTolerance;
	// A zero tolerance switches only its own part to exact comparison. Distances are compared
	// squared, which avoids a root; the position limit is inclusive, the angle limit exclusive.
	auto const equal = [&](oCAnimKeyTr const& a, oCAnimKeyTr const& b) {
		bool const position = p2 != 0.f ? (a.m_v3Translation - b.m_v3Translation).GetSquareNorm() <= p2
										: a.m_v3Translation == b.m_v3Translation;
		bool const rotation =
			angleTolerance != 0.f ? a.m_qRotation.ComputeAngleWith(b.m_qRotation) < angleTolerance : a.m_qRotation == b.m_qRotation;
		return position && rotation;
	};
	// Removing from the middle moves the rest down: one pass copies the kept
	// keys forward instead, so a long constant run costs one pass, not one
	// move per removed key.
	oCTVector<oCAnimKeyTr> const& keys = track.GetKeys();
	oCTVector<float> times;
	oCTVector<oCAnimKeyTr> out;
	unsigned const n = keys.GetLength();
	times.Reserve(n);
	out.Reserve(n);
	times.AddCopy(track.GetKeyTimes()[0]);
	out.AddCopy(keys[0]);
	// The bounds leave out the first and last keys. For A A A B B only index 1 is dropped: index 2
	// differs from its successor and index 3 from the last kept key, so both ends of a constant
	// run survive and the blend from A to B keeps its timing.
	for (unsigned i = 1; i + 1 < n; ++i)
	{
		// The previous key is the last one kept: a removed key is compared
		// again with the same neighbour, as if the array had closed up.
		if (equal(keys[i], out.GetLast()) && equal(keys[i], keys[i + 1]))
			continue;
		times.AddCopy(track.GetKeyTimes()[i]);
		out.AddCopy(keys[i]);
	}
	times.AddCopy(track.GetKeyTimes()[n - 1]);
	out.AddCopy(keys[n - 1]);
	if (out.GetLength() != n)
	{
		// keys refers to the track's own array, so the swap has to wait until nothing reads
		// through it any more.
		track.m_afTimes.Swap(times);
		track.m_aKeys.Swap(out);
	}
}

// --- stored form ------------------------------------------------------------------------

void oCAnimationTrack::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 2)); }

bool oCAnimationTrack::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The 2 must agree with the minor version set in StaticConstructor, since loading uses that
	// number to choose the layout.
	unsigned const minor = saving ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Data before minor 2 has no format word, so the Plain default stands. The value stays local
	// until the format check and the name have both succeeded.
	uint32_t format = saving ? m_uKeyFormat : uint32_t(oSAnimationKeyFormat::Plain);
	bool const ok = ((!saving && minor < 2) || s.Serialize(format, nullptr)) && format < oSAnimationKeyFormat::Count &&
					s.Serialize(m_sName, nullptr);
	if (!ok)
	{
		ClearKeys();
		return false;
	}
	// Kept so that saving a loaded track writes the form it came in.
	if (!saving)
		m_uKeyFormat = format;
	return format == oSAnimationKeyFormat::F2A2 ? _SerializeF2A2(s) : _SerializePlain(s, minor);
}

bool oCAnimationTrack::_SerializePlain(oISerializer& s, unsigned minor)
{
	if (s.IsSaving())
		return oSTSerialize<oCTVector<float>>::Serialize(s, m_afTimes, nullptr) &&
			   oSTSerialize<oCTVector<oCAnimKeyTr>>::Serialize(s, m_aKeys, nullptr);
	oCTVector<float> times;
	oCTVector<oCAnimKeyTr> keys;
	bool ok = oSTSerialize<oCTVector<float>>::Serialize(s, times, nullptr);
	if (ok && minor == 0)
	{
		oCTVector<oCMatrix4> matrices;
		ok = oSTSerialize<oCTVector<oCMatrix4>>::Serialize(s, matrices, nullptr);
		// A failed matrix read gives length 0, which skips the conversion and leaves the cleanup
		// to the test below.
		keys.SetLength(ok ? matrices.GetLength() : 0);
		for (unsigned i = 0; i < keys.GetLength(); ++i)
			keys[i].SetFromMatrix(matrices[i]);
	}
	else if (ok)
		ok = oSTSerialize<oCTVector<oCAnimKeyTr>>::Serialize(s, keys, nullptr);
	if (!ok)
	{
		ClearKeys();
		return false;
	}
	return _TakeKeys(times, keys);
}

bool oCAnimationTrack::_SerializeF2A2(oISerializer& s)
{
	unsigned count = m_afTimes.GetLength();
	if (!s.Serialize(count, nullptr))
	{
		ClearKeys();
		return false;
	}
	// An empty track consists of its count alone: neither quantizer nor block follows, in either
	// direction.
	if (count == 0)
	{
		if (!s.IsSaving())
			ClearKeys();
		return true;
	}
	// The count sizes nothing until the stream is known to hold its block.
	unsigned bytes = 0;
	if (count > oISerializer::c_uMaxVectorLength ||
		!oCurvesSer::RawBlockFits(s, count, oSF2A2AnimKey::c_uStoredSize, bytes))
	{
		ClearKeys();
		return false;
	}
	oCF2A2AnimKeyQuantizer quantizer;
	oCTVector<uint8_t> block;
	if (s.IsSaving())
	{
		// The ranges must be complete before the first Quantize, as every record is expressed
		// relative to them.
		quantizer.Setup(GetDuration(), m_aKeys);
		block.SetLength(bytes);
		oSF2A2AnimKey packed;
		for (unsigned i = 0; i < count; ++i)
		{
			quantizer.Quantize(m_afTimes[i], m_aKeys[i], packed);
			packed.Store(block.GetData() + size_t(i) * oSF2A2AnimKey::c_uStoredSize);
		}
		return quantizer.Serialize(s) && s.Serialize(static_cast<void*>(block.GetData()), bytes, "vF2A1Keys");
	}
	if (!quantizer.Serialize(s))
	{
		ClearKeys();
		return false;
	}
	// Bytes a short block leaves unread stay 0xFF: no quantizer reaches
	// that quantum, so such records are refused below.
	block.InsertCopyN(0, uint8_t(0xFF), bytes);
	if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "vF2A1Keys"))
	{
		ClearKeys();
		return false;
	}
	oCTVector<float> times;
	oCTVector<oCAnimKeyTr> keys;
	times.SetLength(count);
	keys.SetLength(count);
	oSF2A2AnimKey packed;
	for (unsigned i = 0; i < count; ++i)
	{
		packed.Load(block.GetData() + size_t(i) * oSF2A2AnimKey::c_uStoredSize);
		// A single record out of range refuses the whole track, and the test runs before its
		// values are decoded.
		if (!quantizer.IsValid(packed))
		{
			ClearKeys();
			return false;
		}
		quantizer.Dequantize(times[i], keys[i], packed);
	}
	return _TakeKeys(times, keys);
}

// Decoded F2A2 keys need these checks as much as plain ones, because the ranges they are decoded
// with also come from the stream. After the swaps the caller's vectors hold the track's old
// contents.
bool oCAnimationTrack::_TakeKeys(oCTVector<float>& times, oCTVector<oCAnimKeyTr>& keys)
{
	bool ok = times.GetLength() == keys.GetLength() && TimesAscend(times);
	for (unsigned i = 0; ok && i < keys.GetLength(); ++i)
		ok = IsFinite(keys[i]);
	if (!ok)
	{
		ClearKeys();
		return false;
	}
	m_afTimes.Swap(times);
	m_aKeys.Swap(keys);
	return true;
}

// --- bones sampling a track ---------------------------------------------------------------

bool oCBone::ComputeLocalMatrixAtTime(oCAnimationTrack const& track, float time, oCAnimKeyTr& key, bool loop) const
{
	// The key is usable either way; the result only tells whether it came from the track or from
	// the bind pose.
	bool const sampled = track.ComputeValueAtTime(time, key, loop);
	if (!sampled)
		key.SetFromMatrix(m_mLocalBindPose);
	return sampled;
}

bool oCBone::ComputeLocalMatrixAtTime(oCAnimationTrack const& track, float time, oCMatrix4& matrix, bool loop) const
{
	oCAnimKeyTr key;
	if (!track.ComputeValueAtTime(time, key, loop))
	{
		matrix = m_mLocalBindPose;
		return false;
	}
	key.ToMatrix(matrix);
	return true;
}

oCMatrix4 oCBone::GetMatrixAtTime(oCAnimationTrack const& track, float time, bool loop) const
{
	oCMatrix4 matrix;
	// The result can be dropped because the matrix is filled in both cases.
	ComputeLocalMatrixAtTime(track, time, matrix, loop);
	return matrix;
}

oREGISTER_CLASS(oCAnimationTrack)
