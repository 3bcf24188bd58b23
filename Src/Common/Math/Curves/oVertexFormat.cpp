/*
 * Classifies skinning weights and converts arrays of working vertices to and from two packed byte
 * layouts. Calibrate scans the vertices to set the quantizers, Encode writes the records with
 * them, and Decode must be given the same quantizers to get the values back. The helpers shared by
 * both layouts handle colour, position and texture coordinates, so the layouts differ in their
 * byte offsets and in how they store the normal.
 */
#include "Math/Curves/oVertexFormat.h"

void oSSkinningWeights::SetRigidX(uint8_t bone)
{
	m_auBone[0] = bone;
	m_auBone[1] = m_auBone[2] = m_auBone[3] = 0;
	m_afWeight[0] = 1.f;
	m_afWeight[1] = m_afWeight[2] = m_afWeight[3] = 0.f;
}

int oSSkinningWeights::DetectForm(unsigned& count) const
{
	// The scan runs from the last weight down and stops at the first positive one. Weights {0.5,
	// 0.5, 0, 0} add 2 to count and return 2. Since count is added to, the caller must initialise
	// it.
	for (int i = 3; i >= 1; --i)
	{
		if (m_afWeight[i] > 0.f)
			return 2;
		++count;
	}
	// A nonzero bone in slots 1 to 3 gives the blended form even when its weight is zero. The
	// first weight is never examined.
	if (m_auBone[1] || m_auBone[2] || m_auBone[3])
		return 2;
	return m_auBone[0] ? 1 : 0;
}

