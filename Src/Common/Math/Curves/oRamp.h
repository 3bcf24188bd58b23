#pragma once
// Keyed ramps: a float input mapped to a value by piecewise linear
// interpolation between sorted keys. After every change the ramp picks, once,
// the cheapest evaluator that is exact for its keys and valid range, so
// EvalAt is one indirect call: two and three keys are unrolled, and a ramp
// whose keys cover the valid range skips clamping.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Vectors/oVec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

template <class K, class V>
struct oSTIndexVectorPair
{
	K m_Key;
	V m_Value;
	static bool IsLess(oSTIndexVectorPair const& a, oSTIndexVectorPair const& b) { return a.m_Key < b.m_Key; }
};

template <class K, class V>
struct oSTIndexVectorPairLess
{
	bool operator()(oSTIndexVectorPair<K, V> const& a, oSTIndexVectorPair<K, V> const& b) const { return a.m_Key < b.m_Key; }
};

// Pairs kept in ascending key order; an equal key goes after the present one.
template <class K, class V>
class oCTIndexVector : public oCTSortedVector<oSTIndexVectorPair<K, V>, oCBasicAllocator, 0, false, oSTIndexVectorPairLess<K, V>>
{
public:
	typedef oSTIndexVectorPair<K, V> oCPair;

	V const* FindByKey(K const& key) const
	{
		unsigned const n = this->GetLength();
		if (n == 0)
			return nullptr;
		oCPair probe;
		probe.m_Key = key;
		unsigned const i = oSTDichotomicSearch<oCPair, oSTIndexVectorPairLess<K, V>>::FindEq(probe, this->GetData(), 0, n - 1);
		return i == c_uVectorNotFound ? nullptr : &(*this)[i].m_Value;
	}
	V& AddCopy(K const& key, V const& value)
	{
		oCPair pair{key, value};
		unsigned const i = this->GetBuffer().template FindSortedInsertIndexT<oSTIndexVectorPairLess<K, V>>(pair);
		return this->InsertCopy(i, pair).m_Value;
	}
};

// Value arithmetic of the ramps.
inline float oRampLerp(float a, float b, float t) { return (1.f - t) * a + t * b; }
inline oCVec2 oRampLerp(oCVec2 const& a, oCVec2 const& b, float t)
{
	return oCVec2((1.f - t) * a.m_fX + t * b.m_fX, (1.f - t) * a.m_fY + t * b.m_fY);
}
inline oCColor oRampLerp(oCColor const& a, oCColor const& b, float t) { return a * (1.f - t) + b * t; }
template <class T> inline T oRampEmptyValue();
template <> inline float oRampEmptyValue<float>() { return 0.f; }
template <> inline oCVec2 oRampEmptyValue<oCVec2>() { return oCVec2(0.f, 0.f); }
template <> inline oCColor oRampEmptyValue<oCColor>() { return oCColor(1.f, 1.f, 1.f, 1.f); }
inline bool oRampHasNaN(float v) { return std::isnan(v); }
inline bool oRampHasNaN(oCVec2 const& v) { return std::isnan(v.m_fX) || std::isnan(v.m_fY); }
inline bool oRampHasNaN(oCColor const& v) { return std::isnan(v.m_fR) || std::isnan(v.m_fG) || std::isnan(v.m_fB) || std::isnan(v.m_fA); }

template <class T>
class oCTRamp
{
public:
	typedef oSTIndexVectorPair<float, T> oCKey;
	typedef oCTIndexVector<float, T> oCKeys;
	typedef T (oCTRamp::*oFEvalAt)(float) const;

	static constexpr float c_fUnboundedMin = -3.4028235e38f;
	static constexpr float c_fUnboundedMax = 3.4028235e38f;

	oCTRamp() = default;
	oCTRamp(oCTRamp const& o) : m_fValidMin(o.m_fValidMin), m_fValidMax(o.m_fValidMax), m_aKeys(o.m_aKeys) { _ComputeEvalFunction(); }
	oCTRamp& operator=(oCTRamp const& o)
	{
		if (this != &o)
		{
			m_fValidMin = o.m_fValidMin;
			m_fValidMax = o.m_fValidMax;
			m_aKeys = o.m_aKeys;
			_ComputeEvalFunction();
		}
		return *this;
	}

