/*
 * Moves mesh data between memory and a stream, with one Serialize template per type for both
 * directions that returns false at the first failed step. oSVertex is the form the vertex types
 * here convert to: oSVertex_V0 is read field by field and turned into one by ToVertex, while the
 * two packed structs convert a whole array to fixed-size byte records. A packed save calibrates
 * the quantizers, writes them and then encodes; a load needs them back before it can decode. The
 * packed structs keep no state, and the vertex count comes from the caller.
 */
#pragma once
// Working vertex, triangle and skinning weights of triangle meshes, the
// legacy stored vertex and the two packed stored vertex arrays.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oCurvesSerialize.h"
#include "Math/Curves/oQuantizer.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

struct oSVertex
{
	static constexpr uint32_t c_uClassId = 0x0066E2CAu;

	oCVec3 m_v3Position;
	oCVec3 m_v3Normal;
	oCVec2 m_v2TexCoord;
	oCColor m_oColor; // white by default

	// Exact float equality of the twelve floats (a NaN makes two vertices differ).
	bool operator==(oSVertex const& o) const
	{
		return m_v3Position == o.m_v3Position && m_v3Normal == o.m_v3Normal && m_v2TexCoord == o.m_v2TexCoord &&
			   m_oColor == o.m_oColor;
	}
	bool operator!=(oSVertex const& o) const { return !(*this == o); }

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		// This order is the stored order, and a failure part way leaves the earlier members
		// already overwritten.
		return oCurvesSer::Vec3(s, m_v3Position) && oCurvesSer::Vec3(s, m_v3Normal) && oCurvesSer::Vec2(s, m_v2TexCoord) &&
			   oCurvesSer::Color(s, m_oColor);
	}
};
// Three, three, two and four floats make twelve, or 48 bytes without padding; a new member stops
// the build here.
static_assert(sizeof(oSVertex) == 48 && alignof(oSVertex) == 4, "stored vertex layout");

struct oSTriangle
{
	static constexpr uint32_t c_uClassId = 0x0066E2EDu;

	oSTriangle() {} // indices left unset
	constexpr oSTriangle(unsigned a, unsigned b, unsigned c) : m_auIndex{a, b, c} {}
	void Set(unsigned a, unsigned b, unsigned c)
	{
		m_auIndex[0] = a;
		m_auIndex[1] = b;
		m_auIndex[2] = c;
	}
	void Set(unsigned const* three) { Set(three[0], three[1], three[2]); }
	bool operator==(oSTriangle const& o) const
	{
		return m_auIndex[0] == o.m_auIndex[0] && m_auIndex[1] == o.m_auIndex[1] && m_auIndex[2] == o.m_auIndex[2];
	}

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		return s.Serialize(m_auIndex[0], nullptr) && s.Serialize(m_auIndex[1], nullptr) && s.Serialize(m_auIndex[2], nullptr);
	}

	unsigned m_auIndex[3];
};
static_assert(sizeof(oSTriangle) == 12, "stored triangle layout");

struct oSSkinningWeights
{
	// The defaults give bone 0 no weight at all, unlike SetRigid0, which gives it a weight of 1.
	uint8_t m_auBone[4] = {0, 0, 0, 0};
	float m_afWeight[4] = {0.f, 0.f, 0.f, 0.f};

	void SetRigid0() { SetRigidX(0); }
	void SetRigidX(uint8_t bone);
	// 0: rigid on bone 0; 1: rigid on one other bone; 2: blended. count is
	// increased by the trailing weights that are not positive.
	int DetectForm(unsigned& count) const;

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		// Bones and weights alternate in the stream, each bone followed by its weight, although
		// memory groups them in two arrays.
		for (unsigned i = 0; i < 4; ++i)
			if (!s.Serialize(m_auBone[i], nullptr) || !s.Serialize(m_afWeight[i], nullptr))
				return false;
		return true;
	}
};

// The vertex of meshes saved with mesh format version 1; read only.
struct oSVertex_V0
{
	oCVec3 m_v3Position;
	oCVec3 m_v3Normal;
	oCVec2 m_v2TexCoord;
	oSSkinningWeights m_oSkin;
	oCVec3 m_av3Unused[2]; // carry nothing the system uses
	oCColor m_oColor;