namespace
{
	// The low byte goes first whatever the byte order of the machine: 0x1234 is stored as 0x34,
	// 0x12.
	void oVtxFmtPut16(uint8_t* p, unsigned v)
	{
		p[0] = uint8_t(v);
		p[1] = uint8_t(v >> 8);
	}
	unsigned oVtxFmtGet16(uint8_t const* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

	void oVtxFmtPutColor(uint8_t* p, oCColor const& c)
	{
		oCColor4u const b(c);
		p[0] = b.m_uR;
		p[1] = b.m_uG;
		p[2] = b.m_uB;
		p[3] = b.m_uA;
	}

	void oVtxFmtPutPosUv(uint8_t* p, uint8_t* t, oSVertex const& v, oCVec3LinearQuantizer const& pos, oCVec2LinearQuantizer const& uv)
	{
		// The position fills all three slots; the texture coordinates then reuse the first two.
		// Six bytes are written at p and four at t.
		uint16_t q[3];
		pos.Quantize(v.m_v3Position, q);
		for (unsigned k = 0; k < 3; ++k)
			oVtxFmtPut16(p + 2 * k, q[k]);
		uv.Quantize(v.m_v2TexCoord, q);
		oVtxFmtPut16(t, q[0]);
		oVtxFmtPut16(t + 2, q[1]);
	}

	void oVtxFmtGetPosUv(uint8_t const* p, uint8_t const* t, oSVertex& v, oCVec3LinearQuantizer const& pos, oCVec2LinearQuantizer const& uv)
	{
		uint16_t const q[3] = {uint16_t(oVtxFmtGet16(p)), uint16_t(oVtxFmtGet16(p + 2)), uint16_t(oVtxFmtGet16(p + 4))};
		pos.Dequantize(q, v.m_v3Position);
		uint16_t const u[2] = {uint16_t(oVtxFmtGet16(t)), uint16_t(oVtxFmtGet16(t + 2))};
		uv.Dequantize(u, v.m_v2TexCoord);
	}

	void oVtxFmtCalibrate(oSVertex const* v, unsigned count, oCVec3LinearQuantizer& pos, oCVec2LinearQuantizer& uv)
	{
		oCVec3LinearQuantizerCalibration pc;
		oCVec2LinearQuantizerCalibration uc;
		for (unsigned i = 0; i < count; ++i)
		{
			pc.Add(v[i].m_v3Position);
			uc.Add(v[i].m_v2TexCoord);
		}
		pos.Set(pc, 0xFFFFu);
		uv.Set(uc, 0xFFFFu);
	}
} // namespace

void oSVertex_P3F16_N3F16_T2F16_C4U8::Calibrate(oSVertex const* v, unsigned count, oCVec3LinearQuantizer& pos, oCVec2LinearQuantizer& uv)
{
	oVtxFmtCalibrate(v, count, pos, uv);
}

void oSVertex_P3F16_N3F16_T2F16_C4U8::Encode(oSVertex const* v, unsigned count, oCVec3LinearQuantizer const& pos,
	oCVec2LinearQuantizer const& uv, uint8_t* out)
{
	for (unsigned i = 0; i < count; ++i, out += c_uRecordSize)
	{
		// Record layout: colour at bytes 0 to 3, position at 4 to 9, normal at 10 to 15, texture
		// coordinates at 16 to 19. Decode relies on the same offsets.
		oVtxFmtPutColor(out, v[i].m_oColor);
		oVtxFmtPutPosUv(out + 4, out + 16, v[i], pos, uv);
		for (int k = 0; k < 3; ++k)
			oVtxFmtPut16(out + 10 + 2 * k, oCFloatQuantizer::SignedNorm16.Quantize(v[i].m_v3Normal[k]));
	}
}

void oSVertex_P3F16_N3F16_T2F16_C4U8::Decode(uint8_t const* in, unsigned count, oCVec3LinearQuantizer const& pos,
	oCVec2LinearQuantizer const& uv, oSVertex* v)
{
	for (unsigned i = 0; i < count; ++i, in += c_uRecordSize)
	{
		v[i].m_oColor.Set(oCColor4u(in));
		oVtxFmtGetPosUv(in + 4, in + 16, v[i], pos, uv);
		for (int k = 0; k < 3; ++k)
			v[i].m_v3Normal[k] = oCFloatQuantizer::SignedNorm16.Dequantize(oVtxFmtGet16(in + 10 + 2 * k));
	}
}

void oSVertex_P3F16_NA16B15_T2F16_C4U8::Calibrate(oSVertex const* v, unsigned count, oCVec3LinearQuantizer& pos,
	oCA16B15NormalQuantizer& normal, oCVec2LinearQuantizer& uv)
{
	oVtxFmtCalibrate(v, count, pos, uv);
	oCA16B15NormalQuantizerCalibration nc;
	for (unsigned i = 0; i < count; ++i)
		nc.Add(v[i].m_v3Normal);
	normal.Set(nc);
}

void oSVertex_P3F16_NA16B15_T2F16_C4U8::Encode(oSVertex const* v, unsigned count, oCVec3LinearQuantizer const& pos,
	oCA16B15NormalQuantizer const& normal, oCVec2LinearQuantizer const& uv, uint8_t* out)
{
	for (unsigned i = 0; i < count; ++i, out += c_uRecordSize)
	{
		// Record layout: position at bytes 0 to 5, normal at 6 to 9, texture coordinates at 10 to
		// 13, colour at 14 to 17.
		oVtxFmtPutPosUv(out, out + 10, v[i], pos, uv);
		unsigned short w[2];
		normal.Quantize(v[i].m_v3Normal, w);
		oVtxFmtPut16(out + 6, w[0]);
		oVtxFmtPut16(out + 8, w[1]);
		oVtxFmtPutColor(out + 14, v[i].m_oColor);
	}
}

void oSVertex_P3F16_NA16B15_T2F16_C4U8::Decode(uint8_t const* in, unsigned count, oCVec3LinearQuantizer const& pos,
	oCA16B15NormalQuantizer const& normal, oCVec2LinearQuantizer const& uv, oSVertex* v)
{
	for (unsigned i = 0; i < count; ++i, in += c_uRecordSize)
	{
		oVtxFmtGetPosUv(in, in + 10, v[i], pos, uv);
		unsigned short const w[2] = {(unsigned short)oVtxFmtGet16(in + 6), (unsigned short)oVtxFmtGet16(in + 8)};
		normal.Dequantize(w, v[i].m_v3Normal);
		v[i].m_oColor.Set(oCColor4u(in + 14));
	}
}
