#pragma once
// Quantizers: floats to small unsigned integers over a measured range and
// back, point quantizers (one float quantizer per axis) with their raw-block
// stored forms, the A16B15 packing of unit normals into 32 bits and the 4F16
// packing of rotations into four 16-bit words.

#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>
#include <limits>

class oCQuaternion;

class oCFloatQuantizerCalibration
{
public:
	oCFloatQuantizerCalibration() { Reset(); }
	oCFloatQuantizerCalibration(float min, float max) : m_fMin(min), m_fMax(max) {}

	void Reset()
	{
		m_fMin = 3.4028235e38f;
		m_fMax = -3.4028235e38f;
	}
	void Set(float min, float max)
	{
		m_fMin = min;
		m_fMax = max;
	}
	void Add(float v)
	{
		if (v < m_fMin) m_fMin = v;
		if (v > m_fMax) m_fMax = v;
	}
	// Quanta needed so that no value is further than error from its quantum.
	unsigned ComputeQuantumsCountForError(float error) const;
	float ComputeErrorForQuantumsCount(unsigned n) const { return (m_fMax - m_fMin) * 0.5f / float(n - 1); }

	float m_fMin;
	float m_fMax;
};

class oCFloatQuantizer
{
public:
	constexpr oCFloatQuantizer() = default;
	constexpr oCFloatQuantizer(float min, float max, float step, float scale, uint32_t highest)
		: m_fRangeMin(min), m_fRangeMax(max), m_fStep(step), m_fScale(scale), m_uHighestQuantum(highest)
	{
	}
	oCFloatQuantizer(oCFloatQuantizerCalibration const& c, unsigned n) { Set(c, n); }

	static oCFloatQuantizer const UnsignedNorm16; // [0, 1], 65535 quanta
	static oCFloatQuantizer const SignedNorm16;   // [-1, 1], 65535 quanta
	static oCFloatQuantizer const SignedNorm15;   // [-1, 1], 32767 quanta

	void Set(oCFloatQuantizerCalibration const& c, unsigned n);
	unsigned GetQuantumsCount() const { return m_uHighestQuantum + 1; }
	uint32_t GetHighestQuantum() const { return m_uHighestQuantum; }
	float GetStep() const { return m_fStep; }
	float GetScale() const { return m_fScale; }
	float GetRangeMin() const { return m_fRangeMin; }
	float GetRangeMax() const { return m_fRangeMax; }

	// Values outside the range saturate at the ends.
	unsigned Quantize(float v) const
	{
		if (m_fRangeMin >= v)
			return 0;
		if (v >= m_fRangeMax)
			return m_uHighestQuantum;
		float const f = (v - m_fRangeMin) * m_fScale + 0.5f;
		// With 2^32 - 1 quanta the product may round up to 2^32, which does
		// not convert; NaN goes to quantum 0.
		if (!(f >= 0.f))
			return 0;
		if (!(f < float(m_uHighestQuantum)))
			return m_uHighestQuantum;
		return unsigned(f);
	}
	float Dequantize(unsigned q) const { return float(q) * m_fStep + m_fRangeMin; }
	float ComputeQuantizationError(float v) const
	{
		float const d = v - Dequantize(Quantize(v));
		return d < 0.f ? -d : d;
	}

	// Version byte (0), range minimum, range maximum, highest quantum; step
	// and scale are recomputed after reading.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		unsigned char version = 0;
		if (!s.Serialize(version, nullptr) || !s.Serialize(m_fRangeMin, nullptr) || !s.Serialize(m_fRangeMax, nullptr) ||
			!s.Serialize(m_uHighestQuantum, nullptr))
			return false;
		if (!s.IsSaving())
			_ComputeStepAndScale();
		return true;
	}

private:
	void _ComputeStepAndScale();

	float m_fRangeMin = 0.f;
	float m_fRangeMax = 0.f;
	float m_fStep = 0.f;
	float m_fScale = 0.f;
	uint32_t m_uHighestQuantum = 0;
};

inline constexpr oCFloatQuantizer oCFloatQuantizer::UnsignedNorm16{0.f, 1.f, 1.f / 65534.f, 65534.f, 65534u};
inline constexpr oCFloatQuantizer oCFloatQuantizer::SignedNorm16{-1.f, 1.f, 2.f / 65534.f, 32767.f, 65534u};
inline constexpr oCFloatQuantizer oCFloatQuantizer::SignedNorm15{-1.f, 1.f, 2.f / 32766.f, 16383.f, 32766u};

// Point calibrations and quantizers, generic over the dimension (2 or 3).
template <class V, unsigned N>
class oCTLinearQuantizerCalibration
{
public:
	void Reset()
	{
		for (unsigned k = 0; k < N; ++k)
			m_aAxes[k].Reset();
	}
	void Set(V const& min, V const& max)
	{
		for (unsigned k = 0; k < N; ++k)
			m_aAxes[k].Set(min[int(k)], max[int(k)]);
	}
	void Add(V const& v)
	{
		for (unsigned k = 0; k < N; ++k)
			m_aAxes[k].Add(v[int(k)]);
	}
	void Add(oCTBuffer<V const> const& values)
	{
		for (V const& v : values)
			Add(v);
	}
	oCFloatQuantizerCalibration m_aAxes[N];
};

template <class T>
inline constexpr unsigned c_uAutoQuantaOf = unsigned(std::numeric_limits<T>::max()) < 0xFFFFFFFFu
												? unsigned(std::numeric_limits<T>::max())
												: 0xFFFFFFFFu;

template <class V, unsigned N>
class oCTLinearQuantizer
{
public:
	typedef oCTLinearQuantizerCalibration<V, N> oCCalibration;

