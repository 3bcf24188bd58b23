/*
 * Tests the builder that turns the live particles of a tank into quads of four vertices and, if
 * asked, six indices. The first cases write into buffers filled with a known byte and compare the
 * result with values worked out by hand, so both a wrong value and a write too far show. Others
 * cover which particles are written and in what order, and when a rebuild is due. The last two
 * need a reference instead: random tanks must come out of each path as they do from the scalar
 * one, and turns must match the C library's sine and cosine bit for bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Render/Draw/oParticleBillboards.h"
#include "Render/Module/oRenderModule.h"

namespace
{
	// The camera's world matrix: identity axes (right x, up y, back z) at a position.
	oCMatrix4 CameraAt(oCVec3 const& position)
	{
		oCMatrix4 m;
		m.SetRow(3, position);
		return m;
	}

	// One expected vertex, typed as the 19 floats of the layout.
	struct oSVx
	{
		float m_afColor[4];
		float m_afNormal[3];
		float m_afUv[2];
		float m_afPosition[3];
		float m_afTangent[3];
	};

	// Fills in the four floats a row leaves out: two pads and the second texture coordinate, whose
	// first half is extra. With the 15 of oSVx that makes 19 floats, all set, so whole vertices
	// can be compared by bytes.
	oCParticlesInterlacedVertex Pack(oSVx const& e, float extra)
	{
		oCParticlesInterlacedVertex v;
		std::memcpy(v.m_afColor, e.m_afColor, sizeof v.m_afColor);
		std::memcpy(v.m_afNormal, e.m_afNormal, sizeof v.m_afNormal);
		std::memcpy(v.m_afUv, e.m_afUv, sizeof v.m_afUv);
		v.m_fPad0 = 0.f;
		std::memcpy(v.m_afPosition, e.m_afPosition, sizeof v.m_afPosition);
		v.m_afUv2[0] = extra;
		v.m_afUv2[1] = 0.f;
		v.m_fPad1 = 0.f;
		std::memcpy(v.m_afTangent, e.m_afTangent, sizeof v.m_afTangent);
		return v;
	}

	// A particle at the origin, of half extents 1 x 1, whose axes would turn a
	// face-camera quad if it read them.
	oCParticleTankSprite Particle()
	{
		oCParticleTankSprite p;
		// The same four values as the constants c, g, b and a used in the expected rows; the two
		// must change together.
		p.m_oColor = oCColor(0.5f, 0.25f, 1.f, 0.75f);
		p.m_v3At = oCVec3(0.f, 1.f, 0.f);
		p.m_v3Up = oCVec3(1.f, 0.f, 0.f);
		// Comes out in m_afUv2[0] of each corner; the comparison passes the same 7 to Pack.
		p.m_fRandom = 7.f;
		p.m_fLife = 1.f;
		p.m_fSubImage = c_fParticleNoFrame;
		return p;
	}

	struct oSBillboards
	{
		oCParticleTank m_oTank;
		oSParticleDrawData m_oData;
		oCParticleBillboardBuilder m_oBuilder;
		std::vector<oCParticlesInterlacedVertex> m_aVertices;

		// The draw data points at this object's own tank, so a copied or moved oSBillboards would
		// still refer to the tank of the first.
		oSBillboards() { m_oData.m_pTank = &m_oTank; }
		void Add(oCParticleTankSprite const& p)
		{
			m_oTank.m_aParticles.AddCopy(p);
			// Overwrites the live count at each call, so a case that wants another count must set
			// it after its last Add.
			m_oTank.m_uParticleCount = m_oTank.m_aParticles.GetLength();
		}
		unsigned Build(oCMatrix4 const& camera)
		{
			// Every byte 0xCD, so that the bytes the builder leaves show.
			std::array<unsigned char, sizeof(oCParticlesInterlacedVertex)> untouched;
			untouched.fill(0xCD);
			// One quad more than the tank has slots, so a write past the last particle lands in
			// memory the test can look at.
			m_aVertices.assign(4 * m_oTank.m_aParticles.GetLength() + 4, std::bit_cast<oCParticlesInterlacedVertex>(untouched));
			return m_oBuilder.Rebuild(m_oData, m_aVertices.data(), nullptr, 2, camera, true);
		}
	};

	constexpr float c = 0.5f, g = 0.25f, b = 1.f, a = 0.75f;
}

TEST(ParticleBillboards, VertexBytesPerOrientationAndParticleSetting)
{
	struct
	{
		unsigned m_uType;
		oCVec3 m_v3Camera;
		void (*m_pSetup)(oCParticleTankSprite&, oSParticleDrawData&);
		// Corners run right-up, left-up, left-down, right-down, with texture coordinates (1, 0),
		// (0, 0), (0, 1), (1, 1) before any sheet or offset. The tangent is the right axis at its
		// scaled length. The normal is the camera's back axis in each row but type 3's. For type
		// 1, right is (0, 1, 0) and up is (0, 0, 1) cross it, (-1, 0, 0), which puts corner 0 at
		// (-1, 1, 0).
		oSVx m_aExpected[4];
		bool m_bTrig; // cos and sin leave float noise: compared within 1e-6
		char const* m_szWhy;
	} const rows[] = {
		{0, oCVec3(0, 0, 10), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v2HalfSize = oCVec2(2.f, 1.f); },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {2, 1, 0}, {2, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-2, 1, 0}, {2, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-2, -1, 0}, {2, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {2, -1, 0}, {2, 0, 0}}},
			false, "type 0: the camera's right and up scaled by the size; the particle's axes are not read"},
		{7, oCVec3(0, 0, 10), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v2HalfSize = oCVec2(2.f, 1.f); },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {2, 1, 0}, {2, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-2, 1, 0}, {2, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-2, -1, 0}, {2, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {2, -1, 0}, {2, 0, 0}}},
			false, "a type above 4 faces the camera like type 0"},
		{1, oCVec3(0, 0, 10), [](oCParticleTankSprite&, oSParticleDrawData&) {},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {-1, 1, 0}, {0, 1, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-1, -1, 0}, {0, 1, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {1, -1, 0}, {0, 1, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {1, 1, 0}, {0, 1, 0}}},
			false, "type 1: right is the first axis, up is the eye direction cross it"},
		{2, oCVec3(0, 0, 10), [](oCParticleTankSprite&, oSParticleDrawData&) {},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, -1, 0}, {0, -1, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {1, 1, 0}, {0, -1, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, 1, 0}, {0, -1, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {-1, -1, 0}, {0, -1, 0}}},
			false, "type 2: up is the second axis, right is it cross the eye direction"},
		{3, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData&) {
				// (2, 0, 0) cross (0, 0, 1) is (0, -2, 0): the normal keeps the length 2 of the
				// first axis.
				p.m_v3At = oCVec3(2.f, 0.f, 0.f);
				p.m_v3Up = oCVec3(0.f, 0.f, 1.f);
			},
			{{{c, g, b, a}, {0, -2, 0}, {1, 0}, {2, 0, 1}, {2, 0, 0}}, {{c, g, b, a}, {0, -2, 0}, {0, 0}, {-2, 0, 1}, {2, 0, 0}},
				{{c, g, b, a}, {0, -2, 0}, {0, 1}, {-2, 0, -1}, {2, 0, 0}}, {{c, g, b, a}, {0, -2, 0}, {1, 1}, {2, 0, -1}, {2, 0, 0}}},
			false, "type 3: both axes as stored, not normalised, the normal their cross product"},
		{4, oCVec3(10, 0, 0), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v3Up = oCVec3(0.f, 3.f, 0.f); },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {0, 1, -1}, {0, 0, -1}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {0, 1, 1}, {0, 0, -1}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {0, -1, 1}, {0, 0, -1}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {0, -1, -1}, {0, 0, -1}}},
			false, "type 4: turns around the second axis to the eye, both axes normalised"},
		{4, oCVec3(0, 0, 0), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v3Up = oCVec3(0.f, 1.f, 0.f); },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-1, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, -1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {1, -1, 0}, {1, 0, 0}}},
			false, "the camera at the particle: the eye direction is (0, 0, 1), not a zero vector"},
		{0, oCVec3(0, 0, 10), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v2Pivot = oCVec2(0.5f, 0.f); },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {2, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {0, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {0, -1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {2, -1, 0}, {1, 0, 0}}},
			false, "pivot 0.5 moves the centre by one right half extent"},
		{0, oCVec3(0, 0, 10), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_fRot = 1.5707964f; },
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, -1, 0}, {0, -1, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {1, 1, 0}, {0, -1, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, 1, 0}, {0, -1, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {-1, -1, 0}, {0, -1, 0}}},
			true, "a quarter turn: right becomes -up, up becomes right; the tangent turns with it"},
		{0, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData&) {
				// Right becomes (0, -1, 0) times 2 and up (1, 0, 0) times 1, so corner 0 is (1,
				// -2, 0).
				p.m_v2HalfSize = oCVec2(2.f, 1.f);
				p.m_fRot = 1.5707964f;
			},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, -2, 0}, {0, -2, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {1, 2, 0}, {0, -2, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, 2, 0}, {0, -2, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {-1, -2, 0}, {0, -2, 0}}},
			true, "a 2 x 1 quad turned a quarter keeps its extents: 2 along -up, 1 along right"},
		{0, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData&) {
				// Turning the unit axes gives (0.707, -0.707) and (0.707, 0.707); scaled by 2 and
				// 1 they stay perpendicular and add up to corner 0, (2.121, -0.707). Turning axes
				// already scaled would give (1.414, -0.707) and (1.414, 0.707), which are not
				// perpendicular and shear the quad.
				p.m_v2HalfSize = oCVec2(2.f, 1.f);
				p.m_fRot = 0.78539816f;
			},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {2.1213203f, -0.70710677f, 0}, {1.4142135f, -1.4142135f, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 0}, {-0.70710677f, 2.1213203f, 0}, {1.4142135f, -1.4142135f, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-2.1213203f, 0.70710677f, 0}, {1.4142135f, -1.4142135f, 0}},
				{{c, g, b, a}, {0, 0, 1}, {1, 1}, {0.70710677f, -2.1213203f, 0}, {1.4142135f, -1.4142135f, 0}}},
			true, "a 2 x 1 quad turned an eighth stays a rectangle: the unit axes turn, then take the extents"},
		{0, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData& s) {
				s.m_uSheetColumns = 4;
				s.m_uSheetRows = 2;
				// The fraction is dropped: 5 % 4 is column 1 and 5 / 4 is row 1. A cell is 0.25
				// wide and 0.5 high, so u runs from 0.25 to 0.5 and v from 0.5 to 1.
				p.m_fSubImage = 5.7f;
			},
			{{{c, g, b, a}, {0, 0, 1}, {0.5f, 0.5f}, {1, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0.25f, 0.5f}, {-1, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0.25f, 1}, {-1, -1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0.5f, 1}, {1, -1, 0}, {1, 0, 0}}},
			false, "frame 5.7 of a 4 x 2 sheet is column 1, row 1"},
		{0, oCVec3(0, 0, 10), [](oCParticleTankSprite& p, oSParticleDrawData&) { p.m_v2UvOffset = oCVec2(0.5f, 0.25f); },
			{{{c, g, b, a}, {0, 0, 1}, {1.5f, 0.25f}, {1, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0.5f, 0.25f}, {-1, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0.5f, 1.25f}, {-1, -1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {1.5f, 1.25f}, {1, -1, 0}, {1, 0, 0}}},
			false, "the texture offset adds to every corner; no frame: no sheet"},
		{0, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData& s) {
				s.m_uSheetColumns = 0;
				s.m_uSheetRows = 2;
				p.m_fSubImage = 5.f;
			},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-1, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, -1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {1, -1, 0}, {1, 0, 0}}},
			false, "a sheet of 0 columns is no sheet (no division by zero)"},
		{0, oCVec3(0, 0, 10),
			[](oCParticleTankSprite& p, oSParticleDrawData& s) {
				s.m_uSheetColumns = 4;
				s.m_uSheetRows = 2;
				// Converting a NaN to an integer is undefined in C++, so the builder has to rule
				// it out before picking a cell.
				p.m_fSubImage = std::numeric_limits<float>::quiet_NaN();
			},
			{{{c, g, b, a}, {0, 0, 1}, {1, 0}, {1, 1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {0, 0}, {-1, 1, 0}, {1, 0, 0}},
				{{c, g, b, a}, {0, 0, 1}, {0, 1}, {-1, -1, 0}, {1, 0, 0}}, {{c, g, b, a}, {0, 0, 1}, {1, 1}, {1, -1, 0}, {1, 0, 0}}},
			false, "a NaN frame index leaves the coordinates as they are"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		oSBillboards billboards;
		oCParticleTankSprite p = Particle();
		// Must run before Add, which stores a copy of the particle.
		r.m_pSetup(p, billboards.m_oData);
		billboards.Add(p);
		billboards.m_oData.m_uOrientType = r.m_uType;
		ASSERT_EQ(billboards.Build(CameraAt(r.m_v3Camera)), 1u);
		for (unsigned k = 0; k < 4; ++k)
		{
			oCParticlesInterlacedVertex const expected = Pack(r.m_aExpected[k], 7.f);
			oCParticlesInterlacedVertex const& got = billboards.m_aVertices[k];
			if (!r.m_bTrig)
			{
				// By bytes, so a -0 where the row has 0 fails, and so does a stray value in a pad.
				EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "corner " << k;
				continue;
			}
			float const* e = reinterpret_cast<float const*>(&expected);
			float const* o = reinterpret_cast<float const*>(&got);
			for (unsigned f = 0; f < sizeof got / sizeof(float); ++f)
				EXPECT_NEAR(o[f], e[f], 1e-6f) << "corner " << k << ", float " << f;
		}
		unsigned char sentinel[sizeof(oCParticlesInterlacedVertex)];
		std::memset(sentinel, 0xCD, sizeof sentinel);
		EXPECT_EQ(std::memcmp(&billboards.m_aVertices[4], sentinel, sizeof sentinel), 0) << "nothing past the particle's quad";
	}
}

TEST(ParticleBillboards, IndexBytesInBothWidths)
{
	oSBillboards billboards;
	billboards.Add(Particle());
	billboards.Add(Particle());
	std::vector<oCParticlesInterlacedVertex> vertices(8);
	// 16-bit indices, low byte first. A quad is the triangles 0, 1, 2 and 0, 2, 3, which share the
	// diagonal from corner 0 to 2; the second quad adds 4.
	unsigned char const expected16[] = {0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 4, 0, 6, 0, 7, 0};
	std::vector<unsigned char> indices16(sizeof expected16 + 2, 0xEE);
	ASSERT_EQ(billboards.m_oBuilder.Rebuild(billboards.m_oData, vertices.data(), indices16.data(), 2, CameraAt(oCVec3(0, 0, 10)), true), 2u);
	EXPECT_EQ(std::memcmp(indices16.data(), expected16, sizeof expected16), 0);
	EXPECT_EQ(indices16[sizeof expected16], 0xEE) << "twelve 16-bit indices, no more";

	// Twelve indices and one spare, which must keep its fill.
	std::vector<uint32_t> indices32(13, 0xEEEEEEEEu);
	ASSERT_EQ(billboards.m_oBuilder.Rebuild(billboards.m_oData, vertices.data(), indices32.data(), 4, CameraAt(oCVec3(0, 0, 10)), true), 2u);
	EXPECT_EQ(indices32, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0xEEEEEEEEu}));

	// The module's entry points forward to one builder with the index width.
	class oCModule : public oIRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Particles"); }
	} module;
	std::vector<unsigned short> short16(12, 0xFFFF);
	EXPECT_EQ(module.RebuildParticleBuffer16(billboards.m_oData, vertices.data(), short16.data(), CameraAt(oCVec3(0, 0, 10)), true), 2u);
	EXPECT_EQ(short16, (std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
	std::vector<unsigned> long32(12, 0xFFFFFFFFu);
	EXPECT_EQ(module.RebuildParticleBuffer32(billboards.m_oData, vertices.data(), long32.data(), CameraAt(oCVec3(0, 0, 10)), true), 2u);
	EXPECT_EQ(long32, (std::vector<unsigned>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST(ParticleBillboards, WhichParticlesAreWrittenAndInWhatOrder)
{
	auto at = [](float z, float life = 1.f) {
		oCParticleTankSprite p = Particle();
		// The camera stands at z = 10, so the distance is 10 - z: a small z is far away.
		p.m_v3Pos = oCVec3(0.f, 0.f, z);
		p.m_fLife = life;
		return p;
	};
	// Corners 0 and 2 are opposite, so their mean is the quad's centre, which identifies the
	// particle.
	auto centreZ = [](oSBillboards const& s, unsigned particle) {
		return (s.m_aVertices[4 * particle].m_afPosition[2] + s.m_aVertices[4 * particle + 2].m_afPosition[2]) / 2.f;
	};
	oCMatrix4 const camera = CameraAt(oCVec3(0, 0, 10));
	{
		oSBillboards empty;
		EXPECT_EQ(empty.Build(camera), 0u);
		std::vector<uint16_t> indices(6, 0xBEEF);
		EXPECT_EQ(empty.m_oBuilder.Rebuild(empty.m_oData, empty.m_aVertices.data(), indices.data(), 2, camera, true), 0u);
		EXPECT_EQ(indices, std::vector<uint16_t>(6, 0xBEEF)) << "an empty tank writes no index";
		unsigned char sentinel[sizeof(oCParticlesInterlacedVertex)];
		std::memset(sentinel, 0xCD, sizeof sentinel);
		EXPECT_EQ(std::memcmp(empty.m_aVertices.data(), sentinel, sizeof sentinel), 0) << "and no vertex";
	}
	{
		oSBillboards sorted;
		sorted.m_oData.m_bSortByDistance = true;
		for (float z : {5.f, 1.f, 3.f, 9.f})
			sorted.Add(at(z));
		ASSERT_EQ(sorted.Build(camera), 4u);
		EXPECT_EQ((std::vector<float>{centreZ(sorted, 0), centreZ(sorted, 1), centreZ(sorted, 2), centreZ(sorted, 3)}),
			(std::vector<float>{1.f, 3.f, 5.f, 9.f}))
			<< "sort mode 2: farthest from the camera first";
		sorted.m_oData.m_bSortByDistance = false;
		// Built again from the same tank: 5 first shows that the sorted build did not reorder the
		// particles themselves.
		ASSERT_EQ(sorted.Build(camera), 4u);
		EXPECT_EQ(centreZ(sorted, 0), 5.f) << "other modes keep storage order";
	}
	{
		oSBillboards withNaN;
		// A NaN distance compares false with every other, so a plain comparison would give no
		// valid ordering and the sort could do anything.
		withNaN.m_oData.m_bSortByDistance = true;
		for (float z : {5.f, std::numeric_limits<float>::quiet_NaN(), 1.f})
			withNaN.Add(at(z));
		ASSERT_EQ(withNaN.Build(camera), 3u);
		EXPECT_EQ(centreZ(withNaN, 0), 1.f);
		EXPECT_EQ(centreZ(withNaN, 1), 5.f);
		EXPECT_TRUE(std::isnan(centreZ(withNaN, 2))) << "a particle at NaN sorts last instead of breaking the sort";
	}
	{
		oSBillboards loose;
		loose.m_oTank.m_bCompact = false;
		for (oCParticleTankSprite const& p : {at(1.f, 0.f), at(2.f), at(3.f, -1.f), at(4.f), at(5.f)})
			loose.Add(p);
		// Set after the loop because Add made it 5. The slots at 2, 4 and 5 are alive, yet the
		// count of 2 stops the build before the last.
		loose.m_oTank.m_uParticleCount = 2;
		ASSERT_EQ(loose.Build(camera), 2u) << "slots of no life are skipped; the live count bounds what is written";
		EXPECT_EQ(centreZ(loose, 0), 2.f);
		EXPECT_EQ(centreZ(loose, 1), 4.f);
	}
	{
		oSBillboards over;
		over.Add(at(1.f));
		over.Add(at(2.f));
		over.m_oTank.m_uParticleCount = 1000;
		EXPECT_EQ(over.Build(camera), 2u) << "a live count above the slots reads as the slot count";
		over.m_oData.m_bSortByDistance = true;
		EXPECT_EQ(over.Build(camera), 2u);
		EXPECT_GE(over.m_oBuilder.GetSortCapacity(), 2u);
	}
}

TEST(ParticleBillboards, RebuildPolicy)
{
	oCMatrix4 const camera = CameraAt(oCVec3(0, 0, 10));
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		unsigned m_uPolicy;
		float m_fThreshold;
		bool m_bCounterMoved;
		oCVec3 m_v3Back; // the new camera's row 2
		oCVec3 m_v3Up;   // row 1
		oCVec3 m_v3Pos;
		bool m_bRebuild;
		char const* m_szWhy;
	} const rows[] = {
		{1, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), false, "policy 1, nothing moved"},
		{1, 0.f, true, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "policy 1, the tank changed"},
		{1, 0.f, false, oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(0, 0, 10), false, "policy 1 ignores the camera"},
		{2, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), false, "policy 2, t = 0, nothing moved"},
		{2, 0.f, false, oCVec3(0, 0.001f, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "policy 2, t = 0: any turn rebuilds"},
		{2, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(4, 5, 6), false, "policy 2: a camera moving without turning does not"},
		{2, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, nan, 0), oCVec3(0, 0, 10), true, "policy 2, t = 0: a NaN counts as a change"},
		{2, 0.f, true, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "policy 2, the tank changed"},
		{2, 0.5f, false, oCVec3(0, 0.1f, 1), oCVec3(0, 1, -0.1f), oCVec3(0, 0, 10), false, "policy 2, t > 0: a turn within the threshold"},
		{2, 0.5f, false, oCVec3(0, 0, 1), oCVec3(1, 0, 0), oCVec3(0, 0, 10), true, "policy 2, t > 0: up turned past it"},
		{2, 0.5f, false, oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "policy 2, t > 0: back turned past it"},
		{0, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "policy 0 always rebuilds"},
		{9, 0.f, false, oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3(0, 0, 10), true, "an unknown policy always rebuilds"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		oSBillboards billboards;
		billboards.Add(Particle());
		billboards.m_oTank.m_eRebuildMode = r.m_uPolicy;
		billboards.m_oTank.m_fCamMoveTolerance = r.m_fThreshold;
		billboards.m_oTank.m_iRebuildCounter = 3;
		// Holds for each policy, including 1 and 2, which would otherwise see no change.
		EXPECT_TRUE(oCParticleBillboardBuilder::NeedRebuild(billboards.m_oData, camera)) << "a tank never built";
		// From here on the counter 3 and this camera are on record, and the next question is
		// judged against them.
		billboards.Build(camera);
		if (r.m_bCounterMoved)
			++billboards.m_oTank.m_iRebuildCounter;
		// Starts from the camera just used, so a row that repeats its axes and position leaves it
		// unchanged.
		oCMatrix4 next = camera;
		next.SetRow(2, r.m_v3Back);
		next.SetRow(1, r.m_v3Up);
		next.SetRow(3, r.m_v3Pos);
		EXPECT_EQ(oIRenderModule::ParticleBufferNeedRebuild(billboards.m_oData, next), r.m_bRebuild);
		if (r.m_bCounterMoved)
		{
			// The question has a side effect: the call above noted the counter 4, so asking again
			// gives false although no build came in between. A caller has to act on the first
			// true.
			EXPECT_FALSE(oCParticleBillboardBuilder::NeedRebuild(billboards.m_oData, camera)) << "the new counter was recorded";
		}
	}
}

namespace
{
	// Random particles mixed with the values each path decides on: zeros of
	// both signs, a camera at the particle, degenerate axes, pivots and
	// turns of zero and not, frames missing, not finite, negative or past
	// 2^23, NaN and infinite fields.
	struct oSRandomTank
	{
		uint32_t m_uSeed;

		uint32_t Next()
		{
			// A linear congruential step, wrapping modulo 2^32. The low bits of such a generator
			// repeat quickly, so the top 24 are returned.
			m_uSeed = m_uSeed * 1664525u + 1013904223u;
			return m_uSeed >> 8;
		}
		// 24 bits fit a float exactly, so the fraction runs from 0 to just below 1.
		float Uniform(float lo, float hi) { return lo + (hi - lo) * float(Next()) / float(1u << 24); }
		float Value(float lo, float hi)
		{
			// About one draw in eight comes from this list: both zeros, NaN, the infinities, and
			// 3e38, whose double overflows a float.
			float const special[] = {0.f, -0.f, 1.f, -1.f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
				std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e-3f, 3e38f};
			if (Next() % 8 == 0)
				return special[Next() % (sizeof special / sizeof special[0])];
			return Uniform(lo, hi);
		}
		// C++ leaves open in which order the three calls run, so one seed can give other tanks
		// under another compiler. The comparison does not mind, as every path reads the same tank.
		oCVec3 Vector(float lo, float hi) { return oCVec3(Value(lo, hi), Value(lo, hi), Value(lo, hi)); }
		oCParticleTankSprite Particle(oCVec3 const& eye)
		{
			oCParticleTankSprite p;
			// About one particle in 16 sits at the eye, one in 16 has a zero first axis, and one
			// in 16 has two equal axes, whose cross product is zero.
			p.m_v3Pos = Next() % 16 == 0 ? eye : Vector(-20.f, 20.f);
			p.m_v3At = Next() % 16 == 0 ? oCVec3(0.f, 0.f, 0.f) : Vector(-1.f, 1.f);
			p.m_v3Up = Next() % 16 == 0 ? p.m_v3At : Vector(-1.f, 1.f);
			p.m_oColor = oCColor(Value(0.f, 1.f), Value(0.f, 1.f), Value(0.f, 1.f), Value(0.f, 1.f));
			p.m_v2HalfSize = oCVec2(Value(0.f, 3.f), Value(0.f, 3.f));
			p.m_v2SizeFactor = oCVec2(Value(0.f, 2.f), Value(0.f, 2.f));
			// Half the pivots are zero, a quarter of those with a -0: a path that skips the pivot
			// when it is zero has to give the same bits.
			p.m_v2Pivot = Next() % 2 ? oCVec2(0.f, Next() % 4 ? 0.f : -0.f) : oCVec2(Value(-1.f, 1.f), Value(-1.f, 1.f));
			p.m_v2UvOffset = oCVec2(Value(-1.f, 1.f), Value(-1.f, 1.f));
			// Zero or less is a slot without life, which is skipped when the tank is not compact.
			p.m_fLife = Value(-1.f, 2.f);
			p.m_fRot = Next() % 3 ? Value(-7.f, 7.f) : (Next() % 2 ? 0.f : -0.f);
			// 1e7 is past 2^23, from where floats have no fraction, and 3e9 is past the signed
			// 32-bit range, so a conversion to int cannot hold it.
			float const frames[] = {c_fParticleNoFrame, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
				-3.5f, 1e7f, 3e9f, -0.f};
			p.m_fSubImage = Next() % 4 ? Uniform(-2.f, 40.f) : frames[Next() % (sizeof frames / sizeof frames[0])];
			p.m_fRandom = Value(-5.f, 5.f);
			return p;
		}
	};

	// The first float whose bytes differ, the float count when none does.
	// Any NaN matches any NaN: where two NaNs meet, which one an operation
	// passes on is the compiler's choice of operand order, in every path.
	size_t FirstDifferentFloat(std::vector<unsigned char> const& a, std::vector<unsigned char> const& b)
	{
		size_t i = 0;
		for (; i < a.size() / 4 && i < b.size() / 4; ++i)
		{
			float x, y;
			std::memcpy(&x, &a[4 * i], 4);
			std::memcpy(&y, &b[4 * i], 4);
			if (std::memcmp(&x, &y, 4) != 0 && !(std::isnan(x) && std::isnan(y)))
				break;
		}
		return i;
	}
}

TEST(ParticleBillboards, EveryPathWritesTheScalarBytes)
{
	// Sizes around the group widths of 4 and 8 (so every tail length), and a long one.
	unsigned const sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 15, 16, 17, 23, 31, 33, 257};
	unsigned const paths[] = {oCParticleBillboardBuilder::EPath::Fast, oCParticleBillboardBuilder::EPath::Sse2,
		oCParticleBillboardBuilder::EPath::Avx2, oCParticleBillboardBuilder::EPath::Avx512};
	// Sheets: none (columns 0 or no settings), square, wide, a column count past 2^23.
	struct
	{
		// Without settings both counts become 0; {true, 0, 4} gets to no sheet through its columns
		// alone.
		bool m_bSettings;
		unsigned m_uColumns, m_uRows;
	} const sheets[] = {{false, 0, 0}, {true, 0, 4}, {true, 4, 4}, {true, 3, 7}, {true, 1, 1}, {true, 9000000, 2}};
	// A fixed seed, so a failure comes back on the next run.
	oSRandomTank random{20261217u};
	// Types 5 to 7 are drawn like type 0. In all 8 * 18 * 3 = 432 tanks, each built by the scalar
	// path and the four others.
	for (unsigned type = 0; type < 8; ++type)
		for (unsigned n : sizes)
			for (unsigned variant = 0; variant < 3; ++variant)
			{
				oCMatrix4 camera;
				// Drawn before the particles, because some of them are placed exactly at it.
				oCVec3 const eye = random.Vector(-30.f, 30.f);
				// The axes are not made unit length or perpendicular, so the paths must agree for
				// a matrix that is no proper camera as well.
				camera.SetRow(0, random.Vector(-1.f, 1.f));
				camera.SetRow(1, random.Vector(-1.f, 1.f));
				camera.SetRow(2, random.Vector(-1.f, 1.f));
				camera.SetRow(3, eye);
				oCParticleTank tank;
				for (unsigned i = 0; i < n; ++i) tank.m_aParticles.AddCopy(random.Particle(eye));
				tank.m_uParticleCount = n;
				// Variant 0 is the plain build, 1 sorts, 2 has slots to skip and 4-byte indices.
				tank.m_bCompact = variant != 2;
				auto const& sheet = sheets[(type + n + variant) % (sizeof sheets / sizeof sheets[0])];
				oSParticleDrawData data;
				data.m_uSheetColumns = sheet.m_bSettings ? sheet.m_uColumns : 0;
				data.m_uSheetRows = sheet.m_bSettings ? sheet.m_uRows : 0;
				data.m_bSortByDistance = variant == 1;
				data.m_pTank = &tank;
				data.m_uOrientType = type;
				// False only for an odd count in variant 0, so the flag is tried both ways.
				bool const triangles = n % 2 == 0 || variant != 0;
				unsigned const indexBytes = variant == 2 ? 4 : 2;
				// One vertex and one index of slack: both buffers are compared to their end, so a
				// path that writes past the last quad differs from the fill the scalar path left.
				size_t const vertexBytes = (4 * size_t(n) + 1) * sizeof(oCParticlesInterlacedVertex), indexSize = (6 * size_t(n) + 1) * indexBytes;

				auto build = [&](unsigned path, std::vector<unsigned char>& vertices, std::vector<unsigned char>& indices) {
					vertices.assign(vertexBytes, 0xCD);
					indices.assign(indexSize, 0xEE);
					// A new builder for each path, so no sort buffer or other state is carried
					// from one to the next.
					oCParticleBillboardBuilder builder;
					builder.SetPath(path);
					return builder.Rebuild(data, reinterpret_cast<oCParticlesInterlacedVertex*>(vertices.data()), indices.data(), indexBytes,
						camera, triangles);
				};
				std::vector<unsigned char> scalarVertices, scalarIndices;
				unsigned const written = build(oCParticleBillboardBuilder::EPath::Scalar, scalarVertices, scalarIndices);
				for (unsigned path : paths)
				{
					SCOPED_TRACE(testing::Message() << "orient type " << type << ", " << n << " particles, variant " << variant << ", path " << path);
					std::vector<unsigned char> vertices, indices;
					ASSERT_EQ(build(path, vertices, indices), written);
					size_t const vertexFloat = FirstDifferentFloat(vertices, scalarVertices);
					// A quad is 4 * 19 = 76 floats. A difference at float 100 reads as particle 1,
					// vertex 1, float 5.
					ASSERT_EQ(vertexFloat, vertices.size() / 4)
						<< "particle " << vertexFloat / 76 << ", vertex " << vertexFloat / 19 % 4 << ", float " << vertexFloat % 19;
					ASSERT_EQ(indices, scalarIndices);
				}
			}
}

#if defined(__GLIBC__)
TEST(ParticleBillboards, TurnsGiveTheLibrarysBits)
{
	// Every rebuild path turns through oParticleTurns and the scalar one
	// through the library, so their bits must agree for every angle. The
	// polynomial range (2^-12 to 120 radians) in a stride of bit patterns,
	// the rest (the tiny angles, from 120 up, infinities, NaNs) in a wider
	// one; TARN_EXHAUSTIVE_TURNS=1 takes every float (minutes in Release).
#if defined(__x86_64__)
	// Where glibc takes its FMA build, the lanes must have passed their check.
	if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
	{
		EXPECT_TRUE(oParticleTurnsInLanes());
	}
#endif
	// Being set is enough, whatever the value, even 0.
	bool const every = std::getenv("TARN_EXHAUSTIVE_TURNS") != nullptr;
	uint32_t const polyFrom = 0x39800000u, polyTo = 0x42F00000u; // 2^-12, 120
	constexpr unsigned c_uChunk = 4096;
	std::vector<float> angles(c_uChunk), cosines(c_uChunk), sines(c_uChunk);
	for (uint32_t sign : {0u, 0x80000000u})
	{
		uint64_t bits = 0;
		while (bits <= 0x7FFFFFFFu)
		{
			unsigned k = 0;
			for (; k < c_uChunk && bits <= 0x7FFFFFFFu; ++k)
			{
				uint32_t const b = uint32_t(bits) | sign;
				std::memcpy(&angles[k], &b, 4);
				// A stride of 31 takes about 5.1 million patterns per sign in the polynomial
				// range; 4099 takes about 0.49 million over the rest.
				bits += every ? 1 : (bits >= polyFrom && bits < polyTo ? 31 : 4099);
			}
			// The last chunk can be short, so k is passed, not c_uChunk; past k the vectors hold
			// old values.
			oParticleTurns(angles.data(), k, cosines.data(), sines.data());
			for (unsigned j = 0; j < k; ++j)
			{
				float c, s;
				// sincosf writes the sine first, oParticleTurns the cosine first.
				sincosf(angles[j], &s, &c);
				// By bytes, so NaN patterns have to match too, unlike in the path comparison,
				// which takes any NaN for any other.
				if (std::memcmp(&c, &cosines[j], 4) != 0 || std::memcmp(&s, &sines[j], 4) != 0)
				{
					uint32_t b;
					std::memcpy(&b, &angles[j], 4);
					FAIL() << "angle " << angles[j] << " (bits " << std::hex << b << "): cos " << cosines[j] << " for " << c << ", sin " << sines[j]
						   << " for " << s;
				}
			}
		}
	}
}
#endif