	T EvalAt(float x) const { return (this->*m_pfEvalAt)(x); }
	// out(k, EvalAt(x[k])) for k < n, the evaluator chosen once for the run
	// so that it inlines into the loop (a per-value indirect call costs more
	// than a two-key ramp's arithmetic).
	template <class F>
	void EvalAtEach(float const* x, unsigned n, F&& out) const
	{
		if (m_pfEvalAt == &oCTRamp::_EvalAt2Cov)
			_EvalRun<&oCTRamp::_EvalAt2Cov>(x, n, out);
		else if (m_pfEvalAt == &oCTRamp::_EvalAt2)
			_EvalRun<&oCTRamp::_EvalAt2>(x, n, out);
		else if (m_pfEvalAt == &oCTRamp::_EvalAt3Cov)
			_EvalRun<&oCTRamp::_EvalAt3Cov>(x, n, out);
		else if (m_pfEvalAt == &oCTRamp::_EvalAt3)
			_EvalRun<&oCTRamp::_EvalAt3>(x, n, out);
		else
			for (unsigned k = 0; k < n; ++k)
				out(k, EvalAt(x[k]));
	}
	// x in 0, 0.001, ..., 0.999 from the system library's rand.
	T EvalAtRand() const { return EvalAt(float(std::rand() % 1000) * 0.001f); }

	void SetOrInsertAt(float x, T const& value)
	{
		if (oCKey* k = _FindKeyAt(x))
			k->m_Value = value;
		else
			m_aKeys.AddCopy(x, value);
		_ComputeEvalFunction();
	}
	void RemoveAt(float x)
	{
		if (oCKey* k = _FindKeyAt(x))
			m_aKeys.RemoveInstance(k);
		_ComputeEvalFunction();
	}
	void Clear()
	{
		m_aKeys.Clear();
		m_pfEvalAt = &oCTRamp::_EvalAt0;
	}
	void SetValidRange(float min, float max)
	{
		m_fValidMin = min;
		m_fValidMax = max;
		_ComputeEvalFunction();
	}
	float GetValidRangeMin() const { return m_fValidMin; }
	float GetValidRangeMax() const { return m_fValidMax; }

	bool HasKeyAt(float x) const { return const_cast<oCTRamp*>(this)->_FindKeyAt(x) != nullptr; }
	T const* GetValueAtKey(float x) const
	{
		oCKey const* k = const_cast<oCTRamp*>(this)->_FindKeyAt(x);
		return k ? &k->m_Value : nullptr;
	}
	// True when a key lies within tolerance of x; its position goes to key.
	bool FindNearestKey(float x, float tolerance, float* key = nullptr) const
	{
		unsigned const i = _FindNearestKey(x, tolerance);
		if (i == c_uVectorNotFound)
			return false;
		if (key)
			*key = m_aKeys[i].m_Key;
		return true;
	}

	bool IsEmpty() const { return m_aKeys.IsEmpty(); }
	bool IsNotEmpty() const { return !m_aKeys.IsEmpty(); }
	unsigned GetKeysCount() const { return m_aKeys.GetLength(); }
	oCKeys const& GetData() const { return m_aKeys; }
	oFEvalAt GetEvalFunction() const { return m_pfEvalAt; }

	// Takes keys read from a file in stored order. The evaluators need
	// ascending keys, so unsorted keys are sorted (stably, equal keys keep
	// their order); a NaN key or value cannot be ordered or evaluated and
	// refuses the whole set (false, the ramp keeps the keys before it).
	bool SetLoadedKeys(oCTBuffer<oCKey const> const& keys, float min, float max);

