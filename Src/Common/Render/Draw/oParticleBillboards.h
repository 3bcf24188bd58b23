#pragma once
// Particle billboards: how a tank of particles becomes camera-facing quads.
//
// The tank (oCParticleTank) holds the particles an emitter keeps alive and
// says when its quads must be built again (its rebuild mode); the draw's
// particle data (oSParticleDrawData) adds the orientation type, the sort
// and the sprite sheet, which come from the primitive and its material. oCParticleBillboardBuilder writes four
// oCParticlesInterlacedVertex and, when asked, six indices per particle:
//
//     oCParticleBillboardBuilder builder;                 // keeps its sort list
//     if (builder.NeedRebuild(data, cameraWorld)) {
//         unsigned const n = builder.Rebuild(data, vertices, indices16, 2, cameraWorld, true);
//         ...upload n * 4 vertices and n * 6 indices...
//     }
//
// The camera matrix is the camera's world matrix: row 0 right, row 1 up,
// row 2 back, row 3 position. Vertices must hold 4 × live count entries and
// indices 6 × live count; a live count above the tank's slots is read as the
// slot count, so nothing past the tank or the buffers is touched. An
// orientation type above 4 faces the camera (type 0); a frame index that is
// not finite, or a sheet of 0 columns or rows, leaves the coordinates
// unchanged. The sort list persists and only grows. Main thread only; a
// builder is not reentrant.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Render/Particles/oParticleTank.h"

struct oSParticleOrientType
{
	enum Type : unsigned
	{
		FaceCamera,   // "Face Camera": the camera's right and up
		UpFaceCamera, // "UpFaceCamera": the first axis, turned to face the camera
		AtFaceCamera, // "AtFaceCamera": the second axis, turned to face the camera
		Fix,          // "Fix": both axes as stored
		LookAtCamera, // "LookAtCamera": faces the camera around the second axis
		Count
	};
};

// What a particle draw carries: the tank, how its quads face, whether they
// are sorted far to near, and the sprite sheet (0 columns or rows: none).
struct oSParticleDrawData
{
	oCParticleTank* m_pTank = nullptr;
	unsigned m_uOrientType = oSParticleOrientType::FaceCamera;
	bool m_bSortByDistance = false;
	unsigned m_uSheetColumns = 0;
	unsigned m_uSheetRows = 0;
};

class oCDrawPrimitive;
// The draw data of a particle primitive: its tank and orientation, sorted
// when its material blends ("Blend"), the sheet from the material's
// parameters c_szParticleSheetColumnsParam and c_szParticleSheetRowsParam
// (floats, truncated; absent: no sheet).
oSParticleDrawData oParticleDrawDataOf(oCDrawPrimitive const& primitive);
inline constexpr char c_szParticleSheetColumnsParam[] = "u_SpriteSheetColumns";
inline constexpr char c_szParticleSheetRowsParam[] = "u_SpriteSheetRows";

// 76 bytes, the layout the back end binds.
struct oCParticlesInterlacedVertex
{
	float m_afColor[4] = {1.f, 1.f, 1.f, 1.f}; // "inColor"; new RAM vertices start white
	float m_afNormal[3];                       // "normal"
	float m_afUv[2];                           // "inUVs"
	float m_fPad0;                             // 0
	float m_afPosition[3];                     // "position"
	float m_afUv2[2];                          // "inUV2s": the particle's extra value, 0
	float m_fPad1;                             // 0
	float m_afTangent[3];                      // "inTangent": the scaled, rotated right axis
};
static_assert(sizeof(oCParticlesInterlacedVertex) == 76, "the back end binds this layout");

// The cosines and sines of n turns (radians), to the bit what the C
// library's sincosf gives, the turns every rebuild path takes. With glibc on
// a processor with AVX2 and FMA (where glibc's sincosf is its FMA build) four
// at a time below 120 radians (eight with AVX-512 F and VL), after a
// first-use check against the library; otherwise, and for the rest, the
// library one at a time.
void oParticleTurns(float const* angles, unsigned n, float* cosines, float* sines);
// Whether oParticleTurns works in lanes here (the check passed).
bool oParticleTurnsInLanes();

class oCParticleBillboardBuilder
{
public:
	// Decides by the tank's policy; records the change counter it acts on.
	static bool NeedRebuild(oSParticleDrawData const& data, oCMatrix4 const& camera);
	// Writes the quads (and, with indices, their indices of indexBytes 2 or 4);
	// triangles selects six indices a quad (else four a particle, each group
	// one further). The number of particles written.
	unsigned Rebuild(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, void* indices, unsigned indexBytes,
		oCMatrix4 const& camera, bool triangles);

	// The particles to write, in writing order (sorted farthest from the eye
	// first when asked; a NaN distance goes last). Rebuild lists them this
	// way, except a compact tank left in storage order, whose slots it reads
	// as they are.
	unsigned ListParticles(oCParticleTank const& tank, bool sortByDistance, oCVec3 const& eye);
	oCParticleTankSprite const* GetListed(unsigned i) const { return m_aSortList[i].m_pParticle; }
	unsigned GetSortCapacity() const { return m_aSortList.GetLength(); }

	// How Rebuild writes. Every path writes the same bytes (save which NaN
	// comes through where two NaNs meet, the compiler's choice in any path);
	// Scalar, one particle at a time, is the reference the others are
	// tested against.
	// Sse2 works on four particles at once, Avx2 on eight (on a processor
	// without AVX2 and FMA it is Sse2), Avx512 as Avx2 with AVX-512's twice
	// as many registers (without AVX-512 F and VL it is Avx2), each with the
	// rest one at a time; Fast is the best the processor has.
	struct EPath
	{
		enum Type : unsigned
		{
			Fast,
			Scalar,
			Sse2,
			Avx2,
			Avx512,
		};
	};
	void SetPath(unsigned path) { m_uPath = path; }

private:
	struct oSSortEntry
	{
		oCParticleTankSprite const* m_pParticle;
		float m_fSquareDistance;
	};

	oCTVector<oSSortEntry> m_aSortList;
	unsigned m_uPath = EPath::Fast;
};