	template <class S>
	bool Serialize(S& s, char const* name = nullptr)
	{
		// The unused vectors are still read because the colour comes after them in the stream.
		return oCurvesSer::Vec3(s, m_v3Position) && oCurvesSer::Vec3(s, m_v3Normal) && oCurvesSer::Vec2(s, m_v2TexCoord) &&
			   m_oSkin.Serialize(s) && oCurvesSer::Vec3(s, m_av3Unused[0]) && oCurvesSer::Vec3(s, m_av3Unused[1]) &&
			   oCurvesSer::Color(s, m_oColor);
	}
	// The skinning weights are dropped here, so a caller that needs them must take m_oSkin
	// separately.
	oSVertex ToVertex() const { return oSVertex{m_v3Position, m_v3Normal, m_v2TexCoord, m_oColor}; }
};

// Packed arrays: quantizers, then one raw block "Tris" of count records.
// Reading checks count x record size against what the stream still holds
// before the vector is sized.
struct oSVertex_P3F16_N3F16_T2F16_C4U8
{
	// Four bytes of colour, six of position, six of normal and four of texture coordinates.
	static constexpr unsigned c_uRecordSize = 20;

	static void Calibrate(oSVertex const* v, unsigned count, oCVec3LinearQuantizer& pos, oCVec2LinearQuantizer& uv);
	static void Encode(oSVertex const* v, unsigned count, oCVec3LinearQuantizer const& pos, oCVec2LinearQuantizer const& uv, uint8_t* out);
	static void Decode(uint8_t const* in, unsigned count, oCVec3LinearQuantizer const& pos, oCVec2LinearQuantizer const& uv, oSVertex* v);

	// count is not written here, so a reader must already know it. When saving, it must not exceed
	// the length of vertices, because Calibrate and Encode read that many entries.
	template <class S>
	static bool Serialize(S& s, oCTVector<oSVertex>& vertices, unsigned count)
	{
		oCVec3LinearQuantizer pos;
		oCVec2LinearQuantizer uv;
		unsigned bytes = 0;
		if (s.IsSaving())
			Calibrate(vertices.GetData(), count, pos, uv);
		if (!pos.Serialize(s) || !uv.Serialize(s) || !oCurvesSer::RawBlockFits(s, count, c_uRecordSize, bytes))
			return false;
		oCTVector<uint8_t> block;
		block.SetLength(bytes);
		if (s.IsSaving())
			Encode(vertices.GetData(), count, pos, uv, block.GetData());
		if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Tris"))
			return false;
		// The vector is resized only after the whole block has been read, so a failed read leaves
		// the caller's vertices unchanged.
		if (!s.IsSaving())
		{
			vertices.SetLength(count);
			Decode(block.GetData(), count, pos, uv, vertices.GetData());
		}
		return true;
	}
};

struct oSVertex_P3F16_NA16B15_T2F16_C4U8
{
	// Two bytes less than the other record, because the normal takes two 16-bit words instead of
	// three.
	static constexpr unsigned c_uRecordSize = 18;

	static void Calibrate(oSVertex const* v, unsigned count, oCVec3LinearQuantizer& pos, oCA16B15NormalQuantizer& normal,
		oCVec2LinearQuantizer& uv);
	static void Encode(oSVertex const* v, unsigned count, oCVec3LinearQuantizer const& pos, oCA16B15NormalQuantizer const& normal,
		oCVec2LinearQuantizer const& uv, uint8_t* out);
	static void Decode(uint8_t const* in, unsigned count, oCVec3LinearQuantizer const& pos, oCA16B15NormalQuantizer const& normal,
		oCVec2LinearQuantizer const& uv, oSVertex* v);

	template <class S>
	static bool Serialize(S& s, oCTVector<oSVertex>& vertices, unsigned count)
	{
		oCVec3LinearQuantizer pos;
		oCA16B15NormalQuantizer normal;
		oCVec2LinearQuantizer uv;
		unsigned bytes = 0;
		// Calibration has to come before the quantizers are serialized, since a reader decodes
		// with the ones stored in the stream.
		if (s.IsSaving())
			Calibrate(vertices.GetData(), count, pos, normal, uv);
		// The normal quantizer sits between the other two in the stream. RawBlockFits comes last
		// and supplies the byte size for the block: 100 vertices need 1800 bytes.
		if (!pos.Serialize(s) || !normal.Serialize(s) || !uv.Serialize(s) ||
			!oCurvesSer::RawBlockFits(s, count, c_uRecordSize, bytes))
			return false;
		oCTVector<uint8_t> block;
		block.SetLength(bytes);
		if (s.IsSaving())
			Encode(vertices.GetData(), count, pos, normal, uv, block.GetData());
		if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Tris"))
			return false;
		if (!s.IsSaving())
		{
			vertices.SetLength(count);
			Decode(block.GetData(), count, pos, normal, uv, vertices.GetData());
		}
		return true;
	}
};