	// Both stored forms; see SetLoadedKeys for what a read accepts.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr);

private:
	oCKey* _FindKeyAt(float x)
	{
		for (oCKey& k : m_aKeys)
			if (k.m_Key == x)
				return &k;
		return nullptr;
	}
	unsigned _FindNearestKey(float x, float tolerance) const;
	bool _AllKeysHaveSameValue() const
	{
		for (unsigned i = 1; i < m_aKeys.GetLength(); ++i)
			if (!(m_aKeys[i].m_Value == m_aKeys[0].m_Value))
				return false;
		return true;
	}
	bool _IsValidRangeCovered() const
	{
		unsigned const n = m_aKeys.GetLength();
		return n >= 2 && m_fValidMin >= m_aKeys[0].m_Key && m_aKeys[n - 1].m_Key >= m_fValidMax;
	}
	void _ComputeEvalFunction();
	T _Lerp(unsigned i, unsigned j, float x) const
	{
		oCKey const* k = m_aKeys.GetData();
		float const t = (x - k[i].m_Key) / (k[j].m_Key - k[i].m_Key);
		return oRampLerp(k[i].m_Value, k[j].m_Value, t);
	}

	template <oFEvalAt Eval, class F>
	void _EvalRun(float const* x, unsigned n, F& out) const
	{
		for (unsigned k = 0; k < n; ++k)
			out(k, (this->*Eval)(x[k]));
	}
	T _EvalAt0(float) const { return oRampEmptyValue<T>(); }
	T _EvalAt1(float) const { return m_aKeys[0].m_Value; }
	T _EvalAt2(float x) const
	{
		oCKey const* k = m_aKeys.GetData();
		if (x <= k[0].m_Key)
			return k[0].m_Value;
		if (x >= k[1].m_Key)
			return k[1].m_Value;
		return _Lerp(0, 1, x);
	}
	T _EvalAt2Cov(float x) const { return _Lerp(0, 1, x); }
	T _EvalAt3(float x) const
	{
		oCKey const* k = m_aKeys.GetData();
		unsigned const o = x > k[1].m_Key ? 2 : 0;
		if (o == 2 ? x > k[2].m_Key : x <= k[0].m_Key)
			return k[o].m_Value;
		return _Lerp(o, 1, x);
	}
	T _EvalAt3Cov(float x) const { return _Lerp(x >= m_aKeys[1].m_Key ? 2 : 0, 1, x); }
	T _EvalAtXLinear(float x) const
	{
		oCKey const* k = m_aKeys.GetData();
		unsigned const n = m_aKeys.GetLength();
		if (x <= k[0].m_Key)
			return k[0].m_Value;
		for (unsigned i = 0; i + 1 < n; ++i)
			if (x < k[i + 1].m_Key)
				return _Lerp(i, i + 1, x);
		return k[n - 1].m_Value;
	}
	T _EvalAtXLinearCov(float x) const
	{
		oCKey const* k = m_aKeys.GetData();
		unsigned const last = m_aKeys.GetLength() - 1;
		unsigned i = 1;
		while (i < last && k[i].m_Key < x)
			++i;
		return _Lerp(i - 1, i, x);
	}

	oFEvalAt m_pfEvalAt = &oCTRamp::_EvalAt0;
	float m_fValidMin = c_fUnboundedMin;
	float m_fValidMax = c_fUnboundedMax;
	oCKeys m_aKeys;
};

template <class T>
void oCTRamp<T>::_ComputeEvalFunction()
{
	unsigned const n = m_aKeys.GetLength();
	if (n == 0)
		m_pfEvalAt = &oCTRamp::_EvalAt0;
	else if (n == 1 || _AllKeysHaveSameValue())
		m_pfEvalAt = &oCTRamp::_EvalAt1;
	else
	{
		bool const covered = _IsValidRangeCovered();
		if (n == 2)
			m_pfEvalAt = covered ? &oCTRamp::_EvalAt2Cov : &oCTRamp::_EvalAt2;
		else if (n == 3)
			m_pfEvalAt = covered ? &oCTRamp::_EvalAt3Cov : &oCTRamp::_EvalAt3;
		else
			m_pfEvalAt = covered ? &oCTRamp::_EvalAtXLinearCov : &oCTRamp::_EvalAtXLinear;
	}
}