	void Set(oCCalibration const& c, unsigned n)
	{
		for (unsigned k = 0; k < N; ++k)
			m_aAxes[k].Set(c.m_aAxes[k], n);
	}
	oCFloatQuantizer const& GetAxis(unsigned k) const { return m_aAxes[k]; }

	template <class T>
	void Quantize(V const& v, T* out) const
	{
		for (unsigned k = 0; k < N; ++k)
			out[k] = T(m_aAxes[k].Quantize(v[int(k)]));
	}
	template <class T>
	void Dequantize(T const* in, V& out) const
	{
		for (unsigned k = 0; k < N; ++k)
			out[int(k)] = m_aAxes[k].Dequantize(unsigned(in[k]));
	}

	// Version byte (0), then the axis quantizers in x, y (, z) order.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		unsigned char version = 0;
		if (!s.Serialize(version, nullptr))
			return false;
		for (unsigned k = 0; k < N; ++k)
			if (!m_aAxes[k].Serialize(s))
				return false;
		return true;
	}

	// The points as one raw block "Buff" of count x N x sizeof(T) bytes; the
	// buffer already has its final count on both sides.
	template <class T, class S>
	bool SerializeQuantized(S& s, oCTBuffer<V> const& buffer) const
	{
		unsigned bytes = 0;
		if (!oCurvesSer::RawBlockFits(s, buffer.GetLength(), uint64_t(N) * sizeof(T), bytes))
			return false;
		oCTVector<T> block;
		block.SetLength(buffer.GetLength() * N);
		if (s.IsSaving())
			for (unsigned i = 0; i < buffer.GetLength(); ++i)
				Quantize(buffer[i], block.GetData() + size_t(i) * N);
		if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Buff"))
			return false;
		if (!s.IsSaving())
			for (unsigned i = 0; i < buffer.GetLength(); ++i)
				Dequantize(block.GetData() + size_t(i) * N, buffer[i]);
		return true;
	}

	// Writing calibrates over the buffer with 2^bits - 1 quanta per axis;
	// both sides then store the quantizers and the block.
	template <class T, class S>
	static bool SerializeQuantizedAutoCalibrated(S& s, oCTBuffer<V> const& buffer)
	{
		oCTLinearQuantizer q;
		if (s.IsSaving())
		{
			oCCalibration c;
			c.Add(oCTBuffer<V const>(buffer));
			q.Set(c, c_uAutoQuantaOf<T>);
		}
		return q.Serialize(s) && q.template SerializeQuantized<T>(s, buffer);
	}

	oCFloatQuantizer m_aAxes[N];
};

class oCVec2LinearQuantizerCalibration : public oCTLinearQuantizerCalibration<oCVec2, 2>
{
};
class oCVec3LinearQuantizerCalibration : public oCTLinearQuantizerCalibration<oCVec3, 3>
{
};

class oCVec2LinearQuantizer : public oCTLinearQuantizer<oCVec2, 2>
{
public:
	using oCTLinearQuantizer<oCVec2, 2>::Set;
	void Set(oCCalibration const& c, unsigned nx, unsigned ny)
	{
		m_aAxes[0].Set(c.m_aAxes[0], nx);
		m_aAxes[1].Set(c.m_aAxes[1], ny);
	}
	void Set(oCCalibration const& c, float error)
	{
		Set(c, c.m_aAxes[0].ComputeQuantumsCountForError(error), c.m_aAxes[1].ComputeQuantumsCountForError(error));
	}
};
class oCVec3LinearQuantizer : public oCTLinearQuantizer<oCVec3, 3>
{
};

class oCA16B15NormalQuantizerCalibration
{
public:
	void Reset() { m_afSum[0] = m_afSum[1] = m_afSum[2] = 0.f; }
	void Add(oCVec3 const& n);
	float m_afSum[3] = {0.f, 0.f, 0.f};
};

// A on 16 bits, B on 15 bits, C rebuilt from the unit length with its sign
// in bit 15 of word 1.
class oCA16B15NormalQuantizer
{
public:
	static unsigned const c_aauCComp[3][3];

	void Set(unsigned a, unsigned b);
	void Set(oCA16B15NormalQuantizerCalibration const& c);
	void Quantize(oCVec3 const& v, unsigned short* out) const;
	uint32_t Quantize(oCVec3 const& v) const
	{
		unsigned short w[2];
		Quantize(v, w);
		return uint32_t(w[0]) | uint32_t(w[1]) << 16;
	}
	void Dequantize(unsigned short const* in, oCVec3& out) const;
	void Dequantize(uint32_t packed, oCVec3& out) const
	{
		unsigned short const w[2] = {uint16_t(packed), uint16_t(packed >> 16)};
		Dequantize(w, out);
	}

	// Version byte (0), A, B as bytes; C from the table after reading. Axes
	// above 2 or A equal to B are refused on reading.
	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		unsigned char version = 0, a = (unsigned char)m_uA, b = (unsigned char)m_uB;
		if (!s.Serialize(version, nullptr) || !s.Serialize(a, nullptr) || !s.Serialize(b, nullptr))
			return false;
		if (!s.IsSaving())
		{
			if (a > 2 || b > 2 || a == b)
				return false;
			Set(a, b);
		}
		return true;
	}

	unsigned m_uA = 0xFFFFFFFFu;
	unsigned m_uB = 0xFFFFFFFFu;
	unsigned m_uC = 0xFFFFFFFFu;
};

class oC4F16QuaternionQuantizer
{
public:
	oC4F16QuaternionQuantizer();
	void Quantize(oCQuaternion const& q, unsigned short* out) const;
	void Dequantize(unsigned short const* in, oCQuaternion& q) const;

	oCFloatQuantizer m_oAxis;
	oCFloatQuantizer m_oAngle;
};