template <class T>
unsigned oCTRamp<T>::_FindNearestKey(float x, float tolerance) const
{
	unsigned const n = m_aKeys.GetLength();
	if (n == 0)
		return c_uVectorNotFound;
	oCKey const* k = m_aKeys.GetData();
	if (n == 1)
		return (k[0].m_Key - tolerance <= x && x <= k[0].m_Key + tolerance) ? 0 : c_uVectorNotFound;
	float const lo = x - tolerance, hi = x + tolerance;
	if (k[0].m_Key > hi)
		return c_uVectorNotFound;
	if (k[0].m_Key >= x)
		return 0;
	if (lo > k[n - 1].m_Key)
		return c_uVectorNotFound;
	unsigned i = 1;
	while (i < n && k[i].m_Key < x)
		++i;
	if (i == n)
		return n - 1;
	float const m = (k[i - 1].m_Key + k[i].m_Key) * 0.5f;
	if (x <= m)
		return k[i - 1].m_Key >= lo ? i - 1 : c_uVectorNotFound;
	return k[i].m_Key <= hi ? i : c_uVectorNotFound;
}

template <class T>
template <class S>
bool oCTRamp<T>::Serialize(S& s, char const* name)
{
	unsigned major = 0, minor = 0;
	oCurvesSer::FileVersion(s, major, minor);
	if (s.IsSaving() || major >= 2 || (major == 1 && minor >= 12))
	{
		unsigned format = 0;
		float min = m_fValidMin, max = m_fValidMax;
		if (!s.Serialize(format, nullptr) || !s.Serialize(min, nullptr) || !s.Serialize(max, nullptr))
			return false;
		unsigned count = m_aKeys.GetLength();
		if (!oCurvesSer::VectorLength(s, count, 4))
			return false;
		if (s.IsSaving())
		{
			for (oCKey& k : m_aKeys)
				if (!s.Serialize(k.m_Key, nullptr) || !oCurvesSer::Value(s, k.m_Value))
					return false;
			return true;
		}
		oCTVector<oCKey> read;
		read.Reserve(oReadReserveCount(count));
		bool ok = true;
		for (unsigned i = 0; i < count && ok; ++i)
		{
			oCKey k{0.f, oRampEmptyValue<T>()};
			ok = s.Serialize(k.m_Key, nullptr) && oCurvesSer::Value(s, k.m_Value);
			if (ok)
				read.AddCopy(k);
		}
		return SetLoadedKeys(read, min, max) && ok;
	}
	// Before 1.12: a key map of count entries "Key" and "Value", each put at
	// its sorted place (a stable sort of the entries read gives the same
	// order); the valid range goes back to unbounded.
	unsigned count = 0;
	if (!s.Serialize(count, nullptr) || count > oCurvesSer::c_uMaxVectorLength || uint64_t(count) * 4 > s.GetBytesLeftHint())
		return false;
	oCTVector<oCKey> read;
	read.Reserve(oReadReserveCount(count));
	bool ok = true;
	for (unsigned i = 0; i < count && ok; ++i)
	{
		oCKey k{0.f, oRampEmptyValue<T>()};
		ok = s.Serialize(k.m_Key, "Key") && oCurvesSer::Value(s, k.m_Value, "Value");
		if (ok)
			read.AddCopy(k);
	}
	return SetLoadedKeys(read, c_fUnboundedMin, c_fUnboundedMax) && ok;
}

class oCFloatRamp : public oCTRamp<float>
{
public:
	static constexpr uint32_t c_uClassId = 0x022BBFBEu;
	static constexpr char const* c_sLabel = "Float ramp";
	// Largest key value; the lowest float for an empty ramp.
	float GetValueMax() const;
};

class oCVec2Ramp : public oCTRamp<oCVec2>
{
public:
	static constexpr uint32_t c_uClassId = 0x0FBAEC6Du;
	static constexpr char const* c_sLabel = "Float ramp";
	// Largest x and largest y over the key values, each taken separately.
	oCVec2 GetValueMax() const;
};

class oCColorRamp : public oCTRamp<oCColor>
{
public:
	static constexpr uint32_t c_uClassId = 0x020D83B2u;
	static constexpr char const* c_sLabel = "Color ramp";
};

extern template class oCTRamp<float>;
extern template class oCTRamp<oCVec2>;
extern template class oCTRamp<oCColor>;
